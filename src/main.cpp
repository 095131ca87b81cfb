// main of the door: everything runs in RunVistrels.
#include "run_vistrels.h"

int main(int argc, char** argv) { return vistrels::RunVistrels(argc, argv); }
