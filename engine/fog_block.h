// The fog settings of a scene, handed to the device by RenderDevice::SetFog.
#pragma once
#include <cstddef>
#include <cstdint>

struct FogBlock {
  float r = 0.5f, g = 0.5f, b = 0.5f;  // fog colour
  std::int32_t enabled = 0;            // nonzero: fog on (3D drawing only)
  // For the module: where linear fog starts and ends as fractions of the far
  // distance, and a density for exponential fog.
  float start = 0.5f;
  float end = 1.0f;
  float density = 0.005f;
};

static_assert(offsetof(FogBlock, enabled) == 12);
static_assert(offsetof(FogBlock, start) == 16);
static_assert(offsetof(FogBlock, density) == 24);
static_assert(sizeof(FogBlock) == 28);
