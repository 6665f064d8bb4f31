#include "frontend/app_main.h"

#include <cstdio>
#include <memory>
#include <new>

#include "engine/fatal_error.h"
#include "engine/font.h"
#include "engine/render_device.h"
#include "engine/render_driver.h"
#include "engine/texture.h"
#include "frontend/frame_grab.h"
#include "frontend/menu_fonts.h"
#include "frontend/match_launch.h"
#include "frontend/menu_sound_source.h"
#include "frontend/run_trace.h"
#include "frontend/screen_kinds.h"
#include "frontend/state_machine.h"
#include "frontend/wait_seconds.h"
#include "game/log.h"
#include "game/media/pvf.h"
#include "game/media/sound_bank.h"
#include "game/records/default_records.h"
#include "game/records/settings.h"
#include "host/message_box.h"
#include "host/text1251.h"
#include "menulib/mouse_pointer.h"
#include "platform/console.h"
#include "platform/image.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/system_info.h"
#include "winobj/splash.h"
#include "winobj/wobject_app.h"

namespace {

constexpr const char* kLogFile = "marksplat.log";
constexpr const char* kSplashColour = "data/mnu/splashe.jpg";
constexpr const char* kSplashAlpha = "data/mnu/splasha.jpg";
constexpr int kStartWaitSeconds = 2;
constexpr int kScreenWidth = 640, kScreenHeight = 480;

// The renderer modules tried in order.
constexpr const char* kRendererModules[] = {"renderer-gl.so"};

// The player animations loaded before the first match.
constexpr const char* kPlayerAnimations[] = {
    "graphics.dat/models/male1/model.pvf", "graphics.dat/models/male2/model.pvf",
    "graphics.dat/models/female1/model.pvf", "graphics.dat/models/female2/model.pvf"};

const char* ProductTitle() { return W1251("Краскобой"); }

void ErrorBox(const char* text1251) { host::ShowMessageBox("Error", text1251); }

// A silent ending still says on standard error why the program stopped.
void SayWhy(const char* cause) { std::fprintf(stderr, "marksplat: %s\n", cause); }

// The log lives for the whole run, also after the first match closed it.
Log* g_log = nullptr;

// Everything the application main owns for the run.
struct App {
  SystemInfo* info = nullptr;
  WObjectApp* instance = nullptr;
  PvfDatabase* pvf = nullptr;
  RenderDriver* driver = nullptr;
  RenderDevice* device = nullptr;
  Font* font1 = nullptr;
  Font* font2 = nullptr;
  MousePointer* pointer = nullptr;
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
  Joystick* joystick = nullptr;
  ScreenSet screens;

  // Ends of start-up before anything of the display exists.
  int EndEarly() {
    delete pvf;
    pvf = nullptr;
    delete instance;
    instance = nullptr;
    return 0;
  }
  // Ends of start-up with the fonts and the pointer built so far.
  int EndWithFonts() {
    delete pointer;
    pointer = nullptr;
    delete font2;
    font2 = nullptr;
    delete font1;
    font1 = nullptr;
    return EndEarly();
  }
  // Shut-down from screens to instance (the shortened one stops here).
  int DestroyObjects() {
    DestroyScreens(screens);
    delete joystick;
    joystick = nullptr;
    delete mouse;
    mouse = nullptr;
    delete keyboard;
    keyboard = nullptr;
    return EndWithFonts();
  }
  int ShutDown() {
    FreeMenuSounds();
    FreeMatchMusic();
    FreeWeaponVoices();
    FreeArenaVoices();
    FreeMatchSounds();
    SaveGameSettings();
    pointer->Release(device);
    InstallFrameGrabber(nullptr);
    device->Close();
    delete driver;
    driver = nullptr;
    device = nullptr;
    return DestroyObjects();
  }
};

// Loads a menu font and puts its atlas on the device: false when the upload
// fails. A font that cannot be loaded ends the program.
bool LoadMenuFont(const MenuFontSpec& spec, Font*& font, RenderDevice* device) {
  font = new Font(spec.file, spec.glyphs, spec.spaceWidth, spec.spacing);
  if (font->NotReady()) FatalError("[FONT: Init failed]");
  return font->atlas != nullptr && font->atlas->Upload(device) != 0;
}

// The splash from its colour picture and alpha mask, shown; null when it is
// not usable. The splash keeps its own copy of the picture.
WObjectSplash* ShowSplash() {
  auto colour = std::make_unique<Image>(kSplashColour);
  auto alpha = std::make_unique<Image>(kSplashAlpha);
  auto* splash = new (std::nothrow) WObjectSplash(colour.get(), alpha.get());
  if (splash == nullptr || !splash->IsOK()) {
    delete splash;
    return nullptr;
  }
  splash->Show();
  return splash;
}

}  // namespace

