// The call's live state: taken from the record at the start, counted as the
// call runs, and what the write-back writes over the record as read.
#include "dropfiles/call_state.h"

#include <gtest/gtest.h>

#include "dropfile_test_support.h"

namespace vistrels::testing {
namespace {

TEST(CallState, WriteBackRecordTakesEveryLiveValueAndKeepsTheRest) {
  CallerRecord caller;
  ParseDropFile(kDoorSys, Fixture("DOOR.SYS"), caller, kReadTime);
  CallState live = StartingCallState(caller);
  live.last_counted = {.minutes_on = 17, .time_left = 3};
  live.security_level = -2;
  live.time_adjustment = 12;
  live.printer = !caller.printer_flag;
  live.page_bell = !caller.page_bell_flag;
  live.caller_alarm = !caller.caller_alarm_flag;
  live.local_display = !caller.display_flag;
  live.colour = !caller.colour_flag;
  live.ansi = !caller.ansi_flag;
  live.pcboard_sysop_flag = "X";
  CallerRecord written = RecordToWriteBack(caller, live);
  ExpectFields(written, {{"minutes_on", "17"},
                         {"time_left", "3"},
                         {"security_level", "-2"},
                         {"printer_flag", live.printer ? "true" : "false"},
                         {"page_bell_flag", live.page_bell ? "true" : "false"},
                         {"caller_alarm_flag", live.caller_alarm ? "true" : "false"},
                         {"display_flag", live.local_display ? "true" : "false"},
                         {"colour_flag", live.colour ? "true" : "false"},
                         {"ansi_flag", live.ansi ? "true" : "false"},
                         {"pcboard_sysop_flag", "X"}});
  EXPECT_EQ(written.time_adjustment, 12);
  // Everything else is the record as read, and the starting state holds
  // every live value of it.
  CallerRecord relaid = RecordToWriteBack(written, StartingCallState(caller));
  EXPECT_EQ(FieldsOf(relaid), FieldsOf(caller));
  EXPECT_EQ(relaid.carried.lines_as_read, caller.carried.lines_as_read);
}

TEST(CallState, WriteBackReportsTheLastCountNotTheTimeOfWriting) {
  CallerRecord caller;
  caller.time_allowed = 60;
  caller.door_start_minute = caller.logon_minute = 600;  // 10:00
  CallState live = StartingCallState(caller);
  const TimeCounters& counted = CountTimeNow(live, caller, {1996, 3, 1, 10, 20, 0, 0.0});
  EXPECT_EQ(counted.minutes_on, 20);
  EXPECT_EQ(counted.time_left, 40);
  live.time_adjustment = 30;  // taken after the count: nothing counted yet
  CallerRecord written = RecordToWriteBack(caller, live);
  EXPECT_EQ(written.minutes_on, 20);
  EXPECT_EQ(written.time_left, 40);
  CountTimeNow(live, caller, {1996, 3, 1, 10, 25, 0, 0.0});
  EXPECT_EQ(RecordToWriteBack(caller, live).time_left, 5);
  EXPECT_EQ(caller.time_left, 0) << "the record as read is left alone";
}

}  // namespace
}  // namespace vistrels::testing
