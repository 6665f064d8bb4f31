// The per-vertex math of light evaluation and node updates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/math/fast_inv_sqrt.h"
#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vec3.h"

namespace {

// Times small math routines on fixed inputs, so that runs can be compared. The two inverse square
// root benchmarks sum over the same 4096 values and differ in the routine alone. The others feed
// results or a moving parameter back into the next call, and each result is passed to
// DoNotOptimize so that the compiler cannot drop the work.
std::vector<float> Inputs() {
  std::vector<float> v(4096);
  // The 0.01 offset keeps the first input above zero, where 1 / sqrt would be infinite; the last
  // is about 1515.16.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 0.01f + static_cast<float>(i) * 0.37f;
  return v;
}

void BM_FastInvSqrt(benchmark::State& state) {
  const auto in = Inputs();
  for (auto _ : state) {
    float sum = 0;
    for (float s : in) sum += FastInvSqrt(s);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}
BENCHMARK(BM_FastInvSqrt);

void BM_LibmInvSqrt(benchmark::State& state) {
  const auto in = Inputs();
  for (auto _ : state) {
    float sum = 0;
    for (float s : in) sum += 1.0f / std::sqrt(s);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}
BENCHMARK(BM_LibmInvSqrt);

void BM_TransformPoints(benchmark::State& state) {
  Matrix4 m;
  EulerMatrix(m, 0.3f, 0.2f, 0.1f);
  std::vector<Vec3> points(4096, Vec3(1, 2, 3));
  for (auto _ : state) {
    for (Vec3& p : points) p.TransformInPlace(m);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_TransformPoints);

void BM_MatrixMultiply(benchmark::State& state) {
  Matrix4 a, b;
  EulerMatrix(a, 0.3f, 0.2f, 0.1f);
  EulerMatrix(b, 0.1f, 0.2f, 0.3f);
  for (auto _ : state) {
    // The product goes back into a, so each multiplication has to wait for the one before it.
    a.Multiply(a, b);
    benchmark::DoNotOptimize(a.m);
  }
}
BENCHMARK(BM_MatrixMultiply);

void BM_QuatSquad(benchmark::State& state) {
  Quaternion a, b, s1, s2, out;
  a.FromAxisAngle(Vec3(0, 1, 0), 0.2f);
  b.FromAxisAngle(Vec3(0, 1, 0), 1.2f);
  s1.FromAxisAngle(Vec3(0, 1, 0), 0.4f);
  s2.FromAxisAngle(Vec3(0, 1, 0), 1.0f);
  float t = 0;
  for (auto _ : state) {
    QuatSquad(out, a, s1, s2, b, t);
    // Sweeps t from 0 in steps of 0.001; the first value above 1 is still used once before t
    // returns to 0.
    t = t > 1 ? 0 : t + 0.001f;
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_QuatSquad);

}  // namespace
