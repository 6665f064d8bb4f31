// The run's trace for tests: when MARKSPLAT_TRACE names a file, the program
// writes a line there at each screen-state dispatch ("<ms> state <n>"), just
// before each match starts ("<ms> match ..."), at each frame grabbed during a
// match ("<ms> grab <file> slots <n>" and each slot's name, hits and hits
// taken) and at shut-down ("<ms> shutdown"), ms being TimerMs. Nothing is
// written when it is unset.
#pragma once

// Writes "<ms> " and the formatted text as one line, flushed at once. The
// file is created empty at the first line of the run.
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Closes the trace file (the next line opens MARKSPLAT_TRACE anew, emptied).
void CloseTrace();
