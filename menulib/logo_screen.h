// The publisher's and the developer's logo screens: a chrome logo model in a
// small scene of its own under coloured lights, over a backdrop or a floor
// with a soft shadow, under a drifting camera; the picture fades in, holds,
// fades out and the screen hands on. No input shortens them. They are menu
// screens run by the state machine, but with a loop, clock and fade of their
// own rather than the menu run cycle.
#pragma once
#include <cstdint>

#include "menulib/menu_screen.h"

class CameraNode;
class LightNode;
class Material;
class MeshNode;
class Model3DS;
class SceneNode;
class SceneRoot;
class Texture;
struct RenderVertex;

// Where one logo screen differs from the other, apart from its scene.
struct LogoScreenData {
  ScreenState result;           // Run's result once the logo has played
  const char* modelFile;
  const char* textureDir;
  const char* chromeMap;
  const char* cornerLogo;
  const char* nameBitmap;       // the backdrop's or floor's picture
  const char* shadow;
  bool tripleTextureCoordinates;  // the first uv of every face corner x 3
  bool cornerLogoFirst;         // loaded before the scene is set up
  // The logo clock T (+0.01 per ms) and its fade f: rising (T - riseStart)
  // x 0.04 below riseEnd, 1 up to fallStart, then 1 - fallRate x
  // min(T - fallStart, fallSpan), never below 0.
  float clockStart;
  float riseStart, riseEnd, fallStart, fallRate, fallSpan;
  float finishAfter;            // finished once T is past this and f <= 0
  std::uint32_t timeLimitMs;    // the loop ends after this long whatever T does
};

extern const LogoScreenData kDeveloperLogoData;
extern const LogoScreenData kPublisherLogoData;

// The logo fade f at logo clock T.
float LogoFade(const LogoScreenData& data, float T);

// The objects of one Run of a logo screen.
struct LogoScene {
  SceneRoot* root = nullptr;
  CameraNode* camera = nullptr;
  SceneNode* aim = nullptr;
  LightNode* lights[3] = {};
  int lightCount = 0;
};

// The layout both logo screens share, with the shared TearDown.
class LogoScreen : public MenuScreen {
 public:
  explicit LogoScreen(const LogoScreenData& data) : data_(data) {}
  ~LogoScreen() override;

  // Loads the model and the chrome map and makes the logo's materials chrome;
  // stops where something is missing ("no carmesh" without a mesh object).
  void SetUp(RenderDevice* device) override;
  // Plays the logo; the screen's result, or StateQuit without its resources.
  ScreenState Run(RenderDevice* device, Font* fontA, Font* fontB, Keyboard* keyboard) override;
  // Hands the chrome map and the model's textures back to the device (when
  // given) and deletes them and the model.
  void TearDown(RenderDevice* device) override;

  Texture* chromeMap = nullptr;
  Model3DS* model = nullptr;
  MeshNode* logoNode = nullptr;  // the model's first mesh object

 protected:
  // The lights of the Run, attached to its root.
  virtual void AddLights(LogoScene& scene) = 0;
  // Moves the lights, aim point and camera for logo clock T.
  virtual void MoveScene(LogoScene& scene, float T) = 0;
  // The backdrop or floor corners (positions, colours, uv) at T and fade f.
  virtual void PlaceGround(RenderVertex* quad, float T, float f) const = 0;
  // The shadow's corners (positions, colours, uv) at T.
  virtual void PlaceShadow(RenderVertex* quad, float T) const = 0;
  // Whether a pass break follows the backdrop.
  virtual bool FlushAfterGround() const = 0;
  // The lights' colours for this frame, already faded by f.
  virtual void LightColours(LogoScene& scene, float f) = 0;

  const LogoScreenData& data_;
};

// State 1002: the developer's logo, then the main menu.
class DeveloperLogoScreen : public LogoScreen {
 public:
  DeveloperLogoScreen() : LogoScreen(kDeveloperLogoData) {}

 protected:
  void AddLights(LogoScene& scene) override;
  void MoveScene(LogoScene& scene, float T) override;
  void PlaceGround(RenderVertex* quad, float T, float f) const override;
  void PlaceShadow(RenderVertex* quad, float T) const override;
  bool FlushAfterGround() const override { return true; }
  void LightColours(LogoScene& scene, float f) override;
};

// State 1001: the publisher's logo, then the developer's.
class PublisherLogoScreen : public LogoScreen {
 public:
  PublisherLogoScreen() : LogoScreen(kPublisherLogoData) {}

 protected:
  void AddLights(LogoScene& scene) override;
  void MoveScene(LogoScene& scene, float T) override;
  void PlaceGround(RenderVertex* quad, float T, float f) const override;
  void PlaceShadow(RenderVertex* quad, float T) const override;
  bool FlushAfterGround() const override { return false; }
  void LightColours(LogoScene& scene, float f) override;
};
