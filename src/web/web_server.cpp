// The libwebsockets side: the listener, HTTP routing, the WebSocket watchers,
// the door sockets adopted into the same loop, and the once-a-second scan of
// the run directory.
#include "web/web_server.h"

#include <libwebsockets.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "bulletin/top_ten_data.h"
#include "files/files.h"
#include "monitor/monitor_socket.h"
#include "monitor/node_list.h"
#include "web/screen_feed.h"
#include "web/watched_call.h"
#include "web/web_pages.h"
#include "web/web_text.h"

namespace vistrels {
namespace {

// Runs one libwebsockets loop that answers page requests, reads door sockets and sends watched
// calls to browsers. The first browser on a node opens a Watched with its door connection, later
// ones share it while the call lives, and the last to leave drops it. Door data updates the
// Watched and merely asks for a writable callback on its watchers; the message is made when that
// callback comes. The callbacks run on the loop's thread, so the shared state has no locks.
constexpr size_t kLargestFileRead = 1 << 20;
constexpr int kMostConnections = 16384;
// A watcher told that its call has ended is closed this long after.
constexpr int kSecondsToCloseAfterEnd = 5;
constexpr int kSecondsToCloseUnread = 60;

// Written by a signal handler, hence the type: sig_atomic_t may be set there.
volatile std::sig_atomic_t stop_requested = 0;
lws_context* running_context = nullptr;

// The flag would go unseen while lws_service sleeps, so the loop is woken as well.
void RequestStop(int) {
  stop_requested = 1;
  if (running_context) lws_cancel_service(running_context);
}

// A steady clock does not jump when the system's time is set, so differences between two calls
// hold.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gives at most the first 1 MiB of a file, or nullopt when it cannot be opened.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream file(ResolveDosPath(path), std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(kLargestFileRead, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A shorter file ends the read early and sets the stream's fail state, which is expected here;
  // gcount tells how many bytes arrived.
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

// The whole value has to be a number from 0 up: "12" passes, while "12x", "-1" and a missing value
// give nullopt.
std::optional<int> NodeArgument(lws* wsi) {
  char buffer[32];
  const char* value = lws_get_urlarg_by_name(wsi, "node=", buffer, sizeof buffer);
  if (!value) return std::nullopt;
  int node = -1;
  std::string_view text(value);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), node);
  if (error != std::errc{} || end != text.data() + text.size() || node < 0) return std::nullopt;
  return node;
}

int Reply(lws* wsi, unsigned status, const std::string& body) {
  unsigned char head[LWS_PRE + 1024];
  // libwebsockets may write its own framing into the LWS_PRE bytes before the data, so that room
  // is kept here and again before the body.
  unsigned char *start = head + LWS_PRE, *p = start, *end = head + sizeof head - 1;
  // The pages carry their style and script inline and connect back to their own host; the policy
  // lets the browser load nothing else.
  static constexpr const char kPolicy[] =
      "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
      "connect-src 'self'";
  auto header = [&](const char* name, const char* value) {
    return lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>(name),
                                       reinterpret_cast<const unsigned char*>(value),
                                       static_cast<int>(std::strlen(value)), &p, end);
  };
  // A nonzero result means that a header did not fit or could not be written. Returning -1 from a
  // callback makes the loop close the connection.
  if (lws_add_http_common_headers(wsi, status, "text/html; charset=utf-8", body.size(), &p, end) ||
      header("cache-control:", "no-store") || header("x-content-type-options:", "nosniff") ||
      header("content-security-policy:", kPolicy) ||
      lws_finalize_write_http_header(wsi, start, &p, end))
    return -1;
  std::string out(LWS_PRE, '\0');
  out += body;
  if (lws_write(wsi, reinterpret_cast<unsigned char*>(out.data()) + LWS_PRE, body.size(),
                LWS_WRITE_HTTP_FINAL) < static_cast<int>(body.size()))
    return -1;
  return lws_http_transaction_completed(wsi) ? -1 : 0;
}

