// Small affine helpers on the engine's row-vector matrices (p' = p x M,
// translation in elements 12..14), kept local to the renderer module.
#pragma once

namespace glr {

struct P3 {
  float x, y, z;
};

struct M4 {
  float m[16];
};

// Identity matrix.
M4 Identity();
// Copies sixteen floats laid out as the engine's Matrix4.
M4 FromFloats(const float* f);
// a x b: applies a first, then b.
M4 Multiply(const M4& a, const M4& b);
// Inverse of an affine matrix (3x3 part inverted, translation undone).
// A singular 3x3 part gives the identity rotation with the negated translation.
M4 InvertAffine(const M4& a);
// p x M with translation.
P3 TransformPoint(const M4& m, P3 p);
// Direction through the 3x3 part only.
P3 TransformDir(const M4& m, P3 d);

inline P3 Sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Unit vector; a zero (or non-finite) vector stays zero.
P3 Normalized(P3 v);

}  // namespace glr
