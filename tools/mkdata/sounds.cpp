/*
 * Synthesises the short effects as mono WAV data. Each recipe builds a few noise or tone layers,
 * filters them, shapes them with an envelope and mixes them into one buffer, which Wav then
 * normalises and encodes. Gains inside a recipe therefore set only the balance between its layers,
 * while the peak passed to Wav sets the file's loudness. Every noise source starts from a fixed
 * seed, and layers that share a generator depend on the order of their draws.
 */
#include "tools/mkdata/sounds.h"

#include <cmath>
#include <cstdio>

#include "tools/mkdata/synth.h"
#include "tools/writers/wav_writer.h"

namespace mkdata {
namespace {

writers::Bytes Wav(const Buffer& b, float peak = 0.9f) {
  return writers::EncodeWav(ToPcm(b, peak), 1, kRate);
}

// The marker's shot: a pneumatic pop (filtered noise) over a low thump.
Buffer Shot(std::uint32_t seed, float pitch) {
  // Pop and hiss draw from the same generator, so swapping them or changing the pop's length
  // changes the hiss too.
  Noise rng(seed);
  Buffer pop = WhiteNoise(rng, 0.25f);
  BandPass(pop, 1800 * pitch, 0.8f);
  ExpDecay(pop, 0.002f, 0.025f);
  Buffer thump = Sweep(Wave::Sine, 140 * pitch, 45 * pitch, 0.25f);
  ExpDecay(thump, 0.001f, 0.04f);
  Buffer hiss = WhiteNoise(rng, 0.3f, 0.25f);
  HighPass(hiss, 4000);
  ExpDecay(hiss, 0.01f, 0.06f);
  // Starts empty and grows to the longest layer: the 0.3 s hiss, begun 0.01 s late, makes the shot
  // about 0.31 s.
  Buffer out;
  MixInto(out, pop, 0);
  MixInto(out, thump, 0, 1.2f);
  MixInto(out, hiss, Samples(0.01f));
  return out;
}

// An empty marker: a dry mechanical click.
Buffer Click(std::uint32_t seed) {
  Noise rng(seed);
  Buffer tick = WhiteNoise(rng, 0.06f);
  BandPass(tick, 3500, 3.0f);
  ExpDecay(tick, 0.0005f, 0.006f);
  Buffer ring = Tone(Wave::Triangle, 2100, 0.08f, 0.2f);
  ExpDecay(ring, 0.0005f, 0.012f);
  Buffer out;
  MixInto(out, tick, 0);
  MixInto(out, ring, 0);
  // The same tick again, quieter and 771 samples later, gives the click its second half.
  MixInto(out, tick, Samples(0.035f), 0.6f);
  return out;
}

// A paint ball bursting on something: a wet splat whose colour sets the surface.
Buffer Splat(std::uint32_t seed, float centre, float body, float length) {
  Noise rng(seed);
  Buffer burst = WhiteNoise(rng, length);
  BandPass(burst, centre, 0.7f);
  ExpDecay(burst, 0.001f, length * 0.18f);
  // Slides down to the body pitch, e.g. from 256 to 160 Hz for a body of 160. Its times are
  // fractions of length, so longer splats keep the same shape.
  Buffer knock = Sweep(Wave::Sine, body * 1.6f, body, length * 0.6f, 0.8f);
  ExpDecay(knock, 0.001f, length * 0.12f);
  Buffer drip = WhiteNoise(rng, length * 0.5f, 0.3f);
  LowPass(drip, 900);
  ExpDecay(drip, 0.01f, length * 0.1f);
  Buffer out;
  MixInto(out, burst, 0);
  MixInto(out, knock, 0);
  MixInto(out, drip, Samples(length * 0.15f));
  return out;
}

// A step on wooden boards: a hollow knock and a little creak.
Buffer Step(std::uint32_t seed, float weight) {
  Noise rng(seed);
  // Drawn before any noise, this puts each seed's pitch between 0.85 and 1.15, so numbered steps
  // differ in tone as well as in noise.
  float pitch = 0.85f + 0.3f * rng.Uniform();
  Buffer knock = WhiteNoise(rng, 0.18f);
  BandPass(knock, 240 * pitch, 2.5f);
  ExpDecay(knock, 0.002f, 0.02f + 0.015f * weight);
  Buffer board = Tone(Wave::Sine, 130 * pitch, 0.18f, 0.5f * weight);
  ExpDecay(board, 0.002f, 0.03f);
  Buffer scuff = WhiteNoise(rng, 0.12f, 0.15f);
  HighPass(scuff, 2500);
  ExpDecay(scuff, 0.02f, 0.02f);
  Buffer out;
  MixInto(out, knock, 0);
  MixInto(out, board, 0);
  MixInto(out, scuff, Samples(0.01f));
  return out;
}

// Wind through trees with distant birds; the ends cross-fade so it loops.
Buffer Ambience(std::uint32_t seed, float seconds) {
  Noise rng(seed);
  // The extra second is the material for the cross-fade below.
  Buffer wind = WhiteNoise(rng, seconds + 1.0f);
  LowPass(wind, 500);
  LowPass(wind, 700);
  for (std::size_t i = 0; i < wind.size(); ++i) {
    float t = float(i) / kRate;
    // The product of two slow sines keeps the gain between 0.2 and 1.0 without an obvious beat.
    wind[i] *= 0.6f + 0.4f * std::sin(t * 0.9f) * std::sin(t * 0.37f + 1.0f);
  }
  for (int bird = 0; bird < 6; ++bird) {
    // Starting at least a second before the end keeps all three chirps, which span 0.29 s, out of
    // the folded tail.
    float at = (seconds - 1.0f) * rng.Uniform();
    float base = 2200 + 1500 * rng.Uniform();
    for (int chirp = 0; chirp < 3; ++chirp) {
      Buffer c = Sweep(Wave::Sine, base, base * 1.3f, 0.07f, 0.06f);
      Adsr(c, 0.01f, 0.02f, 0.7f, 0.03f);
      MixInto(wind, c, Samples(at + chirp * 0.11f));
    }
  }
  // Fold the extra second over the start so the end meets the beginning.
  const std::size_t n = std::size_t(Samples(seconds)), fade = std::size_t(Samples(1.0f));
  // The fade writes a full second into this copy, so seconds must be at least 1.
  Buffer out(wind.begin(), wind.begin() + long(n));
  for (std::size_t i = 0; i < fade && n + i < wind.size(); ++i) {
    float k = float(i) / float(fade);
    // At i = 0 the output is wholly wind[n], the sample that followed the last one kept, so the
    // loop point is continuous.
    out[i] = out[i] * k + wind[n + i] * (1.0f - k);
  }
  return out;
}

// A countdown pip: the higher the number, the lower and longer.
Buffer Pip(int number) {
  // Gives 990, 660 and 495 Hz for the numbers 1, 2 and 3.
  float f = 1320.0f / float(1 + number) * 1.5f;
  Buffer b = Tone(Wave::Square, f, 0.35f, 0.4f);
  LowPass(b, 3000);
  Buffer h = Tone(Wave::Sine, f * 2, 0.35f, 0.3f);
  MixInto(b, h, 0);
  Adsr(b, 0.005f, 0.05f, 0.6f, 0.15f);
  return b;
}

std::string Numbered(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

}  // namespace

std::vector<NamedFile> MakeArchiveEffects() {
  std::vector<NamedFile> out;
  out.push_back({"sound/GUNFIRE.WAV", Wav(Shot(11, 1.0f))});
  out.push_back({"sound/GUNEMPTY.WAV", Wav(Click(12), 0.7f)});
  out.push_back({"sound/HITFACE.WAV", Wav(Splat(21, 900, 160, 0.35f))});
  out.push_back({"sound/HITSKIN.WAV", Wav(Splat(22, 1200, 210, 0.3f))});
  out.push_back({"sound/HITTREE.WAV", Wav(Splat(23, 450, 110, 0.4f))});
  // Rising i brightens the splat: the centre goes from 650 to 1100 Hz and the body from 80 to 110
  // Hz.
  for (int i = 1; i <= 4; ++i)
    out.push_back({Numbered("sound/HITGRND%d.WAV", i),
                   Wav(Splat(30 + std::uint32_t(i), 500 + 150 * i, 70 + 10 * i, 0.3f), 0.7f)});
  for (int i = 1; i <= 6; ++i)
    out.push_back({Numbered("sound/WOODWLK%d.WAV", i), Wav(Step(40 + std::uint32_t(i), 0.6f), 0.6f)});
  for (int i = 1; i <= 6; ++i)
    out.push_back({Numbered("sound/WOODRUN%d.WAV", i), Wav(Step(50 + std::uint32_t(i), 1.0f), 0.8f)});
  out.push_back({"sound/ENV.WAV", Wav(Ambience(60, 8.0f), 0.5f)});
  return out;
}

std::vector<NamedFile> MakeLooseEffects() {
  std::vector<NamedFile> out;
  for (int i = 1; i <= 5; ++i)
    out.push_back({Numbered("DATA/SOUND/HITOUT%d.WAV", i),
                   Wav(Splat(70 + std::uint32_t(i), 700 + 120 * i, 120 + 15 * i, 0.35f))});
  // The order must follow the numbers, since Pip(n) is stored under names[n - 1].
  const char* names[] = {"ONE", "TWO", "THREE"};
  for (int n = 1; n <= 3; ++n)
    out.push_back({std::string("DATA/SOUND/") + names[n - 1] + ".WAV", Wav(Pip(n), 0.8f)});
  return out;
}

}  // namespace mkdata
