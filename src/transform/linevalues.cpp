// Line values and line removal (Net > Transform > Line Values, > Remove, > Add).
#include "transform/linevalues.h"

#include <cmath>
#include <string>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/text.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// The refusal of a rule that cannot take some value; empty when none does.
std::string RefusalOf(const net1& net, LineValueRule rule, double x) {
  // The empty string doubles as the "no refusal" sign. This check only reads the network, so it
  // can run before anything is copied or overwritten.
  std::string refusal;
  ForEachLine(net, [&](linesp l) {
    // The first refusing line settles the message; the walk goes on, but later lines are passed
    // over.
    if (!refusal.empty()) return;
    const double v = net.L(l).val;
    switch (rule) {
      case LineValueRule::Exp:
        // The limit itself is refused: 24.9 passes, 25 does not. exp(25) is about 7.2e10.
        if (v >= 25) refusal = "Line values must be smaller than 25!";
        break;
      case LineValueRule::Ln:
        if (v <= 0) refusal = "Line values must be positive!";
        break;
      case LineValueRule::Power:
        if (v <= 0) refusal = "Line values must be positive!";
        break;
      default:
        break;
    }
  });
  // A second walk, made only once every value is known to be positive, because the logarithm of 0
  // or of a negative value is no usable number. With x = 10 a value of 10 gives 2.303 * 10 = 23.03
  // and passes; with x = 11 it gives 25.33 and is refused.
  if (refusal.empty() && rule == LineValueRule::Power)
    ForEachLine(net, [&](linesp l) {
      if (refusal.empty() && std::log(net.L(l).val) * x > 25)
        refusal = "Line value or exponent too large!";
    });
  return refusal;
}

}  // namespace

