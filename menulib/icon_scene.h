// The one 3D scene every menu icon lives in, with its camera and light, and
// the mapping from screen points into it.
#pragma once

struct Vec3;
class CameraNode;
class LightNode;
class RenderDevice;
class SceneRoot;

// The process-wide icon scene, camera and light, made on first use in that
// order and destroyed at exit in reverse order.
SceneRoot* IconScene();
CameraNode* IconCamera();
LightNode* IconLight();

// (Re)attaches camera and light to the scene and resets them: light at
// (-100, 200, -50), intensity 1, range 16000, inner range 1000; camera and
// scene local matrices identity, camera far 8000. Every icon's constructor
// calls it.
void ResetIconScene();

// The scene's ambient colour = intensity x (0.4, 0.35, 0.3). It stays until
// the next call (the default ambient is 0.1 each).
void SetIconLight(float intensity);

// Update, Prepare and Render of the icon scene with the icon camera: draws
// every placed icon. Nothing without a device.
void RenderIconScene(RenderDevice* device);

// out = (x - w/2, -(y - h/2), zoom x h/2): the screen point (x, y) of a
// viewport of width w and height h on the camera's image plane, in camera
// space. Nothing for a null argument.
void ScreenToIconSpace(Vec3* out, const int viewport[4], const CameraNode* camera, float x,
                       float y);

// The ray from the camera through the screen point: that point turned by the
// camera's world rotation plus its world position. Keeps the camera position
// (IconRayOrigin) and the direction from it to the point (IconRayDirection).
void IconRayThrough(const int viewport[4], const CameraNode* camera, float x, float y);
const Vec3& IconRayOrigin();
const Vec3& IconRayDirection();
