/*
 * Opens shared libraries with dlopen and finds the running program's path through /proc/self/exe.
 * Module is only a name for the dlopen handle, which is cast both ways. LoadModule keeps its
 * failure text in a shared string that the next LoadModule call clears.
 */
#include "host/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace host {
namespace {
std::string g_moduleError;
}

std::size_t ProgramPathInto(char* buf, std::size_t size) {
  if (buf == nullptr || size == 0) return 0;
  buf[0] = '\0';
  std::vector<char> tmp(4096);
  ssize_t n = readlink("/proc/self/exe", tmp.data(), tmp.size() - 1);
  if (n <= 0) return 0;
  std::size_t len = std::size_t(n);
  // Cuts a long path so the NUL still fits: with size 5, four bytes are copied and buf[4] ends
  // them.
  if (len > size - 1) len = size - 1;
  std::memcpy(buf, tmp.data(), len);
  buf[len] = '\0';
  return len;
}

std::string ProgramPath() {
  std::vector<char> buf(4096);
  std::size_t n = ProgramPathInto(buf.data(), buf.size());
  return std::string(buf.data(), n);
}

std::string ProgramDirectory() {
  std::string path = ProgramPath();
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

Module* LoadModule(const char* fileName) {
  g_moduleError.clear();
  if (fileName == nullptr || *fileName == '\0') {
    g_moduleError = "no module name";
    return nullptr;
  }
  void* handle = nullptr;
  if (std::strchr(fileName, '/') == nullptr) {
    std::string local = ProgramDirectory() + fileName;
    if (!local.empty() && access(local.c_str(), F_OK) == 0) {
      handle = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) g_moduleError = dlerror();
    }
  }
  // A library that exists beside the program but fails to load has left its reason in
  // g_moduleError; the system search is then skipped and that reason kept.
  if (handle == nullptr && g_moduleError.empty()) {
    handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) g_moduleError = dlerror();
  }
  return static_cast<Module*>(handle);
}

void* ModuleExport(Module* module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  return dlsym(module, name);
}

void FreeModule(Module* module) {
  if (module != nullptr) dlclose(module);
}

const std::string& ModuleError() { return g_moduleError; }

}  // namespace host
