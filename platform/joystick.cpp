/*
 * Reads the first SDL joystick and plays force effects on it. All Joystick objects share one
 * JoystickManager, which the first constructor creates and sets up, and which holds the open
 * device, the haptic handle and the last polled state. Axis and button queries go through State(),
 * which polls the device and refreshes that shared state before a value is picked from it. Effects
 * made by CreateEffect run on the manager's haptic handle, so they depend on the manager staying
 * alive.
 */
#include "platform/joystick.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <new>

#include "platform/main_window.h"

namespace {

const char* const kJoystickTexts[] = {"No errors have occured.",
                                      "Unable to initialize joystick object."};

constexpr int kAxisRange = 8192;
constexpr int kDeadZone = 1000;  // of 10000, around the centre

JoystickManager* g_manager = nullptr;

}  // namespace

JoystickManager* SharedJoystickManager() { return g_manager; }

// Maps a raw axis value to -8192..8192, with a dead zone of a tenth of the travel. The range
// starts from 0 at the edge of the dead zone, so there is no jump: 16384 gives (16384 - 3276) *
// 8192 / (32767 - 3276) = 3641. Each sign has its own full scale, so -32768 and 32767 both reach
// the end exactly.
std::int32_t ScaleJoystickAxis(int raw) {
  const long long magnitude = std::llabs(static_cast<long long>(raw));
  const long long full = raw < 0 ? 32768 : 32767;
  const long long dead = full * kDeadZone / 10000;
  if (magnitude <= dead) return 0;
  const long long scaled = (magnitude - dead) * kAxisRange / (full - dead);
  return static_cast<std::int32_t>(raw < 0 ? -scaled : scaled);
}

