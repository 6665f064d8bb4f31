/*
 * Renders one frame per call on a borrowed device and hands the picture to a contact sheet. Each
 * frame opens with phase 0 and a clear, and ends in Grab, which moves to phase 2 and reads the
 * picture back. Framed models take the same path as other scenes: their camera is worked out from
 * the mesh bounds and passed on to the general drawing method.
 */
#include "tools/preview/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/font.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "menulib/icon_scene.h"
#include "platform/image.h"
#include "tools/preview/contact_sheet.h"

namespace preview {

void Stage::Grab(ContactSheet& sheet) {
  device_->FramePhase(2);
  // Without a frame no cell is added. Add copies the pixels into its cell, so the frame can be
  // released straight after.
  if (Image* frame = device_->GrabFrame(3)) {
    sheet.Add(*frame);
    device_->ReleaseFrame();
  }
}

void Stage::Draw(Model3DS& model, const Vec3& eye, const Vec3& target, float farZ, float ambient,
                 ContactSheet& sheet) {
  // A model without a scene adds no cell.
  if (model.root == nullptr) return;
  if (model.textures != nullptr) model.textures->UploadAll(device_);
  CameraNode camera;
  camera.AttachTo(model.root);
  camera.position = eye;
  model.root->Update();  // LookAt aims from the camera's world position
  camera.LookAt(target, Vec3(0.0f, -1.0f, 0.0f));  // the engine's up argument: Y comes out up
  camera.SetFar(farZ);
  // The near plane follows the far one to keep their ratio in check: 4000 gives 0.2 and 500 gives
  // 0.025, with 0.01 as the floor.
  camera.SetNear(std::max(0.01f, farZ / 20000.0f));
  camera.SetFov(1.5f);
  model.root->ambient[0] = model.root->ambient[1] = model.root->ambient[2] = ambient;
  const float sky[3] = {0.35f, 0.45f, 0.6f};
  device_->FramePhase(0);
  device_->SetClearColour(sky);
  device_->Clear(15);
  // LookAt has turned the camera since the last update, so the scene is updated again before it is
  // prepared.
  model.root->Update();
  model.root->Prepare(&camera);
  model.root->Render(device_, &camera);
  Grab(sheet);
  // The camera is a local; left attached, the scene would keep a pointer to it after this call.
  camera.Detach();
}

void Stage::DrawFramed(Model3DS& model, float turn, ContactSheet& sheet) {
  // The box starts inside out, so the first vertex sets both corners. With no vertices it stays
  // that way, and the test below returns without a cell.
  Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  for (std::int32_t n = 0; n < model.MeshObjectCount(); ++n) {
    const MeshNode* node = model.MeshObjectAt(n);
    if (node == nullptr || node->mesh == nullptr) continue;
    for (std::int32_t v = 0; v < node->mesh->vertexCount; ++v) {
      const Vec3& p = node->mesh->vertices[v].position;
      lo = Vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
      hi = Vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
  }
  if (lo.x > hi.x) return;
  const Vec3 centre = (lo + hi) * 0.5f;
  // Half the box's diagonal; the floor keeps the eye off the target when the model is a single
  // point.
  const float radius = std::max(0.01f, Length(hi - lo) * 0.5f);
  const float distance = radius * 1.8f;
  const Vec3 eye = centre + Vec3(std::sin(turn) * distance, distance * 0.35f, -std::cos(turn) * distance);
  Draw(model, eye, centre, distance * 4.0f, 0.6f, sheet);
}

void Stage::DrawIconScene(ContactSheet& sheet) {
  const float backdrop[3] = {0.1f, 0.12f, 0.18f};
  device_->FramePhase(0);
  device_->SetClearColour(backdrop);
  device_->Clear(15);
  RenderIconScene(device_);
  Grab(sheet);
}

void Stage::Print(const std::vector<Font*>& fonts, const std::vector<std::string>& texts, ContactSheet& sheet) {
  const float dark[3] = {0.08f, 0.1f, 0.14f};
  device_->FramePhase(0);
  device_->SetClearColour(dark);
  device_->Clear(15);
  device_->SetRenderState(2, 0);  // screen pixels
  float y = 8;
  for (std::size_t i = 0; i < fonts.size() && i < texts.size(); ++i) {
    Font* font = fonts[i];
    if (font == nullptr || font->NotReady()) continue;
    if (font->atlas != nullptr) font->atlas->Upload(device_);
    // Long glyph lists wrap onto further lines within the frame.
    std::string line;
    for (unsigned char c : texts[i]) {
      line.push_back(char(c));
      // A character that takes the line past 600 pixels is removed again, the line is printed
      // without it, and it starts the next one. From x = 16 the text so ends by 616 of 640.
      if (font->TextWidth(line.c_str()) > 600) {
        line.pop_back();
        font->Print(device_, 16, y, line.c_str());
        y += float(font->lineHeight) + 2;
        line = std::string(1, char(c));
      }
    }
    font->Print(device_, 16, y, line.c_str());
    y += float(font->lineHeight) + 10;
  }
  // Puts back the state changed above, so later frames do not inherit it.
  device_->SetRenderState(2, 1);
  Grab(sheet);
}

}  // namespace preview
