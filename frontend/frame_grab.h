// Frames of the running program written to files (input scripts' "grab").
#pragma once

class RenderDevice;

// Writes the device's last presented frame (GrabFrame(3)) to the file as a
// binary PPM; false when there is no frame or the file cannot be written.
bool WriteFramePpm(RenderDevice* device, const char* file);

// Gives the host's input script a grabber over this device (null removes it).
void InstallFrameGrabber(RenderDevice* device);

// Called with the file after each frame a grab wrote (null: nothing).
using GrabNote = void (*)(const char* file);
void SetGrabNote(GrabNote note);
