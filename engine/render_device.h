// The drawing interface between the program and a renderer module.
//
// A renderer module is a shared library loaded at run time (RenderDriver,
// engine/render_driver.h). It exports four C entry points and hands out one
// RenderDevice, through which the whole program draws; the device carries a
// TextureManager that takes textures. The program sees the module only
// through this header, and the module sees the program only through it.
//
// Rules every module follows and every caller may rely on:
// - Everything runs on the main thread; every call returns before the next.
// - No exception leaves a module; failures are the results stated below.
// - Records handed over by address (RenderVertex, Matrix4, Vec3, Material,
//   Mesh with its faces and vertices, Texture, LightNode, FogBlock,
//   TexturedQuad) are read during the call and never kept, except where an
//   operation says otherwise (SetMaterial). Their layouts are pinned in their
//   own headers, included here, so a module reads their named fields.
// - Screen coordinates are pixels of the opened size (640 x 480), x right,
//   y down, (0, 0) the top-left corner.
// - Camera space is left-handed: X right, Y up, Z forward (into the screen).
//   Points are row vectors multiplied on the left of a matrix (p' = p x M);
//   a matrix's rows 0 to 2 are its X, Y, Z axes and row 3 its translation.
#pragma once
#include <cstdint>

#include "engine/fog_block.h"
#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/math/render_vertex.h"
#include "engine/math/vec3.h"
#include "engine/mesh.h"
#include "engine/scene/light_node.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "platform/image.h"

class TextureManager;

// Clear flags of RenderDevice::Clear.
inline constexpr std::uint32_t kClearColour = 1u;  // bit 0: the colour buffer
inline constexpr std::uint32_t kClearDepth = 2u;   // bit 1: the depth buffer
inline constexpr std::uint32_t kClearAll = 15u;    // what ClearDevice passes
inline constexpr std::uint32_t kClearDepthOnly = 14u;

// Frame phases of RenderDevice::FramePhase. A frame is one kFrameBegin, any
// number of kFrameFlush, then one kFrameEnd.
inline constexpr std::int32_t kFrameBegin = 0;  // zeroes polygonsIn / polygonsOut
inline constexpr std::int32_t kFrameFlush = 1;  // draws deferred translucent faces, back to front
inline constexpr std::int32_t kFrameEnd = 2;    // flushes, then presents the frame

// Render states of RenderDevice::SetRenderState.
// State 2, value 0: immediate-mode primitives (DrawLines, DrawPolygon,
// Begin/Vertex) are in screen pixels (x, y; z kept only for ordering), with no
// transform, lighting, fog, culling, depth test or depth write, drawn in
// submission order. Any nonzero value restores 3D drawing. Callers that set
// 2D pass back the device's kCapScreenSpace bit to restore 3D.
inline constexpr std::int32_t kStateScreenSpace = 2;
// State 8, value 0: depth test and depth write off (the sky); 1 restores both.
inline constexpr std::int32_t kStateDepth = 8;

// Capability bits (RenderDevice::caps, DeviceHasCaps).
// Set by every module: render state (2, 0) gives screen-pixel primitives.
inline constexpr std::uint32_t kCapScreenSpace = 2u;

// Primitives of RenderDevice::Begin.
inline constexpr std::int32_t kPrimLines = 2;      // separate segments: vertex pairs
inline constexpr std::int32_t kPrimLineStrip = 3;  // connected; callers repeat the first vertex to close
inline constexpr std::int32_t kPrimQuad = 7;       // one filled quad of four vertices

// Blend codes of Material source / destination blend.
inline constexpr std::int32_t kBlendZero = 0;
inline constexpr std::int32_t kBlendOne = 1;
inline constexpr std::int32_t kBlendSrcColour = 2;
inline constexpr std::int32_t kBlendInvSrcColour = 3;
inline constexpr std::int32_t kBlendSrcAlpha = 4;
inline constexpr std::int32_t kBlendInvSrcAlpha = 5;
inline constexpr std::int32_t kBlendDestAlpha = 6;
inline constexpr std::int32_t kBlendInvDestAlpha = 7;

// The device object of a module. Modules derive from it; the program never
// creates or deletes one (the module owns it until it is unloaded).
class RenderDevice {
 public:
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // ---- Life of the device --------------------------------------------------

  // Opens the display at width x height (the program passes 640, 480) and
  // sets the viewport to (0, 0, width, height). Called once, after
  // RenderDriver::Device. Returns 1 when the device can draw, 0 when no
  // window or context could be made (the device then draws nothing).
  virtual std::int32_t Open(std::int32_t width, std::int32_t height) = 0;

