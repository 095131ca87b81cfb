// A door server's call: the login taken from the line (or asked for), read by
// the host's rule into the caller record; a bad one refused in one line.
#include "door/door_server_call.h"

#include <optional>
#include <string>

#include "display/error_reporter.h"
#include "door/start_refusal.h"
#include "dropfiles/door_server_login.h"
#include "line/terminal_type.h"
#include "platform/clock.h"

namespace vistrels {
namespace {

constexpr std::string_view kLoginPrompt = "\r\nLogin ([TAG]Your Name): ";

std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

bool Printable(int byte) { return byte >= 0x20 && byte <= 0x7e; }

// One login typed at the prompt, echoed as typed; Backspace takes one back.
// nullopt when nothing is ended with Enter in time or the line goes.
std::optional<std::string> AskForLogin(Door& door) {
  Line& line = door.line();
  line.Send(kLoginPrompt);
  line.Flush();
  std::string typed;
  const double start = TimeOfDay(door.clock());
  while (SecondsBetween(start, TimeOfDay(door.clock())) < kLoginPromptSeconds) {
    while (line.CharWaiting()) {
      int byte = line.ReadChar();
      if (byte == '\r') {
        line.Send("\r\n");
        return typed;
      }
      if ((byte == '\b' || byte == 0x7f) && !typed.empty()) {
        typed.pop_back();
        line.Send("\b \b");
      } else if (Printable(byte) && typed.size() < kLongestTypedLogin) {
        typed += static_cast<char>(byte);
        line.Send(std::string(1, static_cast<char>(byte)));
      }
    }
    line.Flush();
    if (line.NoCarrier()) return std::nullopt;
    door.wait.WaitForInput(0.1);
  }
  return std::nullopt;
}

// The error log's notice says why, the refusal's own line what.
[[noreturn]] void Refuse(Door& door, ExitStatus status, const std::string& why,
                         ErrorNumber logged) {
  LogNotice(door.clock(), why);
  RefuseStart(door, status, why, logged);
}

[[noreturn]] void RefuseLogin(Door& door, const std::string& fault, const LineLogin& login) {
  door.report.caller_refusal = "Login refused: " + fault + ".";
  std::string shown =
      ShownLogin(login.client_user.empty() ? login.server_user
                                           : login.client_user + " / " + login.server_user);
  Refuse(door, kExitDropFile, "door server login \"" + shown + "\" refused: " + fault,
         ErrorNumber::kBadFileName);
}

// The login the line carried; a telnet client that sent none is asked.
LineLogin TakeLogin(Door& door) {
  LineLogin login = door.line().Login();
  if (login.source == LineLogin::Source::kRefused)
    Refuse(door, kExitLine, "RLogin: " + login.refusal, ErrorNumber::kDeviceUnavailable);
  if (login.source != LineLogin::Source::kNone) return login;
  std::optional<std::string> typed = AskForLogin(door);
  if (!typed)
    Refuse(door, kExitLine,
           "telnet: no login typed within " +
               std::to_string(static_cast<int>(kLoginPromptSeconds)) + " seconds",
           ErrorNumber::kDeviceTimeout);
  login.server_user = *typed;
  return login;
}

// The speed after the terminal type's "/", when it is a number.
std::string SpeedOf(const std::string& terminal) {
  size_t slash = terminal.find('/');
  std::string speed = slash == std::string::npos ? "" : terminal.substr(slash + 1);
  bool number = !speed.empty() && speed.size() <= 6 &&
                speed.find_first_not_of("0123456789") == std::string::npos;
  return number ? speed : "38400";
}

void FillCaller(Door& door, const DoorServerLogin& login, const LineLogin& line_login) {
  CallerRecord& caller = door.caller;
  LocalTime now = door.clock().Now();
  caller.user_name = login.name;
  caller.board_tag = login.board_tag;
  caller.time_allowed = caller.time_left = door.settings.time_limit;
  caller.times_on = 1;
  // --node=auto has taken the node already.
  caller.node_number = door.config.allocated_node.value_or(door.settings.node.value_or(1));
  caller.logon_time = TimeText(now).substr(0, 5);
  caller.logon_minute = MinuteOfDay(now);
  caller.last_call_date = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
  caller.baud_rate = caller.carried.port_rate = SpeedOf(line_login.terminal);
  caller.display_flag = true;
  // No drop file says the caller's choice: colour, until [C]olor turns it off.
  caller.colour_flag = true;
}

// A terminal type that names its character set is an ANSI terminal the door
// need not ask.
void TakeTerminalType(Door& door, const std::string& terminal) {
  std::optional<CallerCharset> charset = CharsetOfTerminalType(terminal);
  if (!charset) return;
  door.caller.ansi_flag = true;
  door.config.trust_graphics = true;
  bool utf8 = *charset == CallerCharset::kUtf8;
  door.config.line.charset = utf8 ? CharsetChoice::kUtf8 : CharsetChoice::kCp437;
  door.line().SetCharset(*charset);
}

// The tag is the caller's own word: it is taken only from a member board, and
// only from the addresses that board calls from.
void CheckMemberBoard(Door& door, const std::string& tag, const LineLogin& login) {
  const MemberBoards& boards = *door.settings.member_boards;
  if (!boards.IsMember(tag))
    RefuseLogin(door, "the board " + tag + " is not a member of this door server", login);
  if (!boards.Admits(tag, login.peer))
    RefuseLogin(door,
                "board " + tag + "'s callers do not come from " +
                    (login.peer.empty() ? "this line" : login.peer),
                login);
}

}  // namespace

void TakeDoorServerCaller(Door& door) {
  LineLogin line_login = TakeLogin(door);
  LoginReading reading =
      ReadDoorServerLogin(*door.settings.login, line_login.client_user, line_login.server_user);
  if (!reading.login) RefuseLogin(door, reading.fault, line_login);
  CheckMemberBoard(door, reading.login->board_tag, line_login);
  FillCaller(door, *reading.login, line_login);
  TakeTerminalType(door, line_login.terminal);
}

}  // namespace vistrels
