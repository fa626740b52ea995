#pragma once

#include "engine/base/geometry.h"

namespace eng {
class Node;
}

// How the gameplay screen's layers fit the frame's aspect ratio (s_resolution_ratio, width /
// height): on a narrow frame (a ratio up to 1.6) a panel is stretched to the visible size divided
// by a scale and then shrunk by that scale, so it still fills the screen while what is pinned to
// its edges is drawn smaller; where the screen has a safe-area inset its side margins grow.

// How far a screen's safe-area inset reaches into each side, in design units.
inline constexpr float kSafeAreaInset = 45.0f;

// 0.86 for a ratio up to 1.4, 0.88 up to 1.6, else 1.0.
float screenFitScale(float ratio);

// Whether the ratio is narrow enough to fit.
bool isNarrowScreen(float ratio);

// Changes the panel's margins in its parent by (its size - size / scale) / 2 on every side,
// refreshes its layout and scales it by `scale`. Nothing for a null panel.
void stretchForScale(eng::Node* panel, const eng::Size& size, float scale);

// Widens the panel's left and right margins by the safe-area inset and refreshes its
// layout. Nothing for a null panel.
void widenForSafeArea(eng::Node* panel);
