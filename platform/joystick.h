// The joystick: the first attached SDL joystick, opened by the first Joystick
// object with six axes in -8192..8192 (dead zone 1000 of 10000) and up to 32
// buttons. The program creates one and never reads it.
#pragma once
#include <cstdint>

#include "platform/base_object.h"
#include "platform/error_object.h"

struct _SDL_Joystick;
struct _SDL_Haptic;

// Process-wide joystick set-up, made by the first Joystick.
struct JoystickManager {
  int notReady = 1;
  _SDL_Joystick* device = nullptr;
  _SDL_Haptic* haptic = nullptr;  // force feedback, when the device has it
  int forceFeedback = 0;
  int axisCount = 0;
  int buttonCount = 0;
  std::int32_t axes[6] = {};      // last polled, -8192..8192
  std::uint8_t buttons[32] = {};  // last polled, 0x80 while down
  float axis[6] = {};             // cached: axes / 8192
  std::uint32_t buttonMask = 0;   // cached: bit n for button n
};

// Sets the manager up; notReady stays 1 without a joystick.
void SetUpJoystickManager(JoystickManager& manager);
// Scales a raw SDL axis reading (-32768..32767) to -8192..8192 with the dead zone.
std::int32_t ScaleJoystickAxis(int raw);

class ForceEffectBase {
 public:
  virtual ~ForceEffectBase() = default;
};

// A force-feedback effect of the joystick (never made by the program).
class ForceEffect : public ForceEffectBase {
 public:
  ForceEffect(_SDL_Haptic* haptic, int effectId) : haptic_(haptic), effect_(effectId) {}
  ~ForceEffect() override;
  // Starts the effect once; 1 or 0.
  virtual int Start();
  virtual int Stop();
  // 1 while the effect plays.
  virtual int IsPlaying();

 private:
  _SDL_Haptic* haptic_;
  int effect_;
};

class Joystick : public ErrorObject {
 public:
  enum : int { kNoError = 0, kFirstCode = 600, kNoJoystick = 601 };

  // Makes the shared manager on first use; 601 when no joystick is ready.
  Joystick();
  Joystick(int value);
  // Releases the device and frees the shared manager.
  ~Joystick() override;
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  const char* GetErrorString() const override;

  int Acquire();
  int Unacquire();
  int IsAvailable() const;
  // Each polls and returns the axis / 8192, or 0.0 without a usable joystick.
  float X();
  float Y();
  float Z();
  float RotationX();
  float RotationY();
  float RotationZ();
  std::uint32_t ButtonMask();
  // 1 when any button of the mask is down.
  int Button(std::uint32_t mask);
  int AxisCount() const;
  int ButtonCount() const;
  // Polls the device; 1 or 0.
  int State();
  // Kind 0: constant force of `magnitude` (-10000..10000); kind 1: a periodic
  // wave (shape 0 sine, 1 square, 2 triangle, 3 saw up, 4 saw down). Lasts
  // durationMs. Null without force feedback.
  ForceEffect* CreateEffect(int kind, int shape, int magnitude, int durationMs);

  int value = 0;

 private:
  float Axis(int index);
};

// The shared manager, or null before the first Joystick.
JoystickManager* SharedJoystickManager();
