/*
 * Speaks a fixed table of Russian phrases through the external espeak-ng program and collects the
 * results as WAV files in memory. For each phrase a child process writes a scratch file in a
 * per-process temporary directory; its samples and rate are then read back and encoded afresh
 * under the phrase's data set path. The first phrase that fails ends the run, and the scratch
 * directory is removed on either outcome.
 */
#include "tools/mkdata/voices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/writers/wav_writer.h"

extern char** environ;

namespace mkdata {
namespace {

struct Spoken {
  const char* path;
  const char* text;  // UTF-8
};

constexpr Spoken kVoices[] = {
    {"DATA/VOICE/MENU/ENGlish/arenas/BUNKER.WAV", "Бункер"},
    {"DATA/VOICE/MENU/ENGlish/arenas/GLOOMY.WAV", "Мрачный парк"},
    {"DATA/VOICE/MENU/ENGlish/arenas/IRISH.WAV", "Ирландский лес"},
    {"DATA/VOICE/MENU/ENGlish/arenas/HILLTOP.WAV", "Горная деревня"},
    {"DATA/VOICE/MENU/ENGlish/arenas/GHETTO.WAV", "Гетто"},
    {"DATA/VOICE/MENU/ENGlish/weapons/PATT75.WAV", "Пат семьдесят пять"},
    {"DATA/VOICE/MENU/ENGlish/weapons/PATX100.WAV", "Пат икс сто"},
    {"DATA/VOICE/MENU/ENGlish/weapons/SAR110.WAV", "Сар сто десять"},
    {"DATA/VOICE/MENU/ENGlish/weapons/SAR125.WAV", "Сар сто двадцать пять"},
    {"DATA/VOICE/MENU/ENGlish/weapons/SAT90.WAV", "Сат девяносто"},
    {"DATA/VOICE/MENU/ENGlish/weapons/SAT100.WAV", "Сат сто"},
    {"DATA/VOICE/MENU/ENGlish/weapons/SAG110.WAV", "Саг сто десять"},
    {"DATA/VOICE/MENU/ENGlish/weapons/SAG125.WAV", "Саг сто двадцать пять"},
};

// Runs espeak-ng without a shell; true when it wrote the file.
bool Speak(const char* text, const std::string& wavPath) {
  // With no shell in between, a phrase with spaces stays one argument and needs no quoting.
  const char* argv[] = {"espeak-ng", "-v", "ru", "-s", "150", "-w", wavPath.c_str(), text, nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  // Waiting also ensures the child has finished writing before ReadPcm opens the file.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The 16-bit samples of a PCM WAV file, found by walking its chunks.
bool ReadPcm(const std::string& path, std::vector<std::int16_t>& samples, int& rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves b empty and fails here too.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return false;
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
  };
  rate = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::uint32_t size = u32(at + 4);
    std::size_t body = at + 8;
    // A declared size beyond the end of the file is cut to the bytes really there, which keeps the
    // reads below in bounds.
    std::size_t avail = std::min<std::size_t>(size, b.size() - body);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && avail >= 16) {
      if ((b[body] | b[body + 1] << 8) != 1 || (b[body + 2] | b[body + 3] << 8) != 1 ||
          (b[body + 14] | b[body + 15] << 8) != 16)
        return false;  // mono 16-bit PCM only
      rate = int(u32(body + 4));
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      samples.resize(avail / 2);
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(b[body + 2 * i] | b[body + 2 * i + 1] << 8);
    }
    // RIFF pads chunks to an even length: a 5-byte chunk whose body starts at 20 puts the next
    // header at 26.
    at = body + size + (size & 1);
  }
  // Fails when either the format or the data chunk was not met.
  return rate > 0 && !samples.empty();
}

}  // namespace

// On failure, the phrases already spoken stay in out.
bool MakeVoices(std::vector<NamedFile>& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The process id keeps two runs at the same time from sharing the scratch file.
  fs::path dir = fs::temp_directory_path(ec) / ("mkdata-voices-" + std::to_string(getpid()));
  fs::create_directories(dir, ec);
  bool ok = true;
  for (const Spoken& v : kVoices) {
    std::string wav = (dir / "voice.wav").string();
    std::vector<std::int16_t> samples;
    int rate = 0;
    if (!Speak(v.text, wav) || !ReadPcm(wav, samples, rate)) {
      std::fprintf(stderr, "mkdata: cannot speak %s with espeak-ng (is it installed?)\n", v.path);
      ok = false;
      break;
    }
    out.push_back({v.path, writers::EncodeWav(samples, 1, rate)});
  }
  // Passing ec keeps a failed cleanup from throwing, and it does not change the result.
  fs::remove_all(dir, ec);
  return ok;
}

}  // namespace mkdata
