/*
 * Computes the easing curves from a small set of private In shapes. Two templates take a shape as
 * a template argument and derive its Out and InOut forms, so each public function is a plain
 * function without state whose address fits Function. Get turns a Kind into that address. The
 * exact values at 0 and 1 rest on the shapes: the templates only carry them over, so a new shape
 * must itself return exactly 0 and 1 there.
 */
#include "base/easings/easings.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/misuse.h"

namespace Pavobase::Easings {
namespace {

// Turns the shape by half a turn about (0.5, 0.5). In(1) = 1 gives Out(0) = 0, and In(0) = 0 gives
// Out(1) = 1.
template <Function In>
float Out(float t) {
  return 1.0f - In(1.0f - t);
}

// The second branch is Out at 2t - 1, halved and raised by 0.5, in simplified form. Both halves
// meet at 0.5 because In(1) = 1. For Quad at t = 0.75 it gives 1 - 0.25 * 0.5 = 0.875.
template <Function In>
float InOut(float t) {
  return t < 0.5f ? In(2.0f * t) * 0.5f : 1.0f - In(2.0f - 2.0f * t) * 0.5f;
}

constexpr float HalfPi = std::numbers::pi_v<float> * 0.5f;
// Back stays negative until t = s / (s + 1), about 0.63, so a larger value makes the dip both
// deeper and longer.
constexpr float BackOvershoot = 1.70158f;
constexpr float ElasticFrequency = 2.0f * std::numbers::pi_v<float> / 3.0f;  // period 0.3

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Quint(float t) { return t * t * t * t * t; }
float Sine(float t) { return 1.0f - std::cos(t * HalfPi); }
// The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned. At t = 1 the
// exponent is 0 and the result exactly 1.
float Expo(float t) { return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
float Circ(float t) { return 1.0f - std::sqrt(1.0f - t * t); }

// t^3 + s t^2 (t - 1): the usual (s + 1) t^3 - s t^2, written so that t = 1 gives exactly 1.
float Back(float t) { return t * t * (t + BackOvershoot * (t - 1.0f)); }

// The phase 10.75 puts the sine at -1 when t = 1, since -0.75 * 2pi/3 = -pi/2, and the leading
// minus turns that into 1. At t = 0 the formula would leave about -0.0005, hence the early return.
float Elastic(float t) {
  if (t == 0.0f) return 0.0f;
  return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ElasticFrequency);
}

// Four parabolic arcs of the falling ball, in u = 2.75 t so that each arc is (u - c)^2 + h
// and t = 1 lands exactly on 1.
float BounceLanding(float t) {
  const float u = 2.75f * t;
  // Neighbouring arcs meet at height 1, at u = 1, 2 and 2.5, so the curve has no jump whichever
  // branch takes the boundary. The arc from 1 to 2, for example, gives 0.5^2 + 0.75 = 1 at both
  // ends.
  if (u < 1.0f) return u * u;
  if (u < 2.0f) return (u - 1.5f) * (u - 1.5f) + 0.75f;
  if (u < 2.5f) return (u - 2.25f) * (u - 2.25f) + 0.9375f;
  return (u - 2.625f) * (u - 2.625f) + 0.984375f;
}

// The ball's fall is naturally an Out curve, so it is mirrored here to fit the In convention;
// Out<Bounce> mirrors it back.
float Bounce(float t) { return 1.0f - BounceLanding(1.0f - t); }

}  // namespace

float Linear(float t) { return t; }

float InQuad(float t) { return Quad(t); }
float OutQuad(float t) { return Out<Quad>(t); }
float InOutQuad(float t) { return InOut<Quad>(t); }

float InCubic(float t) { return Cubic(t); }
float OutCubic(float t) { return Out<Cubic>(t); }
float InOutCubic(float t) { return InOut<Cubic>(t); }

float InQuart(float t) { return Quart(t); }
float OutQuart(float t) { return Out<Quart>(t); }
float InOutQuart(float t) { return InOut<Quart>(t); }

float InQuint(float t) { return Quint(t); }
float OutQuint(float t) { return Out<Quint>(t); }
float InOutQuint(float t) { return InOut<Quint>(t); }

float InSine(float t) { return Sine(t); }
float OutSine(float t) { return Out<Sine>(t); }
float InOutSine(float t) { return InOut<Sine>(t); }

float InExpo(float t) { return Expo(t); }
float OutExpo(float t) { return Out<Expo>(t); }
float InOutExpo(float t) { return InOut<Expo>(t); }

float InCirc(float t) { return Circ(t); }
float OutCirc(float t) { return Out<Circ>(t); }
float InOutCirc(float t) { return InOut<Circ>(t); }

float InBack(float t) { return Back(t); }
float OutBack(float t) { return Out<Back>(t); }
float InOutBack(float t) { return InOut<Back>(t); }

float InElastic(float t) { return Elastic(t); }
float OutElastic(float t) { return Out<Elastic>(t); }
float InOutElastic(float t) { return InOut<Elastic>(t); }

float InBounce(float t) { return Bounce(t); }
float OutBounce(float t) { return Out<Bounce>(t); }
float InOutBounce(float t) { return InOut<Bounce>(t); }

// Each Kind needs its own case. There is no default label, so compilers that check switches over
// enums can warn about a kind left out.
Function Get(Kind kind) {
  switch (kind) {
    case Kind::Linear:
      return Linear;
    case Kind::InQuad:
      return InQuad;
    case Kind::OutQuad:
      return OutQuad;
    case Kind::InOutQuad:
      return InOutQuad;
    case Kind::InCubic:
      return InCubic;
    case Kind::OutCubic:
      return OutCubic;
    case Kind::InOutCubic:
      return InOutCubic;
    case Kind::InQuart:
      return InQuart;
    case Kind::OutQuart:
      return OutQuart;
    case Kind::InOutQuart:
      return InOutQuart;
    case Kind::InQuint:
      return InQuint;
    case Kind::OutQuint:
      return OutQuint;
    case Kind::InOutQuint:
      return InOutQuint;
    case Kind::InSine:
      return InSine;
    case Kind::OutSine:
      return OutSine;
    case Kind::InOutSine:
      return InOutSine;
    case Kind::InExpo:
      return InExpo;
    case Kind::OutExpo:
      return OutExpo;
    case Kind::InOutExpo:
      return InOutExpo;
    case Kind::InCirc:
      return InCirc;
    case Kind::OutCirc:
      return OutCirc;
    case Kind::InOutCirc:
      return InOutCirc;
    case Kind::InBack:
      return InBack;
    case Kind::OutBack:
      return OutBack;
    case Kind::InOutBack:
      return InOutBack;
    case Kind::InElastic:
      return InElastic;
    case Kind::OutElastic:
      return OutElastic;
    case Kind::InOutElastic:
      return InOutElastic;
    case Kind::InBounce:
      return InBounce;
    case Kind::OutBounce:
      return OutBounce;
    case Kind::InOutBounce:
      return InOutBounce;
  }
  // Reached only by a value cast from outside the enumerators. Where Misuse returns, the caller
  // still gets a function it can call rather than a null pointer.
  Engine::Misuse("Easings::Get", "no easing of kind " + std::to_string(static_cast<int>(kind)));
  return Linear;
}

}  // namespace Pavobase::Easings
