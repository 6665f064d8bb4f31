// Characters of key messages and the keyboard state: the host's stand-in for
// the desktop's key-to-character translation and its keyboard-state query.
//
// A key message posted by the input layer carries, above its 32-bit key data
// word in the message's lparam, the character the user's keyboard layout gave
// the key (UTF-8 text input converted to Windows-1251). Key messages made by
// other means (tests, injected input) carry none and are translated by a US
// layout from the virtual key and the keyboard state.
#pragma once
#include <cstdint>

namespace host {

// lparam of a key message: the key data word with the layout's character.
// `character` 0 means the key gives none.
std::intptr_t KeyMessageParam(std::uint32_t keyData, std::uint8_t character);

// The character of a key message, as the desktop's translation call answers:
// the number of characters written to out (0 or 1). keyParam is the message's
// lparam; keyState is a 256-byte state as GetKeyboardState fills it (bit 7
// down, bit 0 toggled), read only for messages without a layout character.
int TranslateKey(unsigned virtualKey, std::intptr_t keyParam, const std::uint8_t* keyState,
                 std::uint8_t out[2]);

// Copies the keyboard state (256 bytes by virtual key: bit 7 down, bit 0
// toggled) as the input layer last saw it; true.
bool GetKeyboardState(std::uint8_t out[256]);

// Records a key going down or up in that state (the input layer calls it);
// a press toggles bit 0.
void NoteKeyState(unsigned virtualKey, bool down);

// Sets or clears a key's toggle bit (lock keys at start-up).
void SetKeyToggle(unsigned virtualKey, bool on);

// Clears the state (tests).
void ResetKeyboardState();

}  // namespace host
