// Sound synthesis for the data kit: deterministic oscillators, noise,
// envelopes and filters over float sample buffers, mixed down to 16-bit PCM.
#pragma once
#include <cstdint>
#include <vector>

namespace mkdata {

inline constexpr int kRate = 22050;

// A small deterministic generator (xorshift32), so every run writes the same bytes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Uniform() { return float(Next() >> 8) / float(1u << 24); }  // 0..1
  float Signed() { return Uniform() * 2.0f - 1.0f; }               // -1..1
 private:
  std::uint32_t state_;
};

using Buffer = std::vector<float>;

Buffer Silence(float seconds);
inline int Samples(float seconds) { return int(seconds * kRate); }

// Adds src (times gain) into dst starting at sample offset; dst grows as needed.
void MixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);

// Oscillators of a given frequency (Hz) and length.
enum class Wave { Sine, Square, Saw, Triangle };
Buffer Tone(Wave wave, float freq, float seconds, float gain = 1.0f);
// A tone whose frequency slides exponentially from f0 to f1.
Buffer Sweep(Wave wave, float f0, float f1, float seconds, float gain = 1.0f);
Buffer WhiteNoise(Noise& rng, float seconds, float gain = 1.0f);

// Envelopes applied in place.
void Adsr(Buffer& b, float attack, float decay, float sustain, float release);
void ExpDecay(Buffer& b, float attack, float halfLife);

// One-pole filters in place (cutoff in Hz).
void LowPass(Buffer& b, float cutoff);
void HighPass(Buffer& b, float cutoff);
// A two-pole resonant band pass around centre Hz.
void BandPass(Buffer& b, float centre, float q);

// Simple feedback echo.
void Echo(Buffer& b, float delaySeconds, float feedback, int repeats);

// Scales so the peak is `peak` (0..1) and converts to 16-bit samples.
std::vector<std::int16_t> ToPcm(const Buffer& b, float peak = 0.9f);

// Interleaves a stereo pair of equal-length buffers into 16-bit samples.
std::vector<std::int16_t> ToPcmStereo(const Buffer& left, const Buffer& right, float peak = 0.9f);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(int midiNote);

}  // namespace mkdata
