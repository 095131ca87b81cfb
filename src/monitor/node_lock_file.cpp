// The nodes' locks as flocks on "node<N>.lock" files in the run directory,
// and the lock a start script hands down on an inherited descriptor.
#include "monitor/node_lock_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vistrels {
namespace {

bool TryLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool SameFile(int fd, const struct stat& file) {
  struct stat other {};
  return fstat(fd, &other) == 0 && other.st_dev == file.st_dev && other.st_ino == file.st_ino;
}

// The descriptors open in this process; the door opens its own with
// close-on-exec, so the others without it are the ones it inherited.
std::vector<int> InheritedDescriptors() {
  std::vector<int> found;
  DIR* listing = opendir("/proc/self/fd");
  if (!listing) return found;
  int listing_fd = dirfd(listing);
  while (dirent* entry = readdir(listing)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || end == entry->d_name || fd == listing_fd) continue;
    int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags != -1 && !(flags & FD_CLOEXEC)) found.push_back(static_cast<int>(fd));
  }
  closedir(listing);
  return found;
}

// An inherited descriptor of the lock file that holds its lock (the start
// script's), made the door's own; -1 when there is none.
int HandedDownLock(int own_fd, const std::vector<int>& inherited) {
  struct stat file {};
  if (fstat(own_fd, &file) != 0) return -1;
  for (int fd : inherited) {
    if (fd == own_fd || !SameFile(fd, file) || !TryLock(fd)) continue;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
  }
  return -1;
}

}  // namespace

std::string NodeLockPath(const std::string& run_directory, int node) {
  return run_directory + "/node" + std::to_string(node) + ".lock";
}

NodeClaimResult NodeLockFiles::Claim(int node) {
  if (node < 0) return {NodeClaim::kUnavailable, "no node number"};
  std::string reason;
  if (!run_directory_ready_ && !PrepareRunDirectory(run_directory_, reason))
    return {NodeClaim::kUnavailable, reason};
  run_directory_ready_ = true;  // checked once for all the nodes --node=auto tries
  std::string path = NodeLockPath(run_directory_, node);
  OwnedFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return {NodeClaim::kUnavailable, path + ": " + std::strerror(errno)};
  if (TryLock(fd.get())) {
    held_ = std::move(fd);
    return {NodeClaim::kHeld, path};
  }
  if (errno != EWOULDBLOCK) return {NodeClaim::kUnavailable, path + ": " + std::strerror(errno)};
  // Listed once: --node=auto may find many nodes busy, and what the door
  // inherited does not change meanwhile.
  if (!inherited_) inherited_ = InheritedDescriptors();
  int handed_down = HandedDownLock(fd.get(), *inherited_);
  if (handed_down < 0) return {NodeClaim::kBusy, path};
  held_ = OwnedFd(handed_down);
  return {NodeClaim::kHeld, path};
}

}  // namespace vistrels
