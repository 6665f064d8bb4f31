/*
 * Hands out identifiers from three independent counters; the post-increment returns each start
 * value first, and none is reused.
 */
#include "winobj/widget_ids.h"

namespace {
std::int32_t g_icon = kFirstIconId;
std::int32_t g_scroll = kFirstScrollId;
std::int32_t g_listView = kFirstListViewId;
}  // namespace

std::int32_t NextIconId() { return g_icon++; }
std::int32_t NextScrollId() { return g_scroll++; }
std::int32_t NextListViewId() { return g_listView++; }