bool RecodeLineValues(State& st, LineValueRule rule, bool makeNew, double x) {
  // Tested on the current network before BeginTransform, since with makeNew false the values would
  // be overwritten in place.
  const std::string refusal = RefusalOf(*st.CurrentNetwork, rule, x);
  if (!refusal.empty()) {
    ShowWarning(st, refusal);
    return false;
  }
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;

  double divisor = 1;
  if (rule == LineValueRule::NormSum || rule == LineValueRule::NormMax) {
    // The maximum starts at minus infinity so that a network of negative values still finds its
    // own: for -3 and -1 the divisor is -1, and the values become 3 and 1. Without lines the sum
    // stays 0 and warns, while the maximum stays infinite and does not.
    divisor = rule == LineValueRule::NormSum ? 0.0 : -RealInfinity;
    // The divisor needs a full walk of its own: the next walk overwrites the values it is taken
    // from.
    ForEachLine(net, [&](linesp l) {
      const double v = net.L(l).val;
      if (rule == LineValueRule::NormSum) divisor += v;
      else if (v > divisor) divisor = v;
    });
    // This is only a warning, not a refusal: the recoding goes on and takes its results from the
    // two options read below.
    if (divisor == 0)
      ShowWarning(st, rule == LineValueRule::NormSum ? "Sum of line values is 0!"
                                                     : "Max line value is 0!");
  }
  const double zeroByZero = st.options.ZeroByZeroResult, byZero = st.options.DivByZeroResult;
  ForEachLine(net, [&](linesp l) {
    // A reference into the line record, so each case writes the value straight back into the
    // network.
    double& v = net.L(l).val;
    switch (rule) {
      case LineValueRule::Multiply: v *= x; break;
      case LineValueRule::Add: v += x; break;
      case LineValueRule::MinConst: if (v > x) v = x; break;
      // Written as a negated >= so that a NaN value, which fails every comparison, is also
      // replaced by x. MinConst above leaves a NaN as it is.
      case LineValueRule::MaxConst: if (!(v >= x)) v = x; break;
      case LineValueRule::Absolute: v = std::fabs(v); break;
      case LineValueRule::AbsSqrt: v = std::sqrt(std::fabs(v)); break;
      // Cuts towards zero: 2.7 becomes 2 and -2.7 becomes -2.
      case LineValueRule::Truncate: v = std::trunc(v); break;
      case LineValueRule::Exp: v = std::exp(v); break;
      case LineValueRule::Ln: v = std::log(v); break;
      // Relies on RefusalOf having turned away values of 0 or below. For v = 4 and x = 0.5, ln 4
      // is 1.386 and exp(0.693) gives 2.
      case LineValueRule::Power: v = std::exp(x * std::log(v)); break;
      case LineValueRule::NormSum:
      case LineValueRule::NormMax:
        // Division is done only by a nonzero divisor. Otherwise a value of 0 takes the "0 / 0"
        // option and any other value the "x / 0" option; a sum can be 0 with nonzero values, as
        // for 2 and -2.
        v = divisor != 0 ? v / divisor : (v == 0 ? zeroByZero : byZero);
        break;
    }
  });

  const std::string flag = makeNew ? " 1" : " 0";
  const std::string shown = RealToStr(0, 4, x), logged = LoggedReal(x, 4);
  const char* keyword = "";
  // The rules that use x put it in their title and log line and return from their case. The others
  // only set a keyword and share the log call after the switch.
  switch (rule) {
    case LineValueRule::Multiply:
      SetTransformTitle(f, "Multiplying lines of N", " by " + shown);
      LogTransform(st, f, "MULLINVAL", " by " + logged + flag);
      return true;
    case LineValueRule::Add:
      SetTransformTitle(f, "Adding constant " + shown + " to line values of N");
      LogTransform(st, f, "ADDLINVAL", " " + logged + flag);
      return true;
    case LineValueRule::MinConst:
      SetTransformTitle(f, "Minimum of line value and constant " + shown + " of N");
      LogTransform(st, f, "MINCONSTLINVAL", " " + logged + flag);
      return true;
    case LineValueRule::MaxConst:
      SetTransformTitle(f, "Maximum of line value and constant " + shown + " of N");
      LogTransform(st, f, "MAXCONSTLINVAL", " " + logged + flag);
      return true;
    case LineValueRule::Power:
      SetTransformTitle(f, "Power (" + RealToStr(0, 3, x) + ") of line values of N");
      LogTransform(st, f, "POWERLINVAL", " to " + logged + flag);
      return true;
    case LineValueRule::NormSum:
      SetTransformTitle(f, "Normalize line values of N", " according to their Sum");
      keyword = "NORSUMLINVAL";
      break;
    case LineValueRule::NormMax:
      SetTransformTitle(f, "Normalize line values of N", " according to their Max");
      keyword = "NORMAXLINVAL";
      break;
    case LineValueRule::Absolute:
      SetTransformTitle(f, "Absolute line values of N");
      keyword = "ABSLINVAL";
      break;
    case LineValueRule::AbsSqrt:
      SetTransformTitle(f, "Square root of absolute line values of N");
      keyword = "ABSSQRTLINVAL";
      break;
    case LineValueRule::Truncate:
      SetTransformTitle(f, "Truncating line values of N");
      keyword = "TRUNCLINVAL";
      break;
    case LineValueRule::Exp:
      SetTransformTitle(f, "Exponential line values of N");
      keyword = "EXPLINVAL";
      break;
    case LineValueRule::Ln:
      SetTransformTitle(f, "Natural Logarithm of line values of N");
      keyword = "LNLINVAL";
      break;
  }
  LogTransform(st, f, keyword, flag);
  return true;
}

void RemoveEdgesOrArcs(State& st, bool makeNew, bool edges, bool log) {
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  ForEachLine(net, [&](linesp l) {
    lines& r = net.L(l);
    // Comparing the two flags serves both commands: with edges false it picks the lines whose
    // edge() is false. A k of 0 marks the line, being below the limit 1 passed to the removal.
    if (r.edge() == edges) r.k = 0;
  });
  // The lines are removed only after the walk has ended, so the walk never runs over a structure
  // that is changing.
  RemoveLinesMarkedBelow(net, 1, makeNew);
  SetTransformTitle(f, edges ? "Removed edges of N" : "Removed arcs of N");
  if (log) LogTransform(st, f, edges ? "REMEDG" : "REMARC");
}

void RemoveLinesByValue(State& st, bool makeNew, double low, double high) {
  BeginCommand(st, "Removing lines");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  // The lower test comes first, so a call with both bounds infinite counts as "lower than".
  const bool lower = low == -RealInfinity, higher = !lower && high == RealInfinity;
  ForEachLine(net, [&](linesp l) {
    lines& r = net.L(l);
    const double v = r.val;
    // The one-sided tests are strict and the interval includes its ends: removing below 5 keeps a
    // line of value 5, removing within [2, 5] takes both 2 and 5.
    if (lower ? v < high : higher ? v > low : (low <= v && v <= high)) r.k = 0;
  });
  RemoveLinesMarkedBelow(net, 1, makeNew);
  if (lower) {
    SetTransformTitle(f, "Removed lines with values lower than " + RealToStr(0, 4, high) + " in N");
    LogTransform(st, f, "REMLINL", " " + LoggedReal(high, 4));
  } else if (higher) {
    SetTransformTitle(f, "Removed lines with values higher than " + RealToStr(0, 4, low) + " in N");
    LogTransform(st, f, "REMLINH", " " + LoggedReal(low, 4));
  } else {
    SetTransformTitle(f, "Removed lines with values within interval [" + RealToStr(0, 4, low) +
                             ", " + RealToStr(0, 4, high) + "] in N");
    LogTransform(st, f, "REMLININT", " " + LoggedReal(low, 4) + " " + LoggedReal(high, 4));
  }
  EndCommand(st);
}

