// Replay of the lines of the network transformations: one-network transforms,
// line values, modes and relations, and affiliation networks.
//
// Rows with the copy rule change the network in place exactly when the line
// names the same network as result and source (the user answered No to
// "Make new Network?"); the line-value rows carry the choice as a flag.
#include <string>
#include <string_view>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/text.h"
#include "files/netdialog.h"
#include "objects/subnet.h"
#include "replay/interpreter.h"
#include "replay/operands.h"
#include "transform/linevalues.h"
#include "transform/modes.h"
#include "transform/multiply.h"
#include "transform/relations.h"
#include "transform/sortlines.h"
#include "transform/single.h"

namespace vexal {

namespace {

// A removal asked for a new network that found nothing to remove: the
// plain message of its menu item; the line fails, as nothing was made.
bool NothingToRemove(State& st, const std::string& message) {
  st.platform.ShowMessage(message);
  return false;
}

// A real question that only a played macro asks (preset with the line's
// value); false when cancelled.
bool AskRealWhenPlaying(State& st, const std::string& caption, const std::string& prompt,
                        double& x) {
  return !st.PlayingMacroFile || InputReal(st, caption, prompt, x);
}

// The rows of one-network transforms whose only operand is the source.
void RegisterSingleLines(MacroInterpreters& reg) {
  using Worker = void (*)(State&, bool);
  struct Row {
    const char* keyword;
    Worker worker;
  };
  static const Row kRows[] = {
      {"TRAN", [](State& st, bool n) { TransposeNetwork(st, n); }},
      {"ETOA", [](State& st, bool n) { ConvertEdgesToArcs(st, n); }},
      {"ATOE", [](State& st, bool n) { ConvertArcsToEdges(st, n); }},
      {"REMEDG", [](State& st, bool n) { RemoveEdgesOrArcs(st, n, true, true); }},
      {"REMARC", [](State& st, bool n) { RemoveEdgesOrArcs(st, n, false, true); }},
      {"REMUPPER", [](State& st, bool n) { RemoveTriangle(st, n, true); }},
      {"REMLOWER", [](State& st, bool n) { RemoveTriangle(st, n, false); }},
      {"SORTLINE", [](State& st, bool n) { SortLineRingsByNeighbour(st, n, true, true); }},
  };
  for (const Row& row : kRows) {
    const Worker worker = row.worker;
    const bool oneMode = std::string_view(row.keyword) == "TRAN";
    reg.Add('N', row.keyword, "N1", [worker, oneMode](State& st, MacroLine& l) {
      if (oneMode && st.CurrentNetwork->dimen2 > 0)
        return Refused(st, "Selected network is not a 1-Mode network!");
      worker(st, l.NewObject(0));
      return true;
    });
  }
  reg.Add('N', "TRAN2M", "N1", [](State& st, MacroLine&) {
    if (st.CurrentNetwork->dimen2 == 0) return Refused(st, "Selected network is not a 2-Mode network!");
    TransposeTwoModeNetwork(st);
    return true;
  });
  // An in-place run that found nothing still succeeds; a new one fails, with
  // the message of the menu item.
  static const char* const kMerges[] = {"SIMPLS", "SIMPLD", "SIMPLMIN", "SIMPLMAX", "SIMPLSINGLE"};
  for (int rule = 1; rule <= 5; ++rule)
    reg.Add('N', kMerges[rule - 1], "N1", [rule](State& st, MacroLine& l) {
      const bool makeNew = l.NewObject(0);
      return RemoveLoopsOrMultipleLines(st, makeNew, false, rule, true) || !makeNew ||
             NothingToRemove(st, "No multiple lines!");
    });
  reg.Add('N', "DLOOPS", "N1", [](State& st, MacroLine& l) {
    const bool makeNew = l.NewObject(0);
    return RemoveLoopsOrMultipleLines(st, makeNew, true, MergeSum, true) || !makeNew ||
           NothingToRemove(st, "No loops!");
  });
  reg.AddPrefix('N', "BATOE", "N1", [](State& st, MacroLine& l) {
    const std::string variant = l.keyword.substr(5, 3);
    const int rule = variant == "SUM" ? BidirectedSum
                     : variant == "MIN" ? BidirectedMin
                     : variant == "MAX" ? BidirectedMax
                                        : 0;
    if (rule == 0) {
      st.platform.ShowMessage("Unknown command: " + std::string(l.text));
      return false;
    }
    ConvertBidirectedArcsToEdges(st, l.NewObject(0), rule, true);
    return true;
  });
  reg.AddPrefix('N', "BATOA", "N1", [](State& st, MacroLine& l) {
    // Only "MAX" keeps the larger value; any other suffix the smaller.
    return ConvertBidirectedArcsToArc(st, l.NewObject(0), l.keyword.substr(5, 3) == "MAX");
  });
  // "N 3 REMLINVALVERT 2 1 2 0 (6)": k, 1 the lowest values (2 the
  // highest), 1 when ties are kept.
  reg.Add('N', "REMLINVALVERT", "N1 i i1..2 i0..1", [](State& st, MacroLine& l) {
    return KeepKArcsPerVertex(st, l.NewObject(0), l.Int(1), l.Int(2) != 2, l.Int(3) != 0) ||
           Refused(st, "Network must be directed!");
  });
  // "N 5 ADDSS 4 [-1.000]  (12)": the value keeps its sign.
  reg.Add('N', "ADDSS", "N1 sr", [](State& st, MacroLine& l) {
    if (AddSourceAndSink(st, l.Real(1))) return true;
    st.platform.ShowMessage("Cannot add source and sink!");
    return false;
  });
  reg.Add('N', "VALTOLAB", "N1", [](State& st, MacroLine&) {
    LineValuesToLabels(st);
    return true;
  });
  reg.Add('N', "ADDLABNET", "N1 file i0..1", [](State& st, MacroLine& l) {
    std::string file = l.Text(1);
    if (!CurrentNetworkHasVertexData(st)) return false;
    if (l.FileAsked(1) && !ChooseNetworkFile(st, file)) return false;
    return ReadVertexLabelsFromNetworkFile(st, file, l.Int(2) != 0);
  });
}

// "N 9 REMLINL 8 -2.5000 (40)": thresholds keep their signs.
void RegisterRemoveByValueLines(MacroInterpreters& reg) {
  reg.Add('N', "REMLINL", "N1 sr", [](State& st, MacroLine& l) {
    RemoveLinesByValue(st, l.NewObject(0), -RealInfinity, l.Real(1));
    return true;
  });
  reg.Add('N', "REMLINH", "N1 sr", [](State& st, MacroLine& l) {
    RemoveLinesByValue(st, l.NewObject(0), l.Real(1), RealInfinity);
    return true;
  });
  reg.Add('N', "REMLININT", "N1 sr sr", [](State& st, MacroLine& l) {
    RemoveLinesByValue(st, l.NewObject(0), l.Real(1), l.Real(2));
    return true;
  });
}

// "N 9 MULLINVAL 8 by -2.5000 1 (40)", "N 9 ABSLINVAL 8 0 (40)": the flag
// on the line says whether a new network was made (1) or not (0).
void RegisterLineValueLines(MacroInterpreters& reg) {
  struct Row {
    const char* keyword;
    LineValueRule rule;
    const char* word;     // "by", "to": the word before the value
    const char* caption;  // the question of a played macro; null: no value
    const char* prompt;
  };
  using V = LineValueRule;
  static const Row kRows[] = {
      {"MULLINVAL", V::Multiply, "by", "Multiply line values by", ""},
      {"ADDLINVAL", V::Add, nullptr, "Constant to add to line values", ""},
      {"MINCONSTLINVAL", V::MinConst, nullptr, "Input Constant", "Minimum of Line Value and Constant"},
      {"MAXCONSTLINVAL", V::MaxConst, nullptr, "Input Constant", "Maximum of Line Value and Constant"},
      {"POWERLINVAL", V::Power, "to", "Power", "Exponent"},
      {"ABSLINVAL", V::Absolute, nullptr, nullptr, nullptr},
      {"ABSSQRTLINVAL", V::AbsSqrt, nullptr, nullptr, nullptr},
      {"TRUNCLINVAL", V::Truncate, nullptr, nullptr, nullptr},
      {"EXPLINVAL", V::Exp, nullptr, nullptr, nullptr},
      {"LNLINVAL", V::Ln, nullptr, nullptr, nullptr},
      {"NORSUMLINVAL", V::NormSum, nullptr, nullptr, nullptr},
      {"NORMAXLINVAL", V::NormMax, nullptr, nullptr, nullptr},
  };
  for (const Row& row : kRows) {
    std::string codes = "N1";
    if (row.word != nullptr) codes += std::string(" =") + row.word;
    if (row.caption != nullptr) codes += " sr";
    codes += " i0..1";
    reg.Add('N', row.keyword, codes, [row](State& st, MacroLine& l) {
      const std::size_t flag = l.operands.size() - 1;
      double x = row.caption != nullptr ? l.Real(flag - 1) : 0;
      if (row.caption != nullptr && !AskRealWhenPlaying(st, row.caption, row.prompt, x)) return false;
      // A refusal (values out of the rule's range) has been told; the line fails.
      return RecodeLineValues(st, row.rule, l.Int(flag) == 1, x);
    });
  }
}

// "N 4 AFFIL 3 TRUE FALSE TRUE (10)": truth words.
void RegisterAffiliationLines(MacroInterpreters& reg) {
  auto truth = [](const MacroLine& l, std::size_t k) { return l.Int(k) != 0; };
  reg.Add('N', "AFFIL", "N1 b b b", [truth](State& st, MacroLine& l) {
    return AffiliationToOneModeMultipleLines(st, truth(l, 1), truth(l, 2), truth(l, 3), false);
  });
  reg.Add('N', "AFFILMRN", "N1 C1 b b b", [truth](State& st, MacroLine& l) {
    return AffiliationToOneModeMultipleLines(st, truth(l, 2), truth(l, 3), truth(l, 4), true);
  });
  reg.Add('N', "AFFILMULT", "N1 b b", [truth](State& st, MacroLine& l) {
    return AffiliationToOneModeValued(st, truth(l, 1), truth(l, 2));
  });
}

// Modes, default labels, relations, line order and normalisation.
void RegisterModeAndRelationLines(MacroInterpreters& reg) {
  reg.Add('N', "DEFAULTLAB", "N1", [](State& st, MacroLine& l) {
    SetDefaultVertexLabels(st, l.NewObject(0));
    return true;
  });
  reg.Add('N', "1MODE2MODE", "N1", [](State& st, MacroLine&) {
    OneModeToTwoMode(st);
    return true;
  });
  reg.Add('N', "2MODE1MODE", "N1", [](State& st, MacroLine&) {
    return TwoModeToOneModeRowsEqualCols(st);
  });
  reg.Add('N', "2MODE1MODESIMPLE", "N1 i0..1", [](State& st, MacroLine& l) {
    if (st.CurrentNetwork->dimen2 <= 0) return Refused(st, "2-Mode Network needed!");
    TwoModeToOneModeColsZero(st, l.Int(1) == 1);
    return true;
  });
  reg.Add('N', "SORTLINEASC", "N1", [](State& st, MacroLine& l) {
    SortLinesByValue(st, l.NewObject(0), true);
    return true;
  });
  reg.Add('N', "SORTLINEDESC", "N1", [](State& st, MacroLine& l) {
    SortLinesByValue(st, l.NewObject(0), false);
    return true;
  });
  reg.AddPrefix('N', "ADDSIBL", "N1", [](State& st, MacroLine& l) {
    return AddSiblingEdges(st, l.keyword.size() > 7 && l.keyword[7] == '1');
  });
  reg.Add('N', "NORM12", "N1 i1..7", [](State& st, MacroLine& l) {
    if (NormalizeOneModeNetwork(st, l.Int(1))) return true;
    st.platform.ShowMessage("Diagonal elements should not be 0!");
    return false;
  });
  // "N 3 CANONREL 1 0 (5)": 0 means that relation 0 is a relation like the others.
  reg.Add('N', "CANONREL", "N1 i0..1", [](State& st, MacroLine& l) {
    CanonicalRelationNumbering(st, l.NewObject(0), l.Int(1) == 0);
    return true;
  });
  reg.Add('N', "LINVALTORELNUM", "N1", [](State& st, MacroLine& l) {
    return LineValuesToRelationNumbers(st, l.NewObject(0));
  });
  reg.Add('N', "RELNUMTOLINVAL", "N1", [](State& st, MacroLine& l) {
    RelationNumbersToLineValues(st, l.NewObject(0));
    return true;
  });
  // "N 3 CHRELNUMLAB 1 [1-2] 5 "x"": no dimension at the end.
  reg.Add('N', "CHRELNUMLAB", "N1 [list] i0..65535 w", [](State& st, MacroLine& l) {
    return ChangeRelationNumberLabel(st, l.Int(2), l.Text(1), l.Text(3), l.NewObject(0));
  });
  // "N 4 MULTEXTR 1 [1,3] (5)": a played macro asks for a list holding "?".
  reg.Add('N', "MULTEXTR", "N1 [classes]", [](State& st, MacroLine& l) {
    std::string list = l.Text(1);
    if (st.PlayingMacroFile && list.find('?') != std::string::npos) {
      std::string answer = list.size() >= 2 ? list.substr(1, list.size() - 2) : list;
      if (!InputRangeList(st, "Select Relation Number(s)", std::string(kRangeListPrompt), answer))
        return false;
      list = "[" + answer + "]";
    }
    ExtractRelations(st, list);
    return true;
  });
  reg.Add('N', "MRNTO3MODE", "N1", [](State& st, MacroLine&) {
    return MultipleRelationsToThreeMode(st);
  });
  reg.Add('N', "PARTTOMRN", "N1 C1", [](State& st, MacroLine& l) {
    return PartitionToMultipleRelations(st, l.NewObject(0));
  });
  // "C 2 DEFAULTVERTPART 1 10 (10)": the dimension, or "P", "C", "V" for
  // that of the current object, or a token beginning with "?" that asks.
  reg.Add('C', "DEFAULTVERTPART", "N1 dim:PCV*", [](State& st, MacroLine& l) {
    const std::string& token = l.Text(1);
    std::int32_t dimension = st.CurrentNetwork->dimen;
    bool ask = st.PlayingMacroFile;
    if (token == "P" && st.CurrentPermutation != nullptr) dimension = st.CurrentPermutation->dimen;
    else if (token == "C" && st.CurrentPartition != nullptr) dimension = st.CurrentPartition->dimen;
    else if (token == "V" && st.CurrentVector != nullptr) dimension = st.CurrentVector->dimen;
    else if (!token.empty() && token[0] == '?') ask = true;
    else if (token != "P" && token != "C" && token != "V") dimension = l.Int(1);
    if (ask && !InputInteger(st, "Dimension of Partition", "", dimension)) return false;
    return CurrentNetworkHasVertexData(st) && DefaultLabelsPartition(st, dimension);
  });
}

}  // namespace

void RegisterTransformMacroLines(MacroInterpreters& reg) {
  RegisterModeAndRelationLines(reg);
  RegisterSingleLines(reg);
  RegisterRemoveByValueLines(reg);
  RegisterLineValueLines(reg);
  RegisterAffiliationLines(reg);
}

}  // namespace vexal
