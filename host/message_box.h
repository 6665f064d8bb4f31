// A modal message box with one OK button. Texts are the program's own
// (Windows-1251) and are shown as UTF-8.
#pragma once

namespace host {

// With a usable display it shows an SDL message box and waits for OK;
// headless (no display, or an offscreen/dummy video driver) it writes
// "caption: text" to standard error and returns at once.
void ShowMessageBox(const char* caption1251, const char* text1251);

// True when a message box would be shown on a display.
bool MessageBoxHasDisplay();

}  // namespace host
