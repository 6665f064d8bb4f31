/*
 * Writes the title as an escape sequence, dropping control bytes because one inside it could end
 * the sequence early, then flushes since no newline follows.
 */
#include "host/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/text1251.h"

namespace host {

void SetTerminalTitle(std::string_view title1251) {
  if (isatty(STDOUT_FILENO) == 0) return;
  std::string title;
  for (char c : ToUtf8(title1251))
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) title.push_back(c);  // no escapes
  std::printf("\033]0;%s\007", title.c_str());
  std::fflush(stdout);
}

}  // namespace host
