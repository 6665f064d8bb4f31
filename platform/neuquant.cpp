// The NeuQuant neural-net colour quantiser (Kohonen self-organising map of
// 256 neurons over the image's colours), with its published constants. One
// process-wide network: one quantisation at a time.
#include "platform/image.h"

namespace {

constexpr int kNetSize = 256;
constexpr int kMaxNetPos = kNetSize - 1;
constexpr int kCycles = 100;  // learning cycles
// Each prime times 3 is a candidate stride through the picture; NeuQuantLearn takes one whose
// prime does not divide the byte length.
constexpr int kPrime1 = 499, kPrime2 = 491, kPrime3 = 487, kPrime4 = 503;

constexpr int kNetBiasShift = 4;  // colour values << 4 while learning
constexpr int kIntBiasShift = 16;  // frequencies and biases
constexpr int kIntBias = 1 << kIntBiasShift;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
constexpr int kBeta = kIntBias >> kBetaShift;
// Works out to 65536. Contest shifts a bias right by 12 before using it, so one win adds 16 to a
// neuron's biased distance, which is one 8-bit colour level.
constexpr int kBetaGamma = kIntBias << (kGammaShift - kBetaShift);

constexpr int kInitRad = kNetSize >> 3;  // 32 neurons
constexpr int kRadiusBiasShift = 6;
constexpr int kRadiusBias = 1 << kRadiusBiasShift;
constexpr int kInitRadius = kInitRad * kRadiusBias;
constexpr int kRadiusDec = 30;

constexpr int kAlphaBiasShift = 10;
constexpr int kInitAlpha = 1 << kAlphaBiasShift;
constexpr int kRadBiasShift = 8;
constexpr int kRadBias = 1 << kRadBiasShift;
constexpr int kAlphaRadBShift = kAlphaBiasShift + kRadBiasShift;
constexpr int kAlphaRadBias = 1 << kAlphaRadBShift;

struct NeuQuantState {
  // Borrowed, not copied: the pixels must stay valid until NeuQuantLearn returns.
  const uint8_t* picture = nullptr;
  int length = 0;
  int sampleFactor = 1;
  // Colours are held times 16 until NeuQuantUnbias brings them back to 0..255.
  int network[kNetSize][4];  // blue, green, red, then the neuron's index
  int netIndex[256];         // by green value
  int bias[kNetSize];
  int freq[kNetSize];
  // Pull strength by distance from the winner, scaled by kAlphaRadBias; AlterNeighbours reads from
  // entry 1 up.
  int radPower[kInitRad];
};

NeuQuantState& State() {
  static NeuQuantState state;
  return state;
}

int Abs(int v) { return v < 0 ? -v : v; }

// The strength falls off as a parabola. With rad 32 and alpha 1024, entry 16 is 1024 * 192 =
// 196608, or 0.75 of kAlphaRadBias. A rad of 0 skips the loop, and with it the division by zero.
void FillRadPower(NeuQuantState& s, int alpha, int rad) {
  for (int i = 0; i < rad; ++i) s.radPower[i] = alpha * (((rad * rad - i * i) * kRadBias) / (rad * rad));
}

// Finds the closest neuron (and the closest biased by its frequency), and
// moves every neuron's frequency and bias.
int Contest(NeuQuantState& s, int b, int g, int r) {
  int bestd = 0x7FFFFFFF, bestbiasd = bestd, bestpos = -1, bestbiaspos = -1;
  for (int i = 0; i < kNetSize; ++i) {
    const int* n = s.network[i];
    const int dist = Abs(n[0] - b) + Abs(n[1] - g) + Abs(n[2] - r);
    if (dist < bestd) {
      bestd = dist;
      bestpos = i;
    }
    // A neuron that wins often has a negative bias and so looks farther away, which gives rarely
    // used neurons a chance to be returned.
    const int biasdist = dist - (s.bias[i] >> (kIntBiasShift - kNetBiasShift));
    if (biasdist < bestbiasd) {
      bestbiasd = biasdist;
      bestbiaspos = i;
    }
    // Every neuron's frequency decays by 1/1024, rounded down, and its bias grows to match; a
    // frequency below 1024, such as the starting 256, does not decay.
    const int betafreq = s.freq[i] >> kBetaShift;
    s.freq[i] -= betafreq;
    s.bias[i] += betafreq << kGammaShift;
  }
  // The reward and the penalty go to the truly closest neuron, while the one returned for moving
  // is the closest after bias. The two can differ.
  s.freq[bestpos] += kBeta;
  s.bias[bestpos] -= kBetaGamma;
  return bestbiaspos;
}

// Moves neuron i towards the sample by alpha/1024 of the gap. At the starting alpha of 1024 it
// lands exactly on the sample; division truncates towards zero, so it does not overshoot.
void AlterSingle(NeuQuantState& s, int alpha, int i, int b, int g, int r) {
  int* n = s.network[i];
  n[0] -= (alpha * (n[0] - b)) / kInitAlpha;
  n[1] -= (alpha * (n[1] - g)) / kInitAlpha;
  n[2] -= (alpha * (n[2] - r)) / kInitAlpha;
}

// Moves the neurons on both sides of i, less the farther they are. Both bounds are exclusive: with
// i 10 and rad 32, hi is 42 and lo is -1, so 11..41 and 9..0 move. The distance reaches at most
// rad - 1, which stays inside radPower.
void AlterNeighbours(NeuQuantState& s, int rad, int i, int b, int g, int r) {
  int lo = i - rad;
  if (lo < -1) lo = -1;
  int hi = i + rad;
  if (hi > kNetSize) hi = kNetSize;
  int j = i + 1, k = i - 1, q = 0;
  while (j < hi || k > lo) {
    const int a = s.radPower[++q];
    if (j < hi) {
      int* p = s.network[j++];
      // The product fits an int: the largest strength, 262144, times the largest gap, 4080, is
      // just under 2^30.
      p[0] -= (a * (p[0] - b)) / kAlphaRadBias;
      p[1] -= (a * (p[1] - g)) / kAlphaRadBias;
      p[2] -= (a * (p[2] - r)) / kAlphaRadBias;
    }
    if (k > lo) {
      int* p = s.network[k--];
      p[0] -= (a * (p[0] - b)) / kAlphaRadBias;
      p[1] -= (a * (p[1] - g)) / kAlphaRadBias;
      p[2] -= (a * (p[2] - r)) / kAlphaRadBias;
    }
  }
}

}  // namespace

