// The console (terminal) title and the library's console set-up.
#pragma once

// 0 for a null text; otherwise sets the terminal's title and returns 1.
int SetConsoleCaption(const char* text1251);

// Pumps the library's console window pair and sets the title "Obrek v1.10".
void SetUpConsole();
