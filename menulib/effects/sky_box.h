// The sky of a match: a flattened textured dome around the camera, built from
// up to four sky images, with an optional cloud layer on a smaller inner shell
// that fades out towards the horizon. It lives in a scene of its own with its
// own camera, which takes the player's view direction but stays at the
// dome's centre, so the sky never comes nearer. Its vertices may sway slowly
// in circles, more the higher (or lower) they are.
#pragma once
#include <cstdint>

#include "engine/material.h"
#include "engine/scene/scene_node.h"

class CameraNode;
class Mesh;
class RenderDevice;
class SceneRoot;
class Texture;

inline constexpr float kSkyRadius = 100.0f;
inline constexpr int kSkySlices = 8;
inline constexpr int kSkyStacks = 8;
inline constexpr float kSkyCameraNear = 0.0001f;
inline constexpr float kSkyCameraFar = 1000.0f;

// A scene node of type 4 that draws itself; it is not a MeshNode, so code
// that treats type-4 nodes as mesh nodes must check with dynamic_cast.
class SkyBox : public SceneNode {
 public:
  // Images 1 to 4 the sides (a null name: none), 5 and 6 the cloud layers;
  // then the dome's vertical scales above and below its centre, the sway
  // speeds and amplitudes above and below, and the height of the centre.
  // A missing image file ends the program (the texture loader's error).
  SkyBox(const char* image1, const char* image2, const char* image3, const char* image4,
         const char* image5, const char* image6, float upperScale, float lowerScale,
         float upperSwaySpeed, float upperSwayAmplitude, float lowerSwaySpeed,
         float lowerSwayAmplitude, float centreHeight);
  ~SkyBox() override;

  // The dome mesh's bounds into `bounds`; 1.
  std::int32_t UpdateBounds() override;
  // Sways the vertices from their rest copies, then draws the dome and the
  // cloud layer (solid) or the dome's outlines. 0 without device or camera.
  std::int32_t Render(RenderDevice* device, CameraNode* camera) override;

  // Loads the textures and builds the dome of radius R from `stacks` rings
  // of `slices` vertices (the sky uses 100, 8, 8); 0 below 3 slices or stacks.
  int BuildSkyDome(float radius, int slices, int stacks, const char* image1, const char* image2,
                   const char* image3, const char* image4, const char* image5, const char* image6);

  Mesh* domeMesh = nullptr;
  float bounds[8] = {};  // minimum, maximum, radius, flags word of the dome mesh
  float swayTime = 0.0f;
  Texture* sideTextures[4] = {};
  Material sideMaterials[4];
  Texture* layerTextures[2] = {};
  Material layerMaterials[2];
  Mesh* layerMesh = nullptr;
  Mesh* domeRest = nullptr;
  Mesh* layerRest = nullptr;
  float upperScale = 1.0f;
  float lowerScale = 1.0f;
  float upperSwayAmplitude = 0.0f;
  float upperSwaySpeed = 0.0f;
  float lowerSwayAmplitude = 0.0f;
  float lowerSwaySpeed = 0.0f;
  float centreHeight = 0.0f;
};

// The sky's own scene and camera, and the current sky (null when none).
SceneRoot& SkyScene();
CameraNode& SkyCamera();
SkyBox* CurrentSky();

// Makes the current sky (a sky made before is destroyed first) and hangs it
// with the sky camera (near 0.0001, far 1000) in the sky scene.
void CreateSkyBox(const char* image1, const char* image2, const char* image3, const char* image4,
                  const char* image5, const char* image6, float upperScale, float lowerScale,
                  float upperSwaySpeed, float upperSwayAmplitude, float lowerSwaySpeed,
                  float lowerSwayAmplitude, float centreHeight);
// Uploads the current sky's textures.
void UploadSkyBox(RenderDevice* device);
// Draws the sky first in a frame: sway time = time x 0.01, the sky camera
// turned as the view camera at the origin with its zoom, depth off.
// Nothing without a sky.
void DrawSkyBox(RenderDevice* device, CameraNode* view, float time);
// Takes the current sky out of the sky scene and deletes it.
void DestroySkyBox();
