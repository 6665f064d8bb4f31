#pragma once

#include <cstdint>

class Key;

// Eased local time: a is the start key's ease-from, b the end key's ease-to.
float Ease(float a, float b, float u);

// Tangent weights of a key K between neighbours P and N, from K's tension,
// continuity and bias and the three frames.
struct TcbFactors {
  float tm, cm, cp, bm, bp, fp, fn;

  TcbFactors(const Key& p, const Key& k, const Key& n);

  // incoming = inNext * (N - K) + inPrev * (K - P)
  float InNext() const { return tm * cp * bm * fp; }
  float InPrev() const { return tm * cm * bp * fp; }
  // outgoing = outNext * (N - K) + outPrev * (K - P)
  float OutNext() const { return tm * cm * bm * fn; }
  float OutPrev() const { return tm * cp * bp * fn; }
};
