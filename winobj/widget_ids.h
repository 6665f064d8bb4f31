// Control identifiers of the widgets' windows: three process-wide counters,
// each taken once per window created.
#pragma once
#include <cstdint>

inline constexpr std::int32_t kFirstIconId = 54000;
inline constexpr std::int32_t kFirstScrollId = 60000;
inline constexpr std::int32_t kFirstListViewId = 63000;

std::int32_t NextIconId();
std::int32_t NextScrollId();
std::int32_t NextListViewId();

// Window style of every widget window: child, visible, clipping siblings.
inline constexpr std::uint32_t kWidgetStyle = 0x52000000u;
