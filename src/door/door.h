// One door run: the parts their areas own (the caller record, the call's live
// state, the output side, the error report, the input side, the configuration,
// the call's controls), the settings it was started with and the platform
// services.
#pragma once
#include <string>

#include "bulletin/game_files.h"
#include "display/exit_report.h"
#include "display/output.h"
#include "door/call_control.h"
#include "door/door_config.h"
#include "door/input_state.h"
#include "dropfiles/caller_record.h"
#include "platform/input_wait.h"
#include "platform/node_lock.h"
#include "settings/settings.h"

namespace vistrels {

/// The services the door runs on; real ones in main, fakes in tests.
struct Platform {
  Line& line;
  PcScreen& screen;
  SysopTerminal* terminal;  // nullptr: headless, no local keys
  Clock& clock;
  InputWait& wait;
  SysopMonitor* monitor = nullptr;  // nullptr: the call is not offered to monitors
  NodeLocks* node_locks = nullptr;  // nullptr: a call holds no node
};

/// One door run.
struct Door {
  explicit Door(Platform platform)
      : out({platform.line, platform.screen, platform.terminal, platform.clock, platform.monitor},
            caller, live, identity),
        wait(platform.wait),
        node_locks(platform.node_locks) {}
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  CallerRecord caller;
  CallState live;
  DoorIdentity identity;
  Output out;
  ExitReport report;
  InputState input;
  DoorConfig config;
  CallControl call;
  InputWait& wait;
  NodeLocks* node_locks;
  /// What the door was told at start; DoorInit takes its parts from here.
  Settings settings;
  /// The plain top-ten bulletin's path, as the data file's first line gave it.
  std::string plain_bulletin_path;

  /// The caller's game files: the game directory's, or the member board's
  /// space the caller's tag names.
  GameFiles files() const { return GameFilesFor(caller.board_tag, identity.base_name); }
  Line& line() { return out.line; }
  PcScreen& screen() { return out.screen; }
  Clock& clock() { return out.clock; }
  const Clock& clock() const { return out.clock; }
  void Present() { out.Present(); }
  void Delay(double seconds) { out.Delay(seconds); }
};

}  // namespace vistrels
