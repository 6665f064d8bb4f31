/*
 * Plays PCM samples through OpenAL by lending a limited pool of sources to any number of buffers.
 * Create uploads the samples once into a Samples object, which duplicates share. Play borrows a
 * source, puts the buffer's stored volume, pan, pitch and position on it and starts it;
 * ReleaseVoice hands it back. Closing the device deletes its sources and sample buffers and raises
 * a generation number, by which the remaining AudioBuffer objects know that they can no longer
 * play.
 */
#include "host/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace host {

struct AudioBuffer::Samples {
  ALuint name = 0;
  // The device generation that name belongs to; once the device has moved on, the name must not be
  // passed to OpenAL.
  uint64_t generation = 0;
  Samples();
  ~Samples();
};

// The open device, its context and the pool of sources.
struct AudioDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Set by the first attempt, so a failed opening is not repeated on every call; Close clears it
  // to allow another try.
  bool tried = false;
  uint64_t generation = 1;  // changes whenever the device closes
  std::vector<ALuint> freeSources;
  // Each lent source with its holder. A buffer's destructor returns its source, which removes the
  // entry before the pointer can dangle.
  std::vector<std::pair<ALuint, AudioBuffer*>> busySources;
  std::vector<AudioBuffer::Samples*> samples;

  static AudioDevice& Get() {
    static AudioDevice* instance = new AudioDevice;  // lives to the end of the process
    return *instance;
  }

  bool Open() {
    if (device) return true;
    if (tried) return false;
    tried = true;
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      device = nullptr;
      context = nullptr;
      return false;
    }
    // Source positions serve only for panning, so distance must not change the gain.
    alDistanceModel(AL_NONE);
    // Take every source the device offers (OpenAL Soft gives 256).
    for (int i = 0; i < 256; ++i) {
      ALuint source = 0;
      // Clears any earlier error, so that the check below judges this one call.
      alGetError();
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) break;
      freeSources.push_back(source);
    }
    static bool registered = false;
    // The flag outlives Close, so a reopened device does not register the exit handler again.
    if (!registered) {
      registered = true;
      std::atexit(CloseAudioDevice);
    }
    return true;
  }

  void Close() {
    if (!device) {
      tried = false;
      return;
    }
    // Sources are taken back here directly, because ReleaseVoice would erase from busySources
    // while this loop walks it.
    for (auto& [source, owner] : busySources) {
      alSourceStop(source);
      owner->source_ = 0;
      owner->position_ = 0;
      freeSources.push_back(source);
    }
    busySources.clear();
    // Sources go before the sample buffers, since OpenAL refuses to delete a buffer still attached
    // to a source.
    for (ALuint source : freeSources) alDeleteSources(1, &source);
    freeSources.clear();
    for (AudioBuffer::Samples* s : samples) {
      if (s->name) alDeleteBuffers(1, &s->name);
      s->name = 0;
    }
    samples.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    device = nullptr;
    context = nullptr;
    tried = false;
    // Buffers made under generation 1 stay silent even after a reopening, which runs as generation
    // 2.
    ++generation;
  }

  // A free source for owner, reclaiming the sources of buffers that played to
  // their end; 0 when every source is sounding.
  ALuint Acquire(AudioBuffer* owner) {
    if (freeSources.empty()) {
      for (size_t i = 0; i < busySources.size();) {
        ALint state = AL_STOPPED;
        alGetSourcei(busySources[i].first, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
          // This ends in Return, which moves the last entry into slot i and shrinks the list, so i
          // must stay put to examine the moved entry.
          busySources[i].second->ReleaseVoice(0);
        } else {
          ++i;
        }
      }
    }
    if (freeSources.empty()) return 0;
    ALuint source = freeSources.back();
    freeSources.pop_back();
    busySources.emplace_back(source, owner);
    return source;
  }

  void Return(ALuint source) {
    auto it = std::find_if(busySources.begin(), busySources.end(),
                           [source](const auto& entry) { return entry.first == source; });
    // The order of busySources carries no meaning, so filling the gap with the last entry is
    // enough.
    if (it != busySources.end()) {
      *it = busySources.back();
      busySources.pop_back();
    }
    freeSources.push_back(source);
  }
};

