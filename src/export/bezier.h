// Cubic Bezier geometry of the curved lines of EPS and SVG pictures: the
// small angle helpers, the polynomial coefficients of a curve, its speed and
// arc length, and the parameter at a given distance from the curve's end
// (where arrowheads and line labels go).
//
// A curve runs from P0 through the control points P1, P2 to P3. Per
// coordinate B(t) = a t^3 + b t^2 + c t + P0 with c = 3 (P1 - P0),
// b = 3 (P2 - P1) - c, a = P3 - P0 - c - b.
#pragma once

namespace vexal {

inline constexpr double kPi = 3.14159265358979323846264338327950288;

struct BezierCoeffs {
  double ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;
};

// 1 for x > 0, -1 for x < 0, 0 otherwise.
int Sign(double x);
// Degrees to radians with whole turns removed and the sign kept: -450 gives
// -pi/2, 360 gives 0.
double DegToRad(double degrees);
// (x0 + r cos phi, y0 + r sin phi).
void PolarToCartesian(double x0, double y0, double r, double phi, double& x, double& y);
// One step each way: +360 when below 0, then -360 when 360 or more.
void NormalizeAngle(double& degrees);

// Coefficients from start (x0, y0), end (x3, y3), first control point
// (x1, y1) and second control point (x2, y2) (this argument order).
BezierCoeffs BezierCoefficients(double x0, double y0, double x3, double y3, double x1, double y1,
                                double x2, double y2);
// Length of the derivative at t.
double BezierSpeed(double t, const BezierCoeffs& c);
// Arc length from t0 to t1: an 8-panel Simpson estimate refined adaptively
// (the tolerance shrinks by 1.5 per level). The refinement depth is capped so
// that a pathological curve cannot recurse without end.
double BezierArcLength(double t0, double t1, double tolerance, const BezierCoeffs& c);
double AdaptiveArcLength(double a, double m, double b, double whole, double tolerance,
                         const BezierCoeffs& c);
// The parameter t in 0..1 at which the arc length from t to the end (t = 1)
// equals L (Newton's method from t = 0.5). Bounded: at most a fixed number of
// iterations, t clamped to 0..1, and a curve of zero speed at an iterate
// (a degenerate curve) is handled by bisection instead of a division by 0.
// L beyond the curve's length gives 0, L of 0 or less gives 1.
double BezierParamAtLength(double L, const BezierCoeffs& c);

// A point of the curve and its derivative at t.
void BezierPoint(double t, double x0, double y0, const BezierCoeffs& c, double& x, double& y);
void BezierTangent(double t, const BezierCoeffs& c, double& dx, double& dy);

}  // namespace vexal
