/*
 * Generates and shapes float sample buffers at kRate, then converts them to 16-bit PCM. Generators
 * return new buffers, while envelopes, filters and the echo change the one they are given. Mixing
 * is a plain sum without limiting, so samples may pass 1 until a PCM function rescales the
 * finished sound. Filters keep no state between calls, and only the caller's Noise object carries
 * on from one call to the next.
 */
#include "tools/mkdata/synth.h"

#include <algorithm>
#include <cmath>

namespace mkdata {
namespace {
constexpr float kPi = 3.14159265358979f;

// Does not wrap the phase, so the caller must keep it in range. Triangle, for instance, runs from
// -1 at 0 to 1 at 0.5 and back.
float Shape(Wave wave, float phase) {  // phase 0..1
  switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  }
  return 0.0f;
}
}  // namespace

// A negative length gives an empty buffer; cast directly to size_t it would ask for a huge one.
Buffer Silence(float seconds) { return Buffer(std::size_t(std::max(0, Samples(seconds))), 0.0f); }

// A negative offset is treated as 0, without trimming src. With a positive offset src must not be
// dst itself, because the resize would lengthen both and the loop would run past the end.
void MixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
  if (offset < 0) offset = 0;
  if (dst.size() < src.size() + std::size_t(offset)) dst.resize(src.size() + std::size_t(offset), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[i + std::size_t(offset)] += src[i] * gain;
}

Buffer Tone(Wave wave, float freq, float seconds, float gain) {
  return Sweep(wave, freq, freq, seconds, gain);
}

Buffer Sweep(Wave wave, float f0, float f1, float seconds, float gain) {
  Buffer b = Silence(seconds);
  double phase = 0.0;
  const double n = double(std::max<std::size_t>(1, b.size()));
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Equal times give equal pitch ratios: halfway from 140 to 45 Hz the pitch is about 79 Hz.
    // Both ends must be above zero.
    double f = f0 * std::pow(double(f1) / f0, double(i) / n);
    b[i] = Shape(wave, float(phase)) * gain;
    // Summing the phase step by step keeps the wave continuous while the pitch moves, and wrapping
    // it meets Shape's range.
    phase += f / kRate;
    phase -= std::floor(phase);
  }
  return b;
}

Buffer WhiteNoise(Noise& rng, float seconds, float gain) {
  Buffer b = Silence(seconds);
  for (float& s : b) s = rng.Signed() * gain;
  return b;
}

void Adsr(Buffer& b, float attack, float decay, float sustain, float release) {
  const float n = float(b.size());
  const float a = attack * kRate, d = decay * kRate, r = release * kRate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i), g;
    if (t < a) g = t / std::max(1.0f, a);
    else if (t < a + d) g = 1.0f - (1.0f - sustain) * (t - a) / std::max(1.0f, d);
    else g = sustain;
    // The release takes up the end of the buffer rather than extending it: 0.15 s of release in a
    // 0.35 s tone begins at 0.2 s.
    if (t > n - r) g *= std::max(0.0f, (n - t) / std::max(1.0f, r));
    b[i] *= g;
  }
}

void ExpDecay(Buffer& b, float attack, float halfLife) {
  const float a = attack * kRate;
  // Makes the gain halve every halfLife after the attack: with 0.002 and 0.025 s it is 0.5 at
  // 0.027 s and 0.25 at 0.052 s.
  const float k = std::log(2.0f) / std::max(1.0f, halfLife * kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = float(i);
    float g = t < a ? t / std::max(1.0f, a) : std::exp(-(t - a) * k);
    b[i] *= g;
  }
}

void LowPass(Buffer& b, float cutoff) {
  // The share of the gap to the input closed per sample, about 0.13 for 500 Hz.
  const float alpha = 1.0f - std::exp(-2 * kPi * cutoff / kRate);
  float y = 0.0f;
  for (float& s : b) {
    y += alpha * (s - y);
    s = y;
  }
}

void HighPass(Buffer& b, float cutoff) {
  // LowPass overwrites its buffer, so it works on a copy that is then subtracted.
  Buffer low = b;
  LowPass(low, cutoff);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] -= low[i];
}

void BandPass(Buffer& b, float centre, float q) {
  // Biquad band pass (constant skirt gain).
  const float w = 2 * kPi * centre / kRate;
  // A larger q makes alpha smaller and the band narrower, while a tone at the centre keeps a gain
  // of 1. The centre must lie below half of kRate and q above zero.
  const float alpha = std::sin(w) / (2 * q);
  const float b0 = alpha, b2 = -alpha;
  const float a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& s : b) {
    float x = s;
    float y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    s = y;
  }
}

void Echo(Buffer& b, float delaySeconds, float feedback, int repeats) {
  const std::size_t d = std::size_t(std::max(1, Samples(delaySeconds)));
  const std::size_t base = b.size();
  b.resize(base + d * std::size_t(repeats), 0.0f);
  // Going forward reads samples that already hold earlier echoes, so the nth repeat has gain
  // feedback to the power n.
  for (std::size_t i = d; i < b.size(); ++i) b[i] += b[i - d] * feedback;
}

std::vector<std::int16_t> ToPcm(const Buffer& b, float peak) {
  // The small floor avoids dividing by zero, so silence stays silent.
  float maxAbs = 1e-6f;
  for (float s : b) maxAbs = std::max(maxAbs, std::fabs(s));
  const float k = peak * 32767.0f / maxAbs;
  std::vector<std::int16_t> out(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    out[i] = std::int16_t(std::lround(std::clamp(b[i] * k, -32767.0f, 32767.0f)));
  return out;
}

std::vector<std::int16_t> ToPcmStereo(const Buffer& left, const Buffer& right, float peak) {
  // One peak for both channels preserves their balance.
  float maxAbs = 1e-6f;
  for (float s : left) maxAbs = std::max(maxAbs, std::fabs(s));
  for (float s : right) maxAbs = std::max(maxAbs, std::fabs(s));
  const float k = peak * 32767.0f / maxAbs;
  const std::size_t n = std::min(left.size(), right.size());
  std::vector<std::int16_t> out(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = std::int16_t(std::lround(std::clamp(left[i] * k, -32767.0f, 32767.0f)));
    out[2 * i + 1] = std::int16_t(std::lround(std::clamp(right[i] * k, -32767.0f, 32767.0f)));
  }
  return out;
}

float NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

}  // namespace mkdata
