// Handlers of the items that compute over a network and a vector: Net >
// Vector (loops, coordinates, sums, minima and maxima of line values,
// centers), Operations > Vector, Operations > Transform > Vector(s) -> Line
// Values and Remove Lines > Inside Clusters with value, Operations > Genetic
// Structure and Vector > Make 2-Mode Network.
#include "analysis/vectorops.h"
#include "app/command_skeleton.h"
#include "app/menu_vectorops.h"
#include "core/state.h"

namespace vexal {

namespace {

State& St(CommandContext& ctx) { return ctx.st; }

// The message can be replaced because one item of the menu has its own text for a refused size. A
// false result means the handler has to return before it touches the network or the vector.
bool NetworkAndVectorOfEqualSize(CommandRun& run, const char* message = kNetworkVectorSize) {
  return run.NeedEqualSize(ObjectKind::Vector, message);
}

// ---- Net > Vector ----

void GetLoops(CommandContext& ctx) {
  // The handlers below share this order: build the CommandRun, check the objects, compute, and
  // publish only if the computation returned true. A failed check or computation therefore
  // publishes nothing.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (VectorFromLoops(St(ctx))) run.PublishAdd(ObjectKind::Vector);
}

void GetCoordinate(CommandContext& ctx, int type) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  if (VectorFromCoordinate(St(ctx), type)) run.PublishAdd(ObjectKind::Vector);
}

void GetAllCoordinates(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  // The set of coordinate vectors goes out through PublishRefill, whereas a single new vector goes
  // through PublishAdd.
  if (VectorsFromAllCoordinates(St(ctx))) run.PublishRefill(ObjectKind::Vector);
}

// Summing up / Min of / Max of Values of Lines (which: 0 sum, 1 min, 2 max).
void LineValuesVector(CommandContext& ctx, int which, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork("Network needed!")) return;
  // The mode is not an argument of the two computations below, so the direction has to be set
  // before either of them is called.
  run.SetDirection(mode);
  // For which = 2 the comparison which == 2 is true and asks for the maximum; for which = 1 it is
  // false and gives the minimum. The last argument is false here and true in NeighboursVector,
  // which works with the current vector as well.
  const bool made = which == 0 ? ComputeNeighbourSum(St(ctx), false, false)
                               : ComputeNeighbourMinMax(St(ctx), false, which == 2, false);
  if (made) run.PublishAdd(ObjectKind::Vector);
}

void Centers(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // The two answers are independent, so all four pairs of 'w' and 'u' can reach ComputeCenters.
  // Answering No twice gives 'u' and 'u'.
  const char start = run.AskYesNo("Start with weighted values (degrees of vertices)?") ? 'w' : 'u';
  const char method = run.AskYesNo("Use weighted algorithm?") ? 'w' : 'u';
  if (ComputeCenters(St(ctx), start, method)) run.PublishAdd(ObjectKind::Vector);
}

// ---- Operations > Vector ----

// The vector of a 1-mode network has its n values; of a 2-mode network the
// values of its rows (dimen2) or of its columns (n - dimen2).
bool CompatibleVector(const State& st, bool columns) {
  // With 10 vertices and dimen2 = 4, the rows need a vector of 4 values and the columns one of 10
  // - 4 = 6. If dimen2 is 0 or less, the columns flag has no effect and the vector needs all 10. A
  // missing network or vector gives false, so callers may use both pointers after a true result.
  const net1* net = st.CurrentNetwork;
  const vec* v = st.CurrentVector;
  if (net == nullptr || v == nullptr) return false;
  if (net->dimen2 <= 0) return v->dimen == net->dimen;
  return v->dimen == (columns ? net->dimen - net->dimen2 : net->dimen2);
}

// A network times a vector needs one value for each column, hence the true passed to
// CompatibleVector. Only a 1-mode network asks for repetitions: a 4 by 6 network turns 6 values
// into 4, which do not fit a second multiplication. For 2-mode networks k stays 1.
void NetworkVector1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.Need(CompatibleVector(St(ctx), true), kCompatibleVector)) return;
  std::int32_t k = 1;
  if (St(ctx).CurrentNetwork->dimen2 <= 0 && !run.AskInteger("Number of repetitions", "", k)) return;
  if (MultiplyNetworkByVector(St(ctx), k)) run.PublishAdd(ObjectKind::Vector);
}

