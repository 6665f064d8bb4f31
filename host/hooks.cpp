/*
 * Keeps one chain of hook functions per kind and calls them newest first. RunHooks calls just the
 * newest; an older hook runs when the one after it passes the call on through CallNextHook, so
 * each hook decides whether the chain continues.
 */
#include "host/hooks.h"

#include <algorithm>
#include <vector>

namespace host {

struct Hook {
  HookKind kind;
  HookProc proc;
};

namespace {
// Each chain holds its hooks oldest first; calls start at the back.
std::vector<Hook*>& Chain(HookKind kind) {
  // Indexed by the kind's value, so the array needs as many entries as HookKind has kinds.
  static std::vector<Hook*> chains[3];
  return chains[static_cast<int>(kind)];
}
}  // namespace

Hook* InstallHook(HookKind kind, HookProc proc) {
  if (proc == nullptr) return nullptr;
  Hook* hook = new Hook{kind, proc};
  Chain(kind).push_back(hook);
  return hook;
}

bool RemoveHook(Hook* hook) {
  if (hook == nullptr) return false;
  auto& chain = Chain(hook->kind);
  auto it = std::find(chain.begin(), chain.end(), hook);
  if (it == chain.end()) return false;
  chain.erase(it);
  delete hook;
  return true;
}

std::intptr_t CallNextHook(Hook* hook, int code, std::uintptr_t wparam, std::intptr_t lparam) {
  if (hook == nullptr) return 0;
  auto& chain = Chain(hook->kind);
  auto it = std::find(chain.begin(), chain.end(), hook);
  if (it == chain.end() || it == chain.begin()) return 0;
  // Newer hooks are appended, so the one installed earlier sits one place before.
  Hook* next = *(it - 1);
  return next->proc(code, wparam, lparam);
}

std::intptr_t RunHooks(HookKind kind, int code, std::uintptr_t wparam, std::intptr_t lparam) {
  auto& chain = Chain(kind);
  if (chain.empty()) return 0;
  return chain.back()->proc(code, wparam, lparam);
}

int HookCount(HookKind kind) { return static_cast<int>(Chain(kind).size()); }

}  // namespace host
