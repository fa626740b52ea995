#pragma once

// The tags and draw orders the lobby scene's parts share.
namespace lobby_scene {

// Every popup and board at this z-order.
inline constexpr int kPopupZ = 300;
// Action tags: on the scene node the hourly countdown and the delayed start of the video-reward
// pulse; on the hourly button its slides; on "Root" the event decoration.
inline constexpr int kHourlyCountdownTag = 0;
inline constexpr int kHourlyButtonMoveTag = 1;
inline constexpr int kVideoPulseDelayTag = 3;
inline constexpr int kEventDecorTag = 100;
// The avatar node under "PanelAvatar".
inline constexpr int kAvatarTag = 0;
// The badge pulse of the lobby's buttons runs its swell twice.
inline constexpr int kBadgeRepeats = 2;

}  // namespace lobby_scene
