// Saving the frame on screen as an image file named after the local time.
#pragma once
#include <ctime>
#include <string>

class RenderDevice;

// prefix + yymmddhhmmss + "." + extension for the given local time (the
// year's last two digits).
std::string ScreenshotName(const std::tm& local, const char* prefix, const char* extension);

// Grabs the last presented frame and saves it in the working directory under
// the name of the current local time, the codec chosen by the extension
// (JPEG at quality 100). A failed grab or save is not reported.
void TakeScreenshot(RenderDevice* device, const char* prefix, const char* extension);
