// PCBOARD.SYS, the USERS file, PCBOARD.DAT and USERS.SYS: records built here
// as PCBoard lays them out, read, and written back in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "dropfile_test_support.h"
#include "dropfiles/day_number.h"
#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "platform/errors.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

// Bytes the door never interprets hold a pattern, so that any byte it
// disturbs shows.
std::string Patterned(size_t size) {
  std::string record(size, '\0');
  // The step of 7 is odd, so no value repeats within 256 bytes: 0x81, 0x88, 0x8F and so on,
  // wrapping past 0xFF.
  for (size_t i = 0; i < size; ++i) record[i] = static_cast<char>(i * 7 + 0x81);
  return record;
}

// Overwrites in place. The text must fit between offset and the end of the record, or the record
// grows and has the wrong size. Zero bytes go in too when the text is passed as a std::string.
void Put(std::string& record, size_t offset, std::string_view text) {
  record.replace(offset, text.size(), text);
}

// Low byte first. A negative value goes in as two's complement, so -12 is stored as F4 FF.
void PutInt16(std::string& record, size_t offset, int value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void RemoveFileAt(const TempDir& dir, const std::string& name) {
  std::filesystem::remove(dir.path() + "/" + name);
}

// Undoes PutInt16. The bytes pass through uint8_t so that one of 0x80 or more is not sign-extended
// over the other; the cast to int16_t then brings back the sign, F4 FF giving -12.
int Int16At(const std::string& record, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(record[offset]) |
                              static_cast<uint8_t>(record[offset + 1]) << 8);
}

// A full record for a caller on node 2. The first text fills offsets 0 to 22: four two-character
// switches, the sysop flag at 8, error correction, graphics, one byte carried as it is, and two
// speeds. The 600 at offset 52 is the 10:00 at offset 56 in minutes since midnight.
std::string PcboardSys() {
  std::string r = Patterned(kPcboardSysSize);
  Put(r, 0, "-1 0-1 0 -1Y!38400 2400");
  // Picks the second record of the USERS file, where WriteFiles puts the caller.
  PutInt16(r, 23, 2);
  Put(r, 25, "JOHN           SECRET      ");
  PutInt16(r, 52, 600);
  PutInt16(r, 54, 5);
  Put(r, 56, "10:00");
  PutInt16(r, 61, 3);
  // Counted in units of 1024 bytes: 40 is read as a limit of 40960.
  PutInt16(r, 63, 40);
  Put(r, 65, "7");
  Put(r, 80, "  12JOHN DOE                 ");
  PutInt16(r, 109, 60);
  r[111] = 2;
  Put(r, 125, "0");
  return r;
}

// The caller's record in the USERS file. The security level at 107 and the page length at 110 are
// single bytes, while the counters beside them take two. Downloads are negative, which shows that
// the sign survives reading.
std::string UsersRecord() {
  std::string r = Patterned(kUsersRecordSize);
  Put(r, 25, "SPRINGFIELD, IL         ");
  Put(r, 61, "217-555-3434 217-555-1212 930214");
  Put(r, 98, "NZ");
  Put(r, 101, "940114");
  r[107] = 110;
  PutInt16(r, 108, 42);
  r[110] = 24;
  PutInt16(r, 111, 5);
  PutInt16(r, 113, -12);
  Put(r, 123, "Regular caller                ");
  Put(r, 185, "951231");
  return r;
}

// The same caller as USERS.SYS holds him, with names and texts padded by zero bytes and a two-byte
// security level at 145. Expert mode and downloads differ from UsersRecord, so the tests can tell
// which file a value came from.
std::string UsersSys() {
  std::string r = Patterned(kUsersSysSize);
  // The zeros are a string of their own because a literal converted to std::string ends at its
  // first zero byte.
  Put(r, 40, std::string("JOHN DOE") + std::string(18, '\0'));
  Put(r, 66, std::string("SPRINGFIELD, IL") + std::string(10, '\0'));
  Put(r, 91, std::string("SECRET") + std::string(7, '\0'));
  Put(r, 104, "217-555-3434  217-555-1212  ");
  r[140] = 1;
  r[141] = 'Z';
  PutInt16(r, 145, 110);
  PutInt16(r, 147, 42);
  r[149] = 24;
  PutInt16(r, 150, 5);
  PutInt16(r, 152, 12);
  Put(r, 158, std::string("Regular caller") + std::string(17, '\0'));
  PutInt16(r, 220, 40);
  return r;
}

