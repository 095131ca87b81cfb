// The door's settings, read once at start: the command line over the
// VISTRELS_ environment over the door configuration file, each value checked
// here; every other part is handed the fields it needs.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "line/line_options.h"
#include "line/port_line.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "settings/command_line.h"
#include "settings/member_boards.h"

namespace vistrels {

/// The old DOS command tail, read as words.
struct OldTail {
  /// Its first word: the door configuration file, letter case kept.
  std::string config_path;
  /// LOCAL: a game at the sysop's keyboard, with no configuration file, no
  /// drop file and no port.
  bool local_game = false;
  /// /FD: the caller is on the BBS's connection, not a COM port.
  bool fossil = false;
  int16_t irq = 0;
};

/// The door configuration file's lines as the door takes them, or why the
/// file could not be read.
struct DoorConfigurationFile {
  /// The file missing or unreadable, or shorter than four lines (then
  /// `failed_at` names the line that is missing: "door.cfg line 3").
  std::optional<RuntimeError> failure;
  std::string failed_at;
  /// Line 1 with its tokens replaced, or the drop-file setting in its place;
  /// where it came from, to name it to the sysop ("door.cfg line 1"); the
  /// %NAME% tokens in it that were not set.
  std::string drop_file_path;
  /// The same path as the sysop wrote it (letter case kept), to name it.
  std::string drop_file_as_written;
  std::string drop_file_origin;
  std::vector<std::string> unset_names;
  std::string bbs_program_name;
  std::string sysop_first_name, sysop_last_name;
  /// The lines after the door's four, for a drop-file format and the game.
  std::vector<std::string> remaining_lines;
  /// Line 1 as written ("" when the drop-file setting stands in its place)
  /// and the environment's values of the names in it, so that the path can
  /// be made again for a node the door takes itself.
  std::string drop_file_line;
  std::map<std::string, std::optional<std::string>> path_variables;
};

/// Which top ten a caller is shown.
enum class TopTenScope {
  kBoard,      // the caller's board's own (the game directory's without a tag)
  kAllBoards,  // every board's together, each caller with the board's tag
};

/// The most nodes --node=auto takes unless told.
inline constexpr int kDefaultMaxNodes = 32;

/// Everything the door is told at start.
struct Settings {
  OldTail tail;
  /// nullopt for a local game or when the tail names no configuration file.
  std::optional<DoorConfigurationFile> configuration;
  /// --node: the node of a drop file that names none.
  std::optional<int16_t> node;
  /// --node=auto: the lowest free node up to --max-nodes is the call's.
  bool allocate_node = false;
  int max_nodes = kDefaultMaxNodes;
  /// --board: the member board every caller of this drop file comes from
  /// (upper case; "" none).
  std::string board_tag;
  /// --top-ten.
  TopTenScope top_ten = TopTenScope::kBoard;
  LineOptions line;
  /// --trust-graphics: the drop file's graphics flag instead of the probe.
  bool trust_graphics = false;
  /// --system-log: a failure's words go to the system log too.
  bool system_log = true;
  /// --login (implied by --line=rlogin): a door server's call, its caller
  /// from the login by this rule and no drop file; nullopt for every other.
  std::optional<LoginRule> login;
  /// --time-limit: a door server's call's minutes.
  int16_t time_limit = 60;
  /// --member-boards: the boards a door server's call may come from; read
  /// (and needed) for a door server's call alone.
  std::optional<MemberBoards> member_boards;
  /// VISTRELS_LEAN_OUTPUT and the VISTRELS_COM<N> devices.
  PortLineSettings port;
  /// VISTRELS_ANSI_WAIT: seconds for the terminal's answer to the ANSI probe.
  std::optional<double> ansi_reply_wait;
  /// VISTRELS_SYSOP_TTY: the terminal that shows a remote call; "" none.
  std::string sysop_tty;
  /// SHELL: the sysop's shell; "" for /bin/sh.
  std::string shell;
  /// VISTRELS_RUN_DIR: the monitors' run directory as configured; "" default.
  std::string run_directory;
  /// PCBDAT: the PCBOARD.DAT the BBS names; "" for the one beside the drop file.
  std::string pcboard_dat;
  /// --export-after-quit (VISTRELS_EXPORT): the HTML or JSON file of the top
  /// ten written after each quit; "" none.
  std::string export_after_quit;
};

/// The settings, or what is wrong with one of them (`fault`, for the sysop,
/// in the words the command line's refusals use).
struct SettingsRead {
  Settings settings;
  std::string fault;
};

/// Reads every setting: each VISTRELS_ one from the command line's options,
/// else from the environment (an empty variable counts as unset), checked
/// alike; then the old tail's words and, unless the game is local, the door
/// configuration file. The file is read only when every setting is sound.
SettingsRead ReadSettings(const CommandLine& command_line, const Environment& environment);

/// The old tail's words (split at blanks), read as the DOS command line
/// was: LOCAL and /FD as words anywhere, the configuration as the first
/// word, the interrupt line from "/n" or, with "%IRQ%", from `irq_variable`.
OldTail ReadOldTail(const std::vector<std::string>& arguments, const std::string& irq_variable);

/// Makes the drop-file path of line 1 again with %NODE% the given node
/// (else the environment's NODE, as at start), from the values the
/// environment had; nothing when the drop-file setting gave the path.
void ExpandDropFileLine(DoorConfigurationFile& file, const std::string& node);

}  // namespace vistrels