// Must run before learning. The length is cut to whole 3-byte pixels, and a negative length
// becomes 0, which makes NeuQuantLearn do nothing.
void NeuQuantInit(const uint8_t* pixels, int byteLength, int sampleFactor) {
  NeuQuantState& s = State();
  s.picture = pixels;
  s.length = byteLength < 0 ? 0 : byteLength - byteLength % 3;
  s.sampleFactor = sampleFactor < 1 ? 1 : sampleFactor;
  for (int i = 0; i < kNetSize; ++i) {
    // The neurons start as an even grey ramp: neuron i gets i * 16 in each channel, which is grey
    // level i.
    s.network[i][0] = s.network[i][1] = s.network[i][2] = (i << (kNetBiasShift + 8)) / kNetSize;
    s.network[i][3] = i;
    s.freq[i] = kIntBias / kNetSize;
    s.bias[i] = 0;
  }
}

void NeuQuantLearn() {
  NeuQuantState& s = State();
  const int alphadec = 30 + (s.sampleFactor - 1) / 3;
  const int samplePixels = s.length / (3 * s.sampleFactor);
  // At least one sample per cycle step, so small images learn too.
  int delta = samplePixels / kCycles;
  if (delta < 1) delta = 1;
  int alpha = kInitAlpha;
  int radius = kInitRadius;
  int rad = radius >> kRadiusBiasShift;
  // A radius of 1 would reach no neighbour, so it is treated as none.
  if (rad <= 1) rad = 0;
  FillRadPower(s, alpha, rad);

  int step;
  // With a prime that does not divide the length, the walk meets every pixel before it repeats
  // one. The factor 3 keeps pos on a pixel boundary: for 300 bytes, 1497 % 300 = 297, so pixel 99
  // follows pixel 0.
  if (s.length % kPrime1 != 0) step = 3 * kPrime1;
  else if (s.length % kPrime2 != 0) step = 3 * kPrime2;
  else if (s.length % kPrime3 != 0) step = 3 * kPrime3;
  else step = 3 * kPrime4;

  int pos = 0;
  for (int i = 0; i < samplePixels;) {
    const uint8_t* p = s.picture + pos;
    const int b = p[0] << kNetBiasShift, g = p[1] << kNetBiasShift, r = p[2] << kNetBiasShift;
    const int j = Contest(s, b, g, r);
    AlterSingle(s, alpha, j, b, g, r);
    if (rad) AlterNeighbours(s, rad, j, b, g, r);
    // Wrap around the picture; the modulo keeps a step longer than a small
    // picture inside it.
    pos = static_cast<int>((static_cast<int64_t>(pos) + step) % s.length);
    ++i;
    if (i % delta == 0) {
      // The first shrink takes alpha from 1024 to 990 when alphadec is 30, and radius from 2048 to
      // 1980, so rad drops from 32 to 30.
      alpha -= alpha / alphadec;
      radius -= radius / kRadiusDec;
      rad = radius >> kRadiusBiasShift;
      if (rad <= 1) rad = 0;
      FillRadPower(s, alpha, rad);
    }
  }
}

