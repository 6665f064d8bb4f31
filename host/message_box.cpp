/*
 * Shows an error text in an SDL box when the environment points to a display, and otherwise prints
 * it to standard error. Both ways use the UTF-8 copies made first, and null texts become empty
 * ones.
 */
#include "host/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/text1251.h"

namespace host {

bool MessageBoxHasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void ShowMessageBox(const char* caption1251, const char* text1251) {
  std::string caption = ToUtf8(caption1251 ? caption1251 : "");
  std::string text = ToUtf8(text1251 ? text1251 : "");
  // A box that SDL fails to show falls through to standard error, so the text still appears.
  if (MessageBoxHasDisplay() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace host
