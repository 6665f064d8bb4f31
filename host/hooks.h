// Thread hooks run inside message retrieval (host/messages.h).
//
// Keyboard hooks see key messages: (code, virtual key, key data word).
// Mouse hooks see mouse messages: (code, message id, MouseHookData*).
// CBT hooks see window life events: (code, Window*, 0).
// A hook returning nonzero swallows the message. The newest hook of a kind is
// called first; CallNextHook passes on to the one installed before it.
#pragma once
#include <cstdint>

namespace host {

struct Window;

enum class HookKind { Keyboard, Mouse, Cbt };

// Hook codes: a message being removed, or only looked at.
inline constexpr int kHookAction = 0;
inline constexpr int kHookNoRemove = 3;
// CBT codes.
inline constexpr int kCbtCreateWindow = 3;
inline constexpr int kCbtDestroyWindow = 4;
inline constexpr int kCbtActivate = 5;
inline constexpr int kCbtSetFocus = 9;

struct MouseHookData {
  int x = 0, y = 0;  // pointer position in the 640 x 480 screen
  Window* window = nullptr;
};

using HookProc = std::intptr_t (*)(int code, std::uintptr_t wparam, std::intptr_t lparam);

struct Hook;

// Installs a hook for the calling thread; null on failure (a null proc).
Hook* InstallHook(HookKind kind, HookProc proc);

// Removes a hook from InstallHook; false when it is not installed.
bool RemoveHook(Hook* hook);

// Calls the hook installed before `hook` in its chain; 0 at the chain's end.
std::intptr_t CallNextHook(Hook* hook, int code, std::uintptr_t wparam, std::intptr_t lparam);

// Runs a kind's chain from its newest hook (used by retrieval and windows).
std::intptr_t RunHooks(HookKind kind, int code, std::uintptr_t wparam, std::intptr_t lparam);

int HookCount(HookKind kind);

}  // namespace host
