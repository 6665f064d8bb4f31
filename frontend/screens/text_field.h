// The one edit field of the front end and the keyboard's character callback
// that types into it. A screen opens the field over a buffer of its own,
// installs TextEntryKeyHandler with Keyboard::SetCharCallback while it runs,
// and closes the field (and clears the callback) on every way out.
#pragma once
#include <cstdint>

struct TextField {
  char* buffer = nullptr;  // the text being edited; null while no field is open
  int cursor = 0;          // characters in the buffer (the text ends here)
  int capacity = 0;        // the most characters it takes; buffer holds capacity + 1 bytes
  std::uint32_t startMs = 0;  // TimerMs when it was opened
  int done = 0;            // 1 after Enter, until the screen takes it
};

TextField& SharedTextField();

// Empties the buffer and opens the field over it (capacity + 1 bytes).
void OpenTextField(char* buffer, int capacity);
// No field open (and no Enter pending): keys change nothing.
void CloseTextField();

// The character callback: on a press with the field open, a character above
// 31 is appended while there is room (я, 0xFF, is stored as 0xBF, as the
// records and fonts hold it), Backspace (scan 0x0E) removes the last one,
// Enter (scan 0x1C) sets done. Releases and other keys do nothing.
void TextEntryKeyHandler(int keyInfo, int character);