// Run it once, after learning and before the palette or the index is made; a second run would
// divide the colours by 16 again.
void NeuQuantUnbias() {
  NeuQuantState& s = State();
  for (int i = 0; i < kNetSize; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Adding 8 first rounds to nearest: 1000 becomes 1008 >> 4 = 63.
      int v = (s.network[i][j] + (1 << (kNetBiasShift - 1))) >> kNetBiasShift;
      if (v > 255) v = 255;
      if (v < 0) v = 0;
      s.network[i][j] = v;
    }
    s.network[i][3] = i;
  }
}

// Writes red, green, blue from the network's blue, green, red order. Call it before
// NeuQuantBuildIndex: that reorders the rows, while lookups return the index from before the sort.
void NeuQuantWritePalette(uint8_t* palette768) {
  const NeuQuantState& s = State();
  for (int i = 0; i < kNetSize; ++i) {
    palette768[i * 3] = static_cast<uint8_t>(s.network[i][2]);
    palette768[i * 3 + 1] = static_cast<uint8_t>(s.network[i][1]);
    palette768[i * 3 + 2] = static_cast<uint8_t>(s.network[i][0]);
  }
}

// Sorts the network by green (selection sort) and records, for each green
// value, where the search should start.
void NeuQuantBuildIndex() {
  NeuQuantState& s = State();
  int previous = 0, start = 0;
  for (int i = 0; i < kNetSize; ++i) {
    int smallpos = i, smallval = s.network[i][1];
    for (int j = i + 1; j < kNetSize; ++j) {
      if (s.network[j][1] < smallval) {
        smallpos = j;
        smallval = s.network[j][1];
      }
    }
    if (i != smallpos) {
      // The fourth value moves along with the colour, so each neuron keeps its original palette
      // index.
      for (int c = 0; c < 4; ++c) {
        const int t = s.network[i][c];
        s.network[i][c] = s.network[smallpos][c];
        s.network[smallpos][c] = t;
      }
    }
    // A new green value closes the previous run. If green 5 fills rows 0..3 and green 9 starts at
    // row 4, then netIndex[5] is 2, the middle of the run, and netIndex[6..8] are 4.
    if (smallval != previous) {
      s.netIndex[previous] = (start + i) >> 1;
      for (int j = previous + 1; j < smallval; ++j) s.netIndex[j] = i;
      previous = smallval;
      start = i;
    }
  }
  s.netIndex[previous] = (start + kMaxNetPos) >> 1;
  // Greens above the largest one present start at the last row.
  for (int j = previous + 1; j < 256; ++j) s.netIndex[j] = kMaxNetPos;
}

// Searches outwards from the green index for the closest colour.
int NeuQuantLookup(int blue, int green, int red) {
  const NeuQuantState& s = State();
  if (green < 0) green = 0;
  if (green > 255) green = 255;
  // Above 765, the largest distance between two 8-bit colours, so for in-range input the first
  // neuron looked at is accepted.
  int bestd = 1000, best = -1;
  int i = s.netIndex[green], j = i - 1;
  auto consider = [&](const int* p, int dist) {
    if (dist < 0) dist = -dist;
    dist += Abs(p[0] - blue);
    // Red is added only while green and blue together still beat the best: with a best of 40, gaps
    // of 10 and 35 already rule the neuron out.
    if (dist < bestd) {
      dist += Abs(p[2] - red);
      if (dist < bestd) {
        bestd = dist;
        best = p[3];
      }
    }
  };
  while (i < kNetSize || j >= 0) {
    if (i < kNetSize) {
      const int* p = s.network[i];
      const int dist = p[1] - green;
      // Rows are sorted by green, so once the green gap alone reaches the best distance, nothing
      // farther this way can win and this direction ends.
      if (dist >= bestd) {
        i = kNetSize;
      } else {
        ++i;
        consider(p, dist);
      }
    }
    if (j >= 0) {
      const int* p = s.network[j];
      const int dist = green - p[1];
      if (dist >= bestd) {
        j = -1;
      } else {
        --j;
        consider(p, dist);
      }
    }
  }
  return best < 0 ? 0 : best;
}
