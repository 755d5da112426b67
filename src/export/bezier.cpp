// Cubic Bezier geometry of the curved lines of EPS and SVG pictures.
#include "export/bezier.h"

#include <cmath>

namespace vexal {

int Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double DegToRad(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  return (degrees - std::trunc(degrees / 360) * 360) * kPi / 180;
}

void PolarToCartesian(double x0, double y0, double r, double phi, double& x, double& y) {
  x = x0 + r * std::cos(phi);
  y = y0 + r * std::sin(phi);
}

void NormalizeAngle(double& degrees) {
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;
}

BezierCoeffs BezierCoefficients(double x0, double y0, double x3, double y3, double x1, double y1,
                                double x2, double y2) {
  BezierCoeffs c;
  c.cx = 3 * (x1 - x0);
  c.bx = 3 * (x2 - x1) - c.cx;
  c.ax = x3 - x0 - c.cx - c.bx;
  c.cy = 3 * (y1 - y0);
  c.by = 3 * (y2 - y1) - c.cy;
  c.ay = y3 - y0 - c.cy - c.by;
  return c;
}

double BezierSpeed(double t, const BezierCoeffs& c) {
  const double dx = (3 * c.ax * t + 2 * c.bx) * t + c.cx;
  const double dy = (3 * c.ay * t + 2 * c.by) * t + c.cy;
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

double Simpson(double u, double h, const BezierCoeffs& c) {
  double f[9];
  for (int i = 0; i < 9; ++i) f[i] = BezierSpeed(u + i * h, c);
  const double sum = f[0] + f[8] + 4 * (f[1] + f[3] + f[5] + f[7]) + 2 * (f[2] + f[4] + f[6]);
  return h / 3 * sum;
}

// Deep enough for any curve a picture holds (2^20 pieces); the cap only
// stops a curve with non-finite coefficients from recursing without end.
constexpr int kMaxDepth = 20;

double Adaptive(double a, double m, double b, double whole, double tol, const BezierCoeffs& c,
                int depth) {
  const double h = (b - m) / 8;
  const double s1 = Simpson(a, h, c);
  const double s2 = Simpson(m, h, c);
  if (depth < kMaxDepth && std::fabs(whole - (s1 + s2)) > tol)
    return Adaptive(a, (a + m) / 2, m, s1, tol / 1.5, c, depth + 1) +
           Adaptive(m, (m + b) / 2, b, s2, tol / 1.5, c, depth + 1);
  return s1 + s2;
}

}  // namespace

double AdaptiveArcLength(double a, double m, double b, double whole, double tolerance,
                         const BezierCoeffs& c) {
  return Adaptive(a, m, b, whole, tolerance, c, 0);
}

double BezierArcLength(double t0, double t1, double tolerance, const BezierCoeffs& c) {
  const double h = (t1 - t0) / 8;
  const double s = Simpson(t0, h, c);
  return AdaptiveArcLength(t0, (t0 + t1) / 2, t1, s, tolerance, c);
}

double BezierParamAtLength(double L, const BezierCoeffs& c) {
  if (!(L > 0)) return 1;  // also NaN
  const double total = BezierArcLength(0, 1, 0.0001, c);
  if (!std::isfinite(total) || L >= total) return 0;
  // The remaining length f(t) = length(t..1) falls from total to 0; keep a
  // bracket [lo, hi] with f(lo) >= L >= f(hi) so that every step that Newton
  // cannot take (zero speed, a jump out of the bracket) bisects instead.
  double lo = 0, hi = 1;
  double t = 0.5;
  for (int it = 0; it < 100; ++it) {
    const double len = BezierArcLength(t, 1, 0.0001, c);
    if (len > L) lo = t; else hi = t;
    const double speed = BezierSpeed(t, c);
    double next;
    if (speed > 1e-12 && std::isfinite(speed)) {
      next = t - (L - len) / speed;
      if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    } else {
      next = (lo + hi) / 2;
    }
    if (std::fabs(next - t) < 0.0001) return next;
    t = next;
    if (hi - lo < 1e-9) break;
  }
  return t;
}

void BezierPoint(double t, double x0, double y0, const BezierCoeffs& c, double& x, double& y) {
  x = ((c.ax * t + c.bx) * t + c.cx) * t + x0;
  y = ((c.ay * t + c.by) * t + c.cy) * t + y0;
}

void BezierTangent(double t, const BezierCoeffs& c, double& dx, double& dy) {
  dx = (3 * c.ax * t + 2 * c.bx) * t + c.cx;
  dy = (3 * c.ay * t + 2 * c.by) * t + c.cy;
}

}  // namespace vexal
