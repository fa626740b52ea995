#pragma once

#include "engine/base/geometry.h"

namespace eng {
class Node;
}

// How the screens fit the frame's aspect ratio (s_resolution_ratio, width / height). Frames are of
// three widths: narrow (a ratio up to 1.4), medium (up to 1.6) and wide. On a narrow or medium
// frame a panel is stretched to the visible size divided by a scale and then shrunk by that
// scale, so it still fills the screen while what is pinned to its edges is drawn smaller; popups
// open at that scale; where the screen has a safe-area inset, side margins grow by the inset.

enum class FrameWidth { NARROW, MEDIUM, WIDE };

// The width class of a frame ratio: up to 1.4 narrow, up to 1.6 medium, else wide.
FrameWidth frameWidthOf(float ratio);

// The value for the ratio's width class.
template <typename T>
T byFrameWidth(float ratio, T narrow, T medium, T wide) {
    switch (frameWidthOf(ratio)) {
        case FrameWidth::NARROW:
            return narrow;
        case FrameWidth::MEDIUM:
            return medium;
        case FrameWidth::WIDE:
            break;
    }
    return wide;
}

// How far a screen's safe-area inset reaches into each side, in design units.
inline constexpr float kSafeAreaInset = 45.0f;

// The fitting scale: 0.86 for a narrow frame, 0.88 for a medium one, else 1.0.
inline constexpr float kFitScaleNarrow = 0.86f;
inline constexpr float kFitScaleMedium = 0.88f;
inline constexpr float kFitScaleWide = 1.0f;
float screenFitScale(float ratio);

// Whether the ratio is narrow enough to fit (a narrow or medium frame, up to 1.6).
bool isNarrowScreen(float ratio);

// Changes the panel's margins in its parent by (its size - size / scale) / 2 on every side,
// refreshes its layout and scales it by `scale`. Nothing for a null panel.
void stretchForScale(eng::Node* panel, const eng::Size& size, float scale);

// Widens the panel's left and right margins by the safe-area inset and refreshes its
// layout. Nothing for a null panel.
void widenForSafeArea(eng::Node* panel);
