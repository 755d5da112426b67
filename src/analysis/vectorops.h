// Vectors computed over the lines of the current network, and networks
// changed by vectors: sums, minima and maxima over neighbourhoods and lines,
// coordinates to and from vectors, the network times a vector, the harmonic
// function, centres, threshold diffusion, loops, line values from vectors,
// lines removed by class thresholds, 2-mode networks of a vector and the
// gene influence of founders.
//
// Every worker takes the current objects, makes its results current and
// writes its own log line. Each returns false, with nothing made, when the
// objects it needs are missing or of the wrong size (after a message where
// the menu item shows one), so that a replayed line is checked as its menu
// item checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;
struct vec;
struct skupina;

// ---- Neighbourhoods and lines (VECSUM, VECMIN, VECMAX, LINESUM, LINEMIN, LINEMAX) ----

// Over the lines of each vertex in State::LineDirectionMode: the sum of the
// current vector at their other ends (ofNeighbours) or of their values; with
// includeVertex the vertex's own value is added. A new current vector.
bool ComputeNeighbourSum(State& st, bool includeVertex, bool ofNeighbours);
// The same with the minimum or the maximum: a vertex without neighbours gets
// -999999999 / 999999999 unless it is included; without lines the line
// variants give 0.
bool ComputeNeighbourMinMax(State& st, bool includeVertex, bool maximum, bool ofNeighbours);

// ---- Coordinates (GETCOORD, GETALLCOORD, PUTCOORD) ----

// Put Coordinate kinds.
enum CoordinateKind : int {
  kCoordX = 1,
  kCoordY = 2,
  kCoordZ = 3,
  kRadiusLowHigh = 4,
  kRadiusHighLow = 5,
  kAngle = 6,
  kAngleResized = 7,
};

// A new vector of the x, y or z coordinate (type 1..3) of every vertex.
bool VectorFromCoordinate(State& st, int type);
// Vectors of x, y, z and of every further coordinate of vertex 1; a vertex
// with fewer further coordinates gets 999999998 (missing) in the others.
bool VectorsFromAllCoordinates(State& st);
// Sets a coordinate of every vertex from the current vector, or places the
// vertices on rays (radius) or circles (angle) around the centre of the
// drawing, in a copy when makeNew. The radius needs values of 0 or more; the
// resized angle needs values that are not all equal (refused before any
// copy, with a message).
bool CoordinatesFromVector(State& st, int type, bool makeNew);

// ---- Network times vector, harmonic function, centres, diffusion ----

// NETVEC: the line matrix of the network times the current vector, k times
// (a 2-mode network: once, rows times columns). Lines of a 2-mode network
// that do not run from a row to a column are left out, and a report line
// says how many.
bool MultiplyNetworkByVector(State& st, int k);
// HARMFUNC: the harmonic function of the current vector with the vertices of
// class 1 of the current partition fixed, visiting the vertices in the
// order of the current permutation.
bool ComputeHarmonicFunction(State& st, bool once, bool atEnd);
// CENTERS: start and method 'w' (weighted) or 'u'.
bool ComputeCenters(State& st, char start, char method);
// DIFFUS: the step at which every vertex adopts, from the members of the
// current cluster, with the current vector as thresholds.
bool DiffusionPartition(State& st);

// ---- Loops and line values with vectors ----

bool VectorFromLoops(State& st);                            // GETLOOPS
bool LoopsFromVector(State& st, bool makeNew, bool asEdges);  // PUTLOOPSA / PUTLOOPSE
// VECNET1 (rows: by the value of each line's initial vertex) / VECNET0, a
// 1-mode network whose edges are split into two arcs first.
bool MultiplyLinesByVector(State& st, bool rows);
// VEC2MNET1 / VEC2MNET0 on a 2-mode network: by the row's or the column's value.
bool MultiplyTwoModeLinesByVector(State& st, bool rows);
// NETVECT: operation 1 add, 2 subtract, 3 multiply, 4 divide of the first
// vector at each line's initial vertex and the second at its terminal one.
bool LineValuesFromVectors(State& st, vec* first, vec* second, int operation, bool makeNew);
// REMLINCLUVLOWER / REMLINCLUVHIGHER: removes the lines inside class c of
// the current partition whose value is below (lower) or above the current
// vector's value c.
bool RemoveLinesInsideClustersByVector(State& st, bool makeNew, bool lower);
// VEC2MROW / VEC2MCOL.
bool VectorToTwoModeNetwork(State& st, bool row);
// GENETIC (without the report block, which the caller opens).
bool ComputeGeneInfluence(State& st);

// ---- The checks of the menu items (shared with the replay) ----

// The highest class of the partition that is neither 0, negative nor missing.
std::int32_t HighestClass(const std::vector<std::int32_t>& classes, std::int32_t n);
// The first member of the cluster that is not a vertex of an n-vertex network;
// 0 when there is none.
std::int32_t ClusterMemberOutside(const skupina& cluster, std::int32_t n);

// Messages.
inline constexpr const char* kNetworkVectorSize = "Network and Vector of equal size needed!";
inline constexpr const char* kCompatibleVector = "Network and compatible Vector needed!";
inline constexpr const char* kCompatibleSizes = "Network and Vector of compatible sizes needed!";

}  // namespace vexal
