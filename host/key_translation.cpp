/*
 * Turns key messages into single characters and keeps a table of 256 key states. KeyMessageParam
 * packs a layout character above the key data, and TranslateKey unpacks it or, when none was
 * packed, works one out from the virtual key and the caller's key state. NoteKeyState and
 * SetKeyToggle change the shared table, which GetKeyboardState copies out; TranslateKey reads only
 * the state passed to it.
 */
#include "host/key_translation.h"

#include <cstring>

#include "host/virtual_keys.h"

namespace host {
namespace {

// Bit 32 lies just above the 32-bit key data, and the character takes bits 40 to 47, so none of
// them overlap; this needs a 64-bit intptr_t.
constexpr std::intptr_t kHasCharacter = std::intptr_t(1) << 32;
constexpr int kCharacterShift = 40;

std::uint8_t g_state[256];

// Characters of the US layout for keys other than letters, unshifted and shifted.
struct UsKey {
  std::uint8_t vk;
  char plain, shifted;
};
constexpr UsKey kUsKeys[] = {
    {'0', '0', ')'},          {'1', '1', '!'},           {'2', '2', '@'},
    {'3', '3', '#'},          {'4', '4', '$'},           {'5', '5', '%'},
    {'6', '6', '^'},          {'7', '7', '&'},           {'8', '8', '*'},
    {'9', '9', '('},          {vk::Space, ' ', ' '},     {vk::Back, 8, 8},
    {vk::Tab, 9, 9},          {vk::Return, 13, 13},      {vk::Escape, 27, 27},
    {vk::Oem1, ';', ':'},     {vk::OemPlus, '=', '+'},   {vk::OemComma, ',', '<'},
    {vk::OemMinus, '-', '_'}, {vk::OemPeriod, '.', '>'}, {vk::Oem2, '/', '?'},
    {vk::Oem3, '`', '~'},     {vk::Oem4, '[', '{'},      {vk::Oem5, '\\', '|'},
    {vk::Oem6, ']', '}'},     {vk::Oem7, '\'', '"'},     {vk::Oem102, '\\', '|'},
    {vk::Multiply, '*', '*'}, {vk::Add, '+', '+'},       {vk::Subtract, '-', '-'},
    {vk::Divide, '/', '/'},
};

int UsLayoutCharacter(unsigned virtualKey, const std::uint8_t* keyState) {
  const bool shift = keyState && (keyState[vk::Shift] & 0x80);
  const bool caps = keyState && (keyState[vk::Capital] & 0x01);
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Shift and Caps Lock cancel out: with both on, 'A' (65) gives 'a' (97).
    return int(shift != caps ? virtualKey : virtualKey + ('a' - 'A'));
  }
  if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9u) {
    const bool numLock = keyState && (keyState[vk::NumLock] & 0x01);
    return numLock ? int('0' + (virtualKey - vk::Numpad0)) : 0;
  }
  for (const UsKey& key : kUsKeys) {
    if (key.vk == virtualKey) return shift ? key.shifted : key.plain;
  }
  return 0;
}

}  // namespace

std::intptr_t KeyMessageParam(std::uint32_t keyData, std::uint8_t character) {
  return std::intptr_t(keyData) | kHasCharacter | (std::intptr_t(character) << kCharacterShift);
}

int TranslateKey(unsigned virtualKey, std::intptr_t keyParam, const std::uint8_t* keyState,
                 std::uint8_t out[2]) {
  int character = 0;
  // A packed character of 0 still counts as an answer: the key gives nothing and the US layout is
  // not tried.
  if (keyParam & kHasCharacter) {
    character = int((keyParam >> kCharacterShift) & 0xFF);
  } else {
    character = UsLayoutCharacter(virtualKey & 0xFF, keyState);
  }
  if (character == 0) return 0;
  out[0] = std::uint8_t(character);
  out[1] = 0;
  return 1;
}

bool GetKeyboardState(std::uint8_t out[256]) {
  std::memcpy(out, g_state, sizeof g_state);
  return true;
}

void NoteKeyState(unsigned virtualKey, bool down) {
  std::uint8_t& entry = g_state[virtualKey & 0xFF];
  if (down) {
    // Flips the toggle only on the change from up to down, so repeated presses of a held key leave
    // it alone.
    if (!(entry & 0x80)) entry ^= 0x01;
    entry |= 0x80;
  } else {
    entry &= 0x7F;
  }
}

void SetKeyToggle(unsigned virtualKey, bool on) {
  std::uint8_t& entry = g_state[virtualKey & 0xFF];
  entry = std::uint8_t(on ? (entry | 0x01) : (entry & ~0x01));
}

void ResetKeyboardState() { std::memset(g_state, 0, sizeof g_state); }

}  // namespace host