void SetUpJoystickManager(JoystickManager& manager) {
  // Stays set on each early return; it is cleared only once the device is open and its counts are
  // known.
  manager.notReady = 1;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  if (SDL_NumJoysticks() <= 0 || !(manager.device = SDL_JoystickOpen(0))) {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return;
  }
  // Force feedback is optional: if any step here fails, the joystick still becomes ready. The
  // haptic subsystem is left running only while a handle is open, which is what the release code
  // relies on to balance its quit calls.
  if (SDL_JoystickIsHaptic(manager.device) == 1 && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    manager.haptic = SDL_HapticOpenFromJoystick(manager.device);
    manager.forceFeedback = manager.haptic ? 1 : 0;
    if (!manager.haptic) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  manager.axisCount = SDL_JoystickNumAxes(manager.device);
  manager.buttonCount = SDL_JoystickNumButtons(manager.device);
  manager.notReady = 0;
}

// Undoes the setup in reverse order, closing the haptic handle before the joystick it was opened
// from. The final reset clears the handles.
static void ReleaseJoystickManager(JoystickManager& manager) {
  if (manager.haptic) {
    SDL_HapticClose(manager.haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  if (manager.device) {
    SDL_JoystickClose(manager.device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  manager = JoystickManager{};
}

// The haptic handle belongs to the manager, so an effect has to be deleted before the manager is
// released.
ForceEffect::~ForceEffect() {
  if (haptic_ && effect_ >= 0) SDL_HapticDestroyEffect(haptic_, effect_);
}

int ForceEffect::Start() { return haptic_ && SDL_HapticRunEffect(haptic_, effect_, 1) == 0; }

int ForceEffect::Stop() { return haptic_ && SDL_HapticStopEffect(haptic_, effect_) == 0; }

int ForceEffect::IsPlaying() {
  return haptic_ && SDL_HapticGetEffectStatus(haptic_, effect_) == 1 ? 1 : 0;
}

// Only a missing manager triggers setup. One that exists but is not ready is kept, so a later
// Joystick reports the same failure without looking for a device again.
Joystick::Joystick() {
  if (!g_manager) {
    g_manager = new (std::nothrow) JoystickManager;
    if (g_manager) {
      GetMainWindow();
      SetUpJoystickManager(*g_manager);
    }
  }
  error = g_manager && !g_manager->notReady ? kNoError : kNoJoystick;
}

Joystick::Joystick(int v) : Joystick() { value = v; }

Joystick::~Joystick() {
  if (!g_manager) return;
  ReleaseJoystickManager(*g_manager);
  delete g_manager;
  g_manager = nullptr;
}

const char* Joystick::GetErrorString() const {
  return ErrorTableText(error, kFirstCode, kJoystickTexts, 2);
}

// Nothing is acquired or given up here; both calls only report whether the device is ready.
int Joystick::Acquire() { return IsAvailable(); }
int Joystick::Unacquire() { return IsAvailable(); }

int Joystick::IsAvailable() const { return g_manager && !g_manager->notReady ? 1 : 0; }

// On failure the previous snapshot is left as it was, so callers must check the result before
// reading it. Axes the device lacks read as 0, and buttons past the 32nd are ignored.
int Joystick::State() {
  if (!IsAvailable()) return 0;
  JoystickManager& m = *g_manager;
  if (!SDL_JoystickGetAttached(m.device)) return 0;
  SDL_JoystickUpdate();
  for (int i = 0; i < 6; ++i) {
    m.axes[i] = i < m.axisCount ? ScaleJoystickAxis(SDL_JoystickGetAxis(m.device, i)) : 0;
    m.axis[i] = static_cast<float>(m.axes[i]) / kAxisRange;
  }
  m.buttonMask = 0;
  for (int i = 0; i < 32; ++i) {
    const bool down = i < m.buttonCount && SDL_JoystickGetButton(m.device, i);
    m.buttons[i] = down ? 0x80 : 0;
    if (down) m.buttonMask |= 1u << i;
  }
  return 1;
}

// Each call polls again, so X() and Y() in a row may come from different moments. The index must
// be 0 to 5.
float Joystick::Axis(int index) {
  if (!State()) return 0.0f;
  return g_manager->axis[index];
}

float Joystick::X() { return Axis(0); }
float Joystick::Y() { return Axis(1); }
float Joystick::Z() { return Axis(2); }
float Joystick::RotationX() { return Axis(3); }
float Joystick::RotationY() { return Axis(4); }
float Joystick::RotationZ() { return Axis(5); }

std::uint32_t Joystick::ButtonMask() { return State() ? g_manager->buttonMask : 0; }

// True when at least one button in the mask is down, not necessarily all of them.
int Joystick::Button(std::uint32_t mask) { return (ButtonMask() & mask) != 0 ? 1 : 0; }

int Joystick::AxisCount() const { return g_manager ? g_manager->axisCount : 0; }
int Joystick::ButtonCount() const { return g_manager ? g_manager->buttonCount : 0; }

// Magnitude is in ten-thousandths of full force: 5000 becomes 5000 * 32767 / 10000 = 16383. A
// duration of zero or less plays until stopped. The caller owns the returned effect; null means no
// haptic device, an unknown kind or a failed creation.
ForceEffect* Joystick::CreateEffect(int kind, int shape, int magnitude, int durationMs) {
  if (!IsAvailable() || !g_manager->haptic) return nullptr;
  SDL_HapticEffect effect{};
  const Uint32 length = durationMs > 0 ? Uint32(durationMs) : SDL_HAPTIC_INFINITY;
  const Sint16 level = Sint16(magnitude * 32767 / 10000);
  if (kind == 0) {
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.length = length;
    effect.constant.level = level;
  } else if (kind == 1) {
    // SDL has no square wave; a sine stands in for it.
    static const Uint16 kShapes[] = {SDL_HAPTIC_SINE, SDL_HAPTIC_SINE, SDL_HAPTIC_TRIANGLE,
                                     SDL_HAPTIC_SAWTOOTHUP, SDL_HAPTIC_SAWTOOTHDOWN};
    effect.type = kShapes[shape >= 0 && shape < 5 ? shape : 0];
    effect.periodic.type = effect.type;
    effect.periodic.length = length;
    effect.periodic.period = 100;
    effect.periodic.magnitude = level;
  } else {
    return nullptr;
  }
  const int id = SDL_HapticNewEffect(g_manager->haptic, &effect);
  if (id < 0) return nullptr;
  return new (std::nothrow) ForceEffect(g_manager->haptic, id);
}
