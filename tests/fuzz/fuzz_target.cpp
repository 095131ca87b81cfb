// A libFuzzer entry for one drop-file reader, chosen at build time.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_drivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto run = vistrels::fuzz::DriverNamed(VISTRELS_FUZZ_READER);
  run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
