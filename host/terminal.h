// The terminal's title, standing in for the console window's caption.
#pragma once
#include <string_view>

namespace host {

// Sets the title of the terminal on standard output (an escape sequence) when
// standard output is a terminal; otherwise does nothing. Text is 1251.
void SetTerminalTitle(std::string_view title1251);

}  // namespace host