class Server;
struct Watched;

/// One browser watching one call: what its cells were last sent.
struct WebWatcher {
  lws* wsi = nullptr;
  int node = 0;
  Watched* watched = nullptr;  // none: no call was live on the node
  ScreenFeed feed;
  // The last call member sent, kept so that an unchanged one is left out of the next message.
  std::string call_sent;
  // Once this is set, Writeable sends nothing more.
  bool end_sent = false;
};

/// A watched call, the door socket's copy adopted into the loop, its watchers.
struct Watched {
  explicit Watched(int node, bool show_names) : call(node, show_names) {}
  WatchedCall call;
  // Null once the loop has closed the copy or is about to; the Watched itself stays until its
  // watchers have gone.
  lws* door_wsi = nullptr;
  // Not owned: Closed takes a watcher out of here and then deletes it.
  std::vector<WebWatcher*> watchers;
};

struct Session {
  WebWatcher* watcher;  // zeroed by libwebsockets; set while a WebSocket is open
};

struct Tick {
  lws_sorted_usec_list_t sul;  // first: the timer hands back its address
  Server* server;
};

class Server {
 public:
  Server(const WebOptions& options, const WebPaths& paths)
      : options_(options), paths_(paths), list_(paths.run_directory) {}
  int Run();

  int Http(lws* wsi, const char* uri);
  int Opened(lws* wsi, Session& session);
  int Writeable(lws* wsi, Session& session);
  void Closed(Session& session);
  int DoorReadable(lws* wsi);
  void DoorClosed(lws* wsi);
  void OnTick();

 private:
  Watched* WatchedOf(int node);
  Watched* Watch(int node);
  void Forget(Watched& watched);
  std::string Message(WebWatcher& watcher);
  std::optional<TopTenList> TopTen();
  std::string HallOfFame();

  // Both are references, so the caller's options and paths have to outlive the server.
  const WebOptions& options_;
  const WebPaths& paths_;
  NodeList list_;
  // Live calls watched, and ended ones until their watchers have gone.
  std::vector<std::unique_ptr<Watched>> watched_;
  lws_context* context_ = nullptr;
  lws_vhost* vhost_ = nullptr;
  Tick tick_{{}, this};
};

Server* ServerOf(lws* wsi) { return static_cast<Server*>(lws_context_user(lws_get_context(wsi))); }

int PageCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t length) {
  // The per-connection memory that libwebsockets allocates at the size given in kProtocols. It is
  // dereferenced for the WebSocket events alone.
  auto* session = static_cast<Session*>(user);
  switch (reason) {
    case LWS_CALLBACK_HTTP: return ServerOf(wsi)->Http(wsi, static_cast<const char*>(in));
    case LWS_CALLBACK_ESTABLISHED: return ServerOf(wsi)->Opened(wsi, *session);
    case LWS_CALLBACK_SERVER_WRITEABLE: return ServerOf(wsi)->Writeable(wsi, *session);
    case LWS_CALLBACK_CLOSED: ServerOf(wsi)->Closed(*session); return 0;
    case LWS_CALLBACK_RECEIVE: return 0;  // read-only: whatever a browser sends is dropped
    default: return lws_callback_http_dummy(wsi, reason, user, in, length);
  }
}

int DoorCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t length) {
  switch (reason) {
    case LWS_CALLBACK_RAW_RX_FILE: return ServerOf(wsi)->DoorReadable(wsi);
    case LWS_CALLBACK_RAW_CLOSE_FILE: ServerOf(wsi)->DoorClosed(wsi); return 0;
    default: return lws_callback_http_dummy(wsi, reason, user, in, length);
  }
}

