// The door's monitor socket: offering it, admitting monitors by user id,
// streaming the screen to the watching ones and taking the keys of the one
// that holds the keyboard, all without ever waiting on a monitor.
#include "monitor/monitor_server.h"

#include <errno.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vistrels {
namespace {

// Lets several processes follow one call through a listening socket and an epoll set, driven
// wholly by the door's own calls. Offer must succeed first, since Service and Publish do nothing
// without the epoll set. Service accepts monitors, reads their frames and sends what was queued;
// Publish sends what differs from the last published screen; ReadKey hands out the holder's keys.
// A monitor that fails is only marked as dropped, and RemoveDropped takes it off the list once no
// loop is walking it.
constexpr int kBacklog = 8;
constexpr int kMostBellsAtOnce = 3;
// Keys taken in but not yet read; a flood beyond this is dropped.
constexpr size_t kMaxKeys = 256;
// The kernel's own buffer for a monitor; beyond it the server's queue counts.
constexpr int kSocketBuffer = 64 * 1024;

// The copy includes the terminating zero, so path must be shorter than sun_path; Offer checks that
// before Listen comes here.
sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

uint64_t InodeOf(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_ino) : 0;
}

// A character, or 0 and a scan code, as the PC keyboard reports keys.
bool IsPcKey(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

// PeerUid gives -1 when the credentials cannot be read, and that is refused too.
bool Allowed(long uid) { return uid >= 0 && (uid == OwnUid() || uid == 0); }

}  // namespace

MonitorServer::~MonitorServer() {
  for (auto& monitor : monitors_) {
    // One attempt each: what the socket does not take now is lost with the queue.
    Send(*monitor, FrameType::kEnd, "The call has ended");
  }
  monitors_.clear();
  // Only our own socket: a later door on the node may have replaced it.
  if (listener_.get() >= 0 && socket_inode_ != 0 && InodeOf(path_) == socket_inode_)
    unlink(path_.c_str());
}

// Returns false so that a caller can fail in one statement. With both descriptors closed, PollFd
// gives -1 and Service and Publish return at once.
bool MonitorServer::Fail(const std::string& reason) {
  failure_ = reason;
  listener_.Reset();
  events_.Reset();
  return false;
}

bool MonitorServer::Offer(int node) {
  // While a socket is open, a second offer keeps it, whatever node is named.
  if (listener_.get() >= 0) return true;
  if (node < 0) return Fail("no node number");
  std::string reason;
  if (!PrepareRunDirectory(run_directory_, reason)) return Fail(reason);
  path_ = NodeSocketPath(run_directory_, node);
  if (path_.size() >= sizeof(sockaddr_un{}.sun_path)) return Fail(path_ + ": name too long");
  if (!ReplaceStaleSocket() || !Listen()) return false;
  events_ = OwnedFd(epoll_create1(EPOLL_CLOEXEC));
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = listener_.get();
  if (events_.get() < 0 || epoll_ctl(events_.get(), EPOLL_CTL_ADD, listener_.get(), &event) != 0)
    return Fail(std::string("epoll: ") + std::strerror(errno));
  return true;
}

// A socket file nobody answers on is what a killed door leaves; one that
// answers belongs to a live call, and anything else is not ours to remove.
bool MonitorServer::ReplaceStaleSocket() {
  struct stat status {};
  // No file means nothing to replace and counts as success; other lstat errors fail the offer.
  if (lstat(path_.c_str(), &status) != 0) return errno == ENOENT || Fail(path_ + ": unreadable");
  if (!S_ISSOCK(status.st_mode)) return Fail(path_ + " exists and is not a socket");
  OwnedFd probe = ConnectSocket(path_);
  // EAGAIN comes from a listener whose backlog is full, so a door is still there.
  if (probe.get() >= 0 || errno == EAGAIN) return Fail(path_ + " is in use by a live call");
  if (errno != ECONNREFUSED) return Fail(path_ + ": " + std::strerror(errno));
  // If the file vanished in between, the aim is reached all the same.
  if (unlink(path_.c_str()) != 0 && errno != ENOENT)
    return Fail("cannot remove stale " + path_ + ": " + std::strerror(errno));
  return true;
}

bool MonitorServer::Listen() {
  listener_ = OwnedFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (listener_.get() < 0) return Fail(std::string("socket: ") + std::strerror(errno));
  sockaddr_un address = AddressOf(path_);
  mode_t old_mask = umask(0177);  // the socket is born 0600
  int bound = bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
  // Kept at once, before a later call can change errno.
  int error = errno;
  umask(old_mask);
  if (bound != 0) return Fail(path_ + ": " + std::strerror(error));
  // Remembered so that the destructor can tell this socket file from one another door has since
  // put at the same path.
  socket_inode_ = InodeOf(path_);
  if (chmod(path_.c_str(), 0600) != 0 || listen(listener_.get(), kBacklog) != 0) {
    error = errno;
    // Fail closes the listener, and the destructor removes the file only while the listener is
    // open, so it has to go here.
    unlink(path_.c_str());
    return Fail(path_ + ": " + std::strerror(error));
  }
  return true;
}