std::string PcboardDat(size_t lines) {
  std::vector<std::string> text(lines, "0");
  if (lines >= 29) text[28] = "MAIN\\USERS";
  return CrLfText(text);
}

class PcboardTest : public ::testing::Test {
 protected:
  // Writes pcboard_sys as it stands, so a test changes that image before this runs. The pattern
  // fills USERS record 1 and the caller is record 2, so a write that strays into the first record
  // shows.
  void WriteFiles() {
    dir.Write("node1/pcboard.sys", pcboard_sys);
    dir.Write("node1/pcboard.dat", PcboardDat(119));
    dir.Write("node1/users.sys", UsersSys());
    dir.Write("main/users", Patterned(kUsersRecordSize) + UsersRecord());
  }
  // Writes the four files afresh before reading, so a change to the PCBOARD.SYS image belongs in
  // pcboard_sys and not in the file on disk. The path comes in DOS form, upper case with
  // backslashes, while the files have lower-case names.
  void Read(void (*reader)(CallerRecord&, const DropFileContext&), const char* path) {
    WriteFiles();
    caller.drop_file_path = path;
    reader(caller, DropFileContext{kReadTime, pcboard_dat});
  }
  // Counts from 1, as user record numbers do: record 2 starts at kUsersRecordSize.
  std::string UsersFileRecord(int number) {
    return dir.Read("main/users").substr((number - 1) * kUsersRecordSize, kUsersRecordSize);
  }
  // Returns a copy of the exception the reader throws. Files are not written here, so the test
  // must have them in place. An exception of another type passes through and fails the test.
  template <typename Failure>
  Failure ReadFailure(void (*reader)(CallerRecord&, const DropFileContext&), const char* path) {
    caller.drop_file_path = path;
    try {
      reader(caller, DropFileContext{kReadTime, pcboard_dat});
    } catch (const Failure& failure) {
      return failure;
    }
    throw std::runtime_error("the reader did not fail");
  }

  TempDir dir;
  std::string pcboard_dat;  // PCBDAT
  CallerRecord caller;
  std::string pcboard_sys = PcboardSys();
};

TEST_F(PcboardTest, PcboardSysGivesTheCallAndTheUsersRecord) {
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  // The values come from three files: the call from PCBOARD.SYS, the path of the USERS file from
  // PCBOARD.DAT, and city, phones, counts and dates from the USERS record. The graphics letter Y
  // also sets colour_flag.
  ExpectFields(caller, {{"drop_file_format", "1"},
                        {"display_flag", "true"},
                        {"printer_flag", "false"},
                        {"page_bell_flag", "true"},
                        {"caller_alarm_flag", "false"},
                        {"pcboard_sysop_flag", ""},
                        {"error_correction", "1"},
                        {"carried.graphics_text", "Y"},
                        {"colour_flag", "true"},
                        {"carried.pcboard_byte12", "!"},
                        {"carried.port_rate", "38400"},
                        {"baud_rate", "2400"},
                        {"carried.user_record_number", "2"},
                        {"first_name", "JOHN"},
                        {"carried.password", "SECRET"},
                        {"logon_minute", "600"},
                        {"minutes_on", "5"},
                        {"logon_time", "10:00"},
                        {"carried.conference_number", "3"},
                        {"carried.download_byte_limit", "40960"},
                        {"carried.conference", "7"},
                        {"carried.pcboard_offset80_text", "  12"},
                        {"user_name", "JOHN DOE"},
                        {"time_allowed", "60"},
                        {"node_number", "2"},
                        {"com_port", "0"},
                        {"carried.users_file_path", "MAIN\\USERS"},
                        {"carried.city", "SPRINGFIELD, IL"},
                        {"carried.data_phone", "217-555-3434"},
                        {"carried.home_phone", "217-555-1212"},
                        {"last_call_date", "02-14-93"},
                        {"carried.expert_mode", "N"},
                        {"carried.default_protocol", "Z"},
                        {"carried.last_scan_date", "940114"},
                        {"security_level", "110"},
                        {"times_on", "42"},
                        {"carried.page_length", "24"},
                        {"uploads", "5"},
                        {"downloads", "-12"},
                        {"carried.comment", "Regular caller                "},
                        {"carried.expiration_date", "951231"}});
}

