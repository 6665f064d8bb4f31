/*
 * Turns SDL scancodes into PC keys and packs a key's state into the word that key messages carry.
 * The table of keys is written in reading order and then spread, during compilation, into an array
 * indexed by SDL scancode, so a lookup is a bounds check and one array read. A scancode without a
 * row yields a key with scan 0, which OnKey in host/sdl_input.cpp takes as the sign to post no
 * message. For other keys it passes the looked-up key on to KeyDataWord. Nothing here changes at
 * run time, so calls may come in any order.
 */
#include "host/scan_codes.h"

#include <SDL2/SDL_scancode.h>

#include <array>

#include "host/virtual_keys.h"

namespace host {
namespace {

// One key of the table. Rows are filled by position, so the field order must match the columns
// below; scan and vk share a type, and swapping them would still compile.
struct Row {
  // Becomes the key's position in kIndex, so a scancode needs one row at most.
  SDL_Scancode sdl;
  // Must not be 0, which means "no PC key" to callers. It need not be unique: backslash and the
  // non-US hash key both use 0x2B.
  uint8_t scan;
  // Separates keys that share a scan code, such as Home and keypad 7, both 0x47.
  bool extended;
  // Left and right Shift, Control and Alt share one code here, so vk alone does not tell the sides
  // apart.
  uint8_t vk;
};

constexpr bool E = true;  // extended key (E0 prefix)
// Plain key: Return is 0x1C with N, while keypad Enter is 0x1C with E.
constexpr bool N = false;

// Every key of a PC keyboard: SDL scancode, set-1 scan code, extended, virtual key.
constexpr Row kRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, N, vk::Escape},
    {SDL_SCANCODE_1, 0x02, N, '1'},
    {SDL_SCANCODE_2, 0x03, N, '2'},
    {SDL_SCANCODE_3, 0x04, N, '3'},
    {SDL_SCANCODE_4, 0x05, N, '4'},
    {SDL_SCANCODE_5, 0x06, N, '5'},
    {SDL_SCANCODE_6, 0x07, N, '6'},
    {SDL_SCANCODE_7, 0x08, N, '7'},
    {SDL_SCANCODE_8, 0x09, N, '8'},
    {SDL_SCANCODE_9, 0x0A, N, '9'},
    {SDL_SCANCODE_0, 0x0B, N, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, N, vk::OemMinus},
    {SDL_SCANCODE_EQUALS, 0x0D, N, vk::OemPlus},
    {SDL_SCANCODE_BACKSPACE, 0x0E, N, vk::Back},
    {SDL_SCANCODE_TAB, 0x0F, N, vk::Tab},
    {SDL_SCANCODE_Q, 0x10, N, 'Q'},
    {SDL_SCANCODE_W, 0x11, N, 'W'},
    {SDL_SCANCODE_E, 0x12, N, 'E'},
    {SDL_SCANCODE_R, 0x13, N, 'R'},
    {SDL_SCANCODE_T, 0x14, N, 'T'},
    {SDL_SCANCODE_Y, 0x15, N, 'Y'},
    {SDL_SCANCODE_U, 0x16, N, 'U'},
    {SDL_SCANCODE_I, 0x17, N, 'I'},
    {SDL_SCANCODE_O, 0x18, N, 'O'},
    {SDL_SCANCODE_P, 0x19, N, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, N, vk::Oem4},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, N, vk::Oem6},
    {SDL_SCANCODE_RETURN, 0x1C, N, vk::Return},
    {SDL_SCANCODE_LCTRL, 0x1D, N, vk::Control},
    {SDL_SCANCODE_A, 0x1E, N, 'A'},
    {SDL_SCANCODE_S, 0x1F, N, 'S'},
    {SDL_SCANCODE_D, 0x20, N, 'D'},
    {SDL_SCANCODE_F, 0x21, N, 'F'},
    {SDL_SCANCODE_G, 0x22, N, 'G'},
    {SDL_SCANCODE_H, 0x23, N, 'H'},
    {SDL_SCANCODE_J, 0x24, N, 'J'},
    {SDL_SCANCODE_K, 0x25, N, 'K'},
    {SDL_SCANCODE_L, 0x26, N, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, N, vk::Oem1},
    {SDL_SCANCODE_APOSTROPHE, 0x28, N, vk::Oem7},
    {SDL_SCANCODE_GRAVE, 0x29, N, vk::Oem3},
    {SDL_SCANCODE_LSHIFT, 0x2A, N, vk::Shift},
    {SDL_SCANCODE_BACKSLASH, 0x2B, N, vk::Oem5},
    {SDL_SCANCODE_NONUSHASH, 0x2B, N, vk::Oem5},
    {SDL_SCANCODE_Z, 0x2C, N, 'Z'},
    {SDL_SCANCODE_X, 0x2D, N, 'X'},
    {SDL_SCANCODE_C, 0x2E, N, 'C'},
    {SDL_SCANCODE_V, 0x2F, N, 'V'},
    {SDL_SCANCODE_B, 0x30, N, 'B'},
    {SDL_SCANCODE_N, 0x31, N, 'N'},
    {SDL_SCANCODE_M, 0x32, N, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, N, vk::OemComma},
    {SDL_SCANCODE_PERIOD, 0x34, N, vk::OemPeriod},
    {SDL_SCANCODE_SLASH, 0x35, N, vk::Oem2},
    {SDL_SCANCODE_RSHIFT, 0x36, N, vk::Shift},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, N, vk::Multiply},
    {SDL_SCANCODE_LALT, 0x38, N, vk::Menu},
    {SDL_SCANCODE_SPACE, 0x39, N, vk::Space},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, N, vk::Capital},
    {SDL_SCANCODE_F1, 0x3B, N, vk::F1 + 0},
    {SDL_SCANCODE_F2, 0x3C, N, vk::F1 + 1},
    {SDL_SCANCODE_F3, 0x3D, N, vk::F1 + 2},
    {SDL_SCANCODE_F4, 0x3E, N, vk::F1 + 3},
    {SDL_SCANCODE_F5, 0x3F, N, vk::F1 + 4},
    {SDL_SCANCODE_F6, 0x40, N, vk::F1 + 5},
    {SDL_SCANCODE_F7, 0x41, N, vk::F1 + 6},
    {SDL_SCANCODE_F8, 0x42, N, vk::F1 + 7},
    {SDL_SCANCODE_F9, 0x43, N, vk::F1 + 8},
    {SDL_SCANCODE_F10, 0x44, N, vk::F1 + 9},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, E, vk::NumLock},
    {SDL_SCANCODE_PAUSE, 0x45, N, vk::Pause},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, N, vk::Scroll},
    {SDL_SCANCODE_KP_7, 0x47, N, vk::Numpad0 + 7},
    {SDL_SCANCODE_KP_8, 0x48, N, vk::Numpad0 + 8},
    {SDL_SCANCODE_KP_9, 0x49, N, vk::Numpad0 + 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, N, vk::Subtract},
    {SDL_SCANCODE_KP_4, 0x4B, N, vk::Numpad0 + 4},
    {SDL_SCANCODE_KP_5, 0x4C, N, vk::Numpad0 + 5},
    {SDL_SCANCODE_KP_6, 0x4D, N, vk::Numpad0 + 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, N, vk::Add},
    {SDL_SCANCODE_KP_1, 0x4F, N, vk::Numpad0 + 1},
    {SDL_SCANCODE_KP_2, 0x50, N, vk::Numpad0 + 2},
    {SDL_SCANCODE_KP_3, 0x51, N, vk::Numpad0 + 3},
    {SDL_SCANCODE_KP_0, 0x52, N, vk::Numpad0 + 0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, N, vk::Decimal},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, N, vk::Oem102},
    {SDL_SCANCODE_F11, 0x57, N, vk::F1 + 10},
    {SDL_SCANCODE_F12, 0x58, N, vk::F1 + 11},
    {SDL_SCANCODE_KP_EQUALS, 0x59, N, vk::Clear},
    {SDL_SCANCODE_F13, 0x64, N, vk::F1 + 12},
    {SDL_SCANCODE_F14, 0x65, N, vk::F1 + 13},
    {SDL_SCANCODE_F15, 0x66, N, vk::F1 + 14},
    {SDL_SCANCODE_F16, 0x67, N, vk::F1 + 15},
    {SDL_SCANCODE_F17, 0x68, N, vk::F1 + 16},
    {SDL_SCANCODE_F18, 0x69, N, vk::F1 + 17},
    {SDL_SCANCODE_F19, 0x6A, N, vk::F1 + 18},
    {SDL_SCANCODE_F20, 0x6B, N, vk::F1 + 19},
    {SDL_SCANCODE_F21, 0x6C, N, vk::F1 + 20},
    {SDL_SCANCODE_F22, 0x6D, N, vk::F1 + 21},
    {SDL_SCANCODE_F23, 0x6E, N, vk::F1 + 22},
    {SDL_SCANCODE_F24, 0x76, N, vk::F1 + 23},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, N, 0x15},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, N, 0xC1},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, N, 0x1C},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, N, 0x1D},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, N, 0xDC},
    {SDL_SCANCODE_KP_COMMA, 0x7E, N, vk::Separator},
    {SDL_SCANCODE_KP_ENTER, 0x1C, E, vk::Return},
    {SDL_SCANCODE_RCTRL, 0x1D, E, vk::Control},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, E, vk::Divide},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, E, vk::Snapshot},
    {SDL_SCANCODE_RALT, 0x38, E, vk::Menu},
    {SDL_SCANCODE_HOME, 0x47, E, vk::Home},
    {SDL_SCANCODE_UP, 0x48, E, vk::Up},
    {SDL_SCANCODE_PAGEUP, 0x49, E, vk::Prior},
    {SDL_SCANCODE_LEFT, 0x4B, E, vk::Left},
    {SDL_SCANCODE_RIGHT, 0x4D, E, vk::Right},
    {SDL_SCANCODE_END, 0x4F, E, vk::End},
    {SDL_SCANCODE_DOWN, 0x50, E, vk::Down},
    {SDL_SCANCODE_PAGEDOWN, 0x51, E, vk::Next},
    {SDL_SCANCODE_INSERT, 0x52, E, vk::Insert},
    {SDL_SCANCODE_DELETE, 0x53, E, vk::Delete},
    {SDL_SCANCODE_LGUI, 0x5B, E, vk::LWin},
    {SDL_SCANCODE_RGUI, 0x5C, E, vk::RWin},
    {SDL_SCANCODE_APPLICATION, 0x5D, E, vk::Apps},
    {SDL_SCANCODE_SLEEP, 0x5F, E, vk::Sleep},
};

