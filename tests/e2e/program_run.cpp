/*
 * Makes a shared data set, copies it into numbered scratch directories, starts a program there as
 * a child process and gathers its exit code, output and run time. The constructor sends the
 * child's streams to files named after its directory with .out and .err, and Wait reads them back
 * once the child has ended. Running, Wait and the destructor share pid_, status_ and ended_, so a
 * child already reaped is not killed or waited for again. The remaining functions turn a trace or
 * a picture into values a test can compare.
 */
#include "tests/e2e/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {
namespace fs = std::filesystem;

namespace {

// Gives the exit code, 127 when execv fails, or -1 when fork fails or a signal ends the child.
// execv does not search PATH, so args[0] must be a path.
int RunCommand(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

const fs::path& DataSet() {
  static const fs::path data = [] {
    const fs::path path = MARKSPLAT_E2E_DATA;
    const fs::path stamp = path / ".complete";
    const int lock = open((path.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    // Blocks while another process makes the set; the stamp check below then sees that process's
    // result.
    if (lock >= 0) flock(lock, LOCK_EX);
    std::error_code ec;
    // A stamp older than the mkdata program counts as stale, so rebuilding the tool remakes the
    // set.
    const bool fresh = fs::exists(stamp, ec) &&
                       fs::last_write_time(stamp, ec) >= fs::last_write_time(MARKSPLAT_MKDATA, ec);
    if (!fresh) {
      // The set is made beside its final place and renamed only on success, so a failed run leaves
      // the old set as it was.
      const fs::path work = path.string() + ".making";
      fs::remove_all(work, ec);
      fs::create_directories(work, ec);
      if (RunCommand({MARKSPLAT_MKDATA, work.string()}) == 0) {
        fs::remove_all(path, ec);
        fs::rename(work, path, ec);
        // Written last: if the work stops before this, the next process finds no stamp and starts
        // again.
        std::ofstream(stamp) << "made\n";
      } else {
        std::fprintf(stderr, "e2e: mkdata failed\n");
      }
    }
    if (lock >= 0) close(lock);
    return path;
  }();
  return data;
}

fs::path FreshGameDirectory(const fs::path& scratch, bool withData) {
  static int count = 0;
  const fs::path dir = scratch / ("game" + std::to_string(++count));
  fs::create_directories(dir);
  if (withData) {
    for (const auto& entry : fs::directory_iterator(DataSet())) {
      if (entry.path().filename() == ".complete") continue;
      fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
    }
  }
  return dir;
}

Program::Program(const fs::path& program, const fs::path& dir, const Env& env) : dir_(dir) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) vars[std::string(*e, std::size_t(eq - *e))] = eq + 1;
  }
  vars["SDL_VIDEODRIVER"] = "offscreen";
  vars["ALSOFT_DRIVERS"] = "null";
  // In sanitizer builds the whole program's exit would report what the
  // system's OpenGL libraries keep for the process; the unit tests check
  // the program's own allocations.
  std::string& asan = vars["ASAN_OPTIONS"];
  // Appending keeps inherited options, and the later detect_leaks overrides an earlier one.
  asan += asan.empty() ? "detect_leaks=0" : ":detect_leaks=0";
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      // This also drops the defaults set above: an empty SDL_VIDEODRIVER leaves SDL to choose its
      // driver.
      vars.erase(name);
    } else {
      vars[name] = value;
    }
  }
  // envp will point into these strings, so they must stay unchanged until execve.
  std::vector<std::string> entries;
  for (const auto& [name, value] : vars) entries.push_back(name + "=" + value);
  const std::string out = dir.string() + ".out", err = dir.string() + ".err";
  const std::string path = program.string();
  start_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // 126 marks a failed chdir, apart from 127 for a failed execve.
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int o = open(out.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    const int e = open(err.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    // The child leads a new process group whose id is its own pid, which is what GroupGone asks
    // about.
    setpgid(0, 0);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execve(path.c_str(), argv, envp.data());
    _exit(127);
  }
}

Program::~Program() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool Program::Running() {
  if (ended_ || pid_ <= 0) return false;
  // WNOHANG returns 0 while the child runs; getting the pid back means it was reaped and status_
  // is final.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

Outcome Program::Wait(std::chrono::seconds limit) {
  Outcome outcome;
  // The limit counts from the constructor, not from this call: after 20 seconds of other work, a
  // limit of 60 leaves 40.
  const auto deadline = start_ + limit;
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asks again, so a program that ended during the last sleep is not taken for a timeout.
  if (Running()) {
    outcome.timedOut = true;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    ended_ = true;
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Without the pid_ test, a failed fork would leave status_ at 0 and read as a clean exit.
  if (pid_ > 0 && WIFEXITED(status_) && !outcome.timedOut) outcome.exitCode = WEXITSTATUS(status_);
  outcome.out = ReadFile(dir_.string() + ".out");
  outcome.err = ReadFile(dir_.string() + ".err");
  return outcome;
}

Outcome Run(const fs::path& dir, const Env& env, std::chrono::seconds limit,
            const fs::path& program) {
  Program p(program, dir, env);
  return p.Wait(limit);
}

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
  const std::string text = ReadFile(path);
  return {text.begin(), text.end()};
}

std::vector<TraceEntry> ReadTrace(const fs::path& path) {
  std::vector<TraceEntry> out;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    TraceEntry entry{};
    // Lines that do not begin with a number are skipped.
    if (!(words >> entry.ms)) continue;
    std::getline(words >> std::ws, entry.what);
    out.push_back(entry);
  }
  return out;
}

std::vector<int> TraceStates(const std::vector<TraceEntry>& trace) {
  std::vector<int> out;
  for (const TraceEntry& e : trace) {
    if (e.what == "shutdown") out.push_back(kTraceShutdown);
    // Matches only at the start of the text; 6 is the length of "state ", so "state 2000" gives
    // 2000.
    if (e.what.rfind("state ", 0) == 0) out.push_back(std::atoi(e.what.c_str() + 6));
  }
  return out;
}

std::string CheckFrame(const fs::path& ppm) {
  const std::string data = ReadFile(ppm);
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255 ||
      width <= 0 || height <= 0)
    return "not a binary PPM: " + ppm.string();
  // Exactly one whitespace byte ends the header; skipping more could swallow pixel bytes that look
  // like whitespace.
  in.get();
  const std::size_t start = std::size_t(in.tellg());
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  if (data.size() < start + pixels * 3) return "a short PPM: " + ppm.string();
  std::map<std::uint32_t, std::size_t> colours;
  for (std::size_t i = 0; i < pixels; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start + i * 3);
    // Packs a pixel as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
    ++colours[std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]];
  }
  if (colours.size() < 256) return std::to_string(colours.size()) + " colours only";
  for (const auto& [colour, count] : colours)
    if (count * 2 >= pixels) return "one colour on half the pixels or more";
  return {};
}

std::string ScriptToGameType(int x, int y) {
  return "after 1000\n1500 move 320 240\n1600 button left down\n1700 button left up\n"
         "after 2000\n3000 move 300 115\n3100 button left down\n3200 button left up\n"
         "after 2004\n5000 move " +
         std::to_string(x) + " " + std::to_string(y) + "\n5100 button left down\n5200 button left up\n";
}

// Signal 0 delivers nothing and only tests for the group. Any error but ESRCH, such as EPERM,
// means a process is still there.
bool GroupGone(pid_t pid) { return pid > 0 && kill(-pid, 0) != 0 && errno == ESRCH; }

}  // namespace e2e
