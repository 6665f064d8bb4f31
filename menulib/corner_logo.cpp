/*
 * Draws one fixed textured quad in screen coordinates, blended additively over what is already
 * there. The constructor prepares the texture and material once; each Draw rewrites the four
 * vertices it is given and submits them, so nothing of the quad is kept between calls.
 */
#include "menulib/corner_logo.h"

#include <algorithm>

#include "engine/material.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "menulib/device_textures.h"

namespace {
constexpr float kCornerLogoDepth = 0.5f;
constexpr float kCorners[4][2] = {{512, 352}, {640, 352}, {640, 480}, {512, 480}};
constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}  // namespace

CornerLogo::CornerLogo(RenderDevice* device, const char* file) : device_(device) {
  texture = Texture::FromFile(file, 24, 0u);
  texture->Upload(device);
  material = new Material;
  material->texture = texture;
  material->alpha = 1.0f;
  std::fill(material->colour, material->colour + 3, 1.0f);
  material->SetBlend(kBlendSrcAlpha, kBlendOne);
  material->SetShading(kShadingNone);
  material->SetTransparency(1);
  material->flags |= kMaterialTwoSided;
}

CornerLogo::~CornerLogo() {
  // The device has to let go of the texture while the pointer is still valid, so this comes before
  // the delete.
  ReleaseFromDevice(device_, texture);
  delete material;
  delete texture;
}

void CornerLogo::Draw(RenderDevice* device, float fade, RenderVertex* quad) {
  device->SetRenderState(kStateScreenSpace, 0);
  material->alpha = fade;
  device->SetMaterial(material);
  for (int i = 0; i < 4; ++i) {
    quad[i].position = Vec3(kCorners[i][0], kCorners[i][1], kCornerLogoDepth);
    quad[i].r = quad[i].g = quad[i].b = 1.0f;
    // With fade 0.5 the first corner gets 0.15 and the other three 0.5, so the quad thins out
    // towards (512, 352).
    quad[i].a = i == 0 ? 0.3f * fade : fade;
    quad[i].uv0 = Vec2(kUv[i][0], kUv[i][1]);
  }
  device->DrawPolygon(quad, 4);
  device->SetRenderState(kStateScreenSpace, 1);
}
