// Messages, parameter questions and the selector routines that commands use.
#include "core/dialogs.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/bracket.h"
#include "core/safesave.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

void ShowWarning(State& st, const std::string& text) { st.platform.ShowWarning(text); }

// EndCommandNoTime returns at once while the last command is repeated, since the bracket did not
// enter the busy state then; the warning itself is still shown. Otherwise it may also save the
// report, so text meant for the report must be written before this call.
void WarnAndAbort(State& st, const std::string& text, bool& ok) {
  st.platform.ShowWarning(text);
  ok = false;
  EndCommandNoTime(st);
}

void WarnWriteFailureAndAbort(State& st, const std::string& text, bool& ok) {
  WarnWriteFailure(st, text);
  ok = false;
  EndCommandNoTime(st);
}

bool AskYesNo(State& st, const std::string& text) { return st.platform.AskYesNo(text); }

bool AskToContinue(State& st) {
  MessageRequest request{MessageKind::Information, "Still want to continue?",
                         {Button::Yes, Button::No}, false};
  request.noWhenUnattended = true;
  // A button other than Yes counts as a refusal.
  return st.platform.Message(request) == Button::Yes;
}

// The result is a view into text, so the string must outlive it. Blanks and tabs are cut; a line
// break stays and makes the number parsers below fail.
static std::string_view Trimmed(const std::string& text) {
  std::string_view s(text);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseInteger(const std::string& text, std::int32_t& value) {
  std::string_view s = Trimmed(text);
  // std::from_chars takes a leading minus but no plus, so one plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  std::int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing text: "12" passes, while "12a" and "3.5" stop early at a
  // character that is not a digit. A number beyond 32 bits sets ec. The caller's value is written
  // after both checks, so a failed parse leaves it as it was, and the question loops rely on that.
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool ParseReal(const std::string& text, double& value) {
  std::string_view s = Trimmed(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // std::from_chars also reads "inf" and "nan" as numbers; isfinite refuses them, so callers can
  // compare the result with bounds without a NaN case.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Asks until `accept` takes the answer; the typed text is proposed again.
template <class Accept>
static bool AskUntil(State& st, const std::string& caption, const std::string& prompt,
                     std::string text, Accept accept) {
  // The loop ends by Cancel or by an answer that accept takes; a refused answer brings the same
  // question back without a message. The accept function also stores the value, so it must write
  // to the caller's variable only when it returns true: that keeps the old value on Cancel.
  for (;;) {
    auto answer = st.platform.InputQuery({caption, prompt, text});
    if (!answer) return false;
    if (accept(*answer)) return true;
    text = *answer;
  }
}

bool InputInteger(State& st, const std::string& caption, const std::string& prompt,
                  std::int32_t& value) {
  return AskUntil(st, caption, prompt, std::to_string(value),
                  [&](const std::string& a) { return ParseInteger(a, value); });
}

bool InputIntegerInRange(State& st, const std::string& caption, const std::string& prompt,
                         std::int32_t& value, std::int32_t minimum, std::int32_t maximum) {
  return AskUntil(st, caption, prompt, std::to_string(value), [&](const std::string& a) {
    std::int32_t v;
    // The number is parsed into a local first, so an answer out of range does not reach the
    // caller's value. Both bounds are allowed values.
    if (!ParseInteger(a, v) || v < minimum || v > maximum) return false;
    value = v;
    return true;
  });
}

bool InputSingle(State& st, const std::string& caption, const std::string& prompt, float& value) {
  // The answer is parsed back from text, so accepting the proposal unchanged stores the number as
  // RealToStr printed it, not the exact value held before.
  return AskUntil(st, caption, prompt, RealToStr(0, 4, value), [&](const std::string& a) {
    double v;
    if (!ParseReal(a, v)) return false;
    value = static_cast<float>(v);
    return true;
  });
}

bool InputReal(State& st, const std::string& caption, const std::string& prompt, double& value) {
  return AskUntil(st, caption, prompt, RealToStr(0, 6, value),
                  [&](const std::string& a) { return ParseReal(a, value); });
}

bool InputRealInRange(State& st, const std::string& caption, double& value, double minimum,
                      double maximum) {
  const std::string prompt =
      "Number between " + RealToStr(0, 5, minimum) + " and " + RealToStr(0, 5, maximum);
  return AskUntil(st, caption, prompt, RealToStr(0, 5, value), [&](const std::string& a) {
    double v;
    if (!ParseReal(a, v) || v < minimum || v > maximum) return false;
    value = v;
    return true;
  });
}

bool InputThresholdAndStep(State& st, double& first, double& step) {
  // Both outputs are overwritten before the first question, so after Cancel they hold these
  // defaults or what was typed so far, not the caller's earlier values.
  first = 0;
  step = 1;
  if (!InputReal(st, "Thresholds", "First threshold", first)) return false;
  // Zero and negative steps are asked again, with the refused step as the next proposal.
  do {
    if (!InputReal(st, "Thresholds", "Step (>0)", step)) return false;
  } while (!(step > 0));
  return true;
}

// Reads one or two integers and stores them as a signed number of larger magnitude and a positive
// second number. "5" gives 5 and 1, "3 10" gives 10 and 3, and "-3 10" gives -10 and 3: the swap
// makes a = 10 and b = -3, then the sign moves to a. On Cancel neither output changes.
bool InputHighestLowest(State& st, const std::string& caption, const std::string& prompt,
                        std::int32_t& first, std::int32_t& second) {
  std::int32_t a = 0, b = 0;
  const bool ok = AskUntil(st, caption, prompt, std::to_string(first), [&](const std::string& s) {
    std::size_t pos = 0;
    const std::string t1 = NextWord(s, pos);
    const std::string t2 = NextWord(s, pos);
    if (!ParseInteger(t1, a)) return false;
    // A second word that is absent or not a number counts as 0, which becomes 1 below; it does not
    // make the answer invalid.
    if (!ParseInteger(t2, b)) b = 0;
    return true;
  });
  if (!ok) return false;
  // The larger magnitude carries the sign: highest (+) or lowest (-) values.
  auto mag = [](std::int32_t x) { return x < 0 ? -static_cast<std::int64_t>(x) : x; };
  // mag works in 64 bits because the magnitude of -2147483648 does not fit into 32.
  if (mag(a) < mag(b)) std::swap(a, b);
  const bool negative = a < 0 || b < 0;
  if (negative && a > 0) a = -a;
  if (b < 0) b = -b;
  if (b == 0) b = 1;
  first = a;
  second = b;
  return true;
}

// Letters outside a to z keep their bytes, so label searches ignore case for these letters alone.
static std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Returns true in three cases: a typed number, passed on without a range check and with prompt
// cleared; Infinity with prompt cleared, when text was typed but there are no labels to search; or
// a vertex found by label, with prompt set to that label. Callers must check the number
// themselves, as InputVertex does.
bool InputVertexNumberOrLabel(State& st, const std::string& caption, std::string& prompt,
                              std::int32_t& vertex) {
  // Infinity stands for no vertex and is shown as an empty box.
  std::string text = vertex == Infinity ? std::string() : std::to_string(vertex);
  const net1* net = st.CurrentNetwork;
  for (;;) {
    auto answer = st.platform.InputQuery({caption, prompt, text});
    if (!answer) return false;
    text = *answer;
    std::int32_t number;
    if (ParseInteger(text, number)) {
      vertex = number;
      prompt.clear();
      return true;
    }
    if (net == nullptr || !net->HasVertexData()) {
      vertex = Infinity;
      prompt.clear();
      return true;
    }
    const std::string upper = UpperAscii(text);
    int selected = 0;
    // Vertices are tried in number order, and an exact label, case included, is taken without a
    // question. A partial match at a lower number is still offered first: for "Ann" with vertex 1
    // "Anna" and vertex 2 "Ann", the user is asked about 1, and Retry moves on to 2, which is
    // selected at once.
    for (int v = 1; v <= net->dimen && selected == 0;) {
      const std::string& label = net->vd[v].id;
      if (label == text) {
        selected = v;
        break;
      }
      // An empty search text is found in any label, so without the first test an empty answer
      // would offer the vertices one after another.
      if (!upper.empty() && UpperAscii(label).find(upper) != std::string::npos) {
        const std::string candidate = label + " (" + std::to_string(v) + ")";
        st.platform.ShowReport();
        ReportLine(st, "");
        ReportLine(st, "Input: " + upper + "\r\nPossible Matching: " + candidate);
        bool again = true;
        bool stop = false;
        // Ok takes the candidate and Cancel ends the search. All counts the partial matches after
        // v and then asks about the same candidate again. Retry changes nothing here, so the scan
        // goes on with the next vertex.
        while (again) {
          again = false;
          const Button b = st.platform.Message(
              {MessageKind::Confirmation, upper + "\n" + candidate,
               {Button::Ok, Button::Cancel, Button::Retry, Button::All}, true});
          if (b == Button::Ok) {
            selected = v;
          } else if (b == Button::Cancel) {
            stop = true;
          } else if (b == Button::All) {
            int more = 0;
            for (int w = v + 1; w <= net->dimen; ++w)
              if (UpperAscii(net->vd[w].id).find(upper) != std::string::npos) ++more;
            st.platform.Message({MessageKind::Plain, std::to_string(more) + " more hits to come!",
                                 {Button::Ok}, true});
            again = true;
          }
        }
        // This leaves the scan, not the question: with selected still 0 the outer loop asks again
        // and proposes the typed text, just as when no label matched.
        if (stop) break;
      }
      ++v;
    }
    if (selected != 0) {
      vertex = selected;
      prompt = net->vd[selected].id;
      return true;
    }
  }
}

bool InputVertex(State& st, std::int32_t& vertex, const std::string& caption) {
  const int n = st.CurrentNetwork ? st.CurrentNetwork->dimen : 0;
  for (;;) {
    // The prompt is rebuilt in each round because the call below clears it or replaces it with a
    // label. A refused number has already been stored in vertex, so after Cancel vertex may differ
    // from what the caller passed.
    std::string prompt = "Number between 1 and " + std::to_string(n) + " or vertex label:";
    if (!InputVertexNumberOrLabel(st, caption, prompt, vertex)) return false;
    if (vertex >= 1 && vertex <= n) return true;
  }
}

static bool NearInteger(double x) { return std::fabs(x - std::round(x)) < RealEpsilon; }

bool InputDividingValuesText(State& st, double& maximum, double& minimum, bool fromVector,
                             std::string& answer) {
  answer = "#4";
  // The extremes start reversed, so the first value read replaces both.
  maximum = -RealInfinity;
  minimum = RealInfinity;
  if (fromVector) {
    if (const vec* v = st.CurrentVector) {
      for (int i = 1; i <= v->dimen; ++i) {
        const double x = v->p[i];
        minimum = std::min(minimum, x);
        // Values of MissingClass and above can raise the maximum only when IgnoreMissing is set.
        // The minimum needs no such test as long as one smaller value exists.
        if (x < MissingClass || st.options.IgnoreMissing) maximum = std::max(maximum, x);
      }
    }
  } else if (const net1* net = st.CurrentNetwork) {
    ForEachLine(*net, [&](linesp x) {
      const double val = net->L(x).val;
      minimum = std::min(minimum, val);
      maximum = std::max(maximum, val);
    });
    // A minimum still at its start value means that no line was visited.
    if (minimum == RealInfinity) {
      st.platform.ShowMessage("There are no lines in network!");
      return false;
    }
  }
  // The difference is also below the limit, being negative, when a vector is absent or empty and
  // the start values are left.
  if (maximum - minimum < RealEpsilon) {
    ReportLine(st, "");
    ReportLine(st, "All values are equal!");
    ReportLine(st, "");
    return false;
  }
  // Whole-number extremes less than 100 apart propose one cluster for each integer in the range:
  // values from 1 to 5 give "#5". Otherwise "#4" stays.
  if (NearInteger(maximum) && NearInteger(minimum) && maximum - minimum < 100)
    answer = "#" + std::to_string(std::lround(maximum - minimum + 1));
  // A text already in CurrentLine replaces the question, and a typed answer is stored there, so
  // later calls reuse it until CurrentLine is emptied. The extremes are computed in either case.
  if (!st.CurrentLine.empty()) {
    answer = st.CurrentLine;
  } else {
    auto a = st.platform.InputQuery({"Dividing values or #Clusters",
                                     RealToStr(0, 5, minimum) + " <= x1 <= x2 <= ... <= xn <= " +
                                         RealToStr(0, 5, maximum),
                                     answer});
    if (!a) return false;
    answer = *a;
    st.CurrentLine = answer;
  }
  // An empty answer ends like Cancel.
  return !answer.empty();
}

// For "3. net (34)" the first blank is at 2 and the last "(" at 7; the blank before it moves end
// to 6, which leaves "net". A title without a blank is returned whole.
std::string TitleNamePart(const std::string& title) {
  const std::size_t first = title.find(' ');
  if (first == std::string::npos) return title;
  std::size_t end = title.rfind('(');
  if (end == std::string::npos || end <= first) end = title.size();
  else if (end > 0 && title[end - 1] == ' ') --end;
  // The test keeps the unsigned length from wrapping: in "3. (34)" end falls back to 2, and the
  // name is empty.
  return title.substr(first + 1, end > first + 1 ? end - first - 1 : 0);
}

std::string InputObjectName(State& st, const std::string& title) {
  std::string name = TitleNamePart(title);
  auto a = st.platform.InputQuery({"Change name", "Enter new name", name});
  return a ? *a : name;
}

// ---- Selectors ----

template <class T>
static void FillCombo(const std::vector<std::unique_ptr<T>>& list, T*& var, Selector& combo) {
  // The titles in list order, the newest selected and shown. A selector may
  // list many thousands of objects and is refilled after every command that
  // makes some, so the titles are copied into the strings already there.
  combo.items.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) combo.items[i] = list[i]->vsebina;
  // var points into the list, which owns the object, so it is valid only while the object stays
  // there.
  var = list.empty() ? nullptr : list.back().get();
  combo.text = var != nullptr ? var->vsebina : std::string();
  // An empty list gives -1, no selection.
  combo.itemIndex = static_cast<int>(combo.items.size()) - 1;
  ++combo.revision;
}

void FillNetworkCombo(State& st, net1*& var, Selector& combo) { FillCombo(st.Networks, var, combo); }

void FillPartitionCombo(State& st, clu1*& var, Selector& combo, bool partitions) {
  FillCombo(partitions ? st.Partitions : st.Permutations, var, combo);
}

void FillClusterCombo(State& st, skupina*& var, Selector& combo) {
  FillCombo(st.Clusters, var, combo);
}

void FillHierarchyCombo(State& st, hier*& var, Selector& combo) {
  FillCombo(st.Hierarchies, var, combo);
}

void FillVectorCombo(State& st, vec*& var, Selector& combo) { FillCombo(st.Vectors, var, combo); }

void ShowNetworkInCombo(State& st, net1*& var, Selector& combo, bool append) {
  if (var == nullptr) return;
  if (append) {
    combo.Add(var->vsebina);
    combo.itemIndex = static_cast<int>(combo.items.size()) - 1;
  } else {
    const int index = combo.itemIndex;
    // FillNetworkCombo sets var to the newest network, so the caller's choice is saved and put
    // back, and SetText below replaces the newest title with its own.
    net1* keep = var;
    FillNetworkCombo(st, var, combo);
    var = keep;
    combo.itemIndex = index < static_cast<int>(combo.items.size()) ? index : -1;
  }
  combo.SetText(var->vsebina);
}

void RefreshObjectCombos(State& st) {
  // The fill routines move the variable they are given to the newest object. The current objects
  // are therefore saved here and restored after the fills; n2, c2 and v2 merely receive the
  // results for the secondary selectors, which must not change a current object.
  net1* net = st.CurrentNetwork;
  clu1* part = st.CurrentPartition;
  clu1* perm = st.CurrentPermutation;
  vec* vect = st.CurrentVector;
  skupina* cls = st.CurrentCluster;
  hier* hie = st.CurrentHierarchy;
  Selectors& s = st.selectors;
  net1* n2;
  clu1* c2;
  vec* v2;
  FillNetworkCombo(st, n2, s.Druginet);
  FillPartitionCombo(st, c2, s.Drugipart, true);
  FillPartitionCombo(st, c2, s.TretjiPart, true);
  FillPartitionCombo(st, c2, s.Drugiperm, false);
  FillVectorCombo(st, v2, s.Drugivekt);
  FillNetworkCombo(st, st.CurrentNetwork, s.Relations);
  FillPartitionCombo(st, st.CurrentPartition, s.Clustering, true);
  FillPartitionCombo(st, st.CurrentPermutation, s.Permutation, false);
  FillClusterCombo(st, st.CurrentCluster, s.Cluster);
  FillHierarchyCombo(st, st.CurrentHierarchy, s.Hierarchy);
  FillVectorCombo(st, st.CurrentVector, s.Vector);
  st.CurrentNetwork = net;
  st.CurrentPartition = part;
  st.CurrentPermutation = perm;
  st.CurrentVector = vect;
  st.CurrentCluster = cls;
  st.CurrentHierarchy = hie;
  auto show = [](Selector& sel, const std::string* title) {
    sel.SetText(title ? *title : std::string());
    if (title) {
      // The title is looked up by text and the loop does not stop at a hit, so among equal titles
      // the last one is selected.
      for (std::size_t i = 0; i < sel.items.size(); ++i)
        if (sel.items[i] == *title) sel.itemIndex = static_cast<int>(i);
    }
  };
  show(s.Relations, net ? &net->vsebina : nullptr);
  show(s.Clustering, part ? &part->vsebina : nullptr);
  show(s.Permutation, perm ? &perm->vsebina : nullptr);
  show(s.Vector, vect ? &vect->vsebina : nullptr);
  show(s.Cluster, cls ? &cls->vsebina : nullptr);
  show(s.Hierarchy, hie ? &hie->vsebina : nullptr);
  // Without a second vector this selector keeps the newest vector that the fill chose, while the
  // second and third partition selectors below get an empty text.
  if (st.SecondVector) show(s.Drugivekt, &st.SecondVector->vsebina);
  show(s.Drugipart, st.SecondPartition ? &st.SecondPartition->vsebina : nullptr);
  show(s.TretjiPart, st.ThirdPartition ? &st.ThirdPartition->vsebina : nullptr);
  // The fills selected the newest entry in hidden selectors too; this clears that selection, and
  // it must come after the show calls, which may set an index again.
  for (Selector* sel : {&s.Druginet, &s.Drugipart, &s.TretjiPart, &s.Drugiperm, &s.Drugivekt})
    if (!sel->visible) sel->itemIndex = -1;
}

}  // namespace vexal
