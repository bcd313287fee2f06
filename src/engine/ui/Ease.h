// Easing curves for tweens: each maps the elapsed share of a tween (0..1) to the share of the
// change applied. They start at 0 and end at 1; the Back and Elastic curves overshoot on
// the way (a popup that grows a little past its size and settles).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

// The curve's value at `t` (clamped to 0..1).
float EaseValue(Ease ease, float t);

}  // namespace engine
