#include "door/door_files.h"

namespace vistrels::testing {

std::vector<std::string> SampleDoorSysLines() {
  return {"",          "COM1:",    "2400",  "8",          "1",        "19200",    "Y",
          "N",         "N",        "N",     "JOHN SMITH", "ANYTOWN",  "555-1234", "555-5678",
          "SECRET",    "50",       "12",    "01/15/94",   "3600",     "60",       "GR",
          "24",        "N",        "1,2,3", "1",          "12/31/99", "7",        "Z",
          "3",         "4",        "100",   "1000",       "01/01/70", "C:\\BBS",  "C:\\BBS\\GEN",
          "THE SYSOP", "JOHNNY",   "00:00", "Y",          "Y",        "Y",        "7",
          "0",         "01/14/94", "09:55", "09:50",      "100",      "0",        "500",
          "600",       "COMMENT",  "0",     "0"};
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\r\n";
  return text;
}

std::string ConfigFile(const std::string& drop_file, const std::vector<std::string>& extra) {
  std::string text = drop_file + "\r\nWexBBS\r\nJoe\r\nSysop\r\n";
  for (const std::string& line : extra) text += line + "\r\n";
  return text;
}

void PrepareDoorSysCall(DoorFixture& fixture, const std::string& options,
                        std::vector<std::string> door_sys) {
  fixture.dir.Write("DOOR.CFG", ConfigFile("DOOR.SYS"));
  fixture.dir.Write("DOOR.SYS", JoinCrLf(door_sys));
  fixture.UseCommandLine("DOOR.CFG /FD" + options);
}

}  // namespace vistrels::testing