constexpr const char* kDoorProtocol = "vistrels-door";
// Plain HTTP requests go to the first protocol, so PageCallback has to stay at the top. The null
// entry ends the list.
const lws_protocols kProtocols[] = {
    {"vistrels-web", PageCallback, sizeof(Session), 1024, 0, nullptr, 0},
    {kDoorProtocol, DoorCallback, 0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

int Server::Http(lws* wsi, const char* uri) {
  std::string_view path(uri ? uri : "");
  if (path == "/") {
    // Scanned for this request too, so that the page does not lag behind by up to a tick.
    list_.Update(SteadySeconds());
    return Reply(wsi, HTTP_STATUS_OK,
                 CallListPage(list_.Calls(SteadySeconds()), options_.show_names, list_.Problem()));
  }
  if (path == "/watch") {
    // A missing or bad node falls through to the not-found reply at the end.
    if (std::optional<int> node = NodeArgument(wsi))
      return Reply(wsi, HTTP_STATUS_OK, WatchPage(*node));
  }
  if (path == "/top-ten") return Reply(wsi, HTTP_STATUS_OK, TopTenPage(TopTen()));
  if (path == "/hall-of-fame") return Reply(wsi, HTTP_STATUS_OK, HallOfFame());
  return Reply(wsi, HTTP_STATUS_NOT_FOUND, NotFoundPage());
}

std::optional<TopTenList> Server::TopTen() {
  std::optional<std::string> bytes = ReadSmallFile(paths_.top_ten_file);
  if (!bytes || !ReadableTopTen(*bytes)) return std::nullopt;
  return ParseTopTen(*bytes);
}

std::string Server::HallOfFame() {
  std::optional<std::string> bytes = ReadSmallFile(paths_.hall_of_fame_file);
  // A missing file means that no season has been archived, so the page gets an empty list; nullopt
  // would report damage.
  if (!bytes) return HallOfFamePage(std::vector<Season>{}, "");
  std::string problem;
  std::optional<std::vector<Season>> seasons = ParseHallOfFame(*bytes, &problem);
  return HallOfFamePage(seasons, problem);
}

// Ended calls are passed over, so a new call on the node gets a Watched of its own while the old
// one still serves its last watchers.
Watched* Server::WatchedOf(int node) {
  for (const auto& watched : watched_)
    if (watched->call.Node() == node && !watched->call.Ended()) return watched.get();
  return nullptr;
}

Watched* Server::Watch(int node) {
  if (Watched* watched = WatchedOf(node)) return watched;
  auto watched = std::make_unique<Watched>(node, options_.show_names);
  if (!watched->call.Open(NodeSocketPath(paths_.run_directory, node))) return nullptr;
  lws_sock_file_fd_type descriptor{};
  // The loop closes the descriptor it adopts, so it gets a duplicate. The call keeps reading
  // through its own; both stand for the same socket.
  descriptor.filefd = dup(watched->call.PollFd());
  watched->door_wsi = lws_adopt_descriptor_vhost(vhost_, LWS_ADOPT_RAW_FILE_DESC, descriptor,
                                                 kDoorProtocol, nullptr);
  if (!watched->door_wsi) {
    close(descriptor.filefd);
    return nullptr;
  }
  // The door callbacks find the Watched through this pointer. It leads to the heap object, which
  // stays put when the vector grows or loses other entries.
  lws_set_opaque_user_data(watched->door_wsi, watched.get());
  watched_.push_back(std::move(watched));
  return watched_.back().get();
}

int Server::Opened(lws* wsi, Session& session) {
  char uri[64];
  if (lws_hdr_copy(wsi, uri, sizeof uri, WSI_TOKEN_GET_URI) <= 0 ||
      std::string_view(uri) != "/live")
    return -1;
  std::optional<int> node = NodeArgument(wsi);
  if (!node) return -1;
  // Made only after the checks, so a refused connection leaves the session's pointer null. When
  // Watch finds no live call the watcher is still made, so that it can be told.
  session.watcher = new WebWatcher{wsi, *node, Watch(*node), {}, {}, false};
  if (session.watcher->watched) session.watcher->watched->watchers.push_back(session.watcher);
  // A shared call may already have its screen and no frame due, so the first message is asked for
  // here and not left to the door's next frame.
  lws_callback_on_writable(wsi);
  return 0;
}

// Joins what is new for this watcher into one JSON object, or returns "" when nothing is. The feed
// and call_sent count it as sent at once, so the result has to be written straight away.
std::string Server::Message(WebWatcher& watcher) {
  if (!watcher.watched) {
    watcher.end_sent = true;
    return "{\"end\":\"No call is live on node " + std::to_string(watcher.node) + "\"}";
  }
  const WatchedCall& call = watcher.watched->call;
  std::string members;
  std::string call_member = CallMember(call.Summary(), options_.show_names);
  if (call_member != watcher.call_sent && call.Summary().node == watcher.node) {
    watcher.call_sent = call_member;
    members = call_member;
  }
  std::string screen = call.HasScreen() ? watcher.feed.Next(call.View()) : "";
  if (!screen.empty()) members += (members.empty() ? "" : ",") + screen;
  if (call.Ended()) {
    members += (members.empty() ? "\"end\":" : ",\"end\":") + JsonString(call.EndReason());
    watcher.end_sent = true;
  }
  return members.empty() ? "" : "{" + members + "}";
}

int Server::Writeable(lws* wsi, Session& session) {
  if (!session.watcher || session.watcher->end_sent) return 0;
  std::string message = Message(*session.watcher);
  if (message.empty()) return 0;
  std::string out(LWS_PRE, '\0');
  out += message;
  if (lws_write(wsi, reinterpret_cast<unsigned char*>(out.data()) + LWS_PRE, message.size(),
                LWS_WRITE_TEXT) < static_cast<int>(message.size()))
    return -1;
  // The page has a few seconds to take in the end before the loop closes it. This timeout replaces
  // the longer one that DoorReadable may have set.
  if (session.watcher->end_sent)
    lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, kSecondsToCloseAfterEnd);
  return 0;
}

void Server::Closed(Session& session) {
  WebWatcher* watcher = session.watcher;
  session.watcher = nullptr;
  // Nothing was made for a connection that Opened refused.
  if (!watcher) return;
  if (Watched* watched = watcher->watched) {
    std::erase(watched->watchers, watcher);
    // Forget destroys the Watched, so neither it nor the watcher's pointer to it may be used after
    // this.
    if (watched->watchers.empty()) Forget(*watched);
  }
  delete watcher;
}

// The last watcher has gone: the door's connection is closed (the door sees
// it at once) and its adopted copy is let go by the loop.
void Server::Forget(Watched& watched) {
  if (watched.door_wsi) {
    // The loop closes the copy later, when the Watched is gone. With the pointer cleared first,
    // DoorReadable and DoorClosed find null instead of freed memory.
    lws_set_opaque_user_data(watched.door_wsi, nullptr);
    // shutdown acts on the socket itself, so the door sees the end although the duplicate
    // descriptor is still open.
    shutdown(watched.call.PollFd(), SHUT_RDWR);
    lws_set_timeout(watched.door_wsi, PENDING_TIMEOUT_KILLED_BY_PARENT, LWS_TO_KILL_ASYNC);
  }
  std::erase_if(watched_, [&](const auto& entry) { return entry.get() == &watched; });
}

int Server::DoorReadable(lws* wsi) {
  auto* watched = static_cast<Watched*>(lws_get_opaque_user_data(wsi));
  if (!watched) return -1;
  // The adopted copy only signals that data is there; Take reads it through the call's own
  // descriptor.
  if (watched->call.Take())
    for (WebWatcher* watcher : watched->watchers) lws_callback_on_writable(watcher->wsi);
  if (!watched->call.Ended()) return 0;
  // A watcher that reads is closed soon after it is told; one that never
  // reads, after this.
  for (WebWatcher* watcher : watched->watchers)
    lws_set_timeout(watcher->wsi, PENDING_TIMEOUT_USER_OK, kSecondsToCloseUnread);
  // Returning -1 closes this connection, so the pointer is cleared first and a later Forget leaves
  // it alone.
  watched->door_wsi = nullptr;
  return -1;
}

void Server::DoorClosed(lws* wsi) {
  if (auto* watched = static_cast<Watched*>(lws_get_opaque_user_data(wsi)))
    watched->door_wsi = nullptr;
}

void TickCallback(lws_sorted_usec_list_t* sul) { reinterpret_cast<Tick*>(sul)->server->OnTick(); }

// The timer fires once, so each tick sets the next. Run makes the first call itself, which starts
// the chain.
void Server::OnTick() {
  list_.Update(SteadySeconds());
  lws_sul_schedule(context_, 0, &tick_.sul, TickCallback, LWS_US_PER_SEC);
}

// Room for as many connections as the hard limit allows, up to kMostConnections.
int RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  // A soft limit of 1024 under a hard limit of 4096 is raised to 4096; with no hard limit it goes
  // to 16384.
  rlim_t wanted = std::min<rlim_t>(limit.rlim_max, kMostConnections);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  // Read again because setrlimit may have failed: the result is what really holds, capped at
  // kMostConnections.
  getrlimit(RLIMIT_NOFILE, &limit);
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, kMostConnections));
}

