/*
 * Builds the text of a door configuration file and a drop file with CR LF line ends, and lays both
 * into a fixture's directory.
 */
#include "door/door_files.h"

namespace vistrels::testing {

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  // Index 0 is skipped so that lines[n] is line n of the file; an empty vector gives empty text.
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
