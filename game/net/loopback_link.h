// An in-process stand-in for the LAN: sessions whose members are links made
// on one LoopbackNetwork. Messages are delivered at once and in order, with
// the same rules as the LAN version: players with nonzero ids, system
// messages from id 0 (3 created, 5 destroyed), sends to one or to all but
// the sender, 256 messages queued at most, nothing larger than 4096 bytes.
// The network must outlive its links.
#pragma once
#include <memory>

#include "game/net/net_link.h"

class LoopbackNetwork {
 public:
  LoopbackNetwork();
  ~LoopbackNetwork();
  LoopbackNetwork(const LoopbackNetwork&) = delete;
  LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

  // A new link, not in any session yet.
  std::unique_ptr<NetLink> MakeLink();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
