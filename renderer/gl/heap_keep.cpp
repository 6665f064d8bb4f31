/*
 * Sets the C library's heap trim threshold through mallopt, once, where M_TRIM_THRESHOLD is
 * defined.
 */
#include "renderer/gl/heap_keep.h"

#include <malloc.h>

namespace glr {

void KeepFreedHeap() {
  static const bool done = [] {
#ifdef M_TRIM_THRESHOLD
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
#endif
    return true;
  }();
  (void)done;
}

}  // namespace glr
