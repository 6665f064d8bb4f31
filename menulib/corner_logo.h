// The small logo in the bottom-right corner of the menu and logo screens,
// faded with the screen: its texture (loaded and uploaded at once; a missing
// file ends the program; handed back to the device when the logo goes) and
// an additive material, for one Run.
#pragma once

class Material;
class RenderDevice;
class Texture;
struct RenderVertex;

class CornerLogo {
 public:
  CornerLogo(RenderDevice* device, const char* file);
  ~CornerLogo();
  CornerLogo(const CornerLogo&) = delete;
  CornerLogo& operator=(const CornerLogo&) = delete;

  // One screen quad over (512, 352)-(640, 480) at depth 0.5, the material's
  // alpha and the vertex alphas (0.3 x fade at the first corner) set from
  // fade, written into quad[0..3] (callers may share those corners with
  // other quads).
  void Draw(RenderDevice* device, float fade, RenderVertex* quad);

  Texture* texture = nullptr;
  Material* material = nullptr;

 private:
  RenderDevice* device_ = nullptr;
};
