// The sky of each arena, made by the match start, and the camera's far
// distance that goes with it.
#pragma once

class CameraNode;
class RenderDevice;

struct ArenaSky {
  const char* sides[4];  // null: no sky box
  const char* layer;     // cloud layer, or null
  float numbers[7];      // scales, sway speeds and amplitudes, centre height
  float cameraFar;
};

inline constexpr int kSkyArenas = 5;
extern const ArenaSky kArenaSkies[kSkyArenas];

// Creates and uploads the arena's sky box (none for arena 2 or an arena
// outside the table) and returns the camera's far distance (2000 outside it).
float MakeMatchSky(int arena, RenderDevice* device);
// Draws the sky first in a frame, unless arena 2; the time in hundredths of
// a second.
void DrawMatchSky(int arena, RenderDevice* device, CameraNode* camera, float time);
// Destroys the sky made by MakeMatchSky, unless arena 2.
void DestroyMatchSky(int arena);
