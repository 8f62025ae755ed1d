#pragma once
// Interpolation, stepping toward a target and easing curves for animation code.

float Lerp(float a, float b, float t);
// Lerp rounded to the nearest whole number (ties to even), kept as a float.
float LerpRound(float a, float b, float t);

// The y on the segment (x0, y0)-(x1, y1) at x, extended beyond its ends; y0 for a vertical or a
// level segment.
float InterpolateOnSegment(float x0, float y0, float x1, float y1, float x);
// The same over two joined segments, the first taking every x up to x1.
float InterpolateOnTwoSegments(float x0, float y0, float x1, float y1, float x2, float y2, float x);

// At most maxStep from current toward target.
float StepToward(float current, float target, float maxStep);
// StepToward on a circle of the given period: when the two values lie in different halves of the
// period the step goes through the wrap point.
float StepTowardAngle(float current, float target, float maxStep, float period);
// Brings an angle into [lo, hi] by adding or subtracting one turn, else clamps it.
float ClampAngleToRange(float a, float lo, float hi);

// A curve from 0 to 1 for t in [0, 1] that accelerates along a sine quarter up to a, runs
// linearly to b and decelerates along a sine quarter to 1, with continuous speed. Needs
// 0 < a <= b < 1.
float EaseInOut(float t, float a, float b);
float EaseInOutSymmetric(float t, float a);
