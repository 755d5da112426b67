// Measurements of the current layout (the drawing window's Info menu): the
// closest pair of vertices, the smallest angle between two lines at a vertex,
// the shortest and the longest line, the number of line crossings and the
// vertex closest to a line. Each one reports a line and marks the vertices it
// found in a new partition, one class per kind of measurement.
//
// Distances between vertices use x, y and z; angles, crossings and the
// distance of a vertex from a line use x and y only. Ties go to the first in
// the order of a plain scan: vertices in number order, lines in the ring of
// all lines (the newest first, then from the oldest on). The measurements run
// in about n log n (closest pair, angles) or by pruned sweeps (crossings, the
// vertex closest to a line) instead of over all pairs.
#pragma once

#include <cstdint>
#include <string>

#include "core/objects.h"

namespace vexal {

class State;
class DrawingSession;
struct net1;

// Which measurements to run.
struct LayoutInfoSwitches {
  bool closest = false;       // class 1
  bool angle = false;         // class 2
  bool lengths = false;       // classes 3 (shortest) and 4 (longest)
  bool crossings = false;     // class 5
  bool vertexToLine = false;  // class 6
  static LayoutInfoSwitches All() { return {true, true, true, true, true}; }
};

// The pair u < v with the smallest squared distance; among equal distances
// the smallest (u, v). found is false with fewer than two vertices.
struct ClosestPair {
  bool found = false;
  int u = 0, v = 0;
  double distance2 = 0;
};
ClosestPair FindClosestVertices(const net1& net);

// The smallest angle t.i.b (radians) between two lines at a vertex i: A and
// F, F after A in i's ring, t and b their other endpoints.
struct SmallestAngle {
  bool found = false;
  int t = 0, i = 0, b = 0;
  double angle = 0;
};
SmallestAngle FindSmallestAngle(const net1& net);

// The shortest line (first strictly smaller) and the longest (first strictly
// longer than 0) by squared 3D length.
struct LineExtremes {
  bool shortestFound = false, longestFound = false;
  int shortI = 0, shortJ = 0, longI = 0, longJ = 0;
  double shortest2 = 0, longest2 = 0;
};
LineExtremes FindLineExtremes(const net1& net);

// The number of unordered pairs of non-loop lines whose segments intersect;
// when `ends` is given, the endpoints of every such line get `mark` there.
std::int64_t CountLineCrossings(const net1& net, std::int32_t* ends = nullptr, std::int32_t mark = 0);

// The vertex w closest (along the perpendicular, whose foot lies on the
// segment) to a line i.j of which it is no endpoint.
struct VertexToLine {
  bool found = false;
  int w = 0, i = 0, j = 0;
  double distance = 0;
};
VertexToLine FindVertexClosestToLine(const net1& net);

// Runs the switched-on measurements on the current network, writes the
// report and returns the new partition of marks (current, titled
// "<p>. Layout info of N<net> (<n>)"); nullptr without a current network
// with vertices. Nothing is logged.
clu1* ReportLayoutInfo(State& st, const LayoutInfoSwitches& on);

// The Info menu's command: the report and the partition (shown and selected
// in the partition selector), then the drawing in that partition's colours,
// or the size warning when the network is too large to draw. Does nothing
// without a current network with vertices.
void LayoutInfoCommand(DrawingSession& s, const LayoutInfoSwitches& on);

}  // namespace vexal
