#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The easing curves of eased actions and timeline keyframes: each maps the linear progress
// 0..1 to eased progress, 0 at 0 and 1 at 1 (back and elastic curves overshoot in between).
enum class TweenType {
    LINEAR,
    EXPONENTIAL_IN,
    EXPONENTIAL_OUT,
    EXPONENTIAL_IN_OUT,
    SINE_IN,
    SINE_OUT,
    CUBIC_IN,
    CUBIC_OUT,
    BACK_IN,
    BACK_OUT,
    BACK_IN_OUT,
    ELASTIC_OUT,
    BOUNCE_OUT,
    QUINTIC_OUT,
    CIRCLE_OUT,
};

// The elastic curve's default period.
inline constexpr float kDefaultElasticPeriod = 0.3f;

// `parameter` is the period of ELASTIC_OUT and unused by the others.
float tween(TweenType type, float t, float parameter = kDefaultElasticPeriod);

// The curve named in layout files ("linear", "exponentialIn", ..., "bounceOut"); nothing for an
// unknown name.
std::optional<TweenType> tweenTypeFromName(std::string_view name);

}  // namespace eng