// Needs a current context, which Create ensures through AudioDeviceReady. A failed generation
// leaves name at 0, and Create then gives up.
AudioBuffer::Samples::Samples() {
  AudioDevice& dev = AudioDevice::Get();
  generation = dev.generation;
  alGetError();
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) name = 0;
  dev.samples.push_back(this);
}

AudioBuffer::Samples::~Samples() {
  AudioDevice& dev = AudioDevice::Get();
  if (generation != dev.generation) return;  // deleted with its device
  if (name) alDeleteBuffers(1, &name);
  auto& list = dev.samples;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool AudioDeviceReady() { return AudioDevice::Get().Open(); }

void CloseAudioDevice() { AudioDevice::Get().Close(); }

float GainFromMillibels(int millibels) {
  // The bottom of the range is made true silence, where the formula would still give 0.00001.
  // Above it, -2000 gives 0.1 and -600 about 0.5; positive values count as 0, so the gain never
  // exceeds 1.
  if (millibels <= -10000) return 0.0f;
  return std::pow(10.0f, static_cast<float>(std::min(millibels, 0)) / 2000.0f);
}

namespace {

ALenum AlFormat(const PcmFormat& format) {
  if (format.channels == 1 && format.bitsPerSample == 8) return AL_FORMAT_MONO8;
  if (format.channels == 1 && format.bitsPerSample == 16) return AL_FORMAT_MONO16;
  if (format.channels == 2 && format.bitsPerSample == 8) return AL_FORMAT_STEREO8;
  if (format.channels == 2 && format.bitsPerSample == 16) return AL_FORMAT_STEREO16;
  return 0;
}

}  // namespace

std::unique_ptr<AudioBuffer> AudioBuffer::Create(const PcmFormat& format, const void* data,
                                                 size_t bytes) {
  const ALenum alFormat = AlFormat(format);
  if (!alFormat || format.samplesPerSec <= 0 || !data || !AudioDeviceReady()) return nullptr;
  const size_t frame = static_cast<size_t>(format.channels * format.bitsPerSample / 8);
  // Drops a trailing partial frame: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000.
  // The upper limit below keeps the size within the signed ALsizei.
  bytes -= bytes % frame;
  if (bytes == 0 || bytes > 0x7FFFFFFF) return nullptr;
  auto samples = std::make_shared<Samples>();
  if (!samples->name) return nullptr;
  alGetError();
  alBufferData(samples->name, alFormat, data, static_cast<ALsizei>(bytes), format.samplesPerSec);
  // Returning drops the only reference to samples, whose destructor deletes the OpenAL buffer
  // again.
  if (alGetError() != AL_NO_ERROR) return nullptr;
  return std::unique_ptr<AudioBuffer>(
      new AudioBuffer(std::move(samples), format, static_cast<uint32_t>(bytes)));
}

AudioBuffer::AudioBuffer(std::shared_ptr<Samples> samples, const PcmFormat& format, uint32_t bytes)
    : samples_(std::move(samples)),
      format_(format),
      bytes_(bytes),
      frameBytes_(static_cast<uint32_t>(format.channels * format.bitsPerSample / 8)),
      frequency_(format.samplesPerSec),
      generation_(samples_->generation) {}

AudioBuffer::~AudioBuffer() {
  if (source_ && Alive()) ReleaseVoice(0);
}

std::unique_ptr<AudioBuffer> AudioBuffer::Duplicate() const {
  if (!Alive()) return nullptr;
  // The copy starts at position 0 without a source; the shared pointer keeps the samples until the
  // last sharer is gone.
  auto copy = std::unique_ptr<AudioBuffer>(new AudioBuffer(samples_, format_, bytes_));
  copy->volume_ = volume_;
  copy->pan_ = pan_;
  copy->frequency_ = frequency_;
  return copy;
}

bool AudioBuffer::Alive() const {
  return generation_ == AudioDevice::Get().generation && samples_->name != 0;
}

// Call only while a live source is held. keepPosition is where the next Play starts.
void AudioBuffer::ReleaseVoice(uint32_t keepPosition) {
  const ALuint source = source_;
  alSourceStop(source);
  // A pooled source must not keep the samples attached, or deleting them later would fail.
  alSourcei(source, AL_BUFFER, 0);
  source_ = 0;
  position_ = keepPosition;
  AudioDevice::Get().Return(source);
}

bool AudioBuffer::Play(bool loop) {
  if (!Alive()) return false;
  loop_ = loop;
  if (source_) {
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // The held source may have played to its end without anyone asking; it then starts over from
    // the beginning.
    if (state != AL_PLAYING) alSourcePlay(source_);
    return true;
  }
  const ALuint source = AudioDevice::Get().Acquire(this);
  if (!source) return false;
  // Must be set before the Apply calls, which write to source_.
  source_ = source;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(samples_->name));
  // Makes the position relative to the listener, so that pan alone decides where the sound
  // appears.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  ApplyVolume();
  ApplyPan();
  ApplyPitch();
  alSourcei(source, AL_BYTE_OFFSET, static_cast<ALint>(position_ < bytes_ ? position_ : 0));
  alGetError();
  alSourcePlay(source);
  if (alGetError() != AL_NO_ERROR) {
    ReleaseVoice(position_);
    return false;
  }
  return true;
}