void VectorTimesNetwork(CommandContext& ctx, bool rows) {
  CommandRun run(ctx);
  State& st = St(ctx);
  // The flag is turned round because CompatibleVector asks about columns. With rows = true on a
  // network of 4 rows and 6 columns, the vector must have 4 values; with rows = false it must have
  // 6.
  if (!run.Need(CompatibleVector(st, !rows), kCompatibleSizes)) return;
  const bool made = st.CurrentNetwork->dimen2 > 0 ? MultiplyTwoModeLinesByVector(st, rows)
                                                  : MultiplyLinesByVector(st, rows);
  if (made) run.PublishAdd(ObjectKind::Network);
}

void HarmonicFunction(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  State& st = St(ctx);
  // The test n >= 0 comes first because four equal negative dimensions would otherwise pass as
  // objects of equal size.
  const std::int32_t n = CurrentDimension(st, ObjectKind::Network);
  const bool sizes = n >= 0 && CurrentDimension(st, ObjectKind::Vector) == n &&
                     CurrentDimension(st, ObjectKind::Partition) == n &&
                     CurrentDimension(st, ObjectKind::Permutation) == n;
  if (!run.Need(sizes, "Network, Vector, Partition and Permutation of equal size needed!")) return;
  run.SetDirection(mode);
  // Both questions are put after the size check, so a refused command does not bother the user
  // with them.
  const bool once = run.AskYesNo("Execute iteration only once?");
  const bool atEnd = run.AskYesNo("Modify new vector completely at the end of each iteration?");
  if (ComputeHarmonicFunction(st, once, atEnd)) run.PublishAdd(ObjectKind::Vector);
}

// Summing up / Min of / Max of Neighbours (which: 0 sum, 1 min, 2 max).
void NeighboursVector(CommandContext& ctx, int which, int mode, const char* message) {
  CommandRun run(ctx);
  if (!NetworkAndVectorOfEqualSize(run, message)) return;
  // The answer goes to the computation as include, something LineValuesVector does not ask and
  // sets to false. The direction is again set before the computation, which does not receive the
  // mode.
  const bool include = run.AskYesNo("Include each vertex to its neighbourhood?");
  run.SetDirection(mode);
  const bool made = which == 0 ? ComputeNeighbourSum(St(ctx), include, true)
                               : ComputeNeighbourMinMax(St(ctx), include, which == 2, true);
  if (made) run.PublishAdd(ObjectKind::Vector);
}

void PutLoops(CommandContext& ctx, bool asEdges) {
  CommandRun run(ctx);
  if (!NetworkAndVectorOfEqualSize(run)) return;
  // LoopsFromVector gets run.newNetwork as its target, so the network has to be made first. Making
  // it after the size check means that a refused command leaves no new network behind.
  run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (LoopsFromVector(St(ctx), run.newNetwork, asEdges)) run.PublishInPlace();
}

void PutCoordinate(CommandContext& ctx, int type) {
  CommandRun run(ctx);
  State& st = St(ctx);
  // The size check stands on the left of || so that CurrentNetwork is followed only after it has
  // passed.
  if (!NetworkAndVectorOfEqualSize(run) || !run.Need(st.CurrentNetwork->HasVertexData(), kNetworkVectorSize))
    return;
  if (type == kRadiusLowHigh || type == kRadiusHighLow) {
    // Only the two radius types look at the signs. Values run from p[1] to p[dimen], and a single
    // one below 0 refuses the command, while 0 is accepted. The test comes before MakeNewNetwork,
    // so nothing has been made when it fails.
    bool positive = true;
    for (int i = 1; i <= st.CurrentVector->dimen; ++i)
      if (st.CurrentVector->p[i] < 0) positive = false;
    if (!run.Need(positive, "All values in vector must be positive!")) return;
  }
  run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (type == kAngle)
    type = run.AskYesNo("Resize vector values to fit [0-360] interval?") ? kAngleResized : kAngle;
  if (CoordinatesFromVector(st, type, run.newNetwork)) run.PublishInPlace();
}

