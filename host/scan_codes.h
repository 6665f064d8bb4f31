#pragma once
#include <cstdint>

namespace host {

// A key as a PC keyboard reports it: set-1 scan code, the extended (E0)
// flag and the virtual-key code (host/virtual_keys.h).
struct PcKey {
  uint8_t scan = 0;
  bool extended = false;
  uint8_t vk = 0;
};

// The PC key of an SDL scancode; scan 0 for keys a PC keyboard lacks.
PcKey PcKeyFromSdlScancode(int sdlScancode);

// The key data word of a key message: repeat count 1 in bits 0-15, the scan
// code in bits 16-23, the extended flag in bit 24, the previous state (1 when
// the key was down before) in bit 30 and the transition (1 on release) in bit 31.
uint32_t KeyDataWord(PcKey key, bool wasDown, bool release);

}  // namespace host
