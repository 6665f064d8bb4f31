// The library-wide state of the window objects: the library's instance handle
// (set once the classes are registered and the hidden internal window
// exists; the library counts as initialised while it is set), the internal
// window, and the internal class name built from the program's path, which
// lets a second copy of one program file find the first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/windows.h"

using InstanceHandle = void*;

// Window classes of the library, in the order they are registered.
inline constexpr const char* kIconClass = "WObjectIconClass";
inline constexpr const char* kIconPopupClass = "WObjectIconPopupClass";
inline constexpr const char* kPopupClass = "WObjectPopupClass";
inline constexpr const char* kScrollClass = "WObjectScrollVClass";
inline constexpr const char* kScrollAreaClass = "WObjectScrollAreaVClass";
inline constexpr const char* kScrollThumbClass = "WObjectScrollBarVClass";
inline constexpr const char* kSplashClass = "WObjectSplashClass";
inline constexpr const char* kListViewClass = "WObjectListViewClass";

// Where the internal window waits, off every screen.
inline constexpr int kParkedPosition = 3170;
inline constexpr int kInternalWindowSide = 40;
// The fixed class name used when the program's path cannot be read.
inline constexpr const char* kFallbackClassName = "Z19InternalClass";
inline constexpr std::size_t kClassNameBytes = 128;

// Builds the class name of a path into out: "Z19ic", then every letter A-Z,
// a-z and digit 1-9 of the path's first 100 bytes. False (out untouched) for
// an empty path.
bool BuildInternalClassName(const char* path, char (&out)[kClassNameBytes]);

// The internal class name, built once from the program's path; the fixed
// name (and a new try next time) while the path cannot be read.
const char* InternalClassName(InstanceHandle instance);

// Registers the eight classes and creates the internal window, once per
// process: the library instance is set only when the window exists.
void RegisterWObjectClasses(InstanceHandle instance);

// Registers the internal class and creates the hidden internal window, which
// also holds the single-instance socket of the program (host/single_instance.h).
host::Window* CreateInternalWindow(InstanceHandle instance);

std::intptr_t InternalWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                 std::intptr_t lparam);

InstanceHandle GetLibraryInstance();
host::Window* GetInternalWindow();
bool LibraryInitialised();

// Test seam: the module path used for the class name in place of the
// program's (null returns to the program's); forgets the built name.
void SetModulePathForTests(const char* path);
