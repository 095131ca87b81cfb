// Flow-file lines added under the node's .bsy flag, as binkd expects of other
// programs; a file box filled by a rename.
#include "outbound_queue.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "files/file_rewrite.h"
#include "files/files.h"
#include "platform/text.h"

namespace vistrels {
namespace {

namespace fs = std::filesystem;

constexpr auto kBusyWait = std::chrono::seconds(30);
constexpr auto kBusyStep = std::chrono::milliseconds(200);

constexpr std::string_view kFlagOwner = "vistrels-league ";

// What our flag holds: the program and its process number.
std::string OwnMark() {
  return std::string(kFlagOwner) + fs::read_symlink("/proc/self").string() + "\n";
}

// True for a flag of ours whose process is gone (a killed run): nothing will
// ever remove it. The league's lock keeps two of our runs from judging one
// flag at once.
bool LeftByDeadRun(const std::string& flag) {
  std::optional<std::string> mark = ReadFileBytes(flag);
  if (!mark || !mark->starts_with(kFlagOwner)) return false;
  std::string process = TrimTrailing(mark->substr(kFlagOwner.size()));
  std::ifstream comm("/proc/" + process + "/comm");
  std::string name;
  return !std::getline(comm, name) || name + " " != kFlagOwner;
}

// The busy flag of one node, made only where none is and removed with the
// object; binkd leaves a node alone while it is there.
class BusyFlag {
 public:
  explicit BusyFlag(std::string path) : path_(std::move(path)) {
    auto give_up = std::chrono::steady_clock::now() + kBusyWait;
    while (!TryMake()) {
      if (LeftByDeadRun(path_)) {
        fs::remove(path_);
        continue;
      }
      if (std::chrono::steady_clock::now() > give_up)
        throw OutboundBusy(path_ + " is held by the mailer");
      std::this_thread::sleep_for(kBusyStep);
    }
  }
  ~BusyFlag() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  // The flag appears whole or not at all (a hard link of a mark written
  // first), so a kill never leaves one that cannot be told as ours.
  bool TryMake() {
    fs::path flag(path_);
    std::string mark =
        (flag.parent_path() / ("." + flag.filename().string() + "-vistrels")).string();
    std::FILE* file = std::fopen(mark.c_str(), "w");
    if (!file) throw std::runtime_error(mark + " cannot be made");
    std::fputs(OwnMark().c_str(), file);
    std::fclose(file);
    std::error_code failed, ignored;
    fs::create_hard_link(mark, flag, failed);
    fs::remove(mark, ignored);
    if (!failed) return true;
    if (!fs::exists(flag)) throw std::runtime_error(path_ + " cannot be made: " + failed.message());
    return false;
  }
  std::string path_;
};

bool Lists(const std::string& flow_file, const std::string& file) {
  std::optional<std::string> bytes = ReadFileBytes(flow_file);
  if (!bytes) return false;
  for (const std::string& line : SplitLines(*bytes)) {
    std::string_view entry = line;
    if (!entry.empty() &&
        (entry[0] == '^' || entry[0] == '#' || entry[0] == '-' || entry[0] == '~'))
      entry.remove_prefix(1);
    if (entry == file) return true;
  }
  return false;
}

void AddToFlowFile(const std::string& file, const MailerRoute& route) {
  std::string stem = OutboundStem(route.outbound, route.default_zone, route.to);
  fs::create_directories(fs::path(stem).parent_path());
  BusyFlag busy(stem + ".bsy");
  std::string flow_file = stem + FlowExtension(route.flavour);
  if (Lists(flow_file, file)) return;
  AppendFile(flow_file, "^" + file + "\n");
}

void MoveIntoBox(const std::string& file, const std::string& box) {
  fs::create_directories(box);
  fs::path target = fs::path(box) / fs::path(file).filename();
  std::error_code failed;
  fs::rename(file, target, failed);
  if (!failed) return;
  std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) throw MissingFileError(file);
  RewriteFile(target.string(), *bytes);
  RemoveFile(file);
}

// The files of the folder from the same origin as `kept`, other than it.
std::vector<std::string> Superseded(const std::string& folder, const std::string& kept) {
  std::string origin = kept.substr(0, kept.find('-') + 1);
  std::vector<std::string> files;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
    std::string name = entry.path().filename().string();
    if (name != kept && name.starts_with(origin) && name.ends_with(".vlg"))
      files.push_back(entry.path().string());
  }
  return files;
}

void DropFromFlowFile(const std::vector<std::string>& files, const MailerRoute& route) {
  std::string stem = OutboundStem(route.outbound, route.default_zone, route.to);
  BusyFlag busy(stem + ".bsy");
  std::string flow_file = stem + FlowExtension(route.flavour);
  std::string kept_lines;
  for (const std::string& line : SplitLines(ReadFileBytes(flow_file).value_or(""))) {
    bool dropped = false;
    for (const std::string& file : files) dropped |= line.size() > 1 && line.substr(1) == file;
    if (!dropped) kept_lines += line + "\n";
  }
  if (FileExists(flow_file)) RewriteFile(flow_file, kept_lines);
  for (const std::string& file : files) RemoveFile(file);
}

}  // namespace

void WithdrawSuperseded(const std::string& folder, const std::string& kept,
                        const MailerRoute& route) {
  if (!route.file_box.empty()) {
    for (const std::string& file : Superseded(route.file_box, kept)) RemoveFile(file);
    return;
  }
  std::vector<std::string> files = Superseded(folder, kept);
  if (!files.empty()) DropFromFlowFile(files, route);
}

void QueueForMailer(const std::string& file, const MailerRoute& route) {
  if (!route.file_box.empty()) {
    MoveIntoBox(file, route.file_box);
  } else {
    AddToFlowFile(file, route);
  }
}

}  // namespace vistrels
