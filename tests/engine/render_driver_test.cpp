/*
 * Loads driver modules by file name through RenderDriver and checks what each stage leaves behind.
 * Construction reads the version, name and logo and settles IsOk; Device then asks the module for
 * a device and clears IsOk if it gets none.
 */
#include "engine/render_driver.h"

#include <gtest/gtest.h>

#include "host/module.h"

namespace {

TEST(RenderDriverTest, AWorkingModuleHandsOutItsDevice) {
  RenderDriver driver("test_module_working.so");
  ASSERT_TRUE(driver.IsOk()) << host::ModuleError();
  EXPECT_FLOAT_EQ(driver.version, 1.5f);
  EXPECT_STREQ(driver.driverName.CStr(), "Test driver");
  EXPECT_STREQ(driver.fileName.CStr(), "test_module_working.so");
  EXPECT_EQ(driver.logo, 0x1234u);

  RenderDevice* device = driver.Device();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(device->textureManager, nullptr);
  EXPECT_EQ(device->Open(640, 480), 1);
  EXPECT_EQ(device->viewport[2], 640);
  // This export reports the device number the module was last asked for, which shows that Device
  // asks for 11 and GetDevice passes on its argument.
  auto lastNumber = reinterpret_cast<std::int32_t (*)()>(
      host::ModuleExport(driver.module, "TestLastDeviceNumber"));
  ASSERT_NE(lastNumber, nullptr);
  EXPECT_EQ(lastNumber(), 11);
  EXPECT_EQ(driver.GetDevice(3), device);
  EXPECT_EQ(lastNumber(), 3);
}

struct FailureCase {
  const char* file;
  float version;       // what was read before the failure
  const char* name;
};

TEST(RenderDriverTest, UnusableModulesLeaveTheErrorFlagAndNoDevice) {
  // Version and name are read before the logo, so a module that fails on its logo keeps both,
  // while one that never loads keeps the defaults.
  const FailureCase cases[] = {
      {nullptr, 0.0f, "Unknown"},
      {"no_such_module.so", 0.0f, "Unknown"},
      {"test_module_no_logo_export.so", 2.5f, "No logo"},
      {"test_module_zero_logo.so", 3.0f, "Zero logo"},
  };
  for (const FailureCase& c : cases) {
    RenderDriver driver(c.file);
    EXPECT_FALSE(driver.IsOk()) << (c.file ? c.file : "null");
    EXPECT_FLOAT_EQ(driver.version, c.version);
    EXPECT_STREQ(driver.driverName.CStr(), c.name);
    EXPECT_EQ(driver.Device(), nullptr);
  }
}

TEST(RenderDriverTest, AModuleWithoutDevicesBecomesUnusable) {
  RenderDriver driver("test_module_null_devices.so");
  ASSERT_TRUE(driver.IsOk());
  EXPECT_EQ(driver.Device(), nullptr);
  EXPECT_FALSE(driver.IsOk());
}

}  // namespace