void MonitorServer::Service() {
  if (events_.get() < 0) return;
  epoll_event events[16];
  // The timeout of 0 only collects what is ready; beyond 16 descriptors the rest wait for the next
  // call. An error gives -1 and the loop is skipped.
  int ready = epoll_wait(events_.get(), events, 16, 0);
  for (int i = 0; i < ready; ++i) {
    int fd = events[i].data.fd;
    if (fd == listener_.get()) {
      AcceptAll();
      continue;
    }
    auto found = std::find_if(monitors_.begin(), monitors_.end(),
                              [fd](const auto& monitor) { return monitor->fd.get() == fd; });
    // An earlier event of this batch may have marked the monitor, for instance when a keyboard
    // frame to it failed.
    if (found == monitors_.end() || (*found)->dropped) continue;
    if (events[i].events & EPOLLOUT) Flush(**found);
    // Hang-ups and errors go through reading too, so frames sent before a hang-up are handled
    // before the end of the stream marks the monitor as dropped.
    if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ReadFrom(**found);
  }
  RemoveDropped();
}

void MonitorServer::AcceptAll() {
  for (;;) {
    OwnedFd fd(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (fd.get() < 0) return;
    Admit(std::move(fd));
  }
}

// Takes over the descriptor. On an early return the local Monitor goes out of scope and closes it,
// so a refusal gets a single attempt at sending.
void MonitorServer::Admit(OwnedFd fd) {
  auto monitor = std::make_unique<Monitor>();
  monitor->fd = std::move(fd);
  monitor->id = next_id_++;
  if (!Allowed(PeerUid(monitor->fd.get()))) {
    Send(*monitor, FrameType::kEnd, "Refused: only the door's user or root may monitor a call");
    return;
  }
  if (monitors_.size() >= kMaxMonitors) {
    Send(*monitor, FrameType::kEnd, "Refused: too many monitors on this call");
    return;
  }
  int buffer = kSocketBuffer;
  setsockopt(monitor->fd.get(), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = monitor->fd.get();
  if (epoll_ctl(events_.get(), EPOLL_CTL_ADD, monitor->fd.get(), &event) != 0) return;
  // Sent unasked, so a monitor that only lists calls need not watch one. Before the first Publish
  // there is no summary yet, and Publish then sends it.
  if (!summary_.empty()) Send(*monitor, FrameType::kInfo, summary_);
  monitors_.push_back(std::move(monitor));
}

void MonitorServer::ReadFrom(Monitor& monitor) {
  std::string bytes;
  bool open = ReceiveAvailable(monitor.fd.get(), bytes);
  monitor.reader.Feed(bytes);
  while (std::optional<Frame> frame = monitor.reader.Next()) {
    if (!WithinFrameRate(monitor)) {
      monitor.dropped = true;
      return;
    }
    Handle(monitor, *frame);
  }
  if (!open || monitor.reader.Pending() > kMaxQueued) monitor.dropped = true;
}

// Counts in windows of at least a second, each begun by the first frame after the last window ran
// out. The 500th frame of a window passes and the 501st does not.
bool MonitorServer::WithinFrameRate(Monitor& monitor) {
  auto now = std::chrono::steady_clock::now();
  if (now - monitor.second_began >= std::chrono::seconds(1)) {
    monitor.second_began = now;
    monitor.frames_this_second = 0;
  }
  return ++monitor.frames_this_second <= kMaxFramesPerSecond;
}

void MonitorServer::Handle(Monitor& monitor, const Frame& frame) {
  switch (static_cast<FrameType>(frame.type)) {
    case FrameType::kWatch: StartWatching(monitor, false); break;
    case FrameType::kView: StartWatching(monitor, true); break;
    case FrameType::kTake:
      // A take from a monitor that is not watching yet, or only views, is ignored.
      if (monitor.watching && !monitor.view_only) HandKeyboardTo(monitor.id);
      break;
    case FrameType::kKey:
      // A key still on its way from a monitor that has just lost the keyboard is ignored here.
      if (monitor.id == holder_ && IsPcKey(frame.payload) && keys_.size() < kMaxKeys)
        keys_.push_back(frame.payload);
      break;
    default: break;  // a frame of a later version, or one only doors send
  }
}

void MonitorServer::StartWatching(Monitor& monitor, bool view_only) {
  // A second watch or view changes nothing, so a viewer stays a viewer for the whole connection.
  if (monitor.watching) return;
  monitor.watching = true;
  monitor.view_only = view_only;
  // This is the screen the next changes are computed against, so the stream joins on without a
  // gap.
  Send(monitor, FrameType::kScreen, EncodeScreen(latest_));
  // The first watcher able to type gets the keyboard unasked; later ones have to take it.
  if (holder_ == 0 && !view_only) {
    HandKeyboardTo(monitor.id);
  } else {
    Send(monitor, FrameType::kKeyboard, std::string(1, '\0'));
  }
}

// Tells each watcher, so the old holder learns that it lost the keyboard. Keys it had already
// typed stay queued.
void MonitorServer::HandKeyboardTo(int id) {
  holder_ = id;
  for (auto& monitor : monitors_)
    if (monitor->watching && !monitor->dropped)
      Send(*monitor, FrameType::kKeyboard, std::string(1, monitor->id == id ? '\1' : '\0'));
}

MonitorServer::Monitor* MonitorServer::Holder() {
  for (auto& monitor : monitors_)
    if (monitor->id == holder_ && !monitor->dropped) return monitor.get();
  return nullptr;
}

void MonitorServer::Send(Monitor& monitor, FrameType type, std::string_view payload) {
  if (monitor.dropped) return;
  monitor.queued += EncodeFrame(type, payload);
  Flush(monitor);
}

void MonitorServer::Flush(Monitor& monitor) {
  if (monitor.dropped) return;
  long sent = SendAvailable(monitor.fd.get(), monitor.queued);
  // Measured after sending: of 70000 bytes queued with 10000 sent, 60000 remain, which is within
  // kMaxQueued, and the monitor stays. The test for -1 comes first so that it is never converted
  // to size_t.
  if (sent < 0 || monitor.queued.size() - static_cast<size_t>(sent) > kMaxQueued) {
    monitor.dropped = true;  // gone, or fallen too far behind
    return;
  }
  monitor.queued.erase(0, static_cast<size_t>(sent));
  WatchOutput(monitor, !monitor.queued.empty());
}

// Asks to be woken when a monitor can take more only while output waits for
// it, so an idle call has nothing to wake for.
void MonitorServer::WatchOutput(Monitor& monitor, bool wanted) {
  if (monitor.wants_output_events == wanted || events_.get() < 0) return;
  epoll_event event{};
  event.events = wanted ? EPOLLIN | EPOLLOUT : EPOLLIN;
  event.data.fd = monitor.fd.get();
  // The flag follows only a successful change, so a failed one is tried again at the next Flush.
  if (epoll_ctl(events_.get(), EPOLL_CTL_MOD, monitor.fd.get(), &event) == 0)
    monitor.wants_output_events = wanted;
}

void MonitorServer::SendToWatchers(FrameType type, std::string_view payload) {
  for (auto& monitor : monitors_)
    if (monitor->watching) Send(*monitor, type, payload);
}

void MonitorServer::RemoveDropped() {
  bool holder_gone = false;
  std::erase_if(monitors_, [&](const auto& monitor) {
    if (!monitor->dropped) return false;
    holder_gone = holder_gone || monitor->id == holder_;
    // Out of the epoll set first: a shell being started may hold a copy of
    // the descriptor for a moment, which would keep it registered.
    epoll_ctl(events_.get(), EPOLL_CTL_DEL, monitor->fd.get(), nullptr);
    return true;
  });
  if (!holder_gone) return;
  holder_ = 0;
  // Keys of a holder that has gone are not passed on to the call.
  keys_.clear();
  // The list is in order of arrival, so the keyboard goes to the longest connected watcher that
  // may type; with none it stays free.
  for (auto& monitor : monitors_)
    if (monitor->watching && !monitor->view_only) return HandKeyboardTo(monitor->id);
}

void MonitorServer::Publish(const PcScreen& screen, const CallSummary& summary) {
  if (events_.get() < 0) return;
  std::string info = EncodeSummary(summary);
  if (info != summary_) {
    summary_ = info;
    for (auto& monitor : monitors_) Send(*monitor, FrameType::kInfo, summary_);
  }
  bool watched = std::any_of(monitors_.begin(), monitors_.end(),
                             [](const auto& monitor) { return monitor->watching; });
  if (watched) {
    std::string changes = EncodeChanges(latest_, screen);
    if (!changes.empty()) SendToWatchers(FrameType::kChanges, changes);
    // Of 5 bells since the last call 3 are sent and 2 forgotten, because bells_sent_ then moves up
    // to the full count.
    int bells = std::min(screen.Bells() - bells_sent_, kMostBellsAtOnce);
    for (int i = 0; i < bells; ++i) SendToWatchers(FrameType::kBell, "");
  }
  // Both move on even with nobody watching, so a new watcher gets the current screen and no old
  // bells.
  bells_sent_ = screen.Bells();
  latest_ = screen;
  RemoveDropped();
}

std::string MonitorServer::ReadKey() {
  // Picks up keys that have arrived since the last call before the queue is looked at.
  Service();
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// Goes to the keyboard's holder alone, and is lost when there is none.
void MonitorServer::Notice(const std::string& text) {
  if (Monitor* holder = Holder()) Send(*holder, FrameType::kNotice, text);
  RemoveDropped();
}

}  // namespace vistrels
