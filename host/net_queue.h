// The queue of messages waiting for a session's Receive: bounded (newer
// messages are dropped when kNetMaxQueued wait), taken one at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "host/net_session.h"

namespace host {

class NetMessageQueue {
 public:
  // Keeps a copy of the message unless the queue is full.
  void Push(std::uint32_t from, std::uint32_t to, const void* data, std::size_t size);
  // A system message {type, player, id} from id 0 to `to`.
  void PushSystem(std::uint32_t type, std::uint32_t id, std::uint32_t to);
  // As NetSession::Receive: the first message matching the flags into buffer.
  std::uint32_t Take(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags, void* buffer,
                     std::uint32_t* size);
  std::size_t Size() const { return messages_.size(); }
  void Clear() { messages_.clear(); }

 private:
  struct Message {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::deque<Message> messages_;
};

}  // namespace host
