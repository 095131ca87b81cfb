// The Unix sockets a call's monitors meet it on: the run directory, the
// node socket names, connecting, the peer's user id and non-blocking byte
// moving, shared by the door's side and the monitor program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// A descriptor owned alone; closed when it goes.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd();
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  int Release();
  void Reset();

 private:
  int fd_ = -1;
};

/// The directory of the node sockets as an absolute path: the configured
/// one (VISTRELS_RUN_DIR) when not empty, else "run" in the game directory
/// (the working directory).
std::string MonitorRunDirectory(const std::string& configured);

/// "node<N>.sock" in the run directory.
std::string NodeSocketPath(const std::string& run_directory, int node);

/// The nodes that have a socket in the run directory, in ascending order.
/// When the directory exists but cannot be read, `problem` (if given) says why.
std::vector<int> ListNodeSockets(const std::string& run_directory, std::string* problem = nullptr);

/// Makes the run directory (one level) if it is missing and checks that it
/// is a real directory of this user that only this user can enter (a
/// looser mode of our own directory is tightened to 0700). False, with the
/// reason, when it cannot be used.
bool PrepareRunDirectory(const std::string& path, std::string& reason);

/// A non-blocking connection to a socket path; invalid (errno set) when
/// nobody listens there or it cannot be reached.
OwnedFd ConnectSocket(const std::string& path);

/// The user id of the process at the other end, or -1 when unknown.
long PeerUid(int fd);
/// This process's effective user id.
long OwnUid();

/// Writes what the socket takes at once: the number of bytes written, or -1
/// when the connection is gone.
long SendAvailable(int fd, std::string_view bytes);
/// Appends what waits to `into` without waiting, at most `limit` bytes;
/// false once the other end has closed or the connection failed.
bool ReceiveAvailable(int fd, std::string& into, size_t limit = 64 * 1024);

/// Waits until one of the descriptors (entries -1 skipped) is readable, or
/// the time is up; a signal ends the wait early.
void WaitForReadable(const std::vector<int>& fds, double max_seconds);

}  // namespace vistrels
