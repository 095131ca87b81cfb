#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bulletin/top_ten.h"
#include "game/clue_file.h"
#include "game/score_file.h"
#include "support/harness.h"
#include "support/pyte_screen.h"

namespace vistrels::testing {

/// Runs a hook before every wait for input, then waits as the fake does.
class HookedWait : public InputWait {
 public:
  explicit HookedWait(FakeInputWait& inner) : inner_(inner) {}
  void WaitForInput(double max_seconds) override {
    if (hook) hook();
    inner_.WaitForInput(max_seconds);
  }
  std::function<void()> hook;

 private:
  FakeInputWait& inner_;
};

/// A scripted game session on the fakes: a caller through DOOR.SYS (or a
/// local call), a clue file, keys that arrive one by one, and the game's
/// entry point run to its end.
struct GameSession : DoorFixture {
  GameSession();

  HookedWait hooked_wait{wait};
  Door game_door;

  /// A remote caller whose terminal answers the ANSI probe (unless told
  /// not to); game_lines follow the door kit's four configuration lines.
  void CallRemotely(const std::string& user,
                    const std::vector<std::string>& game_lines = {"unused", "Y"},
                    bool answers_ansi = true);
  /// A call with the LOCAL option: the sysop plays at the local keyboard.
  void CallLocally();

  /// Keys typed by the caller (or, in a local call, the sysop), half a second apart.
  void Type(const std::string& keys);
  /// Runs the game; true when it ended through the door's way out.
  bool Play();

  void WriteClues(const std::vector<Puzzle>& puzzles);
  /// The score stored for the name, or nullopt when it has no record.
  std::optional<int32_t> StoredScore(const std::string& name) const;
  TopTenList TopTen() const;

  /// The caller's screen right after the n-th (1-based) occurrence of text
  /// was sent, as an independent terminal shows it. Text is matched against
  /// what was sent without its escape sequences, so coloured words match.
  TerminalScreen CallerScreenAfter(const std::string& text, int occurrence = 1) const;
  /// How often the text was sent to the caller (escape sequences left out).
  int TimesSent(const std::string& text) const;

  /// The local screen's rows 1-23, captured before every wait for a key.
  std::vector<std::string> local_frames;
  bool LocalScreenShowed(const std::string& text) const;

 private:
  double next_key_at_ = 5.0;
  bool local_ = false;
};

/// The one puzzle most tests play.
extern const Puzzle kElvis;

}  // namespace vistrels::testing
