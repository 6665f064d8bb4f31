// Runs the built program as a user would: in a scratch directory holding the
// data kit's output, with its own environment, standard streams caught in
// files, and a time limit.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The data kit's output, made once per build (shared by all test processes).
const std::filesystem::path& DataSet();

// A fresh directory with a copy of the data set (or empty).
std::filesystem::path FreshGameDirectory(const std::filesystem::path& scratch, bool withData = true);

using Env = std::vector<std::pair<std::string, std::string>>;  // empty value: unset

struct Outcome {
  int exitCode = -1;   // -1: killed at the time limit or by a signal
  bool timedOut = false;
  std::string out, err;
  double seconds = 0;  // from start to end
};

class Program {
 public:
  // Starts `program` in `dir`; the environment is this process's with
  // SDL_VIDEODRIVER=offscreen, ALSOFT_DRIVERS=null and no leak check at
  // exit (sanitizer builds), then `env` applied.
  Program(const std::filesystem::path& program, const std::filesystem::path& dir, const Env& env);
  ~Program();  // kills the program if it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Waits for the end, killing the program after the limit.
  Outcome Wait(std::chrono::seconds limit = std::chrono::seconds(60));
  bool Running();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  std::filesystem::path dir_;
  std::chrono::steady_clock::time_point start_;
};

// Runs the program to its end.
Outcome Run(const std::filesystem::path& dir, const Env& env = {},
            std::chrono::seconds limit = std::chrono::seconds(60),
            const std::filesystem::path& program = MARKSPLAT_PROGRAM);

std::string ReadFile(const std::filesystem::path& path);
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path);

// One line of the run's trace: its time and the rest of the line.
struct TraceEntry {
  unsigned ms;
  std::string what;
};
std::vector<TraceEntry> ReadTrace(const std::filesystem::path& path);
// The "state" entries' numbers and "shutdown" as -9999, in order.
std::vector<int> TraceStates(const std::vector<TraceEntry>& trace);
inline constexpr int kTraceShutdown = -9999;

// Script lines that click the product box, the main menu's start and then
// the game type screen's arrow at (x, y) (the network game: 160, 365).
std::string ScriptToGameType(int x, int y);

// True once no process of the program's group is left (it starts one).
bool GroupGone(pid_t pid);

// What a grabbed frame must show: 256 colours or more and no colour on half
// the pixels. Empty when the PPM passes, else why not.
std::string CheckFrame(const std::filesystem::path& ppm);

}  // namespace e2e
