#pragma once

// Prints the formatted message (at most 255 bytes) and a newline to standard
// output, flushes it and ends the process with exit code 1 through the
// runtime's exit, so static destructors run.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
