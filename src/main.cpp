// main of the door: everything runs in RunVistrels.
#include "game/game.h"

int main(int argc, char** argv) { return vistrels::RunVistrels(argc, argv); }
