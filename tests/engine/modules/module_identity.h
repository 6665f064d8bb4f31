// The version and name exports every test module shares.
#pragma once
#include "engine/render_device.h"

#define TEST_MODULE_IDENTITY(VERSION, NAME)                           \
  RENDER_MODULE_EXPORT float GetIVersion() { return VERSION; }        \
  RENDER_MODULE_EXPORT const char* GetIDriverName() { return NAME; }
