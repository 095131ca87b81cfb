// What the command line and the door configuration file set for a run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "line/line_options.h"

namespace vistrels {

/// What the command line and the door configuration file set, as the call
/// goes on with them.
struct DoorConfig {
  /// The configuration path as the command line gave it (letter case kept).
  std::string config_name;
  bool fossil = false;  // the call is on the BBS's connection (/FD), not a COM port
  /// A door server's call: the caller from the login, no drop file to write.
  bool door_server = false;
  int16_t irq = 0;
  /// Telnet and the caller's character set as the settings gave them;
  /// DetectAnsi settles kAuto.
  LineOptions line;
  /// Take the drop file's graphics flag instead of probing the terminal.
  bool trust_graphics = false;
  /// Where the drop-file path came from, to name it to the sysop
  /// ("door.cfg line 1"), and the %NAME% tokens in it that were not set.
  std::string drop_file_origin;
  /// The drop file's path as the sysop wrote it (letter case kept).
  std::string drop_file_as_written;
  std::vector<std::string> unset_names;
  std::string bbs_program_name;
  std::string sysop_first_name, sysop_last_name;
  /// The node --node=auto took for the call: the caller's node whatever the
  /// drop file says; nullopt when the node is given.
  std::optional<int16_t> allocated_node;
  /// The configuration file's lines after the door's own, for the game's
  /// option lines; nullopt when the file was not opened (a local call).
  std::optional<std::vector<std::string>> remaining_lines;
};

}  // namespace vistrels