TEST_F(PcboardTest, PcboardSysWrittenBackAfterTheCall) {
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  CallState live = StartingCallState(caller);
  live.last_counted.time_left = 23;
  live.last_counted.minutes_on = 7;
  live.security_level = 120;
  live.local_display = false;
  live.printer = true;
  live.pcboard_sysop_flag = "X";
  ASSERT_TRUE(WriteDropFile(caller, live, kReadTime));

  // Built from the original image with only the changed fields replaced, so a disturbed byte
  // elsewhere fails the comparison. The 23 minutes left go to offset 109, where the 60 allowed
  // were read.
  std::string expected = PcboardSys();
  Put(expected, 0, " 0-1");
  Put(expected, 8, "X");
  PutInt16(expected, 54, 7);
  PutInt16(expected, 109, 23);
  Put(expected, 80, "12  ");  // offset 80 goes back with its blanks trimmed
  EXPECT_EQ(dir.Read("node1/pcboard.sys"), expected);
  std::string users = UsersRecord();
  // The security level is the one byte that changes in the caller's USERS record.
  users[107] = 120;
  EXPECT_EQ(UsersFileRecord(2), users);
  EXPECT_EQ(UsersFileRecord(1), Patterned(kUsersRecordSize));
}

TEST_F(PcboardTest, RoundTripKeepsTheImagesByteForByte) {
  // Writing back trims offset 80, so the image starts in the trimmed form; "  12" would come back
  // as "12  ".
  Put(pcboard_sys, 80, "12  ");
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  CallState live = StartingCallState(caller);
  // Offset 109 is read as time allowed and written as time left, so the two must be equal for the
  // bytes to match.
  live.last_counted.time_left = caller.time_allowed;
  ASSERT_TRUE(WriteDropFile(caller, live, kReadTime));
  EXPECT_EQ(dir.Read("node1/pcboard.sys"), pcboard_sys);
  EXPECT_EQ(dir.Read("main/users"), Patterned(kUsersRecordSize) + UsersRecord());
}

TEST_F(PcboardTest, SysopSwitchesRoundTripEachWay) {
  // Reverses the four switches of PcboardSys, where -1 is on and 0 is off, so that together with
  // the first test each one is read both ways.
  Put(pcboard_sys, 0, " 0-1 0-1");
  Put(pcboard_sys, 80, "12  ");
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  ExpectFields(caller, {{"display_flag", "false"},
                        {"printer_flag", "true"},
                        {"page_bell_flag", "false"},
                        {"caller_alarm_flag", "true"}});
  CallState live = StartingCallState(caller);
  live.last_counted.time_left = caller.time_allowed;
  ASSERT_TRUE(WriteDropFile(caller, live, kReadTime));
  EXPECT_EQ(dir.Read("node1/pcboard.sys"), pcboard_sys);
}

TEST_F(PcboardTest, ShortPcboardSysIsReadAsFarAsItGoesAndWrittenWhole) {
  // Cuts inside the name field, which runs from 84 to 108. JOHN DOE is still whole, but time
  // allowed at 109, the node at 111 and the port at 125 are gone and read as 0.
  pcboard_sys.resize(100);
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  ExpectFields(caller, {{"user_name", "JOHN DOE"},
                        {"time_allowed", "0"},
                        {"node_number", "0"},
                        {"com_port", "0"},
                        {"baud_rate", "2400"}});
  CallState live = StartingCallState(caller);
  live.last_counted.time_left = 9;
  WriteDropFile(caller, live, kReadTime);
  std::string written = dir.Read("node1/pcboard.sys");
  ASSERT_EQ(written.size(), kPcboardSysSize);
  // The 16 name bytes that were read come back as they were, the 9 missing ones as blanks, and the
  // absent node number as a zero byte.
  EXPECT_EQ(written.substr(84, 16), pcboard_sys.substr(84, 16));
  EXPECT_EQ(written.substr(100, 9), std::string(9, ' '));
  EXPECT_EQ(Int16At(written, 109), 9);
  EXPECT_EQ(written[111], '\0');
}

TEST_F(PcboardTest, PcboardSysFieldRules) {
  struct Case {
    size_t offset;
    std::string bytes;
    FieldList expected;
  };
  // A lower-case y does not count as graphics, whereas a connect speed of local is raised to upper
  // case.
  const Case kCases[] = {
      {18, "LOCAL", {{"baud_rate", "LOCAL"}}},
      {18, "local", {{"baud_rate", "LOCAL"}}},
      {11, "y", {{"carried.graphics_text", "N"}, {"colour_flag", "false"}}},
      {125, "3", {{"com_port", "3"}}},
      {8, "X", {{"pcboard_sysop_flag", "X"}}},
      // Names padded with zero bytes, as some packages write them, are trimmed like blanks.
      {84, std::string("JOHN DOE") + std::string(17, '\0'), {{"user_name", "JOHN DOE"}}},
      {25, std::string(" JOHN") + std::string(10, '\0'), {{"first_name", "JOHN"}}},
  };
  // Parses straight from memory, so no companion file is needed. The image and the record are
  // fresh for each case, which keeps one case's bytes from showing in the next.
  for (const Case& test : kCases) {
    std::string record = PcboardSys();
    Put(record, test.offset, test.bytes);
    CallerRecord parsed;
    ParsePcboardSys(record, parsed, kPcboardSys);
    ExpectFields(parsed, test.expected);
  }
}

