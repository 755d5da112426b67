// Replay of the lines of the path, distance and flow commands: shortest
// paths and walks (SHP.., SHPA..), maximum flows (MAXF.., MAFL..), geodesics,
// the diameter, k-neighbours, influence and distance distributions.
//
// Each row checks what its menu command checks, with the same message, and
// fails the line when a check fails. Rows whose menu command opens the report
// block around the worker open the same block, so that a replayed session
// reports and logs as the original did.
#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "analysis/influence.h"
#include "analysis/paths.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// A worker inside a report block of its own.
template <class F>
bool InBlock(State& st, const std::string& title, F&& worker) {
  BeginCommand(st, title);
  const bool ok = worker();
  EndCommand(st);
  return ok;
}

bool Fail(State& st, const std::string& message) {
  st.platform.ShowMessage(message);
  return false;
}

// The end vertices of a path or flow line: asked again (with the logged ones
// preset) while a macro file is played; they must be two different vertices
// of the network, as the question of the menu command requires.
bool PathEndpoints(State& st, int kind, std::int32_t& from, std::int32_t& to) {
  if (st.PlayingMacroFile && !InputPathEndpoints(st, kind, from, to)) return false;
  const int n = st.CurrentNetwork->dimen;
  if (from < 1 || from > n || to < 1 || to > n || from == to)
    return Fail(st, "The end vertices " + std::to_string(from) + " and " + std::to_string(to) +
                        " are not two different vertices of 1.." + std::to_string(n) + "!");
  return true;
}

bool NonemptyCluster(State& st) {
  return st.CurrentCluster != nullptr && st.CurrentCluster->dimen >= 1
             ? true
             : Fail(st, "Network and nonempty Cluster needed!");
}

void AddShortestPathRow(MacroInterpreters& reg, const std::string& keyword) {
  const bool values = keyword[3] == 'L';
  const bool identify = keyword[4] == 'C';
  // "N 5 SHP1N 1 [3,7] (4)"
  reg.Add('N', keyword, "N1 i i", [values, identify](State& st, MacroLine& line) {
    std::int32_t from = line.Int(1), to = line.Int(2);
    if (!PathEndpoints(st, 1, from, to)) return false;
    if (values && HasNegativeLineValues(*st.CurrentNetwork))
      return Fail(st, kNegativeLengthsMessage);
    if (InBlock(st, "Searching paths",
                [&] { return FindShortestPath(st, from, to, values, identify); }))
      return true;
    return Fail(st, "Cannot reach " + std::to_string(to) + " from " + std::to_string(from));
  });
}

void AddAllShortestPathsRow(MacroInterpreters& reg, const std::string& keyword) {
  const bool values = keyword[4] == 'L';
  const bool identify = keyword[5] == 'C';
  // "N 6 SHPA1N 1 [3,7,2.0000] (5)"
  reg.Add('N', keyword, "N1 i i r", [values, identify](State& st, MacroLine& line) {
    std::int32_t from = line.Int(1), to = line.Int(2);
    const double maxLength = line.Real(3);
    if (!PathEndpoints(st, 2, from, to)) return false;
    if (values && HasNegativeLineValues(*st.CurrentNetwork))
      return Fail(st, kNegativeLengthsMessage);
    if (InBlock(st, "Searching paths", [&] {
          return FindAllShortestPaths(st, from, to, values, identify, maxLength);
        }))
      return true;
    return Fail(st, "Cannot reach " + std::to_string(to) + " from " + std::to_string(from));
  });
}

void AddMaximumFlowRow(MacroInterpreters& reg, const std::string& keyword) {
  // The writer logs "L" when every line had capacity 1.
  const bool forget = keyword[4] == 'L';
  const bool identify = keyword[5] == 'C';
  // "N 4 MAXF1N 1 [1,4] (4)"
  reg.Add('N', keyword, "N1 i i", [forget, identify](State& st, MacroLine& line) {
    std::int32_t from = line.Int(1), to = line.Int(2);
    if (!PathEndpoints(st, 3, from, to)) return false;
    if (!forget && HasNegativeLineValues(*st.CurrentNetwork))
      return Fail(st, kNegativeCapacitiesMessage);
    InBlock(st, "Searching maximum flow", [&] {
      return ComputeMaximumFlow(st, from, to, forget, identify, nullptr);
    });
    return true;
  });
}

}  // namespace

