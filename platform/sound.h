#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio_device.h"

class Sound;

// The process-wide sound output shared by every sound. Made by the first Sound
// and kept to the end of the process; the output device itself opens the
// first time a sound needs it, never before main.
class SoundSystem {
 public:
  // The shared system, made on the first call.
  static SoundSystem* Get();
  // True once the output device is open; the first call opens it. Without a
  // device every sound stays silent.
  bool IsReady();
  int NotReady() const { return notReady_; }

 private:
  SoundSystem() = default;
  int notReady_ = 1;
  bool tried_ = false;
};

// One loaded sound: its samples in voice buffers and its play state.
struct SoundBody {
  int notReady = 1;
  int voiceCount = 1;
  int currentVoice = 0;
  std::unique_ptr<char[]> fileName;
  SoundSystem* system = nullptr;
  std::vector<std::unique_ptr<host::AudioBuffer>> voices;
  int playing = 0;
  int loop = 0;
  float volume = 1.0f;
  float pan = 0.0f;
  uint32_t pausedPosition = 0;
  int paused = 0;
  int frequency = 0;
  Sound* owner = nullptr;
};

// One WAV sound (PCM, 8 or 16 bits, mono or stereo, the 44-byte header with
// its "data" chunk at offset 36), read through the archive stream.
class Sound {
 public:
  // An empty sound (not ready); makes the shared system on first use.
  Sound();
  // A sound loaded from a file; stays not ready when the load fails.
  explicit Sound(const char* fileName);
  // The body stays until Release.
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Loads a file into this sound, replacing what it held; 1 or 0.
  int Load(const char* fileName);
  // Frees the buffers and the body; the sound is then empty for good.
  void Release();

  int IsReady() const;
  int NotReady() const;

  // Starts from the beginning with a short volume ramp; 1 started, 0 refused.
  int Play();
  // Stops and rewinds; 1, or 0 without a system.
  int Stop();
  int Pause();
  int Resume();
  // 1 while any voice sounds.
  int IsPlaying();

  // Volume 0..1 on a perceptual curve (see VolumeToMillibels).
  void SetVolume(float volume);
  float GetVolume() const;
  // Looping; a playing sound switches at once.
  void SetLoop(int loop);
  int GetLoop() const;
  // Pan -1 (left) .. 1 (right).
  void SetPan(float pan);
  // Samples per second, clamped to 100..100000.
  void SetFrequency(int samplesPerSec);
  int GetFrequency() const;

  // The body, for the sound banks and tests; null after Release.
  SoundBody* Body() const { return body_; }

 private:
  void ApplyVolume(float volume);
  void ApplyPan(float pan);
  void ClearPlayState();
  void StopAndRewindAll();
  SoundBody* body_ = nullptr;
};

// Volume 0..1 in hundredths of a decibel: (1 - (1 - v)^4) x 10000 - 10000,
// truncated; 1 gives 0, 0.5 gives -625, 0 gives -10000.
int VolumeToMillibels(float volume);
