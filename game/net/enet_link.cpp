// NetLink over the host layer's ENet sessions: a thin forwarder.
#include "game/net/net_link.h"

namespace {

// Each override hands its arguments to the one host::NetSession and returns that call's result
// unchanged; no check, retry or translation happens here. NetTransport therefore sees the same
// interface and result codes as with the loopback link.
class EnetLink final : public NetLink {
 public:
  NetResult Enumerate(const host::NetGuid& application,
                      const std::function<bool(const host::NetSessionDesc&)>& each) override {
    return session_.Enumerate(application, each);
  }
  NetResult Host(const host::NetSessionDesc& desc) override { return session_.Host(desc); }
  NetResult Join(const host::NetGuid& instance) override { return session_.Join(instance); }
  NetResult Close() override { return session_.Close(); }
  NetResult CreatePlayer(const char* name, std::uint32_t flags, std::uint32_t* id) override {
    return session_.CreatePlayer(name, flags, id);
  }
  NetResult DestroyPlayer(std::uint32_t id) override { return session_.DestroyPlayer(id); }
  NetResult EnumPlayers(
      const std::function<bool(std::uint32_t, const char*, std::uint32_t)>& each) override {
    return session_.EnumPlayers(each);
  }
  NetResult Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags, const void* data,
                 std::uint32_t size) override {
    return session_.Send(from, to, flags, data, size);
  }
  NetResult Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags, void* buffer,
                    std::uint32_t* size) override {
    return session_.Receive(from, to, flags, buffer, size);
  }
  bool IsHosting() const override { return session_.IsHosting(); }
  // Replaces the base version, which answers 0. Without it the host's player would stay unknown on
  // a LAN, and the match code would have to rely on the peers' host flags.
  std::uint32_t HostPlayerId() const override { return session_.HostPlayerId(); }

 private:
  // Held by value, so the session is destroyed together with the link.
  host::NetSession session_;
};

}  // namespace

std::unique_ptr<NetLink> MakeEnetLink() { return std::make_unique<EnetLink>(); }
