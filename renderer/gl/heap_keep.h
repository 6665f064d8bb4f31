// The process heap's hold on freed memory. Software rasterisers allocate the
// triangles they bin for a frame (megabytes for a level) and free them once
// the frame is drawn; with the C library's default threshold that memory
// goes back to the kernel and every frame faults it in again, which costs
// more than drawing the walls.
#pragma once

namespace glr {

// Keeps up to kKeptHeapBytes of freed memory at the top of the heap instead
// of returning it (process wide, set once; later calls do nothing).
void KeepFreedHeap();

inline constexpr int kKeptHeapBytes = 64 << 20;

}  // namespace glr
