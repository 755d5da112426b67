// Net > Random Network, the random networks made from partitions and the
// random execution of a Petri net. Net > Random Network: every item makes a new network (and, for the
// bipartite kinds, the partition of its two subsets); none needs a current
// object. The dialogs of the generators ask their own questions.
#include "app/menu_random.h"

#include <string>

#include "app/command_skeleton.h"
#include "core/dialogs.h"
#include "core/selector.h"
#include "core/state.h"
#include "core/text.h"
#include "transform/petri.h"
#include "transform/random_networks.h"

namespace vexal {

namespace {

// Each handler registered here opens a CommandRun, lets a generator work on the shared State, and
// publishes the new objects only when that generator returns true, so a cancelled dialog publishes
// nothing. Generators that need no input go through MakeRandom, while those that read the current
// partition go through fromPartition, which checks for it first. The degree-pair generator and the
// Petri net run have handlers of their own. Item variants such as a kind, a type or a flag are
// bound into the handlers at registration, so several items share one routine.
constexpr std::int32_t kDefaultVertices = 1000;

// Takes any callable from State& to bool, so lambdas and plain functions both fit. The network is
// published first and the partition second, and the partition only for generators that also make
// one.
template <class Dialog>
void MakeRandom(CommandContext& ctx, Dialog dialog, bool withPartition = false) {
  CommandRun run(ctx);
  if (!dialog(ctx.st)) return;
  run.PublishAdd(ObjectKind::Network);
  if (withPartition) run.PublishAdd(ObjectKind::Partition);
}

// Kinds 4 to 7 are the ones that also publish a partition: Bipartite1 passes 4, so 4 >= 4 adds it,
// while Acyclic2 passes 3 and yields a network alone.
void Bernoulli(CommandContext& ctx, std::int32_t kind) {
  MakeRandom(
      ctx,
      [kind](State& st) {
        BernoulliParams p;
        p.n = kDefaultVertices;
        p.kind = kind;
        return RandomBernoulliNetworkDialog(st, p);
      },
      kind >= 4);
}

// Extended Model: the questions start from the same answers every time.
bool ExtendedModelDialog(State& st) {
  ExtendedModelParams p;
  p.n = kDefaultVertices;
  if (!InputInteger(st, "How many vertices", "Input n:", p.n)) return false;
  // Asks again until 1 <= m0 <= n, so with n = 1000 an answer of 1001 or 0 returns to the
  // question. Cancelling leaves the whole dialog.
  do {
    if (!InputInteger(st, "With how many isolated vertices to start", "Input m0 >= 1:", p.minitial)) return false;
  } while (p.minitial > p.n || p.minitial <= 0);
  // The upper bound is the m0 accepted just above, so this question must come after it: with m0 =
  // 3, an answer of 4 is asked again.
  do {
    if (!InputInteger(st, "How many lines to add in each step", "Input 1 <= m <= " + std::to_string(p.minitial) + ":",
                      p.m))
      return false;
  } while (p.m > p.minitial || p.m <= 0);
  do {
    if (!InputReal(st, "Probability to add new lines", "Input 0 <= p <= 1:", p.addProbability)) return false;
  } while (p.addProbability > 1 || p.addProbability < 0);
  // Offers half of the probability left over by p, so it can be set only once p is accepted. For p
  // = 0.4 the offer is 0.3, and the prompt shows 0.6 as the limit.
  p.rewireProbability = (1 - p.addProbability) / 2;
  // Keeps p + q within 1: after p = 0.4, an answer of 0.7 gives 1.1 and is asked again.
  do {
    if (!InputReal(st, "Probability to rewire lines",
                   "Input 0 <= q< = " + RealToStr(0, 3, 1 - p.addProbability) + ":", p.rewireProbability))
      return false;
  } while (p.addProbability + p.rewireProbability > 1 || p.rewireProbability < 0);
  // A "no" is an ordinary answer, not a cancel: the generator runs either way.
  p.simple = AskYesNo(st, "Network without multiple lines?");
  return RandomExtendedModelNetwork(st, p);
}

}  // namespace

void RegisterRandomCommands(CommandRegistry& r) {
  r.Register("NoofLines1", [](CommandContext& c) {
    MakeRandom(c, [](State& st) {
      ArcCountParams p;
      p.n = kDefaultVertices;
      return RandomArcCountNetworkDialog(st, p);
    });
  });
  r.Register("VertexDegree1", [](CommandContext& c) {
    MakeRandom(c, [](State& st) {
      OutDegreeRangeParams p;
      p.n = kDefaultVertices;
      return RandomOutDegreeRangeNetworkDialog(st, p);
    });
  });
  static const struct {
    const char* item;
    std::int32_t kind;
  } kBernoulli[] = {{"General2", 1},  {"General3", 2},          {"Acyclic2", 3}, {"Bipartite1", 4},
                    {"Bipartite2", 5}, {"AcyclicBipartite1", 6}, {"N2Mode1", 7}};
  for (const auto& b : kBernoulli) {
    // Copied into the handler, which runs long after this loop has ended.
    const std::int32_t kind = b.kind;
    r.Register(b.item, [kind](CommandContext& c) { Bernoulli(c, kind); });
  }
  // Scale Free: the "Free" check mark under Adding chooses the adding mode.
  static const struct {
    const char* item;
    std::int32_t type;
  } kScaleFree[] = {{"Directed2", 1}, {"Undirected3", 2}, {"Acyclic3", 3}};
  for (const auto& f : kScaleFree) {
    const std::int32_t type = f.type;
    r.Register(f.item, [type](CommandContext& c) {
      // Read at each click rather than at registration, so a changed check mark takes effect on
      // the next run.
      const std::int32_t adding = c.items.Checked("Free1") ? 1 : 2;
      MakeRandom(c, [type, adding](State& st) { return RandomScaleFreeNetworkDialog(st, type, adding); });
    });
  }
  // Partition > Make Network and Partitions > Make Random Network.
  auto fromPartition = [](CommandContext& c, const char* warning, auto worker) {
    CommandRun run(c);
    // Only the partition is checked, so a worker that also takes the current network can receive a
    // null one.
    if (!run.NeedObject(ObjectKind::Partition, warning, true)) return;
    if (!worker(c.st)) return;
    run.PublishAdd(ObjectKind::Network);
  };
  r.Register("Undirected4", [fromPartition](CommandContext& c) {
    fromPartition(c, "Partition must be defined first!", [](State& st) { return RandomGivenDegreeUndirectedNetwork(st); });
  });
  // False registers Input4 and true registers Output5. The question about multiple lines is an
  // argument of the generator call, so it is answered before generation starts.
  for (const bool output : {false, true})
    r.Register(output ? "Output5" : "Input4", [fromPartition, output](CommandContext& c) {
      fromPartition(c, "Partition must be defined first!", [output](State& st) {
        return RandomGivenDegreeNetwork(st, output, AskYesNo(st, "Network without multiple lines?"));
      });
    });
  for (const bool existing : {true, false})
    r.Register(existing ? "ExixtedClassesOnly1" : "All33", [fromPartition, existing](CommandContext& c) {
      fromPartition(c, "Partition must be selected first!", [existing](State& st) {
        return PartitionToTwoModeNetwork(st, existing, st.CurrentNetwork);
      });
    });
  r.Register("MakeRandomNetwork2", [](CommandContext& c) {
    CommandRun run(c);
    // The second operand is passed as the text of the Drugipart selector, and no current object is
    // checked in this handler.
    if (!RandomGivenInOutDegreeNetworkCommand(c.st, c.st.selectors.Drugipart.text)) return;
    run.PublishAdd(ObjectKind::Network);
  });
  // Operations > Petri > Random: the final marking becomes a new partition.
  r.Register("RandomExecution1", [](CommandContext& c) {
    CommandRun run(c);
    // Tests only that both objects exist; their sizes are not compared in this handler.
    if (!run.Need(c.st.CurrentNetwork != nullptr && c.st.CurrentPartition != nullptr,
                  "Network and appropriate partition (marking of places) needed!"))
      return;
    if (!ExecutePetriNetRandom(c.st)) return;
    run.PublishAdd(ObjectKind::Partition);
  });
  r.Register("ExtendedModel1", [](CommandContext& c) { MakeRandom(c, ExtendedModelDialog); });
  r.Register("SmallWorld1", [](CommandContext& c) {
    MakeRandom(c, [](State& st) {
      SmallWorldParams p;
      p.n = kDefaultVertices;
      p.neighbours = 2;
      p.probability = 0.5;
      return RandomSmallWorldNetworkDialog(st, p);
    });
  });
}

}  // namespace vexal
