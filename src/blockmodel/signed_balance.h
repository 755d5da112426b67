// Partitioning of signed networks: positive lines should lie inside clusters
// and negative lines between them (BalancePartition), or every block of a
// blockmodel is positive, negative or null (BalanceRelaxed, BalanceTwoMode),
// or the blocks follow a model the user fixed (BalancePrespecified,
// BalanceTwoModePrespecified).
//
// Every worker starts from the current partition, searches by local moves
// from it and from random partitions, and makes one partition per solution
// of the smallest error found. The run's parameters are checked first by
// CheckSignedArguments: the workers assume what it guarantees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;

// The parameters of a run, as the Options panel "Partitioning Signed Graphs"
// or a session-log line gives them.
struct SignedArguments {
  std::int32_t repetitions = 1000;
  double alpha = 0.5;
  std::int32_t nullBlocks = 0;
  std::int32_t minSize = 1;     // minimum (row) cluster size
  std::int32_t minColSize = 1;  // 2-mode: minimum column cluster size
  double penalty = 0.01;
  std::int32_t location = 0;    // null blocks: 0 anywhere, 1 on, 2 off the diagonal
  bool relaxed = false;
  bool positiveDiagonal = false;
  bool prespecified = false;
  // A run from the menu keeps every solution of the smallest error and logs
  // the partitions after the first by their values; a replayed line keeps
  // only the first, and the lines that follow it make the others as the
  // session had them, so that the numbers of later objects do not drift.
  bool equalSolutionsKept = true;
};

// The worker a run takes, by the network's mode and the check boxes.
enum class SignedWorker { Balance, Relaxed, Prespecified, TwoMode, TwoModePrespecified };

// More solutions of equal error are not made (the report tells how many
// there were): a few isolated vertices alone give thousands.
inline constexpr int kMaxSignedSolutions = 1000;

// The arguments the Options panel holds (integers that are not valid read as
// 0, alpha and the penalty as single-precision reals).
SignedArguments SignedArgumentsFromOptions(const State& st);
SignedWorker ChooseSignedWorker(const State& st, const SignedArguments& a);
// The title of the command's report block.
std::string SignedCommandTitle(SignedWorker w, const SignedArguments& a);

// Checks the current network and partition and the arguments for the
// worker, in this order: a network and a partition of equal size, no class
// 0, a 2-mode partition whose column classes all lie above the row classes,
// the ranges of the Options panel, a largest class not above the number of
// vertices (of its mode), and in a 2-mode network every line between a row
// and a column. False after the message of the first failure; nothing made.
bool CheckSignedArguments(State& st, SignedWorker w, const SignedArguments& a);

// The workers. Each works on the current network and partition, writes its
// report lines and (all but the prespecified ones) one session-log line that
// names the first partition made, and leaves the last partition made current.
// A repetition count below 1 runs one repetition.
void BalancePartition(State& st, std::int32_t repetitions, std::int32_t minClusterSize,
                      double alpha);
void BalanceRelaxed(State& st, std::int32_t repetitions, std::int32_t nullBlocks,
                    std::int32_t minClusterSize, double alpha, double penalty,
                    std::int32_t location, bool positiveDiagonal);
void BalanceTwoMode(State& st, std::int32_t repetitions, std::int32_t nullBlocks,
                    std::int32_t minRowClusterSize, double alpha, double penalty,
                    std::int32_t minColClusterSize);
void BalancePrespecified(State& st, std::int32_t repetitions, std::int32_t minClusterSize,
                         double alpha, double penalty);
void BalanceTwoModePrespecified(State& st, std::int32_t repetitions,
                                std::int32_t minRowClusterSize, std::int32_t minColClusterSize,
                                double alpha, double penalty);

// Runs the chosen worker with the arguments (no checks, no bracket). The
// keyword line names the first partition made; with `equalSolutionsKept`
// the partitions after it (all of them for the prespecified workers, which
// log no keyword line) are logged by their values, otherwise they are
// dropped again and their numbers given back.
void RunSignedWorker(State& st, SignedWorker w, const SignedArguments& a);

// The error of the first criterion for a partition (classes[1..n]):
// alpha times the negative values inside clusters plus 1 - alpha times the
// positive values between them, an edge counting as its two arcs.
double BalanceError(const net1& net, const std::vector<std::int32_t>& classes, double alpha);

}  // namespace vexal