bool KeepKArcsPerVertex(State& st, bool makeNew, int k, bool lowest, bool keepTies) {
  const net1& s = *st.CurrentNetwork;
  bool anyEdge = false;
  ForEachLine(s, [&](linesp l) { anyEdge = anyEdge || s.L(l).edge(); });
  // Tested before the command is opened or a copy made, so this return has nothing to undo or
  // close.
  if (anyEdge) return false;
  const std::int64_t total = static_cast<std::int64_t>(s.LineCount());
  BeginCommand(st, lowest ? "Sorting and removing lines with highest values"
                          : "Sorting and removing lines with lowest values");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  // The sort is given no network, only the state, so it has to follow BeginTransform, which makes
  // the network to be changed the current one.
  SortLineRingsByValue(st, total, lowest ? 1 : 2);
  // With k = 0 nothing is marked, yet the rings have been sorted all the same.
  if (k > 0) {
    for (int i = 1; i <= net.dimen; ++i) {
      int count = 0;
      double kth = 0;
      ForEachLineFromFirst(net, i, [&](linesp l) {
        lines& r = net.L(l);
        int tail, head;
        LineTailHead(r, tail, head);
        // The ring of i also holds the arcs that enter it. They are skipped without being counted,
        // so an arc is judged at its tail alone.
        if (tail != i) return;
        // Values 1, 3, 3, 4 with k = 2 and lowest: the first two are kept and kth ends as 3; the
        // third is kept only with keepTies, and 4 is marked. The comparison with kth works because
        // equal values stand together in the sorted ring.
        if (++count <= k) {
          kth = r.val;
        } else if (!(keepTies && r.val == kth)) {
          r.k = 0;
        }
      });
    }
  }
  RemoveLinesMarkedBelow(net, 1, makeNew);
  SetTransformTitle(f, std::string(lowest ? "Lines with Lowest " : "Lines with Highest ") +
                           NumText(k) + " Values around Vertices in N");
  LogTransform(st, f, "REMLINVALVERT",
               " " + NumText(k) + (lowest ? " 1 " : " 2 ") + (keepTies ? "1" : "0"));
  EndCommand(st);
  return true;
}

void LineValuesToLabels(State& st) {
  const net1& s = *st.CurrentNetwork;
  net1* t = CopyNetworkAddVertices(st, s, 0, false);
  const int decimals = st.options.DecimalPlaces;
  {
    // The braces end the adder's life before the network is titled and logged.
    LineAdder add(*t);
    ForEachLine(s, [&](linesp l) {
      const lines& r = s.L(l);
      const std::string& d = s.LineLabel(l);
      const std::string w = "\"" + RealToStr(0, decimals, r.val) + "\"";
      std::string text;
      // Looks for the label marker in the line's description, so that only the label is replaced
      // and the other fields stay.
      const std::size_t a = d.find(" l ");
      if (a != std::string::npos) {
        std::size_t pos = a + 3;
        NextField(d, pos);  // the old label
        // With value 2.5 and one decimal, a description ending in l "old" c Red ends in l "2.5" c
        // Red. The min keeps substr from throwing when the old label was the last field; at most
        // 300 characters are kept after it.
        text = d.substr(0, a + 3) + w + d.substr(std::min(pos, d.size()), 300);
      } else {
        text = d + " l " + w;
      }
      int tail, head;
      LineTailHead(r, tail, head);
      // The new text is interned in the new network, which is the one whose line refers to it. The
      // value, nnum and edge or arc kind carry over, while k is set to 1.
      add.Add(tail, head, 1, r.nnum, r.val, r.edge(), InternLineDescription(*t, text));
    });
  }
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "Line Values of N", " used as Line Labels");
  LogTransform(st, f, "VALTOLAB");
}

}  // namespace vexal
