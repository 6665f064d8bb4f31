#pragma once
#include <cstdint>

// Virtual-key codes carried in the first parameter of key messages, with the
// numbering the program's key handling and the character translation expect.
namespace host::vk {
constexpr uint8_t Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D;
constexpr uint8_t Shift = 0x10, Control = 0x11, Menu = 0x12, Pause = 0x13;
constexpr uint8_t Capital = 0x14, Escape = 0x1B, Space = 0x20;
constexpr uint8_t Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr uint8_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint8_t Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr uint8_t Digit0 = 0x30;   // '0'..'9' are 0x30..0x39
constexpr uint8_t LetterA = 0x41;  // 'A'..'Z' are 0x41..0x5A
constexpr uint8_t LWin = 0x5B, RWin = 0x5C, Apps = 0x5D, Sleep = 0x5F;
constexpr uint8_t Numpad0 = 0x60;  // numpad digits 0x60..0x69
constexpr uint8_t Multiply = 0x6A, Add = 0x6B, Separator = 0x6C;
constexpr uint8_t Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
constexpr uint8_t F1 = 0x70;  // F1..F24 are 0x70..0x87
constexpr uint8_t NumLock = 0x90, Scroll = 0x91;
constexpr uint8_t LShift = 0xA0, RShift = 0xA1, LControl = 0xA2;
constexpr uint8_t RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
constexpr uint8_t Oem1 = 0xBA;       // ;:
constexpr uint8_t OemPlus = 0xBB;    // =+
constexpr uint8_t OemComma = 0xBC;   // ,<
constexpr uint8_t OemMinus = 0xBD;   // -_
constexpr uint8_t OemPeriod = 0xBE;  // .>
constexpr uint8_t Oem2 = 0xBF;       // /?
constexpr uint8_t Oem3 = 0xC0;       // `~
constexpr uint8_t Oem4 = 0xDB;       // [{
constexpr uint8_t Oem5 = 0xDC;       // \|
constexpr uint8_t Oem6 = 0xDD;       // ]}
constexpr uint8_t Oem7 = 0xDE;       // '"
constexpr uint8_t Oem102 = 0xE2;     // the extra key left of Z on 102-key boards
}  // namespace host::vk
