// Unix-socket plumbing for the monitors: the run directory and its checks,
// node socket names, connecting, SO_PEERCRED and non-blocking reads and
// writes that never wait.
#include "monitor/monitor_socket.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

namespace vistrels {
namespace {

// Holds the system calls that both ends of a node socket share: naming and finding sockets,
// checking their directory, connecting, and moving bytes without waiting. MonitorServer prepares
// the directory before it binds there, and probes an old socket with the same ConnectSocket that
// MonitorConnection uses. Failures come back as return values, with errno or a reason text where
// the caller needs the cause. OwnedFd closes the descriptor it holds unless Release gives it away.
constexpr const char* kSocketPrefix = "node";
constexpr const char* kSocketSuffix = ".sock";

std::string WorkingDirectory() {
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return ".";
  return buffer.data();
}

// The node number of a "node<N>.sock" name, or -1.
int NodeOfSocketName(std::string_view name) {
  std::string_view prefix = kSocketPrefix, suffix = kSocketSuffix;
  // At least one character must stand between the two parts, so "node.sock" is refused.
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return -1;
  std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  int node = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), node);
  // The number must use up all the text: "node12.sock" gives 12, while "node1a.sock" stops at the
  // a and gives -1.
  return error == std::errc{} && end == digits.data() + digits.size() ? node : -1;
}

}  // namespace

OwnedFd::~OwnedFd() { Reset(); }

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and keep -1.
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int OwnedFd::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void OwnedFd::Reset() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// A relative path is put under the working directory: "calls" in /srv/door becomes
// /srv/door/calls.
std::string MonitorRunDirectory(const std::string& configured) {
  if (configured.empty()) return WorkingDirectory() + "/run";
  if (configured[0] != '/') return WorkingDirectory() + "/" + configured;
  return configured;
}

std::string NodeSocketPath(const std::string& run_directory, int node) {
  return run_directory + "/" + kSocketPrefix + std::to_string(node) + kSocketSuffix;
}

std::vector<int> ListNodeSockets(const std::string& run_directory, std::string* problem) {
  std::vector<int> nodes;
  if (problem) problem->clear();
  DIR* directory = opendir(run_directory.c_str());
  if (!directory) {
    // A missing directory counts as no sockets, not as a problem.
    if (problem && errno != ENOENT) *problem = run_directory + ": " + std::strerror(errno);
    return nodes;
  }
  while (dirent* entry = readdir(directory)) {
    int node = NodeOfSocketName(entry->d_name);
    if (node >= 0) nodes.push_back(node);
  }
  closedir(directory);
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

bool PrepareRunDirectory(const std::string& path, std::string& reason) {
  bool made = mkdir(path.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) {
    reason = "cannot make " + path + ": " + std::strerror(errno);
    return false;
  }
  // Opened first and checked through the descriptor, so owner and mode belong to the same
  // directory even if the path changes meanwhile. O_NOFOLLOW refuses a symbolic link as the last
  // part.
  OwnedFd directory(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (directory.get() < 0 || fstat(directory.get(), &status) != 0) {
    reason = path + " is not a directory: " + std::strerror(errno);
    return false;
  }
  if (status.st_uid != geteuid()) {
    reason = path + " belongs to another user";
    return false;
  }
  // A directory the sysop made is theirs (a shared 1777 one too): used as it
  // is, unless anyone could replace the door's sockets in it.
  if (!made && (status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_mode & S_ISVTX)) {
    reason = path + " is writable by other users and not sticky";
    return false;
  }
  // The umask can take bits away from mkdir's mode: with 0277 the new directory would be 0500, and
  // the door could make no socket in it.
  if (made && (status.st_mode & 0777) != 0700 && fchmod(directory.get(), 0700) != 0) {
    reason = "cannot restrict " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

OwnedFd ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero needs room too, so a path as long as the array is already too long.
  if (path.size() >= sizeof(address.sun_path)) {
    errno = ENAMETOOLONG;
    return OwnedFd();
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Non-blocking from the start: a listener with a full backlog answers
  // EAGAIN at once instead of holding the caller up.
  OwnedFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return fd;
  if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    // Closing may change errno, and ReplaceStaleSocket tells a dead socket from a busy one by it.
    int error = errno;
    fd.Reset();
    errno = error;
    return fd;
  }
  return fd;
}

// The kernel recorded this user when the peer connected; it is nothing the peer states in a frame.
long PeerUid(int fd) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
  return static_cast<long>(credentials.uid);
}

long OwnUid() { return static_cast<long>(geteuid()); }

long SendAvailable(int fd, std::string_view bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which ends the
    // process by default.
    ssize_t wrote = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote > 0) {
      sent += static_cast<size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      // Returned even when earlier rounds sent something, as the connection is lost anyway.
      return -1;
    }
  }
  return static_cast<long>(sent);
}

bool ReceiveAvailable(int fd, std::string& into, size_t limit) {
  char buffer[4096];
  for (size_t taken = 0; taken < limit;) {
    // Asks for no more than is left of limit, so a peer that keeps sending cannot hold the loop.
    ssize_t got = recv(fd, buffer, std::min(sizeof(buffer), limit - taken), MSG_DONTWAIT);
    if (got > 0) {
      into.append(buffer, static_cast<size_t>(got));
      taken += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      // A result of 0 means the peer has closed, and gives false like a real error; bytes read
      // before it are already in into.
      return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  return true;  // more may wait: taken next time
}

void WaitForReadable(const std::vector<int>& fds, double max_seconds) {
  std::vector<pollfd> entries;
  // Closed connections give -1 and are left out; with none left the call just sleeps for the given
  // time.
  for (int fd : fds)
    if (fd >= 0) entries.push_back(pollfd{fd, POLLIN, 0});
  // Fractions of a millisecond are cut: 0.25 seconds waits 250 ms, 0.0005 not at all.
  int milliseconds = static_cast<int>(std::max(0.0, max_seconds) * 1000);
  // A signal can end the wait early and the result is not looked at, so a return does not mean
  // that data is there.
  poll(entries.data(), entries.size(), milliseconds);
}

}  // namespace vistrels
