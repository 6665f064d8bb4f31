/*
 * Appends time-stamped lines to a file named by the environment, opened at the first line and
 * shared by all callers through one static object. After CloseTrace the next line looks the name
 * up again.
 */
#include "frontend/run_trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/timer.h"

namespace {

struct Trace {
  std::FILE* file = nullptr;
  bool tried = false;
  ~Trace() {
    if (file != nullptr) std::fclose(file);
  }
};

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

}  // namespace

void TraceLine(const char* format, ...) {
  Trace& trace = TheTrace();
  if (!trace.tried) {
    // Set before the attempt, so an unset variable or a failed open is remembered and the message
    // on stderr comes once, not at each line.
    trace.tried = true;
    const char* path = std::getenv("MARKSPLAT_TRACE");
    if (path != nullptr && *path != '\0') {
      trace.file = std::fopen(path, "w");
      if (trace.file == nullptr) std::fprintf(stderr, "marksplat: cannot write the trace %s\n", path);
    }
  }
  if (trace.file == nullptr) return;
  std::fprintf(trace.file, "%u ", unsigned(TimerMs()));
  va_list args;
  va_start(args, format);
  std::vfprintf(trace.file, format, args);
  va_end(args);
  std::fputc('\n', trace.file);
  std::fflush(trace.file);
}

void CloseTrace() {
  Trace& trace = TheTrace();
  if (trace.file != nullptr) std::fclose(trace.file);
  trace.file = nullptr;
  trace.tried = false;
}
