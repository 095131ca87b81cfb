// The libFuzzer entry of every drop-file driver: VISTRELS_FUZZ_READER names
// the one to run (a key of the drop-file registry, or pcboard_dat).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_drivers.h"

namespace {

const vistrels::fuzz::FuzzDriver* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("VISTRELS_FUZZ_READER");
  if (!name) {
    std::fprintf(stderr, "set VISTRELS_FUZZ_READER to one of:");
    for (const auto& driver : vistrels::fuzz::FuzzDrivers())
      std::fprintf(stderr, " %s", driver.name.c_str());
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  chosen = &vistrels::fuzz::DriverNamed(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chosen->run(chosen->format, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
