// Pavobase easings: the usual easing curves as plain float(float) functions over 0..1, each
// with f(0) = 0 and f(1) = 1 exactly, and a lookup from Kind. Depends only on the engine's
// misuse report.
//
// The engine's value tweens take any float(*)(float) as their ease and know only their own
// default (out-quad); pass Get(kind) or one of these functions to pick another curve.
//
// Every curve is defined once as its In form; Out(t) = 1 - In(1 - t), and InOut runs In over
// the first half and Out over the second. Back and elastic InOut therefore keep the In
// constants (overshoot 1.70158, period 0.3) instead of widening them. Back and elastic leave
// 0..1 between the ends; outside 0..1 the formulas simply extrapolate.
#pragma once

namespace Pavobase::Easings {

using Function = float (*)(float);

enum class Kind {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The function of a kind; a value outside Kind is misuse (a release build logs it and answers
// Linear).
Function Get(Kind kind);

float Linear(float t);

float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);

float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);

float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);

float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);

// Quarter cosine wave.
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);

// 2^(10 (t - 1)), pinned to 0 at t = 0.
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);

// Quarter circle.
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);

// Pulls back below 0 (about -0.1) before heading for 1.
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);

// Growing oscillation with period 0.3, pinned to 0 at t = 0.
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);

// Bounces of shrinking height; Out lands on 1 four times.
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);

}  // namespace Pavobase::Easings
