/*
 * Builds the input files of a scripted call, runs the game's entry point on fakes, and reads the
 * results back from the files, the caller's bytes and the local screen. A test picks the kind of
 * call before it queues keys, because that choice decides which fake receives them. The hook set
 * in the constructor records the local screen while the game runs, so a test that replaces it gets
 * no local frames.
 */
#include "game_session.h"

#include "game/game.h"
#include "support/door_sys_fixture.h"

namespace vistrels::testing {
namespace {

std::string CrLfLines(const std::vector<std::string>& lines, size_t first) {
  std::string text;
  for (size_t i = first; i < lines.size(); ++i) text += lines[i] + "\r\n";
  return text;
}

// What was sent without its ESC [ ... sequences, and for each byte kept
// its offset in what was sent.
struct VisibleText {
  std::string text;
  std::vector<size_t> offsets;
};

VisibleText Visible(const std::string& sent) {
  VisibleText visible;
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\x1b' && i + 1 < sent.size() && sent[i + 1] == '[') {
      // Steps over ESC and '[' first, since '[' (0x5b) is itself in the range that ends a
      // sequence. The loop then stops on the final byte, which the outer ++i passes; a sequence
      // cut off by the end of the data is dropped.
      i += 2;
      while (i < sent.size() && !(sent[i] >= 0x40 && sent[i] <= 0x7e)) ++i;
      continue;
    }
    visible.text += sent[i];
    visible.offsets.push_back(i);
  }
  return visible;
}

}  // namespace

const Puzzle kElvis{"Elvis Presley",
                    {"singer", "born in tupelo", "graceland", "hound dog", "the king"}};

GameSession::GameSession() : game_door(Platform{line, screen, &terminal, clock, hooked_wait}) {
  hooked_wait.hook = [this] {
    std::string frame;
    for (int row = 1; row <= 23; ++row) frame += ScreenRow(screen, row) + "\n";
    if (local_frames.empty() || local_frames.back() != frame) local_frames.push_back(frame);
  };
  game_door.report.tell_sysop = [this](const std::string& text) { told.push_back(text); };
  WriteClues({kElvis});
}

void GameSession::CallRemotely(const std::string& user, const std::vector<std::string>& game_lines,
                               bool answers_ansi) {
  std::vector<std::string> config = {"DOOR.SYS", "Test BBS", "Pat", "Sysop"};
  config.insert(config.end(), game_lines.begin(), game_lines.end());
  dir.Write("DOOR.CFG", CrLfLines(config, 0));
  std::vector<std::string> door_sys = SampleDoorSysLines();
  door_sys[10] = user;
  dir.Write("DOOR.SYS", CrLfLines(door_sys, 1));
  game_door.settings = SettingsFromCommandLine("DOOR.CFG /FD", environment);
  // The cursor report comes at 0.5 s, ahead of the first key at 5.0 s.
  if (answers_ansi) line.Receive("\x1b[10;1R", 0.5);
}

void GameSession::CallLocally() {
  game_door.settings = SettingsFromCommandLine("LOCAL", environment);
  local_ = true;
}

void GameSession::Type(const std::string& keys) {
  for (char key : keys) {
    if (local_) {
      terminal.Press(std::string(1, key), next_key_at_ - clock.Elapsed());
    } else {
      line.Receive(std::string(1, key), next_key_at_ - clock.Elapsed());
    }
    // The time carries over between calls: after P and Enter at 5.0 and 5.5, the next call's first
    // key is due at 6.0.
    next_key_at_ += 0.5;
  }
}

bool GameSession::Play() {
  try {
    VistrelsMain(game_door);
    return true;
  } catch (const ProgramEnd&) {
    return false;  // an end that got past the door's way out
  }
}

void GameSession::WriteClues(const std::vector<Puzzle>& puzzles) {
  std::string bytes;
  for (const Puzzle& puzzle : puzzles) bytes += FormatClueRecord(puzzle);
  dir.Write("data.inf", bytes);
}

std::optional<int32_t> GameSession::StoredScore(const std::string& name) const {
  for (const ScoreRecord& record : ParseScoreFile(dir.Read("wexlan.usr")))
    if (BelongsTo(record, name)) return record.score;
  return std::nullopt;
}

TopTenList GameSession::TopTen() const { return ParseTopTen(dir.Read("Wexlan.BUL")); }

TerminalScreen GameSession::CallerScreenAfter(const std::string& text, int occurrence) const {
  VisibleText visible = Visible(line.sent);
  size_t at = std::string::npos;
  for (int seen = 0; seen < occurrence; ++seen) {
    at = visible.text.find(text, at == std::string::npos ? 0 : at + 1);
    // Too few occurrences give a blank screen, so the test fails on its own check of the row.
    if (at == std::string::npos) return RenderInTerminal("");
  }
  // Cuts the raw bytes right after the text's last byte, so earlier colours and cursor moves count
  // and later ones do not.
  return RenderInTerminal(line.sent.substr(0, visible.offsets[at + text.size() - 1] + 1));
}

int GameSession::TimesSent(const std::string& text) const {
  std::string visible = Visible(line.sent).text;
  int count = 0;
  for (size_t at = visible.find(text); at != std::string::npos; at = visible.find(text, at + 1))
    ++count;
  return count;
}

bool GameSession::LocalScreenShowed(const std::string& text) const {
  for (const std::string& frame : local_frames)
    if (frame.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace vistrels::testing
