#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Sound buffers in the manner of a classic PC sound API, over OpenAL Soft.
// The output device opens on first use (never before main); voices come from a
// pool of OpenAL sources, so any number of buffers may exist while at most the
// pool's size play at once. Without a device no buffer can be made and the
// program carries on silent. Main thread only.
namespace host {

// PCM layout of a buffer's samples.
struct PcmFormat {
  int channels = 1;        // 1 or 2
  int samplesPerSec = 0;   // > 0
  int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed)
};

// Opens the output device on the first call; true while one is open.
bool AudioDeviceReady();

// Closes the device: every buffer falls silent for good and no new one can be
// made until the next AudioDeviceReady. Runs by itself at process exit.
void CloseAudioDevice();

class AudioBuffer {
 public:
  // A buffer holding a copy of the samples; null without a device or for an
  // unusable format or a size below one sample frame.
  static std::unique_ptr<AudioBuffer> Create(const PcmFormat& format, const void* data,
                                             size_t bytes);
  ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // A second buffer playing the same samples with its own voice state.
  std::unique_ptr<AudioBuffer> Duplicate() const;

  // Starts at the current position, looping or once; false when no voice is free
  // or the device is gone. Playing again only changes the looping.
  bool Play(bool loop);
  // Stops and keeps the position.
  void Stop();
  // True while the buffer sounds; a buffer that played to its end is stopped
  // with its position back at 0.
  bool IsPlaying();
  // Play position in bytes from the start of the samples.
  uint32_t Position();
  void SetPosition(uint32_t bytes);

  // Volume in hundredths of a decibel, -10000 (silence) to 0 (full).
  void SetVolume(int millibels);
  int Volume() const { return volume_; }
  // Pan -10000 (left) to 10000 (right); the far side drops by |pan| / 100 dB.
  void SetPan(int pan);
  int Pan() const { return pan_; }
  // Playback rate in samples per second; the pitch follows.
  void SetFrequency(int samplesPerSec);
  int Frequency() const { return frequency_; }

  uint32_t SizeBytes() const { return bytes_; }

  struct Samples;  // the OpenAL buffer, shared by duplicates

 private:
  AudioBuffer(std::shared_ptr<Samples> samples, const PcmFormat& format, uint32_t bytes);
  bool Alive() const;
  void ApplyVolume();
  void ApplyPan();
  void ApplyPitch();
  void ReleaseVoice(uint32_t keepPosition);
  friend struct AudioDevice;

  std::shared_ptr<Samples> samples_;
  PcmFormat format_;
  uint32_t bytes_ = 0;
  uint32_t frameBytes_ = 1;
  int volume_ = 0;
  int pan_ = 0;
  int frequency_ = 0;
  uint32_t position_ = 0;  // kept while no voice is held
  bool loop_ = false;
  unsigned source_ = 0;  // OpenAL source while playing, else 0
  uint64_t generation_ = 0;
};

// Gain factor of a volume in hundredths of a decibel: 10^(mB / 2000).
float GainFromMillibels(int millibels);

}  // namespace host
