/*
 * Turns linear progress into eased progress with one closed formula per curve, and finds a curve
 * by its name. The functions keep no state, so a result depends on the arguments alone. Progress
 * is not clamped on entry; some curves pin their ends and others simply extend their formula
 * beyond 0..1.
 */
#include "engine/tween_function.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas with one steepness, 7.5625, which is 2.75 squared, so each arc reaches 1 where
// the next begins. At t = 2/2.75 the second arc gives 0.25 + 0.75 = 1; its lowest point, at
// 1.5/2.75, is 0.75. Changing one constant alone breaks the joins.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float tween(TweenType type, float t, float parameter) {
    switch (type) {
        case TweenType::LINEAR:
            return t;
        case TweenType::EXPONENTIAL_IN:
            // The power alone would give 2^-10, about 0.001, at the start, so zero is returned
            // outright.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case TweenType::EXPONENTIAL_OUT:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case TweenType::EXPONENTIAL_IN_OUT:
            if (t <= 0.0f || t >= 1.0f) {
                // Both ends are pinned for the same reason; the two halves below meet at 0.5.
                return t <= 0.0f ? 0.0f : 1.0f;
            }
            return t < 0.5f ? 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f))
                            : 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
        case TweenType::SINE_IN:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case TweenType::SINE_OUT:
            return std::sin(t * kPi / 2.0f);
        case TweenType::CUBIC_IN:
            return t * t * t;
        case TweenType::CUBIC_OUT: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case TweenType::BACK_IN:
            // Dips below zero first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case TweenType::BACK_OUT: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case TweenType::BACK_IN_OUT: {
            // The larger factor deepens the dip to make up for halving the curve: t = 0.25 gives
            // about -0.1.
            const float s = kBack * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case TweenType::ELASTIC_OUT: {
            if (t <= 0.0f || t >= 1.0f) {
                return t <= 0.0f ? 0.0f : 1.0f;
            }
            // A period of zero or less falls back to the default, which also avoids dividing by
            // zero. The quarter-period shift starts the sine at -1, so the curve leaves from 0.
            const float period = parameter > 0.0f ? parameter : kDefaultElasticPeriod;
            return std::pow(2.0f, -10.0f * t) *
                       std::sin((t - period / 4.0f) * 2.0f * kPi / period) +
                   1.0f;
        }
        case TweenType::BOUNCE_OUT:
            return bounceOut(t);
        case TweenType::QUINTIC_OUT: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case TweenType::CIRCLE_OUT: {
            const float u = t - 1.0f;
            // For t below 0 the difference is negative, and its root would be NaN without the
            // floor.
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
    }
    // Reached for a value outside the enumerators, which is treated as linear.
    return t;
}

// Matching is exact and case-sensitive: "sineIn" is found, "SineIn" is not. A new curve needs an
// entry here as well as a case in `tween`.
std::optional<TweenType> tweenTypeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, TweenType> kNames[] = {
        {"linear", TweenType::LINEAR},
        {"exponentialIn", TweenType::EXPONENTIAL_IN},
        {"exponentialOut", TweenType::EXPONENTIAL_OUT},
        {"exponentialInOut", TweenType::EXPONENTIAL_IN_OUT},
        {"sineIn", TweenType::SINE_IN},
        {"sineOut", TweenType::SINE_OUT},
        {"cubicIn", TweenType::CUBIC_IN},
        {"cubicOut", TweenType::CUBIC_OUT},
        {"backIn", TweenType::BACK_IN},
        {"backOut", TweenType::BACK_OUT},
        {"backInOut", TweenType::BACK_IN_OUT},
        {"elasticOut", TweenType::ELASTIC_OUT},
        {"bounceOut", TweenType::BOUNCE_OUT},
        {"quinticOut", TweenType::QUINTIC_OUT},
        {"circleOut", TweenType::CIRCLE_OUT},
    };
    for (const auto& [key, type] : kNames) {
        if (key == name) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace eng