void DiffusionPartition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = St(ctx);
  // The null tests precede the dimension tests because && stops at the first false one. A cluster
  // with no members is refused as well.
  if (!run.Need(st.CurrentNetwork != nullptr && st.CurrentVector != nullptr &&
                    st.CurrentVector->dimen == st.CurrentNetwork->dimen &&
                    st.CurrentCluster != nullptr && st.CurrentCluster->dimen >= 1,
                "Network, Vector (of equal size) and nonempty Cluster needed!"))
    return;
  if (DiffusionPartition(st)) run.PublishAdd(ObjectKind::Partition);
}

// ---- Operations > Transform ----

void RemoveLinesByVector(CommandContext& ctx, bool lower) {
  CommandRun run(ctx);
  State& st = St(ctx);
  // The two items report a missing object differently. With lower = false the first check names
  // the three objects needed; with lower = true that check is skipped and the next one answers
  // with the general message. A partition of the wrong size gives the general message in both
  // cases.
  const bool objects = st.CurrentNetwork != nullptr && st.CurrentPartition != nullptr &&
                       st.CurrentVector != nullptr;
  if (!lower && !run.Need(objects, "Network, Partition and Vector needed!")) return;
  if (!run.Need(objects && st.CurrentPartition->dimen == st.CurrentNetwork->dimen,
                "Cannot execute operation!"))
    return;
  // The vector holds one value for each class number and not for each vertex. A partition with
  // classes 1, 3, 2, 3 has the highest class 3 and needs a vector of 3 values, although there are
  // 4 vertices.
  if (!run.Need(st.CurrentVector->dimen == HighestClass(st.CurrentPartition->p, st.CurrentPartition->dimen),
                "Dimension of Vector must be equal to the highest cluster number in Partition!"))
    return;
  run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (RemoveLinesInsideClustersByVector(st, run.newNetwork, lower)) run.PublishInPlace();
}

void VectorsToLineValues(CommandContext& ctx, int operation) {
  CommandRun run(ctx);
  State& st = St(ctx);
  vec* first = st.CurrentVector;
  // The second vector is looked up by the title shown in the selector. If it is not found or its
  // size differs, the first one takes its place: with 5 values in the first and 7 in the second,
  // the operation pairs the first vector with itself. For this reason only the first needs
  // checking below.
  vec* second = st.FindVectorByTitle(st.selectors.Drugivekt.text);
  if (first == nullptr || second == nullptr || second->dimen != first->dimen) second = first;
  if (!run.Need(first != nullptr && st.CurrentNetwork != nullptr &&
                    st.CurrentNetwork->dimen == first->dimen,
                "Network and (two) Vector(s) of equal size needed!"))
    return;
  run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (LineValuesFromVectors(st, first, second, operation, run.newNetwork)) run.PublishInPlace();
}

void GeneticStructure1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  // The command is opened only after the size check, so the early return above leaves no open
  // command.
  run.BeginCommand("Genetic Structure");
  if (ComputeGeneInfluence(St(ctx))) {
    run.PublishRefill(ObjectKind::Vector);
    run.PublishAdd(ObjectKind::Partition);
  }
  // EndCommand stands outside the if, so the command is also closed when the computation fails and
  // nothing is published.
  run.EndCommand();
}

void MakeTwoModeNetwork(CommandContext& ctx, bool row) {
  CommandRun run(ctx);
  // Only a vector is needed, as the new network is made from it alone; row is passed on to choose
  // between the two menu items.
  if (!run.NeedObject(ObjectKind::Vector)) return;
  if (VectorToTwoModeNetwork(St(ctx), row)) run.PublishAdd(ObjectKind::Network);
}


}  // namespace

