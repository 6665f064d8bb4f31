// Loading shared libraries (renderer modules and the like) by file name.
#pragma once
#include <string>

namespace host {

struct Module;  // an opened shared library

// Opens a shared library by file name: a name without '/' is looked for in
// the program's own directory first, then by the system's rules; a name with
// '/' is opened as given. Null when it cannot be loaded (the reason goes to
// ModuleError()).
Module* LoadModule(const char* fileName);

// The address of an exported symbol, or null.
void* ModuleExport(Module* module, const char* name);

// Closes a module from LoadModule; null is ignored.
void FreeModule(Module* module);

// The text of the last LoadModule failure ("" when none).
const std::string& ModuleError();

// The running program's full path (from /proc/self/exe), "" when unknown.
std::string ProgramPath();

// The directory holding the running program, with a trailing '/', "" when unknown.
std::string ProgramDirectory();

// Copies the program path into buf (NUL-terminated, cut to size - 1 bytes);
// returns the number of bytes stored without the NUL (0 on failure).
std::size_t ProgramPathInto(char* buf, std::size_t size);

}  // namespace host