void RegisterPathMacroLines(MacroInterpreters& reg) {
  for (const char* k : {"SHP1N", "SHP1C", "SHPLN", "SHPLC"}) AddShortestPathRow(reg, k);
  for (const char* k : {"SHPA1N", "SHPA1C", "SHPALN", "SHPALC"}) AddAllShortestPathsRow(reg, k);
  for (const char* k : {"MAXFLC", "MAXFLN", "MAXF1C", "MAXF1N"}) AddMaximumFlowRow(reg, k);

  // "N 7 MAFL1N 1 2  (3)": the flows among the members of cluster 2.
  reg.AddPrefix('N', "MAFL", "N1 S", [](State& st, MacroLine& line) {
    const bool forget = line.keyword.size() > 4 && line.keyword[4] == 'L';
    const skupina* cluster = st.CurrentCluster;
    if (cluster == nullptr || cluster->dimen < 2)
      return Fail(st, "A cluster of more than one member is needed!");
    std::int32_t member = 0;
    if (FindMemberOutside(*cluster, st.CurrentNetwork->dimen, member))
      return Fail(st, ClusterMemberMessage(member));
    if (!forget && HasNegativeLineValues(*st.CurrentNetwork))
      return Fail(st, kNegativeCapacitiesMessage);
    InBlock(st, "Searching maximum flow",
            [&] { return ComputeMaximumFlow(st, 0, 0, forget, false, cluster); });
    return true;
  });

  // "N 3 GEODES 1 (20)": without the menu's size limit; a macro that asks
  // for the matrices of a large network gets them.
  reg.Add('N', "GEODES", "N1", [](State& st, MacroLine&) { return ComputeGeodesicsMatrices(st); });

  // "N 1 DIAMETER 1 (20)"
  reg.Add('N', "DIAMETER", "N1", [](State& st, MacroLine&) { return NetworkDiameter(st); });

  // "C 2 NEIG 1 [3,2,1] (20)": vertex, maximal distance, direction.
  reg.Add('C', "NEIG", "N1 i si i0..2", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 3)) return false;
    std::int32_t vertex = line.Int(1);
    if (st.PlayingMacroFile && !InputVertex(st, vertex, "Select vertex")) return false;
    const int n = st.CurrentNetwork->dimen;
    if (vertex < 1 || vertex > n)
      return Fail(st, "Vertex " + std::to_string(vertex) + " is not a vertex of 1.." +
                          std::to_string(n) + "!");
    return InBlock(st, "k-Neighbours", [&] { return KNeighbours(st, vertex, line.Int(2), false); });
  });

  // "C 5 NEIS 1 2 [0,1] (20)" and "V 5 NEIS 1 2 [0,1] (20)": one result per
  // member of cluster 2.
  for (const char kind : {'C', 'V'}) {
    reg.Add(kind, "NEIS", "N1 S si i0..2", [kind](State& st, MacroLine& line) {
      if (!DirectionOperand(st, line, 3)) return false;
      if (!NonemptyCluster(st)) return false;
      return InBlock(st, "k-Neighbours",
                     [&] { return KNeighbours(st, 0, line.Int(2), kind == 'V'); });
    });
  }

  // "C 3 INFLDOM 1 [2,1] (20)": maximal distance and direction (passed on,
  // not stored).
  reg.Add('C', "INFLDOM", "N1 si i0..2", [](State& st, MacroLine& line) {
    if (st.CurrentNetwork->dimen < 2) return Fail(st, "A network of at least 2 vertices is needed!");
    return ComputeInfluenceDomains(st, line.Int(2), line.Int(1));
  });

  // "C 4 INFLUENCE 1 2 [1] (20)"
  reg.Add('C', "INFLUENCE", "N1 C1 i0..2", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 2)) return false;
    if (st.CurrentPartition == nullptr || st.CurrentPartition->dimen != st.CurrentNetwork->dimen) {
      ShowWarning(st, "Network and Partition of equal size needed!");
      return false;
    }
    return InBlock(st, "Influence", [&] { return InfluencePartition(st); });
  });

  // "V 1 DISTRDISTALL 1 (20)" and "V 2 DISTRDISTCLS 1 3 (20)": the worker
  // alone, without the report block (and "Msg" line) of the menu items; its
  // report lines go on below the report window's last block.
  auto distribution = [](State& st, bool fromCluster) {
    return DistanceDistribution(st, fromCluster) ||
           Fail(st, "No vertex reaches another one, so there is no distribution of distances.");
  };
  reg.Add('V', "DISTRDISTALL", "N1",
          [distribution](State& st, MacroLine&) { return distribution(st, false); });
  reg.Add('V', "DISTRDISTCLS", "N1 S", [distribution](State& st, MacroLine&) {
    return NonemptyCluster(st) && distribution(st, true);
  });
}

}  // namespace vexal
