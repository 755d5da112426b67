// Replay of the lines of the vectors computed over networks and of the
// networks changed by vectors. The workers check the sizes of their objects
// as the menu items do, and a refusal fails the line, since the object the
// later lines would name was not made.
#include "analysis/vectorops.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// The digit at a position of the keyword (VECNET1, VEC2MNET0); 0 when none.
int KeywordDigit(const MacroLine& line, std::size_t at) {
  if (line.keyword.size() <= at) return 0;
  const char c = line.keyword[at];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

void RegisterVectorOpsMacroLines(MacroInterpreters& reg) {
  // "V 3 VECSUM 1 1 [2] FALSE (6)", likewise VECMIN and VECMAX.
  for (const char* keyword : {"VECSUM", "VECMIN", "VECMAX"}) {
    const std::string k = keyword;
    reg.Add('V', k, "N1 V i0..2 b", [k](State& st, MacroLine& line) {
      if (!DirectionOperand(st, line, 2)) return false;
      const bool include = line.Int(3) != 0;
      if (k == "VECSUM") return ComputeNeighbourSum(st, include, true);
      return ComputeNeighbourMinMax(st, include, k == "VECMAX", true);
    });
  }
  // "V 3 LINESUM 1 [2] (6)", likewise LINEMIN and LINEMAX.
  for (const char* keyword : {"LINESUM", "LINEMIN", "LINEMAX"}) {
    const std::string k = keyword;
    reg.Add('V', k, "N1 i0..2", [k](State& st, MacroLine& line) {
      if (!DirectionOperand(st, line, 1)) return false;
      if (k == "LINESUM") return ComputeNeighbourSum(st, false, false);
      return ComputeNeighbourMinMax(st, false, k == "LINEMAX", false);
    });
  }
  // "V 3 GETLOOPS 1 (6)"
  reg.Add('V', "GETLOOPS", "N1", [](State& st, MacroLine&) { return VectorFromLoops(st); });
  // "V 3 GETCOORD 1 [2] (6)": 1 x, 2 y, 3 z.
  reg.Add('V', "GETCOORD", "N1 i1..3", [](State& st, MacroLine& line) {
    return CurrentNetworkHasVertexData(st) && VectorFromCoordinate(st, line.Int(1));
  });
  // "V 3 GETALLCOORD 1 (6)"
  reg.Add('V', "GETALLCOORD", "N1", [](State& st, MacroLine&) {
    return CurrentNetworkHasVertexData(st) && VectorsFromAllCoordinates(st);
  });
  // "V 3 CENTERS 1 w u": weighted (w) or unweighted (u) start and algorithm.
  reg.Add('V', "CENTERS", "N1 =w|u =w|u", [](State& st, MacroLine& line) {
    auto weighted = [&](std::size_t k) { return AsciiUpper(line.Text(k)) == "W" ? 'w' : 'u'; };
    return ComputeCenters(st, weighted(1), weighted(2));
  });
  // "V 3 NETVEC 1 1 [2] (6)"
  reg.Add('V', "NETVEC", "N1 V i", [](State& st, MacroLine& line) {
    return MultiplyNetworkByVector(st, line.Int(2));
  });
  // "V 3 HARMFUNC 1 1 1 1 [2] FALSE TRUE (6)"
  reg.Add('V', "HARMFUNC", "N1 V P C1 i0..2 b b", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 4)) return false;
    return ComputeHarmonicFunction(st, line.Int(5) != 0, line.Int(6) != 0);
  });
  // "V 5 GENETIC 2 1 (6)"
  reg.Add('V', "GENETIC", "N1 C1", [](State& st, MacroLine&) { return ComputeGeneInfluence(st); });
  // "C 4 DIFFUS 1 1 1 (6)"
  reg.Add('C', "DIFFUS", "N1 V S", [](State& st, MacroLine&) { return DiffusionPartition(st); });
  // "N 3 VECNET1 1 1 (6)": the vector first; 1 by the initial vertex's value.
  reg.AddPrefix('N', "VECNET", "V N1", [](State& st, MacroLine& line) {
    return MultiplyLinesByVector(st, KeywordDigit(line, 6) == 1);
  });
  // "N 3 VEC2MNET1 1 1 (4)"
  reg.AddPrefix('N', "VEC2MNET", "V N1", [](State& st, MacroLine& line) {
    return MultiplyTwoModeLinesByVector(st, KeywordDigit(line, 8) == 1);
  });
  // "N 3 VEC2MROW 1 (7)" / "N 3 VEC2MCOL 1 (7)"
  reg.Add('N', "VEC2MROW", "V", [](State& st, MacroLine&) { return VectorToTwoModeNetwork(st, true); });
  reg.Add('N', "VEC2MCOL", "V", [](State& st, MacroLine&) { return VectorToTwoModeNetwork(st, false); });
  // "N 3 PUTCOORD 1 1 [4,1] (6)"
  reg.Add('N', "PUTCOORD", "V N1 i1..7 i0..1", [](State& st, MacroLine& line) {
    return CurrentNetworkHasVertexData(st) && CoordinatesFromVector(st, line.Int(2), line.Int(3) != 0);
  });
  // "N 3 PUTLOOPSE 1 1 1 (6)": loop edges; any other ninth letter, loop arcs.
  reg.AddPrefix('N', "PUTLOOPS", "V N1 i0..1", [](State& st, MacroLine& line) {
    const bool edges = line.keyword.size() > 8 && line.keyword[8] == 'E';
    return LoopsFromVector(st, line.Int(2) != 0, edges);
  });
  // "N 3 NETVECT 1 1 2 3 1 (6)": both vectors with the vector offset.
  reg.Add('N', "NETVECT", "N1 V V i1..4 i0..1", [](State& st, MacroLine& line) {
    return LineValuesFromVectors(st, line.operands[1].vector, line.operands[2].vector, line.Int(3),
                                 line.Int(4) != 0);
  });
  // "N 3 REMLINCLUVLOWER 1 1 1 [1] (6)": the eleventh letter chooses.
  reg.AddPrefix('N', "REMLINCLUV", "N1 C1 V i0..1", [](State& st, MacroLine& line) {
    const bool lower = line.keyword.size() > 10 && line.keyword[10] == 'L';
    return RemoveLinesInsideClustersByVector(st, line.Int(3) != 0, lower);
  });
}

}  // namespace vexal
