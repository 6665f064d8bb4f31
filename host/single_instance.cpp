#include "host/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "host/clock.h"
#include "host/messages.h"
#include "host/screen_window.h"

namespace host {
namespace {

constexpr char kRaise[] = "raise";
constexpr std::size_t kMaxMessage = 16;  // bytes read from one connection
constexpr std::size_t kMaxPending = 8;   // connections waiting for their message
constexpr std::uint32_t kPendingMs = 1000;
constexpr int kBacklog = 8;
constexpr int kConnectAttempts = 5;
constexpr long kConnectPauseNs = 10000000;  // 10 ms

struct Pending {
  int fd;
  std::uint32_t since;
};

int g_raises = 0;

sockaddr_un Address(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string full = InstanceSocketName(name);
  // Abstract name: a leading NUL, then the bytes, no terminator.
  std::memcpy(address.sun_path + 1, full.data(), full.size());
  length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + full.size());
  return address;
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

class InstanceSocket {
 public:
  explicit InstanceSocket(int fd) : fd_(fd) { Sockets().push_back(this); AddPumpPoller(PollAll); }
  ~InstanceSocket() {
    for (const Pending& p : pending_) close(p.fd);
    close(fd_);
    auto& all = Sockets();
    for (auto it = all.begin(); it != all.end(); ++it)
      if (*it == this) {
        all.erase(it);
        break;
      }
    if (all.empty()) RemovePumpPoller(PollAll);
  }
  InstanceSocket(const InstanceSocket&) = delete;
  InstanceSocket& operator=(const InstanceSocket&) = delete;

 private:
  static std::vector<InstanceSocket*>& Sockets() {
    static std::vector<InstanceSocket*> sockets;
    return sockets;
  }
  static bool PollAll() {
    for (InstanceSocket* s : Sockets()) s->Poll();
    return false;  // raising posts nothing
  }

  // Accepts waiting connections from this user and reads each one's message
  // without blocking; a connection that stays silent is dropped after a while.
  void Poll() {
    for (;;) {
      const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) break;
      if (!SameUser(fd) || pending_.size() >= kMaxPending) {
        close(fd);
        continue;
      }
      pending_.push_back(Pending{fd, TickMs()});
    }
    for (std::size_t i = 0; i < pending_.size();) {
      char buffer[kMaxMessage];
      const ssize_t got = recv(pending_[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
      const bool waiting = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                           TickMs() - pending_[i].since < kPendingMs;
      if (waiting) {
        ++i;
        continue;
      }
      if (got == ssize_t(sizeof kRaise - 1) && std::memcmp(buffer, kRaise, sizeof kRaise - 1) == 0) {
        ++g_raises;
        RaiseScreenWindows();
      }
      close(pending_[i].fd);
      pending_.erase(pending_.begin() + std::ptrdiff_t(i));
    }
  }

  int fd_;
  std::vector<Pending> pending_;
};

std::string InstanceSocketName(const std::string& name) {
  std::string full = name + "." + std::to_string(getuid());
  constexpr std::size_t kRoom = sizeof(sockaddr_un::sun_path) - 1;
  if (full.size() <= kRoom) return full;
  // FNV-1a over the whole name keeps long names apart in the room left.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : full) hash = (hash ^ c) * 1099511628211ull;
  char tail[24];
  std::snprintf(tail, sizeof tail, "#%016llx", static_cast<unsigned long long>(hash));
  return full.substr(0, kRoom - std::strlen(tail)) + tail;
}

InstanceClaim ClaimInstance(const std::string& name, InstanceSocket** out) {
  *out = nullptr;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return InstanceClaim::kNoSocket;
  socklen_t length = 0;
  const sockaddr_un address = Address(name, length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return InstanceClaim::kNoSocket;
    // The name is held: by this user's copy, or squatted by someone else,
    // which must not stop the program.
    const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return InstanceClaim::kTaken;
    // A copy that has bound but not yet listened refuses for a moment.
    // A name bound by nobody listening, past that moment, is no running copy.
    bool reached = false, refused = false;
    for (int attempt = 0; attempt < kConnectAttempts && !reached; ++attempt) {
      reached = connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
      refused = !reached && errno == ECONNREFUSED;
      if (!refused) break;
      const timespec pause{0, kConnectPauseNs};
      nanosleep(&pause, nullptr);
    }
    const bool stranger = (reached && !SameUser(probe)) || refused;
    close(probe);
    return stranger ? InstanceClaim::kNoSocket : InstanceClaim::kTaken;
  }
  if (listen(fd, kBacklog) != 0) {
    close(fd);
    return InstanceClaim::kNoSocket;
  }
  *out = new InstanceSocket(fd);
  return InstanceClaim::kOwner;
}

bool SignalInstance(const std::string& name) {
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  socklen_t length = 0;
  const sockaddr_un address = Address(name, length);
  bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
              SameUser(fd) &&
              send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) == ssize_t(sizeof kRaise - 1);
  close(fd);
  return sent;
}

void ReleaseInstance(InstanceSocket* socket) { delete socket; }

int InstanceRaiseCount() { return g_raises; }

}  // namespace host
