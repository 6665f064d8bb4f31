/*
 * Stores copies of messages in arrival order and hands them out one at a time. Take picks the
 * oldest one that matches the flags and reports through size how many bytes it has.
 */
#include "host/net_queue.h"

#include <algorithm>
#include <cstring>

namespace host {

void NetMessageQueue::Push(std::uint32_t from, std::uint32_t to, const void* data, std::size_t size) {
  if (messages_.size() >= kNetMaxQueued) return;
  Message m;
  m.from = from;
  m.to = to;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (size) m.bytes.assign(p, p + size);
  messages_.push_back(std::move(m));
}

void NetMessageQueue::PushSystem(std::uint32_t type, std::uint32_t id, std::uint32_t to) {
  const NetSystemMessage m{type, kNetPlayerTypePlayer, id};
  Push(0, to, &m, sizeof m);
}

std::uint32_t NetMessageQueue::Take(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags,
                                    void* buffer, std::uint32_t* size) {
  // A null buffer is accepted with a size of 0, which lets a caller ask for the length first.
  if (!size || (!buffer && *size)) return kNetErrInvalidParams;
  auto it = std::find_if(messages_.begin(), messages_.end(), [&](const Message& m) {
    if ((flags & kNetReceiveToPlayer) && (!to || m.to != *to)) return false;
    if ((flags & kNetReceiveFromPlayer) && (!from || m.from != *from)) return false;
    return true;
  });
  if (it == messages_.end()) return kNetErrNoMessages;
  // The message stays queued: with 10 bytes waiting and room for 4, size becomes 10 and the caller
  // can try again.
  if (it->bytes.size() > *size) {
    *size = std::uint32_t(it->bytes.size());
    return kNetErrBufferTooSmall;
  }
  if (!it->bytes.empty()) std::memcpy(buffer, it->bytes.data(), it->bytes.size());
  *size = std::uint32_t(it->bytes.size());
  if (from) *from = it->from;
  if (to) *to = it->to;
  // A peek leaves the message in place, so the next matching Take returns it again.
  if (!(flags & kNetReceivePeek)) messages_.erase(it);
  return kNetOk;
}

}  // namespace host
