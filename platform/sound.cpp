/*
 * Plays loaded WAV sounds through voice buffers on the shared output device. Load opens the device
 * if need be, reads the file and fills the body with one voice and its duplicates; Play then picks
 * a voice, starts it silent and ramps it up. The playing, paused and pausedPosition fields link
 * Play, Pause, Resume and Stop, while the setters both store a value and pass it to the voices.
 * After Release the body is null, and the public methods answer with a neutral value or do
 * nothing.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/main_window.h"
#include "platform/wav_file.h"

SoundSystem* SoundSystem::Get() {
  // The allocation may fail and leave null for good, so callers test the pointer.
  static SoundSystem* system = new (std::nothrow) SoundSystem;  // kept to the end of the process
  return system;
}

bool SoundSystem::IsReady() {
  // The device is tried once only; if that fails, notReady_ stays 1 and later calls give the same
  // answer without trying again.
  if (!tried_) {
    tried_ = true;
    // Sound takes the main window as its owner, as input does; an overlay
    // window stands in when there is none.
    if (!GetMainWindow()) CreateOverlayWindow();
    if (host::AudioDeviceReady()) notReady_ = 0;
  }
  return notReady_ == 0;
}

namespace {

// Clamps to [low, high]; a value that is not a number becomes `otherwise`.
float ClampOr(float value, float low, float high, float otherwise) {
  // std::clamp would hand a NaN back, since every comparison with it is false, and the later casts
  // to int would then be undefined.
  return std::isnan(value) ? otherwise : std::clamp(value, low, high);
}

}  // namespace

int VolumeToMillibels(float volume) {
  // For example, 0.25 gives 0.75^4 = 0.3164, hence -3164; a NaN counts as silence.
  volume = ClampOr(volume, 0.0f, 1.0f, 0.0f);
  const float quiet = (1.0f - volume) * (1.0f - volume) * (1.0f - volume) * (1.0f - volume);
  return static_cast<int>((1.0f - quiet) * 10000.0f - 10000.0f);
}

namespace {

// Returns null when memory runs out, which the sound's methods treat like a released body. The
// shared system is created here, but its device is not opened yet.
SoundBody* NewBody(Sound* owner) {
  SoundBody* body = new (std::nothrow) SoundBody;
  if (body) body->owner = owner;
  SoundSystem::Get();
  return body;
}

}  // namespace

Sound::Sound() : body_(NewBody(this)) {}

Sound::Sound(const char* fileName) : body_(NewBody(this)) {
  if (body_ && fileName) Load(fileName);
}

Sound::~Sound() { Release(); }

int Sound::Load(const char* fileName) {
  if (!body_) return 0;
  SoundSystem* system = SoundSystem::Get();
  if (!system || !system->IsReady() || !fileName) return 0;
  SoundBody& body = *body_;
  // From here on the old sound is gone even if the load fails; the earlier returns leave it
  // untouched. notReady stays 1 until the last step, so a half-filled set of voices cannot be
  // played.
  body.voices.clear();
  body.notReady = 1;
  ClearPlayState();
  body.currentVoice = 0;
  body.system = system;
  const size_t length = std::strlen(fileName);
  body.fileName.reset(new (std::nothrow) char[length + 1]);
  if (body.fileName) std::memcpy(body.fileName.get(), fileName, length + 1);

  WavSound wav;
  if (!ReadWavFile(fileName, wav)) return 0;
  const host::PcmFormat format{wav.header.channels, wav.header.samplesPerSec,
                               wav.header.bitsPerSample};
  auto first = host::AudioBuffer::Create(format, wav.samples.get(), wav.size);
  if (!first) return 0;
  // A voiceCount of 4 makes three duplicates; the original serves as their source and is moved to
  // the front only afterwards.
  for (int i = 1; i < body.voiceCount; ++i) {
    auto copy = first->Duplicate();
    if (!copy) return 0;
    body.voices.push_back(std::move(copy));
  }
  body.voices.insert(body.voices.begin(), std::move(first));
  body.frequency = wav.header.samplesPerSec;
  // A load resets loop, volume and pan, so settings made before it do not carry over.
  body.loop = 0;
  body.volume = 1.0f;
  body.pan = 0.0f;
  body.notReady = 0;
  return 1;
}

// Deleting the body frees the voices it owns; the shared system stays. A second call is harmless
// because deleting null does nothing.
void Sound::Release() {
  delete body_;
  body_ = nullptr;
}

int Sound::IsReady() const { return body_ && !body_->notReady ? 1 : 0; }

int Sound::NotReady() const { return body_ ? body_->notReady : 1; }

// Sets the voices without storing the value, so the ramp in Play can pass through other levels
// while body.volume stays put. The caller must have checked body_.
void Sound::ApplyVolume(float volume) {
  const int millibels = VolumeToMillibels(volume);
  for (auto& voice : body_->voices) voice->SetVolume(millibels);
}

// Resets the flags only; stopping the voices is left to StopAndRewindAll.
void Sound::ClearPlayState() {
  body_->playing = 0;
  body_->paused = 0;
  body_->pausedPosition = 0;
}

void Sound::ApplyPan(float pan) {
  for (auto& voice : body_->voices) voice->SetPan(static_cast<int>(pan * 10000.0f));
}

void Sound::StopAndRewindAll() {
  for (auto& voice : body_->voices) {
    voice->Stop();
    voice->SetPosition(0);
  }
}

int Sound::Play() {
  if (!IsReady() || !body_->system || body_->voices.empty()) return 0;
  SoundBody& body = *body_;
  // Playing a sound already marked as playing, or paused, restarts it from the beginning.
  if (body.playing) {
    ClearPlayState();
    StopAndRewindAll();
  }
  // If the current voice still sounds, a single-voice sound refuses; otherwise the next voice in
  // the ring is taken, and silenced if busy. With three voices, voice 2 is followed by voice 0.
  if (body.voices[body.currentVoice]->IsPlaying()) {
    if (body.voiceCount < 2) return 0;
    body.currentVoice = (body.currentVoice + 1) % static_cast<int>(body.voices.size());
    host::AudioBuffer& next = *body.voices[body.currentVoice];
    if (next.IsPlaying()) {
      next.Stop();
      next.SetPosition(0);
    }
  }
  // Clamped again because the field can also be written directly through Body().
  body.pan = ClampOr(body.pan, -1.0f, 1.0f, 0.0f);
  ApplyPan(body.pan);
  const float volume = body.volume;
  // All voices are silenced before the start, so the ramp really begins from nothing.
  for (auto& voice : body.voices) voice->SetVolume(-10000);
  if (!body.voices[body.currentVoice]->Play(body.loop != 0)) return 0;
  // A quick ramp from silence to the volume, so the start does not click.
  for (int i = 0; i <= 10; ++i) ApplyVolume(static_cast<float>(i) * volume * 0.1f);
  ClearPlayState();
  body.playing = 1;
  return 1;
}

// The voices are stopped whatever the playing flag says, so one that still sounds is silenced too.
int Sound::Stop() {
  if (!body_ || !body_->system) return 0;
  if (body_->playing) ClearPlayState();
  StopAndRewindAll();
  return 1;
}

int Sound::Pause() {
  if (!body_ || !body_->system) return 0;
  SoundBody& body = *body_;
  if (!body.playing || body.paused) return 1;
  for (auto& voice : body.voices) {
    if (!voice->IsPlaying()) return 1;
  }
  for (auto& voice : body.voices) {
    // Muted before the stop; the volume is put back at the end because Resume does not set it.
    voice->SetVolume(-10000);
    voice->Stop();
    body.pausedPosition = voice->Position();
  }
  body.paused = 1;
  ApplyVolume(body.volume);
  return 1;
}

int Sound::Resume() {
  if (!body_ || !body_->system || body_->voices.empty()) return 0;
  SoundBody& body = *body_;
  if (!body.paused || !body.playing) return 1;
  host::AudioBuffer& first = *body.voices[0];
  // Resume continues on the first voice from the stored position, with the current loop setting.
  // The playing flag stayed set during the pause.
  first.SetPosition(body.pausedPosition);
  const bool started = first.Play(body.loop != 0);
  body.paused = 0;
  return started ? 1 : 0;
}

// Also updates the state: once no voice sounds, playing is cleared here, which is how the end of a
// sound is noticed.
int Sound::IsPlaying() {
  if (!body_ || !body_->playing) return 0;
  for (auto& voice : body_->voices) {
    if (voice->IsPlaying()) return 1;
  }
  body_->playing = 0;
  return 0;
}

void Sound::SetVolume(float volume) {
  if (!body_) return;
  // The clamped value is what gets stored, so GetVolume may return something other than the
  // argument.
  volume = ClampOr(volume, 0.0f, 1.0f, 0.0f);
  ApplyVolume(volume);
  body_->volume = volume;
}

float Sound::GetVolume() const { return body_ ? body_->volume : 0.0f; }

void Sound::SetLoop(int loop) {
  if (!body_) return;
  body_->loop = loop;
  // Playing again on a sounding voice only switches its looping; the position stays.
  if (body_->playing && !body_->paused && !body_->voices.empty() && body_->voices[0]->IsPlaying()) {
    body_->voices[0]->Play(loop != 0);
  }
}

int Sound::GetLoop() const { return body_ ? body_->loop : 0; }

void Sound::SetPan(float pan) {
  if (!body_) return;
  pan = ClampOr(pan, -1.0f, 1.0f, 0.0f);
  ApplyPan(pan);
  body_->pan = pan;
}

// A later Load replaces this rate with the file's own.
void Sound::SetFrequency(int samplesPerSec) {
  if (!body_) return;
  samplesPerSec = std::clamp(samplesPerSec, 100, 100000);
  for (auto& voice : body_->voices) voice->SetFrequency(samplesPerSec);
  body_->frequency = samplesPerSec;
}

int Sound::GetFrequency() const { return body_ ? body_->frequency : 0; }
