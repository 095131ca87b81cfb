// The output side on fakes in a temporary directory, and the fakes and
// readings every fixture shares.
#include "support/output_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"

namespace vistrels::testing {

// Gives each fixture its own working directory, ready-made callers and readings of what the door
// showed or sent. TempDir changes the working directory of the whole process, so two of them alive
// at once must end in reverse order of their making.
TempDir::TempDir() {
  // A writable array, because mkdtemp puts the final name in place of the X characters.
  char pattern[] = "/tmp/vistrels-test-XXXXXX";
  path_ = mkdtemp(pattern);
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  // Leaves the directory before deleting it; the error_code overload then keeps a failed removal
  // from throwing out of the destructor.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path full = std::filesystem::path(path_) / name;
  std::filesystem::create_directories(full.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes can be read back as
  // soon as Write returns. Binary mode keeps line ends as given.
  std::ofstream(full, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A missing file and an empty one both give ""; Exists tells them apart.
  return bytes.str();
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::path(path_) / name);
}

namespace {

// Both kinds of call: ANSI colour, the local screen on, node 1 on COM1.
void MakeAnsiCaller(CallerRecord& c, bool local) {
  c.local_flag = local;
  c.ansi_flag = c.colour_flag = c.display_flag = true;
  c.node_number = 1;
  c.com_port = 1;
}

}  // namespace

void MakeRemoteCaller(CallerRecord& c, CallState& live) {
  MakeAnsiCaller(c, false);
  c.user_name = "John Smith";
  c.first_name = "John";
  c.baud_rate = "2400";
  c.time_allowed = 60;
  c.drop_file_format = kDoorSys;
  // Worked out last, since the starting state is taken from the caller fields set above.
  live = StartingCallState(c);
}

void MakeLocalCaller(CallerRecord& c, CallState& live) {
  MakeAnsiCaller(c, true);
  c.user_name = c.first_name = "SysOp";
  c.baud_rate = "LOCAL";
  c.time_allowed = 999;
  live = StartingCallState(c);
}

void FakeDevices::OpenLine() {
  line.Open(PortSettings{1, true, 0});
  line.EnableCarrierEvent(true);
}

OutputFixture::OutputFixture() {
  report.tell_sysop = [this](const std::string& text) { told.push_back(text); };
}

void OutputFixture::MakeRemoteCall() {
  MakeRemoteCaller(caller, live);
  OpenLine();
}

std::string ScreenRow(const PcScreen& screen, int row) {
  std::string text;
  // Columns count from 1, and blanks at the end of the row are kept, so compare against the full
  // width or search within the text.
  for (int column = 1; column <= PcScreen::kColumns; ++column)
    text += static_cast<char>(screen.At(row, column).ch);
  return text;
}

std::string FakeDevices::Row(int row) const { return ScreenRow(screen, row); }

std::string FakeDevices::TakeSent() {
  std::string bytes;
  // Swapping with an empty string hands over the record and clears it in one step, so the next
  // call returns only newer bytes.
  bytes.swap(line.sent);
  return bytes;
}

}  // namespace vistrels::testing
