// Line values and line removal (Net > Transform > Line Values, > Remove,
// > Add > Line Labels as Line Values): recoding every value by a rule,
// removing lines by kind, by value or by rank around their tails, and
// writing each value into its line's label.
//
// The workers change the current network in place or in a copy (makeNew),
// title it and log their line; the network they leave is current.
#pragma once

namespace vexal {

class State;

// Rules of RecodeLineValues, each with its title and keyword.
enum class LineValueRule {
  Multiply,   // MULLINVAL: v * x
  Add,        // ADDLINVAL: v + x
  MinConst,   // MINCONSTLINVAL: min(v, x)
  MaxConst,   // MAXCONSTLINVAL: max(v, x)
  Absolute,   // ABSLINVAL
  AbsSqrt,    // ABSSQRTLINVAL
  Truncate,   // TRUNCLINVAL
  Exp,        // EXPLINVAL: refused for a value of 25 or more
  Ln,         // LNLINVAL: refused for a value of 0 or below
  Power,      // POWERLINVAL: exp(x ln v); refused for a value of 0 or below, or ln(v) x > 25
  NormSum,    // NORSUMLINVAL: v / sum of all values
  NormMax,    // NORMAXLINVAL: v / largest value
};

// Recomputes every line's value by the rule (x is the factor, constant or
// exponent where the rule has one). False, after its warning, when the rule
// refuses the values: nothing is copied, changed or logged then. A zero sum
// or maximum warns and gives every value the options "0 / 0 =" and "x / 0 =".
bool RecodeLineValues(State& st, LineValueRule rule, bool makeNew, double x = 0);

// REMEDG (edges true) or REMARC: removes every edge or every arc; without
// log no line is written.
void RemoveEdgesOrArcs(State& st, bool makeNew, bool edges, bool log);

// REMLINL, REMLINH, REMLININT: removes the lines with values below `high`
// (low is -RealInfinity), above `low` (high is RealInfinity), or within
// [low, high]. Report block "Removing lines".
void RemoveLinesByValue(State& st, bool makeNew, double low, double high);

// REMLINVALVERT: sorts every ring by value (lowest = true: ascending) and
// keeps the first k arcs leaving each vertex (with keepTies also the later
// arcs equal to the k-th); k = 0 keeps all. False for a network with an edge
// (the caller warns "Network must be directed!"): nothing is made then.
bool KeepKArcsPerVertex(State& st, bool makeNew, int k, bool lowest, bool keepTies);

// VALTOLAB: a new network whose lines carry their values (DecimalPlaces
// decimals) as labels.
void LineValuesToLabels(State& st);

}  // namespace vexal
