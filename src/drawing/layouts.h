// Layouts of the current network: the energy layouts (Kamada-Kawai,
// Fruchterman-Reingold), their starting positions, the layout transforms and
// the circular layouts. They change only x, y, z of the vertex records and
// never write a non-finite coordinate.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vexal {

class State;
struct DrawWindowSettings;
struct DrawingState;
struct net1;

// What a layout needs besides the network: the options and the drawing
// window's state, and the window's redraw (final = bring the window up).
struct LayoutEnv {
  State& st;
  const DrawWindowSettings& o;
  DrawingState& ds;
  std::function<void(bool final)> redraw;  // empty: no window

  void Redraw(bool final) const;
  // The interrupt rule, once per iteration: true when the layout must end.
  // `beforeRedraw` runs before the intermediate redraw of the interval.
  bool Interrupted(const std::function<void()>& beforeRedraw = {}) const;
};

// Replaces every non-finite coordinate of the network by a finite one (a
// coordinate read from a damaged file must not spread NaN into a layout).
void SanitizeCoordinates(State& st, net1& net);

void SetStartingPositions(const LayoutEnv& env, char mode, const std::string& modeText, bool is3D,
                          bool givenZ);

// Kamada-Kawai on the current network. `modeText`: " " free, triples
// "<v> <x> <y>" of fixed vertices, "G" or "F" (classes above 0 fixed).
// False when nothing was laid out (every vertex fixed, nothing to do).
bool KamadaKawaiLayout(const LayoutEnv& env, const std::string& modeText);
// Fruchterman-Reingold in 2D or 3D.
void FruchtermanReingoldLayout(const LayoutEnv& env, bool is3D);

// Sum over vertex pairs of (layout distance / graph distance - 1)^2, the
// layout scaled first by the least-squares factor; pairs in different
// components are left out. x, y are 1-based arrays of n+1. For the bench and
// tests (quadratic in memory: small networks only).
double LayoutStress(const net1& net, const double* x, const double* y);

// ---- Transforms (one pass over the vertices each) ----
void NormalizeLayoutXY(net1& net);
void NormalizeLayoutPerAxis(State& st, bool log);
void NormalizeLayoutUniformly(State& st, bool log = true);
// Resize, translation and rotation move the layout as one whole or not at
// all: a move that would give a vertex a coordinate that is not finite, or
// put two vertices that stood apart on one position, is refused with a
// message (false; nothing moved, nothing logged). Any finite angle turns the
// layout by its remainder of a division by 360 degrees, taken exactly.
bool ResizeLayout(State& st, const DrawingState& ds, double fx, double fy, double fz);
bool TranslateLayout(State& st, const DrawingState& ds, double dx, double dy, double dz);
void ReflectLayoutY(State& st, const DrawingState& ds);
bool RotateLayout(State& st, const DrawingState& ds, double angle);
void Rotate3D(net1& net, double kx, double ky, double kz, double angle);
// The most steps a spin takes.
inline constexpr long long kMaxSpinSteps = 1000000;
// Turns the layout by `total` degrees about the spin axis in steps of `step`
// degrees, painting after each step, and logs ROT3D. Refused with a message
// (nothing turned, nothing logged) when the step is not usable or the spin
// would take more than kMaxSpinSteps steps. A long spin
// reports its progress and asks every interrupt period whether to go on; on
// No (and headless, where the question is answered No) it stops at the next
// whole number of degrees and logs the degrees turned.
bool SpinLayout(const LayoutEnv& env, int total, double step);
// A step in degrees of the spin: it must not be 0 (nor so small that the log
// line, which keeps 3 decimals, would carry 0); false after the message.
bool SpinStepUsable(State& st, double step);
// Sets the spin axis to (x, y, z) divided by its length; the axis 0 0 0 has
// no direction and is refused with a message (false, the axis unchanged).
bool SetSpinNormal(State& st, DrawingState& ds, double x, double y, double z);
void FisheyeCartesian(State& st, const DrawingState& ds, double fx, double fy, double k);
void FisheyePolar(State& st, const DrawingState& ds, double fx, double fy, double k);

// ---- Circular layouts ----
void CircularLayout(State& st, net1& net, bool log);
void RandomCircularLayout(State& st);
// False, after a warning, without a network and a permutation (partition)
// of its size.
bool PermutationCircularLayout(State& st);
// One small circle per class around the class's mean position, then the
// uniform normalisation, which logs "E <net> NORMLAYOUT2" before the
// layout's own "E <net> PARTCIRCULAR <part>" (the replay leaves such a
// NORMLAYOUT2 line to the layout that follows it).
bool PartitionCircularLayout(State& st);

}  // namespace vexal