// A socket file left by an earlier run is replaced; anything else stays.
void RemoveStaleSocket(const std::string& path) {
  struct stat status {};
  // lstat does not follow a symbolic link, so a link stays even when it leads to a socket.
  if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) unlink(path.c_str());
}

int Server::Run() {
  lws_set_log_level(LLL_ERR, nullptr);
  lws_context_creation_info info{};
  const ListenAddress& listen = options_.listen;
  std::string interface = listen.host == "localhost" ? "127.0.0.1" : listen.host;
  if (listen.kind == ListenKind::kUnix) {
    RemoveStaleSocket(listen.path);
    interface = listen.path;
    info.options |= LWS_SERVER_OPTION_UNIX_SOCK;
  } else {
    info.port = listen.port;
    if (interface != "::1") info.options |= LWS_SERVER_OPTION_DISABLE_IPV6;
  }
  // A failed bind then fails the start and reaches the message below, instead of leaving a server
  // that runs without a listener.
  info.options |= LWS_SERVER_OPTION_FAIL_UPON_UNABLE_TO_BIND;
  // Only the pointer is stored, so interface has to live on until the context is made.
  info.iface = interface.c_str();
  info.protocols = kProtocols;
  info.user = this;
  // -1 for group and user keeps those the process already runs under.
  info.gid = static_cast<gid_t>(-1);
  info.uid = static_cast<uid_t>(-1);
  info.fd_limit_per_thread = static_cast<unsigned>(RaiseDescriptorLimit());
  info.max_http_header_data = 4096;
  info.max_http_header_pool = 64;
  info.timeout_secs = 10;
  context_ = lws_create_context(&info);
  vhost_ = context_ ? lws_get_vhost_by_name(context_, "default") : nullptr;
  if (!vhost_) {
    std::fprintf(stderr, "vistrels-web: cannot listen on %s\n", interface.c_str());
    if (context_) lws_context_destroy(context_);
    return 1;
  }
  // Set explicitly, so that the umask does not decide: the owner and the group may connect, others
  // may not.
  if (listen.kind == ListenKind::kUnix) chmod(listen.path.c_str(), 0660);
  // Set before the handlers are installed, so that the first signal can already wake the loop.
  running_context = context_;
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  // Writing to a peer that has gone should return an error, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  OnTick();
  while (!stop_requested && lws_service(context_, 0) >= 0) {
  }
  // Cleared before the context is destroyed, so that a late signal does not wake one that is gone.
  running_context = nullptr;
  lws_context_destroy(context_);
  return 0;
}

}  // namespace

int RunWebServer(const WebOptions& options, const WebPaths& paths) {
  Server server(options, paths);
  return server.Run();
}

}  // namespace vistrels