int AppMain(SystemInfo* info) {
  // Process-wide: what an early ending leaves (the device, the module) stays
  // reachable until the process ends, as everything of a run does.
  static App app;
  app = App{};
  app.info = info;

  CreateDefaultRecords();
  LoadGameSettings();
  SetConsoleCaption(ProductTitle());

  app.instance = new WObjectApp(info != nullptr ? info->instance : nullptr,
                                kWObjectAppSingleInstance);
  if (app.instance->HasFailed()) {
    if (app.instance->status != kWObjectOtherInstance) SayWhy("the window library could not start");
    return app.EndEarly();
  }

  WObjectSplash* splash = ShowSplash();
  if (splash == nullptr) {
    ErrorBox(W1251("Данные отсутствуют\nПожалуйста переустановите."));
    return app.EndEarly();
  }

  // Only tests that a bank can be had; the menus make their own.
  MenuSoundBank* testBank = new (std::nothrow) MenuSoundBank;
  if (testBank == nullptr) {
    ErrorBox(W1251("Недостаточно памяти для загрузки звука."));
    delete splash;
    return app.EndEarly();
  }
  delete testBank;

  g_log = new Log(kLogFile);
  g_log->SetEnabled(0);
  g_log->PrintfPlain("%s - %s", ProductTitle(), W1251("Версия  1.0"));
  g_log->PrintfPlain("Log Initialized - logging to %s", g_log->FileName());

  app.pvf = new PvfDatabase;
  for (const char* animation : kPlayerAnimations) app.pvf->FindOrLoad(animation, g_log);

  WaitSeconds(kStartWaitSeconds);
  splash->Hide();
  delete splash;

  for (const char* module : kRendererModules) {
    app.driver = new (std::nothrow) RenderDriver(module);
    if (app.driver != nullptr && app.driver->IsOk()) break;
    delete app.driver;
    app.driver = nullptr;
  }
  if (app.driver == nullptr) {
    ErrorBox("Unable to open video device.");
    return app.EndEarly();
  }
  app.device = app.driver->Device();
  // A device that cannot open its display would draw every screen unseen.
  if (app.device == nullptr || app.device->Open(kScreenWidth, kScreenHeight) == 0) {
    ErrorBox(W1251("Невозможно открыть адаптер."));
    return app.EndEarly();
  }
  InstallFrameGrabber(app.device);

  if (!LoadMenuFont(kMenuFont1, app.font1, app.device) ||
      !LoadMenuFont(kMenuFont2, app.font2, app.device)) {
    SayWhy("a menu font could not be put on the display");
    InstallFrameGrabber(nullptr);
    return app.EndWithFonts();
  }

  app.pointer = new MousePointer;
  if (app.pointer->notReady == 0) app.pointer->Upload(app.device);
  if (app.pointer->notReady != 0) {
    SayWhy("the mouse pointer could not be loaded");
    InstallFrameGrabber(nullptr);
    return app.EndWithFonts();
  }

  app.keyboard = new Keyboard;
  app.mouse = new Mouse;
  app.joystick = new Joystick;
  app.pointer->mouse = app.mouse;
  app.pointer->scale = 1.0f;

  BuildScreens(app.screens);
  for (MenuScreen* screen : app.screens.screens)
    if (screen != nullptr) screen->pointer = app.pointer;
  InstallMenuSoundSource();

  MenuResources resources;
  resources.device = app.device;
  resources.font1 = app.font1;
  resources.font2 = app.font2;
  resources.pointer = app.pointer;
  resources.keyboard = app.keyboard;
  LaunchContext launch;
  launch.resources = &resources;
  launch.mouse = app.mouse;
  launch.pvf = app.pvf;
  launch.log = g_log;
  ScreenStateMachine machine(resources, app.screens,
                             [&launch](ScreenStateMachine& m) { return PlayMatch(m, launch); });
  const MachineEnd end = machine.Run();

  TraceLine("shutdown");
  RemoveMenuSoundSource();
  if (end == MachineEnd::NetworkFailed) {
    SayWhy("the network session could not be set up");
    InstallFrameGrabber(nullptr);
    return app.DestroyObjects();
  }
  return app.ShutDown();
}
