// SDL events into host messages: the message queue's event source.
//
// Keys become key-down/key-up messages (system key messages while Alt is
// held) with the virtual key in wparam and the key data word in lparam (PC
// set-1 scan code, extended, previous state and transition bits, see
// host/scan_codes.h) together with the character of the user's layout
// (host/key_translation.h). Auto-repeat gives further key-downs. Mouse motion
// and buttons become mouse messages at positions in the program's 640 x 480
// screen, scaled from the real size of the window they happened in. Closing
// a window, SDL's quit, SIGINT and SIGTERM post the quit message, and the
// quit stays asked: whenever no quit message waits, the next pump posts one
// again, so every loop that meets it ends and the program goes down.
#pragma once

namespace host {

// Registers the SDL event source and the key translator with the message
// queue and catches SIGINT and SIGTERM. SDL's events start on the first pump,
// never before main. Calling it again registers them again.
void StartSdlInput();

// True once StartSdlInput has run.
bool SdlInputStarted();

// True once the user asked to quit (window closed, SDL quit, a signal).
bool QuitAsked();
// Forgets that request (tests).
void ForgetQuit();

// The event source: moves waiting SDL events into the queue; with wait, first
// blocks until at least one message was posted.
void PumpSdlEvents(bool wait);

// The program's screen that mouse positions are scaled to.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Moves the pointer to a position of the 640 x 480 screen in the window that
// has the mouse focus (or the keyboard focus).
void SetCursorPosition(int x, int y);

// Relative pointer mode (a match's mouse look): SDL's relative mouse mode is
// kept on, the reported position moves by the relative motion (in screen
// units) and SetCursorPosition sets it, reporting the new place with a
// mouse-move message as the desktop does. Off restores the pointer.
void SetRelativePointer(bool on);
bool RelativePointer();

// Confines the pointer to a rectangle of the 640 x 480 screen, or frees it
// with a null rect ({left, top, right, bottom}).
void ConfineCursor(const int* rect);

}  // namespace host
