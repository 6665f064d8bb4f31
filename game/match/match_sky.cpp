/*
 * Turns an arena index into a sky box and a camera far distance, both taken from one row of a
 * fixed table. MakeMatchSky has to run before DrawMatchSky, and DestroyMatchSky ends the cycle;
 * the sky box calls take no handle, so all three must be given the same arena.
 */
#include "game/match/match_sky.h"

#include "menulib/effects/sky_box.h"

namespace {
constexpr float kDefaultFar = 2000.0f;
// Must stay the index of the table row whose sides are null, since drawing and destroying test
// this number and not the row.
constexpr int kNoSkyArena = 2;
// Joins adjacent literals: SKY("ghetto/", "skyb") gives graphics.dat/skybox/ghetto/skyb1.jpg to
// skyb4.jpg.
#define SKY(dir, a) {"graphics.dat/skybox/" dir a "1.jpg", "graphics.dat/skybox/" dir a "2.jpg", \
                        "graphics.dat/skybox/" dir a "3.jpg", "graphics.dat/skybox/" dir a "4.jpg"}
}  // namespace

const ArenaSky kArenaSkies[kSkyArenas] = {
    {SKY("", "sky"), "graphics.dat/skybox/skylayer.jpg", {1.0f, 0.5f, 1.0f, 60.0f, 0, 0, 5.0f}, 2000.0f},
    {SKY("gloomy/", "sky"), "graphics.dat/skybox/skylayer.jpg",
     {1.0f, 0.5f, 0.5f, 60.0f, 0, 0, 10.0f}, 1000.0f},
    {{nullptr, nullptr, nullptr, nullptr}, nullptr, {0, 0, 0, 0, 0, 0, 0}, 1400.0f},
    {SKY("", "sky"), "graphics.dat/skybox/skylayer.jpg", {1.0f, 0.5f, 1.0f, 60.0f, 0, 0, 5.0f}, 2300.0f},
    {SKY("ghetto/", "skyb"), nullptr, {0.6f, 0.6f, 0, 0, 0, 0, 0}, 2000.0f},
};

float MakeMatchSky(int arena, RenderDevice* device) {
  if (arena < 0 || arena >= kSkyArenas) return kDefaultFar;
  const ArenaSky& sky = kArenaSkies[arena];
  // The first side alone decides whether a sky is built.
  if (sky.sides[0] != nullptr) {
    const float* n = sky.numbers;
    CreateSkyBox(sky.sides[0], sky.sides[1], sky.sides[2], sky.sides[3], sky.layer, nullptr, n[0], n[1],
                 n[2], n[3], n[4], n[5], n[6]);
    UploadSkyBox(device);
  }
  return sky.cameraFar;
}

void DrawMatchSky(int arena, RenderDevice* device, CameraNode* camera, float time) {
  if (arena != kNoSkyArena) DrawSkyBox(device, camera, time);
}

void DestroyMatchSky(int arena) {
  if (arena != kNoSkyArena) DestroySkyBox();
}
