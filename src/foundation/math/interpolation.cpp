/*
 * Blends, steps and eases single values without keeping any state. The angle stepper shifts its
 * target by one period and leaves the step itself to the plain stepper, and the easing curve takes
 * its sine from the lookup tables, so it is only as fine as they are.
 */
#include "foundation/math/interpolation.h"

#include <cmath>

#include "foundation/math/fast_trig.h"

float Lerp(float a, float b, float t) {
    return (b - a) * t + a;
}

float LerpRound(float a, float b, float t) {
    return std::nearbyint(Lerp(a, b, t));
}

float InterpolateOnSegment(float x0, float y0, float x1, float y1, float x) {
    const float run = x1 - x0;
    const float rise = y1 - y0;
    if (run == 0 || rise == 0)
        return y0;
    return (x - x0) / run * rise + y0;
}

float InterpolateOnTwoSegments(float x0, float y0, float x1, float y1, float x2, float y2,
                               float x) {
    if (x <= x1)
        return InterpolateOnSegment(x0, y0, x1, y1, x);
    return InterpolateOnSegment(x1, y1, x2, y2, x);
}

float StepToward(float current, float target, float maxStep) {
    const float d = target - current;
    if (d < -maxStep)
        return current - maxStep;
    if (d > maxStep)
        return current + maxStep;
    return target;
}

float StepTowardAngle(float current, float target, float maxStep, float period) {
    const float half = period / 2;
    // The target is moved one period on, so the step runs upward through the wrap: with period
    // 360, going from 350 to 10 by at most 15 aims at 370, reaches 365 and returns 5. A value
    // exactly at half takes the direct step at the end.
    if (current > half && target < half) {
        const float r = StepToward(current, target + period, maxStep);
        return r >= period ? r - period : r;
    }
    if (current < half && target > half) {
        const float r = StepToward(current, target - period, maxStep);
        return r < 0 ? r + period : r;
    }
    return StepToward(current, target, maxStep);
}

float ClampAngleToRange(float a, float lo, float hi) {
    if (a < lo) {
        // One turn is tried before clamping: -5 with the range 1 to 2 becomes about 1.28 and is
        // kept.
        const float turned = a + trig::kTwoPi;
        return turned >= lo && turned < hi ? turned : lo;
    }
    if (a > hi) {
        const float turned = a - trig::kTwoPi;
        return turned >= lo && turned < hi ? turned : hi;
    }
    return a;
}

float EaseInOut(float t, float a, float b) {
    // With the linear part at speed 1, a sine quarter lasting a covers a x 2/pi, which makes the
    // speeds meet at a and b. Dividing by total scales the end to 1: for a = 0.25 and b = 0.75
    // total is about 0.818, and t = 0.5 gives 0.409 / 0.818 = 0.5.
    const float accelerating = a * trig::kTwoOverPi;
    const float decelerating = (1 - b) * trig::kTwoOverPi;
    const float total = accelerating + (b - a) + decelerating;
    if (t < a)
        return (FastSin(t / a * trig::kHalfPi - trig::kHalfPi) + 1) * accelerating / total;
    if (t <= b)
        return (accelerating + t - a) / total;
    return (FastSin((t - b) / (1 - b) * trig::kHalfPi) * decelerating + (b - a) + accelerating) /
           total;
}

float EaseInOutSymmetric(float t, float a) {
    // a may be at most 0.5, or the linear part would end before it starts.
    return EaseInOut(t, a, 1 - a);
}
