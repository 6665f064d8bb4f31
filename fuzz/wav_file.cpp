// WAV files as sounds read them: header checks and the data cut to the file.
#include "platform/wav_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("wav", 0);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  WavSound wav;
  if (ReadWavFile(path.c_str(), wav) && wav.size > 0) {
    // Every byte kept must be readable.
    volatile unsigned char sink = wav.samples[wav.size - 1];
    (void)sink;
  }
  return 0;
}
