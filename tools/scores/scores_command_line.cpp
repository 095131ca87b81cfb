// The command line read: one command word, its operand, and "--" options in
// any order; every combination a command cannot use is refused.
#include "scores_command_line.h"

#include <algorithm>
#include <string_view>

#include "files/board_space.h"

namespace vistrels {
namespace {

// Turns the argument list into a ScoresCommand or a fault text. ReadScoresCommand walks the
// arguments once, setting plain words aside and handing options to TakeOption, which checks their
// form before SetOption stores them. The words then give the action and the operand of top.
// Mismatch comes last, because it needs both the action and the options, which may stand in any
// order. The first fault found ends the reading.
struct Word {
  std::string_view word;
  ScoresAction action;
};

constexpr Word kCommands[] = {{"list", ScoresAction::kList},
                              {"top", ScoresAction::kTop},
                              {"export", ScoresAction::kExport},
                              {"reset", ScoresAction::kReset},
                              {"hall", ScoresAction::kHall}};

// Digits only, so signs and blanks are refused; "007" gives 7 and "0" gives nullopt. The limit of
// 9 digits caps the count at 999999999, which stoul can hold, so it does not throw.
std::optional<size_t> PlaceCount(const std::string& text) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  size_t count = std::stoul(text);
  if (count == 0) return std::nullopt;
  return count;
}

bool IsFlag(const std::string& name) {
  return name == "--json" || name == "--all-boards" || name == "--archive";
}

// A new option needs its name here or in IsFlag and its case in SetOption; with the name missing,
// TakeOption calls it unknown.
bool TakesValue(const std::string& name) {
  return name == "--game-dir" || name == "--output" || name == "--board" || name == "--format";
}

// Puts an option's value in the command; returns the fault, "" when it is sound.
std::string SetOption(const std::string& name, const std::string& value, ScoresCommand& command,
                      bool& has_format) {
  if (name == "--json") command.json = true;
  if (name == "--all-boards") command.all_boards = true;
  if (name == "--archive") command.archive = true;
  if (name == "--game-dir") command.game_directory = value;
  if (name == "--output") command.output = value;
  if (name == "--board") {
    std::optional<std::string> tag = BoardTag(value);
    if (!tag) return "a board's tag is 1 to 8 letters or digits, not \"" + value + "\"";
    command.board = *tag;
  }
  if (name == "--format") {
    std::optional<ExportFormat> format = ParseExportFormat(value);
    if (!format) return "--format takes ansi, html or json, not \"" + value + "\"";
    command.format = *format;
    // Recorded apart from the format, whose default kJson would look the same as a typed
    // --format=json.
    has_format = true;
  }
  return "";
}

// Takes one "--name[=value]" option; returns the fault, "" when it is sound.
std::string TakeOption(const std::string& argument, ScoresCommand& command, bool& has_format) {
  // Split at the first '=', so --output=a=b gives the name --output and the value a=b; with no '='
  // substr takes the whole argument as the name.
  size_t equals = argument.find('=');
  std::string name = argument.substr(0, equals);
  bool has_value = equals != std::string::npos;
  std::string value = has_value ? argument.substr(equals + 1) : "";
  if (!IsFlag(name) && !TakesValue(name)) return "unknown option " + name;
  // --json= is refused too: an '=' counts as a value even with nothing after it.
  if (IsFlag(name) && has_value) return "option " + name + " takes no value";
  if (TakesValue(name) && value.empty())
    return "option " + name + " needs a value (" + name + "=...)";
  return SetOption(name, value, command, has_format);
}

// What the command cannot take of the options given.
std::string Mismatch(const ScoresCommand& command, bool has_format) {
  bool exporting = command.action == ScoresAction::kExport;
  bool listing = command.action == ScoresAction::kList || command.action == ScoresAction::kTop ||
                 command.action == ScoresAction::kHall;
  if (!command.board.empty() && command.all_boards)
    return "--board and --all-boards exclude each other";
  if (exporting && !has_format) return "export needs --format=ansi, html or json";
  if (!exporting && (has_format || !command.output.empty()))
    return "--format and --output are for export";
  if (command.json && !listing) return "--json is for list, top and hall";
  if (command.action == ScoresAction::kReset && !command.archive)
    return "reset needs --archive: the season's top ten always goes into the hall of fame";
  if (command.archive && command.action != ScoresAction::kReset) return "--archive is for reset";
  return "";
}

}  // namespace

ScoresCommandRead ReadScoresCommand(const std::vector<std::string>& arguments) {
  ScoresCommandRead read;
  ScoresCommand& command = read.command;
  std::vector<std::string> words;
  bool has_format = false, asked_help = false;
  for (const std::string& argument : arguments) {
    // Two leading dashes make an option; "-x" is set aside as a word like a command or operand.
    if (argument.rfind("--", 0) != 0) {
      words.push_back(argument);
    } else if (argument == "--help" || argument == "--version") {
      // The loop goes on after --help, so a faulty option behind it is still reported, and of
      // --help and --version the last one counts.
      command.action = argument == "--help" ? ScoresAction::kHelp : ScoresAction::kVersion;
      asked_help = true;
    } else if (std::string fault = TakeOption(argument, command, has_format); !fault.empty()) {
      read.fault = fault;
      return read;
    }
  }
  // Help and version need no command word, and words given beside them are ignored.
  if (asked_help) return read;
  if (words.empty()) {
    read.fault = "no command given";
    return read;
  }
  auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                            [&](const Word& word) { return word.word == words[0]; });
  if (found == std::end(kCommands)) {
    read.fault = "unknown command \"" + words[0] + "\"";
    return read;
  }
  command.action = found->action;
  // The command itself is counted in words, so "top 5" has 2 and "list" has 1.
  size_t operands = command.action == ScoresAction::kTop ? 2 : 1;
  if (words.size() != operands) {
    read.fault = command.action == ScoresAction::kTop ? "top needs one number of places (top N)"
                                                      : words[0] + " takes no operand";
    return read;
  }
  if (command.action == ScoresAction::kTop) {
    std::optional<size_t> count = PlaceCount(words[1]);
    if (!count) {
      read.fault = "top needs a number of places from 1, not \"" + words[1] + "\"";
      return read;
    }
    command.top_count = *count;
  }
  read.fault = Mismatch(command, has_format);
  return read;
}

}  // namespace vistrels