// Ties the names of the menu items to the handlers. The names are lookup keys, so their odd
// spelling and capitals, as in "aLL7" or "col1", must stay as they are.
void RegisterVectorOpsCommands(CommandRegistry& r) {
  r.Register("Getdiagonal1", GetLoops);
  r.Register("x1", [](CommandContext& c) { GetCoordinate(c, kCoordX); });
  r.Register("y1", [](CommandContext& c) { GetCoordinate(c, kCoordY); });
  r.Register("z1", [](CommandContext& c) { GetCoordinate(c, kCoordZ); });
  r.Register("aLL7", GetAllCoordinates);
  // The first index is which and the second is mode, so lineItems[1][2], "All26", takes the
  // minimum with mode 2. The counter goes to SetDirection as it is, so the order Input, Output,
  // All has to agree with the values of the mode constants.
  const char* const lineItems[3][3] = {{"Input22", "Output23", "All25"},
                                       {"Input23", "Output24", "All26"},
                                       {"Min4", "Output25", "All27"}};
  const char* const neighbourItems[3][3] = {{"Input6", "Output7", "All8"},
                                            {"Input7", "Output8", "All9"},
                                            {"Input8", "Output9", "All10"}};
  for (int which = 0; which < 3; ++which)
    for (int mode = 0; mode < 3; ++mode) {
      // The counters are captured by value because the handler runs long after the loop has ended.
      r.Register(lineItems[which][mode],
                 [which, mode](CommandContext& c) { LineValuesVector(c, which, mode); });
      // One item of the menu has its own spelling of the message.
      const char* message = which == 0 && mode == ModeOutput ? "Network and Vecor of equal size needed!"
                                                             : kNetworkVectorSize;
      r.Register(neighbourItems[which][mode], [which, mode, message](CommandContext& c) {
        NeighboursVector(c, which, mode, message);
      });
    }
  r.Register("Centers1", Centers);
  r.Register("NetworkVector1", NetworkVector1Click);
  // Input21 passes rows = false and wants a vector as long as the columns; Output22 passes true
  // and wants one as long as the rows.
  r.Register("Input21", [](CommandContext& c) { VectorTimesNetwork(c, false); });
  r.Register("Output22", [](CommandContext& c) { VectorTimesNetwork(c, true); });
  r.Register("Input5", [](CommandContext& c) { HarmonicFunction(c, ModeInput); });
  r.Register("Output6", [](CommandContext& c) { HarmonicFunction(c, ModeOutput); });
  r.Register("All11", [](CommandContext& c) { HarmonicFunction(c, ModeAll); });
  r.Register("asArcs1", [](CommandContext& c) { PutLoops(c, false); });
  r.Register("asEdges1", [](CommandContext& c) { PutLoops(c, true); });
  r.Register("x2", [](CommandContext& c) { PutCoordinate(c, kCoordX); });
  r.Register("y2", [](CommandContext& c) { PutCoordinate(c, kCoordY); });
  r.Register("z2", [](CommandContext& c) { PutCoordinate(c, kCoordZ); });
  r.Register("Radius2", [](CommandContext& c) { PutCoordinate(c, kRadiusLowHigh); });
  r.Register("HigherLower2", [](CommandContext& c) { PutCoordinate(c, kRadiusHighLow); });
  r.Register("Angle1", [](CommandContext& c) { PutCoordinate(c, kAngle); });
  r.Register("DiffusionPartition1", DiffusionPartition1Click);
  r.Register("lowerthanVector1", [](CommandContext& c) { RemoveLinesByVector(c, true); });
  r.Register("higherthanVector1", [](CommandContext& c) { RemoveLinesByVector(c, false); });
  // The numbers 1 to 4 select the operation in LineValuesFromVectors. The current vector is handed
  // over first and the selected one second, an order that matters for subtracting and dividing.
  r.Register("Add4", [](CommandContext& c) { VectorsToLineValues(c, 1); });
  r.Register("Subtract2", [](CommandContext& c) { VectorsToLineValues(c, 2); });
  r.Register("Multiply1", [](CommandContext& c) { VectorsToLineValues(c, 3); });
  r.Register("Divide1", [](CommandContext& c) { VectorsToLineValues(c, 4); });
  r.Register("GeneticStructure1", GeneticStructure1Click);
  r.Register("Row1", [](CommandContext& c) { MakeTwoModeNetwork(c, true); });
  r.Register("col1", [](CommandContext& c) { MakeTwoModeNetwork(c, false); });
}

}  // namespace vexal
