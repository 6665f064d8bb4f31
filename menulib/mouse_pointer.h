// The animated menu pointer: 32 frames of a sprite whose top-left corner is
// the mouse position, drawn last in every menu frame.
#pragma once
#include <cstdint>

class Material;
class Mouse;
class RenderDevice;
class Texture;

inline constexpr int kPointerFrames = 32;
inline constexpr int kPointerFrameNameSize = 40;
inline constexpr std::uint32_t kPointerFrameMs = 32;

// "menu.dat/menu/pointer/point001.tga" to "...point032.tga".
extern const char PointerFrameNames[kPointerFrames][kPointerFrameNameSize];

class MousePointer {
 public:
  // Loads the 32 frames and makes the material; an unusable frame leaves
  // the pointer not ready.
  MousePointer();
  // Deletes the frames and the material.
  ~MousePointer();
  MousePointer(const MousePointer&) = delete;
  MousePointer& operator=(const MousePointer&) = delete;

  // When ready, uploads the frames in order: a missing frame sets not-ready
  // and goes on, a failed upload sets not-ready and stops.
  void Upload(RenderDevice* device);
  // Hands every frame to the device's texture manager.
  void Release(RenderDevice* device);
  // Draws frame (TimerMs / 32) mod 32 at the mouse position (the last
  // position when no mouse is set); nothing when not ready.
  void Draw(RenderDevice* device);

  std::int32_t notReady = 1;
  float x = 320.0f, y = 240.0f;
  Texture* frames[kPointerFrames] = {};
  Material* material = nullptr;
  Mouse* mouse = nullptr;  // set by the program; screens take it from here
  float scale = 1.0f;
  std::int32_t currentFrame = 0;
};
