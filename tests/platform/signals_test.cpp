/*
 * Tests how the process meets signals and how a terminal is put back when it dies. Cases that may
 * kill the process run in a death test's child, which reports through its exit code or the signal
 * that ended it. Two setups are compared: the process-wide one, which leaves end signals fatal,
 * and the one for a call, which turns them into a lost carrier. The later tests cover the saved
 * descriptor state that fatal signals and the destructor both restore.
 */
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>

#include "line/stdio_line.h"
#include "platform/descriptor_state.h"
#include "support/descriptor_pairs.h"

namespace vistrels {
namespace {

using testing::Pty;
using testing::SameSettings;
using testing::SettingsOf;

// Writing to a pipe with no reader raises SIGPIPE, whose default action ends the process. With the
// signals installed the write returns an error that the caller can handle.
TEST(Signals, WriteToAClosedPipeFailsInsteadOfKilling) {
  InstallProcessSignals();
  testing::Pipe pipe;
  pipe.read.Close();
  EXPECT_EQ(write(pipe.write.get(), "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
}

TEST(SignalsDeathTest, TakenForACallTheFirstEndSignalOnlyEndsTheCall) {
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    // Exit code 7 means the signal was survived and noted as a lost carrier, 1 that it was
    // survived but not noted. Death by the signal matches neither.
    EXPECT_EXIT(
        {
          TakeEndOfCallSignals();
          raise(number);
          std::_Exit(CarrierSignalReceived() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "")
        << number;
  }
}

// BBSes send SIGHUP, SIGTERM a few seconds later, then SIGKILL: once the
// call is ending, the later ones must not cut its exit short.
TEST(SignalsDeathTest, LaterEndSignalsDoNotStopAnEndingCall) {
  // Each raise returns after its handler has run, so the child reaches its exit code only if all
  // six signals, repeats included, are survived.
  EXPECT_EXIT(
      {
        TakeEndOfCallSignals();
        for (int number : {SIGHUP, SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTERM}) raise(number);
        std::_Exit(CarrierSignalReceived() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}

// The BBS's SIGHUP often lands a moment after the hang-up, when the door has
// written everything back and given its line up: that must not turn the
// finished call into a death by signal.
TEST(SignalsDeathTest, AnEndSignalAfterTheLineIsGivenBackChangesNothing) {
  // The inner block destroys the line before the signals are raised, so they arrive with no line
  // open.
  EXPECT_EXIT(
      {
        Pty pty;
        {
          StdioLine line(pty.slave.get(), pty.slave.get());
          line.Open(PortSettings{.fossil = true});
        }
        raise(SIGHUP);
        raise(SIGTERM);
        std::_Exit(CarrierSignalReceived() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(SignalsDeathTest, NotTakenForACallAnEndSignalEndsTheProcess) {
  EXPECT_EXIT(
      {
        InstallProcessSignals();
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// Writes past a 10-byte file-size limit; true when the write failed with EFBIG.
bool WritePastTheSizeLimit() {
  // The hard limit is lowered too, and an ordinary process cannot raise it again, so this belongs
  // in a child that is about to exit.
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 10;
  setrlimit(RLIMIT_FSIZE, &limit);
  char name[] = "/tmp/vistrels-fsize-XXXXXX";
  int fd = mkstemp(name);
  // The open descriptor keeps the file usable, and nothing is left behind when the child ends.
  unlink(name);
  // From offset 0 the limit leaves room for 10 of the 16 bytes, so this write is short but
  // succeeds. The next one starts at the limit, can store nothing and fails; that is also the
  // point where SIGXFSZ would kill an unprepared process.
  ssize_t wrote = write(fd, "0123456789ABCDEF", 16);
  ssize_t more = write(fd, "x", 1);
  return wrote == 10 && more == -1 && errno == EFBIG;
}

// A file-size limit is a failed write (EFBIG) the door reports, not a death.
TEST(SignalsDeathTest, AFileSizeLimitIsAWriteFailure) {
  EXPECT_EXIT(
      {
        InstallProcessSignals();
        std::_Exit(WritePastTheSizeLimit() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(SignalsDeathTest, FatalSignalsPutTheTerminalBackFirst) {
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV}) {
    // The terminal is opened in the parent and inherited by the child. Both share its settings and
    // status flags, so the parent can see after the child's death whether they were put back.
    Pty pty;
    int slave = pty.slave.get();
    termios before = SettingsOf(slave);
    int flags_before = fcntl(slave, F_GETFL);
    EXPECT_EXIT(
        {
          SavedDescriptorState state;
          state.Capture(slave);
          termios raw = RawMode(state.Found(), false);
          tcsetattr(slave, TCSANOW, &raw);
          fcntl(slave, F_SETFL, flags_before | O_NONBLOCK);
          raise(number);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(number), "")
        << number;
    EXPECT_TRUE(SameSettings(SettingsOf(slave), before)) << number;
    EXPECT_EQ(fcntl(slave, F_GETFL), flags_before) << number;
  }
}

// The bytes set for exit are written from the signal path, since a killed process runs no
// destructors.
TEST(SignalsDeathTest, ExitBytesGoOutBeforeTheProcessDies) {
  Pty pty;
  EXPECT_EXIT(
      {
        SavedDescriptorState state;
        state.Capture(pty.slave.get());
        state.SetExitBytes("\x1b[?1049l");
        raise(SIGQUIT);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGQUIT), "");
  // Eight bytes are the whole sequence, from the escape character to the final "l".
  EXPECT_EQ(testing::ReadFor(pty.master.get(), 8), "\x1b[?1049l");
}

TEST(SavedDescriptorState, RestoreGivesBackWhatWasFound) {
  Pty pty;
  int slave = pty.slave.get();
  termios before = SettingsOf(slave);
  {
    SavedDescriptorState state;
    // HUPCL is named here as a flag to leave cleared: the restore brings back the settings found
    // at capture except for this one, even though it is set again below.
    ASSERT_TRUE(state.Capture(slave, HUPCL));
    EXPECT_TRUE(state.IsTerminal());
    termios raw = RawMode(before, true);
    raw.c_cflag |= HUPCL;
    tcsetattr(slave, TCSANOW, &raw);
  }  // the destructor restores
  termios expected = before;
  expected.c_cflag &= ~HUPCL;
  EXPECT_TRUE(SameSettings(SettingsOf(slave), expected));
  SavedDescriptorState closed;
  // A descriptor that is not open makes the capture fail.
  EXPECT_FALSE(closed.Capture(1000));
}

// Raw mode drops echo, line editing, signal keys and the translation of input and output in either
// case. The flag decides the character format: true keeps the 7 bits with parity found on the
// line, false forces 8 bits without parity.
TEST(RawMode, KeepsTheFormatOnlyWhenAsked) {
  termios cooked{};
  cooked.c_cflag = CS7 | PARENB | CREAD;
  cooked.c_lflag = ECHO | ICANON | ISIG;
  cooked.c_iflag = ICRNL | IXON;
  cooked.c_oflag = OPOST;
  termios kept = RawMode(cooked, true);
  EXPECT_EQ(kept.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS7 | PARENB));
  EXPECT_EQ(kept.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(kept.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(kept.c_oflag & OPOST, 0u);
  termios eight_bit = RawMode(cooked, false);
  EXPECT_EQ(eight_bit.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
}

}  // namespace
}  // namespace vistrels