TEST_F(PcboardTest, BlankConnectSpeedEndsTheProgramSilently) {
  Put(pcboard_sys, 18, "     ");
  WriteFiles();
  EXPECT_EQ(ReadFailure<DropFileEndsProgram>(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS").message,
            "");
}

TEST_F(PcboardTest, PcbdatNamesWherePcboardDatIs) {
  dir.Write("elsewhere/pcb.dat", PcboardDat(119));
  pcboard_dat = "ELSEWHERE\\PCB.DAT";
  WriteFiles();
  dir.Write("node1/pcboard.dat", "");  // too short: it must not be the one read
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  EXPECT_EQ(caller.carried.users_file_path, "MAIN\\USERS");
}

TEST_F(PcboardTest, CompanionFileFailures) {
  struct Case {
    const char* name;
    void (*spoil)(TempDir&, std::string&);
    int code;
  };
  // 53 is expected for a missing file, 62 for one that ends too early and 63 for a record number
  // below 1. Record 3 gives 62 because the USERS file holds two records.
  const Case kCases[] = {
      {"PcboardDatMissing", [](TempDir& d, std::string&) { RemoveFileAt(d, "node1/pcboard.dat"); },
       53},
      {"PcboardDatOf118Lines",
       [](TempDir& d, std::string&) { d.Write("node1/pcboard.dat", PcboardDat(118)); }, 62},
      {"UserRecordNumber0", [](TempDir&, std::string& r) { PutInt16(r, 23, 0); }, 63},
      {"UserRecordNumberNegative", [](TempDir&, std::string& r) { PutInt16(r, 23, -4); }, 63},
      {"UsersFileMissing", [](TempDir& d, std::string&) { RemoveFileAt(d, "main/users"); }, 53},
      {"UserRecordPastTheEnd", [](TempDir&, std::string& r) { PutInt16(r, 23, 3); }, 62},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    pcboard_sys = PcboardSys();
    // The order matters: good files first, then the damage, then pcboard.sys once more, because
    // some cases change that image only in memory.
    WriteFiles();
    test.spoil(dir, pcboard_sys);
    dir.Write("node1/pcboard.sys", pcboard_sys);
    caller = CallerRecord{};
    EXPECT_EQ(
        LoggedNumber(
            ReadFailure<RuntimeError>(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS").failure.number),
        test.code);
  }
}

TEST_F(PcboardTest, UsersSysGivesTheCallerFromItsOwnRecord) {
  Read(ReadAs<kUsersSys>, "NODE1\\USERS.SYS");
  // Name, counts and expert mode follow USERS.SYS, so its 12 downloads stand in place of the -12
  // in the USERS record. The last call and expiry dates still come from that record, and the
  // connect speed from PCBOARD.SYS.
  ExpectFields(caller, {{"drop_file_format", "2"},
                        {"user_name", "JOHN DOE"},
                        {"carried.city", "SPRINGFIELD, IL"},
                        {"carried.password", "SECRET"},
                        {"carried.data_phone", "217-555-3434"},
                        {"carried.home_phone", "217-555-1212"},
                        {"carried.expert_mode", "Y"},
                        {"carried.default_protocol", "Z"},
                        {"security_level", "110"},
                        {"times_on", "42"},
                        {"carried.page_length", "24"},
                        {"uploads", "5"},
                        {"downloads", "12"},
                        {"carried.comment", "Regular caller"},
                        {"carried.elapsed_minutes_today", "40"},
                        {"last_call_date", "02-14-93"},
                        {"carried.expiration_date", "951231"},
                        {"minutes_on", "0"},
                        {"baud_rate", "2400"},
                        {"first_name", "JOHN"}});
}

TEST_F(PcboardTest, UsersSysWithoutAWholePcboardSysEndsWithAMessage) {
  // The PCBOARD.SYS reader accepts a record cut to 100 bytes; read as the companion of USERS.SYS,
  // even 127 bytes are too few. A missing file ends with the same message.
  pcboard_sys.resize(127);
  WriteFiles();
  DropFileEndsProgram end = ReadFailure<DropFileEndsProgram>(ReadAs<kUsersSys>, "NODE1\\USERS.SYS");
  EXPECT_EQ(end.message, "Error reading PCBOARD.SYS");
  EXPECT_EQ(end.pause_seconds, 4);
  RemoveFileAt(dir, "node1/pcboard.sys");
  EXPECT_EQ(ReadFailure<DropFileEndsProgram>(ReadAs<kUsersSys>, "NODE1\\USERS.SYS").message,
            "Error reading PCBOARD.SYS");
}

TEST_F(PcboardTest, UsersSysWriteBackCountsTheMinutesGiven) {
  Read(ReadAs<kUsersSys>, "NODE1\\USERS.SYS");
  CallState live = StartingCallState(caller);
  live.time_adjustment = -5;  // the sysop gave five minutes
  live.last_counted.time_left = 40;
  live.security_level = 120;
  caller.uploads = 6;
  ASSERT_TRUE(WriteDropFile(caller, live, kReadTime));
  std::string users_sys = dir.Read("node1/users.sys");
  // Elapsed minutes at 220 go from 40 to 35 for the five minutes given. The clock time goes in at
  // 134 and the expiry date at 222 as a day number.
  std::string expected = UsersSys();
  expected[39] = 1;
  Put(expected, 134, "10:05 ");
  PutInt16(expected, 145, 120);
  PutInt16(expected, 150, 6);
  PutInt16(expected, 220, 35);
  PutInt16(expected, 222, DayNumber("951231"));
  EXPECT_EQ(users_sys, expected);
  std::string pcboard = dir.Read("node1/pcboard.sys");
  EXPECT_EQ(Int16At(pcboard, 109), 40);
  EXPECT_EQ(pcboard.substr(80, 4), "  12");  // format 2 leaves offset 80 alone
  // The USERS record takes the caller as USERS.SYS gave him.
  std::string users = UsersRecord();
  Put(users, 98, "Y");
  users[107] = 120;
  PutInt16(users, 111, 6);
  PutInt16(users, 113, 12);
  EXPECT_EQ(UsersFileRecord(2), users);
}

TEST_F(PcboardTest, ByteFieldsThatDoNotFitFailBeforeAnythingIsWritten) {
  struct Case {
    int32_t security_level;
    int16_t page_length;
  };
  // Both values take a single byte in a USERS record, so the range is 0 to 255; 256 and -1 lie
  // just outside it.
  for (Case test : {Case{256, 24}, Case{-1, 24}, Case{110, 256}}) {
    using Reader = void (*)(CallerRecord&, const DropFileContext&);
    for (auto [reader, path] :
         {std::pair<Reader, const char*>{ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS"},
          std::pair<Reader, const char*>{ReadAs<kUsersSys>, "NODE1\\USERS.SYS"}}) {
      caller = CallerRecord{};
      Read(reader, path);
      CallState live = StartingCallState(caller);
      live.security_level = test.security_level;
      caller.carried.page_length = test.page_length;
      // One minute instead of 60, so a PCBOARD.SYS written before the failure would differ from
      // its image.
      live.last_counted.time_left = 1;
      try {
        WriteDropFile(caller, live, kReadTime);
        ADD_FAILURE() << "no error for " << path;
      } catch (const RuntimeError& error) {
        EXPECT_EQ(LoggedNumber(error.failure.number), 5);
      }
      // The three files must be untouched: the range check has to come before the first write, or
      // a failure would leave them disagreeing with each other.
      EXPECT_EQ(dir.Read("main/users"), Patterned(kUsersRecordSize) + UsersRecord());
      EXPECT_EQ(dir.Read("node1/pcboard.sys"), PcboardSys());
      EXPECT_EQ(dir.Read("node1/users.sys"), UsersSys());
    }
  }
}

TEST_F(PcboardTest, UsersFileGoneAtExitIsAFileError) {
  Read(ReadAs<kPcboardSys>, "NODE1\\PCBOARD.SYS");
  // Removed between reading and writing. The write must report the missing file and not create a
  // new USERS file in its place.
  RemoveFileAt(dir, "main/users");
  try {
    WriteDropFile(caller, StartingCallState(caller), kReadTime);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(LoggedNumber(error.failure.number), 53);
  }
  EXPECT_FALSE(dir.Exists("main/users"));
}

}  // namespace
}  // namespace vistrels::testing
