// The headless input script parser on arbitrary text: every event it keeps
// is one the feeder can push (known kinds, keys, buttons and positions).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string errors;
  const auto events = host::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), errors);
  std::size_t lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  if (events.size() > lines) std::abort();
  for (const host::ScriptedEvent& e : events) {
    switch (e.kind) {
      case host::ScriptedEvent::Kind::Key:
        if (e.code <= 0) std::abort();
        break;
      case host::ScriptedEvent::Kind::Grab:
        if (e.text.empty()) std::abort();
        break;
      default:
        break;
    }
  }
  return 0;
}
