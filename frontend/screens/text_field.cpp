/*
 * Holds the single shared edit field and types into it from keyboard callbacks. OpenTextField
 * points the field at the caller's buffer, TextEntryKeyHandler edits that buffer in place, and
 * CloseTextField lets go of it, after which keys are ignored. The buffer stays the caller's and
 * must outlive the open field.
 */
#include "frontend/screens/text_field.h"

#include <cstring>

#include "engine/timer.h"

namespace {

constexpr int kReleaseBit = 0x80;
constexpr int kScanBackspace = 0x0E;
constexpr int kScanEnter = 0x1C;
constexpr int kFirstPrintable = 32;
constexpr unsigned char kTypedYa = 0xFF, kStoredYa = 0xBF;

}  // namespace

TextField& SharedTextField() {
  static TextField field;
  return field;
}

void OpenTextField(char* buffer, int capacity) {
  TextField& f = SharedTextField();
  f.buffer = buffer;
  f.capacity = buffer != nullptr && capacity > 0 ? capacity : 0;
  // The extra byte holds the terminator, which the handler writes at index capacity when the field
  // is full.
  if (f.capacity > 0) std::memset(buffer, 0, std::size_t(f.capacity) + 1);
  f.cursor = 0;
  f.startMs = TimerMs();
  f.done = 0;
}

void CloseTextField() {
  TextField& f = SharedTextField();
  f.buffer = nullptr;
  f.cursor = 0;
  f.capacity = 0;
  f.done = 0;
}

void TextEntryKeyHandler(int keyInfo, int character) {
  TextField& f = SharedTextField();
  const int key = keyInfo & 0xFF;
  if ((key & kReleaseBit) != 0 || f.buffer == nullptr || f.capacity <= 0) return;
  const int c = static_cast<std::int16_t>(character);
  if (c >= kFirstPrintable) {
    if (f.cursor >= f.capacity) return;
    const unsigned char byte = static_cast<unsigned char>(c);
    f.buffer[f.cursor] = static_cast<char>(byte == kTypedYa ? kStoredYa : byte);
    f.buffer[++f.cursor] = '\0';
  } else if (key == kScanBackspace) {
    if (f.cursor > 0) --f.cursor;
    f.buffer[f.cursor] = '\0';
  } else if (key == kScanEnter) {
    f.done = 1;
  }
}