  // Closes the display; called once at shut-down, before the driver (and so
  // the module) is deleted. Every texture on the device is released.
  virtual void Close() = 0;

  // mode 3: the last presented frame as a width x height format-24 Image
  // (bytes blue, green, red; top row first; pitch = width x 3), owned by the
  // device and valid until ReleaseFrame. Null when no frame can be read.
  virtual Image* GrabFrame(std::int32_t mode) = 0;

  // Gives back the image of GrabFrame; nothing when none is held.
  virtual void ReleaseFrame() = 0;

  // ---- Frames ----------------------------------------------------------------

  // The colour that Clear fills the colour buffer with: rgb[0..2], 0 to 1.
  // Menus pass (0.1, 0.1, 0.2), logo screens (0, 0, 0), matches
  // (0.05, 0.05, 0.05).
  virtual void SetClearColour(const float* rgb) = 0;

  // Clears the buffers named by flags (kClearColour, kClearDepth; 15 both,
  // 14 depth only).
  virtual void Clear(std::uint32_t flags) = 0;

  // kFrameBegin, kFrameFlush or kFrameEnd (see above).
  virtual void FramePhase(std::int32_t phase) = 0;

  // (kStateScreenSpace, 0 or nonzero) and (kStateDepth, 0 or 1), see above.
  // Other states are ignored.
  virtual void SetRenderState(std::int32_t state, std::int32_t value) = 0;

  // ---- State for 3D drawing -------------------------------------------------

  // Linear fog from 0.5 x far to 1.0 x far in the block's colour while
  // enabled is nonzero; 3D drawing only. The block is read during the call.
  virtual void SetFog(const FogBlock* fog) = 0;

  // The material of every following draw until the next call (DrawMesh uses
  // each face's own material instead). The device keeps the pointer: callers
  // keep the material alive and unchanged while they draw with it, and may
  // change it before the next SetMaterial. Null: draw untextured white.
  //
  // How a material is drawn:
  //   shading 0 unlit, 1 flat (face normal), 2 smooth (vertex normals);
  //   transparency 0: alpha = texture alpha; 1: texture alpha x material
  //   alpha; 2: vertex alpha;
  //   blending when flag bit 0 is set, with the blend codes above;
  //   flag bit 1: two-sided (never culled);
  //   textured draws discard texels of alpha 0;
  //   stageCount 2: the second texture, sampled with the second texture
  //   coordinates, modulates the first (chrome).
  // Lit colour = min(1, vertex colour + material colour x (ambient + sum of
  // lights)) x texture; unlit colour = material colour x texture.
  virtual void SetMaterial(const Material* material) = 0;

  // rect[0..3] = x, y, width, height in screen pixels. Afterwards viewport[]
  // holds the rectangle; projection and 2D drawing use it.
  virtual void SetViewport(const std::int32_t* rect) = 0;

  // Draws every face of the mesh with its face material, the current world
  // matrix, lights and fog. A face is culled by its stored face normal against
  // the eye unless its material is two-sided (never by screen winding).
  // Translucent faces (material blend flag set) are deferred to the next
  // kFrameFlush or kFrameEnd. Counts faces into polygonsIn / polygonsOut.
  virtual void DrawMesh(const Mesh* mesh) = 0;

  // Object-to-world matrix of the next draws and of Project.
  virtual void SetWorldMatrix(const Matrix4* world) = 0;

  // The camera's world matrix (not inverted; the device inverts it).
  virtual void SetViewMatrix(const Matrix4* cameraWorld) = 0;

  // Perspective projection: focal length zoom x viewport height / 2 pixels
  // on both axes (zoom is the cotangent of half the view angle); aspect is
  // always 1.0; near and far clip distances along Z.
  virtual void SetPerspective(float zoom, float aspect, float nearZ, float farZ) = 0;

  // Orthographic projection: camera-space x from left to right and y from
  // bottom to top span the viewport; near and far clip along Z. Callers pass
  // a camera's window values 1, 3, 2, 4 (defaults -100, 100, 100, -100).
  virtual void SetOrtho(float left, float top, float right, float bottom, float nearZ,
                        float farZ) = 0;

  // out = (screen x, screen y, view depth) of the point in (object space of
  // the current world matrix) under the current view and projection and the
  // viewport: x = vx + vw/2 + f x cx / cz, y = vy + vh/2 - f x cy / cz for a
  // perspective (f the focal length above). Not clamped: depth < 0 means
  // behind the eye (x and y are then mirrored through the viewport centre).
  virtual void Project(Vec3* out, const Vec3* in) = 0;

  // Empties the light set of the next draws.
  virtual void ClearLights() = 0;

