// The session service under NetTransport: a small interface with two
// versions, the LAN one over the host layer's ENet sessions and an
// in-process loopback one for tests. Results are the transport's codes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "host/net_session.h"

using NetResult = std::uint32_t;

class NetLink {
 public:
  virtual ~NetLink() = default;
  // Calls `each` for every open session of the application found; false stops.
  virtual NetResult Enumerate(const host::NetGuid& application,
                              const std::function<bool(const host::NetSessionDesc&)>& each) = 0;
  // Hosts a session described by desc (its instance GUID is made fresh).
  virtual NetResult Host(const host::NetSessionDesc& desc) = 0;
  // Joins a session found by the last Enumerate.
  virtual NetResult Join(const host::NetGuid& instance) = 0;
  virtual NetResult Close() = 0;
  // The computer's own player; its nonzero id comes back in *id.
  virtual NetResult CreatePlayer(const char* name, std::uint32_t flags, std::uint32_t* id) = 0;
  virtual NetResult DestroyPlayer(std::uint32_t id) = 0;
  virtual NetResult EnumPlayers(
      const std::function<bool(std::uint32_t id, const char* name, std::uint32_t flags)>& each) = 0;
  // As host::NetSession::Send and Receive.
  virtual NetResult Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags, const void* data,
                         std::uint32_t size) = 0;
  virtual NetResult Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags, void* buffer,
                            std::uint32_t* size) = 0;
  virtual bool IsHosting() const = 0;
  // The hosting computer's player, 0 while unknown.
  virtual std::uint32_t HostPlayerId() const { return 0; }
};

// The LAN version: one host::NetSession.
std::unique_ptr<NetLink> MakeEnetLink();
