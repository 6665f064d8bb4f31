/*
 * Passes titles to the host terminal; the set-up pumps the console messages before setting its
 * title.
 */
#include "platform/console.h"

#include "host/terminal.h"
#include "platform/main_window.h"

int SetConsoleCaption(const char* text1251) {
  if (text1251 == nullptr) return 0;
  host::SetTerminalTitle(text1251);
  return 1;
}

void SetUpConsole() {
  PumpConsoleMessages();
  SetConsoleCaption("Obrek v1.10");
}