  // Adds a light to the set: kind 0 directional along the light's world row 2,
  // kind 1 point at its world row 3 with intensity x cos x (1 - distance /
  // range); colour, intensity and range from the record. Read during the call.
  virtual void AddLight(const LightNode* light) = 0;

  // ---- Immediate-mode drawing -----------------------------------------------

  // One line segment between vertices[0] and vertices[1] (count is 2), in the
  // vertices' colours; 3D unless render state 2 is 0.
  virtual void DrawLines(const RenderVertex* vertices, std::int32_t count) = 0;

  // One filled polygon of count vertices (the program passes 4) with the
  // current material; 3D unless render state 2 is 0.
  virtual void DrawPolygon(const RenderVertex* vertices, std::int32_t count) = 0;

  // Starts a primitive (kPrimLines, kPrimLineStrip, kPrimQuad) fed by Vertex.
  virtual void Begin(std::int32_t primitive) = 0;

  // Adds one vertex (copied at once: callers reuse the record right after the
  // call); null ends the primitive and draws it with the current material.
  virtual void Vertex(const RenderVertex* vertex) = 0;

  // Draws the quad's material between its two corners in screen pixels, always
  // 2D (top-left corner uv0 to bottom-right corner uv0), in submission order.
  virtual void DrawQuad(const TexturedQuad* quad) = 0;

  // ---- Data fields the program reads or writes --------------------------------

  std::int32_t polygonsIn = 0;      // faces submitted since kFrameBegin
  std::int32_t polygonsOut = 0;     // faces drawn since kFrameBegin
  float ambient[3] = {0, 0, 0};     // r, g, b; SceneRoot::Render writes it before drawing
  std::int32_t viewport[4] = {0, 0, 0, 0};  // x, y, width, height (SetViewport)
  std::uint32_t caps = 0;           // capability bits (kCap...)
  TextureManager* textureManager = nullptr;  // never null once the device is handed out

 protected:
  RenderDevice() = default;
  ~RenderDevice() = default;  // the module deletes its own device
};

// The texture store of a device (RenderDevice::textureManager).
// The module keeps its own table of device textures keyed by the Texture
// pointer; it may store a value in Texture::deviceWord during Create, and it
// never writes through a Texture pointer after the call it was given in.
class TextureManager {
 public:
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  // Frees every texture on the device. Textures used afterwards must be
  // created again (the program does this after each screen).
  virtual void ReleaseAll() = 0;

  // The ImageFormat the texture should be in for Create: its own format for
  // 15, 16, 17, 24 and 32 (converted internally), else 32.
  virtual std::int32_t PreferredFormat(const Texture* texture) = 0;

  // Makes the device copy of the texture from its current pixels (width x
  // height, size level, flags; with kTexMipChain the pixel block holds every
  // level, full size first). A texture already on the device is replaced.
  // 0 on failure, also for a texture without usable pixels (an error, no
  // pixels, or a format the module cannot take).
  virtual std::int32_t Create(Texture* texture) = 0;

  // Frees the device copy of that one texture; unknown textures are ignored.
  virtual void Release(Texture* texture) = 0;

  // Greater than 0 when the texture is usable on the device; a texture whose
  // pixels changed since Create has them read again here. 0 for a texture
  // that is not on the device.
  virtual std::int32_t IsReady(Texture* texture) = 0;

 protected:
  TextureManager() = default;
  ~TextureManager() = default;  // owned by its device
};

// ---- Free functions on a device ------------------------------------------------

// Builds the rectangle and calls RenderDevice::SetViewport.
void SetViewport(RenderDevice* device, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h);
// Copies the four viewport fields into rect (x, y, width, height).
void GetViewport(const RenderDevice* device, std::int32_t* rect);
// RenderDevice::Clear with kClearAll.
void ClearDevice(RenderDevice* device);
// The device's capability word AND mask.
std::uint32_t DeviceHasCaps(const RenderDevice* device, std::uint32_t mask);

// ---- The module's exports ---------------------------------------------------------
//
// A module exports these four functions with C linkage under exactly these
// names; RenderDriver looks them up in this order and calls the last three at
// once. In a module, define them with RENDER_MODULE_EXPORT.
#define RENDER_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
// A block whose first word is the device pointer (null: no device). The
// program asks for device 11; a module with one device may ignore n.
using GetIDevicesFunc = RenderDevice** (*)(std::int32_t n);
// The module's version number.
using GetIVersionFunc = float (*)();
// The module's display name (NUL-terminated; copied at once).
using GetIDriverNameFunc = const char* (*)();
// Nonzero when the module can be used on this machine; 0 makes it unusable.
using GetILogoFunc = std::uint32_t (*)();
}
