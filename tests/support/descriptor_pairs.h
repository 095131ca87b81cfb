#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

namespace vistrels::testing {

/// Closes a descriptor when it goes; Close() closes it early.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ != -1) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

/// A pipe: bytes written to `write` come out of `read`.
struct Pipe {
  Pipe() {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) return;
    read.Reset(fds[0]);
    write.Reset(fds[1]);
  }
  Fd read, write;
};

/// A pseudo-terminal pair.
struct Pty {
  Pty() {
    int m = -1, s = -1;
    if (openpty(&m, &s, nullptr, nullptr, nullptr) != 0) return;
    master.Reset(m);
    slave.Reset(s);
  }
  std::string SlavePath() const { return ttyname(slave.get()); }
  Fd master, slave;
};

inline void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::write(fd, bytes.data(), bytes.size());
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

/// Reads up to count bytes, waiting at most timeout seconds in all.
inline std::string ReadFor(int fd, size_t count, double timeout = 2.0) {
  std::string data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  while (data.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 20) <= 0) continue;
    char buffer[256];
    ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - data.size()));
    if (got <= 0) break;
    data.append(buffer, static_cast<size_t>(got));
  }
  return data;
}

/// Calls check until it is true or timeout seconds have passed.
template <typename Check>
bool WaitUntil(Check check, double timeout = 1.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  while (!check()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(5000);
  }
  return true;
}

/// The fields of terminal settings that matter, for comparing.
inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME] &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

inline termios SettingsOf(int fd) {
  termios settings{};
  tcgetattr(fd, &settings);
  return settings;
}

}  // namespace vistrels::testing