void AudioBuffer::Stop() {
  // Position is read before the source stops, because a stopped source no longer reports where it
  // was.
  if (source_ && Alive()) ReleaseVoice(Position());
}

bool AudioBuffer::IsPlaying() {
  if (!source_ || !Alive()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return true;
  // Asking also returns the source of a finished buffer to the pool.
  ReleaseVoice(0);
  return false;
}

uint32_t AudioBuffer::Position() {
  if (!source_ || !Alive()) return position_;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) return 0;
  ALint offset = 0;
  alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
  return offset > 0 ? static_cast<uint32_t>(offset) : 0;
}

void AudioBuffer::SetPosition(uint32_t bytes) {
  // An offset at or past the end becomes 0, others round down to a whole frame: with 4-byte
  // frames, 10 becomes 8.
  bytes = bytes >= bytes_ ? 0 : bytes - bytes % frameBytes_;
  // While a source is held, its own offset counts and position_ is stale until ReleaseVoice writes
  // it.
  if (source_ && Alive()) {
    alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(bytes));
  } else {
    position_ = bytes;
  }
}

void AudioBuffer::SetVolume(int millibels) {
  // Stored even without a source, so that the next Play applies it.
  volume_ = std::clamp(millibels, -10000, 0);
  if (source_ && Alive()) ApplyVolume();
}

void AudioBuffer::SetPan(int pan) {
  pan_ = std::clamp(pan, -10000, 10000);
  if (source_ && Alive()) ApplyPan();
}

void AudioBuffer::SetFrequency(int samplesPerSec) {
  frequency_ = std::clamp(samplesPerSec, 100, 100000);
  if (source_ && Alive()) ApplyPitch();
}

void AudioBuffer::ApplyVolume() { alSourcef(source_, AL_GAIN, GainFromMillibels(volume_)); }

void AudioBuffer::ApplyPan() {
  // A mono source placed on a half circle in front of the listener; OpenAL
  // leaves stereo sources unpanned.
  const float x = static_cast<float>(pan_) / 10000.0f;
  // The square root keeps the source at distance 1: a pan of 5000 gives x 0.5 and z about -0.87.
  alSource3f(source_, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
}

void AudioBuffer::ApplyPitch() {
  // Samples recorded at 22050 and played at 44100 get pitch 2, an octave higher.
  const float pitch = static_cast<float>(frequency_) / static_cast<float>(format_.samplesPerSec);
  alSourcef(source_, AL_PITCH, std::clamp(pitch, 0.001f, 255.0f));
}

}  // namespace host