constexpr std::array<PcKey, SDL_NUM_SCANCODES> BuildIndex() {
  // The braces zero every entry, which gives scancodes without a row their scan 0.
  std::array<PcKey, SDL_NUM_SCANCODES> index{};
  // If a scancode had two rows, the later one would win without any message.
  for (const Row& row : kRows) index[row.sdl] = PcKey{row.scan, row.extended, row.vk};
  return index;
}

// Being constexpr, this forces the build to run during compilation, so a row whose scancode lies
// outside the array stops the build.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> kIndex = BuildIndex();

}  // namespace

PcKey PcKeyFromSdlScancode(int sdlScancode) {
  // The test comes before the cast because a negative value such as -1 would turn into a huge
  // index.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return PcKey{};
  return kIndex[static_cast<size_t>(sdlScancode)];
}

// Example for the right arrow (scan 0x4D, extended): first press 0x014D0001, auto-repeat
// 0x414D0001, release 0xC14D0001. The two flags are taken as given, so the caller must pass
// wasDown as true on a release, as OnKey does.
uint32_t KeyDataWord(PcKey key, bool wasDown, bool release) {
  // The scan code is eight bits wide, so shifted by 16 it ends at bit 23 and cannot reach the
  // extended flag.
  uint32_t word = 1u | (uint32_t{key.scan} << 16);
  if (key.extended) word |= 1u << 24;
  if (wasDown) word |= 1u << 30;
  // The unsigned 1u matters here, since bit 31 is the sign bit of a 32-bit int.
  if (release) word |= 1u << 31;
  return word;
}

}  // namespace host
