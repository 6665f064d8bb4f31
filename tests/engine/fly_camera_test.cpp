/*
 * Drives a fly camera by writing key codes straight into the shared key-down table, then checks
 * the rates it keeps and the camera it moves. Each Update adds the input of the held keys to the
 * rates, turns or moves the camera and leaves the rates damped for the next call.
 */
#include "engine/fly_camera.h"

#include <gtest/gtest.h>

#include "engine/scene/camera_node.h"
#include "platform/keyboard.h"

namespace {

// Holds keys down in the shared key-down table for one test.
class Keys {
 public:
  // The table outlives each test, so it is cleared both before and after use; a key left down
  // would steer the next test.
  Keys() { Clear(); }
  ~Keys() { Clear(); }
  void Down(std::initializer_list<int> codes) {
    for (int c : codes) SharedKeyboardState().keyDown[c] = 1;
  }
  void Clear() {
    for (auto& k : SharedKeyboardState().keyDown) k = 0;
  }
};

struct Rig {
  Keys keys;
  Keyboard keyboard;
  CameraNode camera;
  FlyCamera fly;
};

TEST(FlyCamera, TurnRatesBuildUpAndDecay) {
  Rig rig;
  rig.keys.Down({17});  // W: roll
  rig.fly.Update(&rig.keyboard, &rig.camera);
  EXPECT_NEAR(rig.fly.turnRate.z, 0.000776f, 1e-9f);  // 0.0008 x 0.97
  rig.keys.Clear();
  const float before = rig.camera.local.m[1];
  rig.fly.Update(&rig.keyboard, &rig.camera);
  EXPECT_NEAR(rig.fly.turnRate.z, 0.000776f * 0.97f, 1e-9f);
  EXPECT_NE(rig.camera.local.m[1], before);  // still turning after release

  struct Case {
    int key;
    float pitch, yaw;
  };
  const Case cases[] = {{75, 0, -0.0006f}, {77, 0, 0.0006f}, {72, 0.0006f, 0}, {80, -0.0006f, 0}};
  for (const Case& c : cases) {
    // A fresh FlyCamera starts with zero rates, so one key's turn cannot leak into the next case.
    // The camera itself is shared.
    FlyCamera fly;
    rig.keys.Clear();
    rig.keys.Down({c.key});
    fly.Update(&rig.keyboard, &rig.camera);
    EXPECT_NEAR(fly.turnRate.x, c.pitch * 0.97f, 1e-9f) << c.key;
    EXPECT_NEAR(fly.turnRate.y, c.yaw * 0.97f, 1e-9f) << c.key;
    EXPECT_EQ(fly.velocity.x, 0) << c.key;
  }
}

TEST(FlyCamera, MovesAlongItsOwnAxes) {
  Rig rig;
  rig.keys.Down({16});  // Q: forward along Z
  rig.fly.Update(&rig.keyboard, &rig.camera);
  EXPECT_NEAR(rig.camera.position.z, 0.06f, 1e-7f);
  // The camera moved by the full 0.06 and only then was the velocity damped, to 0.05892.
  EXPECT_NEAR(rig.fly.velocity.z, 0.06f * 0.982f, 1e-7f);
  rig.keys.Clear();
  rig.keys.Down({56, 77});  // Alt + right: slide along X, no turn
  rig.fly.Update(&rig.keyboard, &rig.camera);
  EXPECT_EQ(rig.fly.turnRate.y, 0);
  EXPECT_NEAR(rig.camera.position.x, 0.04f, 1e-7f);
  // Down adds to the held keys, so Alt and right are still pressed; Space wins over them.
  rig.keys.Down({57});  // Space stops
  rig.fly.Update(&rig.keyboard, &rig.camera);
  EXPECT_EQ(rig.fly.velocity.x, 0);
  EXPECT_EQ(rig.fly.velocity.z, 0);
}

TEST(FlyCamera, ZoomKeys) {
  Rig rig;
  rig.camera.SetFov(2);
  rig.keys.Down({44});
  rig.fly.Zoom(&rig.keyboard, &rig.camera);
  EXPECT_FLOAT_EQ(rig.camera.zoom, 2.04f);
  rig.keys.Down({45});  // both: x 1.02 then x 0.98
  rig.fly.Zoom(&rig.keyboard, &rig.camera);
  EXPECT_FLOAT_EQ(rig.camera.zoom, 2.04f * 1.02f * 0.98f);
  rig.fly.Zoom(nullptr, &rig.camera);
}

}  // namespace
