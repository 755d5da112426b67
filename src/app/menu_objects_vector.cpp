// Handlers of the Vector menu (new vectors, transforms of the current vector,
// partitions and permutations made from it) and of the Vectors menu (the
// current vector with the second vector of the selector Drugivekt).
#include <string>

#include "app/command_skeleton.h"
#include "app/menu_objects.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/conversions.h"
#include "objects/vector_ops.h"

namespace vexal {

namespace {

constexpr const char* kVectorAndPartition = "Vector and Partition of equal size needed!";
constexpr const char* kTwoVectors = "Select two vectors of same dimensions first!";

// Both pointers are tested before the sizes are compared, so a missing vector or partition gives
// false and is not dereferenced. Extract2Click and ShrinkVectorItem share this precondition.
bool VectorAndPartitionOfEqualSize(const State& st) {
  return st.CurrentVector != nullptr && st.CurrentPartition != nullptr &&
         st.CurrentVector->dimen == st.CurrentPartition->dimen;
}

const std::string& SecondVectorTitle(CommandContext& ctx) { return ctx.st.selectors.Drugivekt.text; }

void CreateNullVector1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  std::int32_t n = NetworkSizeOr(ctx.st, 1);
  if (!run.AskInteger("Dimension of vector", "", n)) return;
  // The constant of the last successful run is the first answer; it comes back from the text that
  // the end of this handler stores.
  double constant = StrToDoubleOrZero(run.Hint());
  if (!run.AskReal("Constant", "", constant)) return;
  if (CreateConstantVector(ctx.st, n, constant) == nullptr) return;
  run.PublishAdd(ObjectKind::Vector);
  // Stored after the vector exists, so a cancelled question or a failed creation keeps the former
  // constant.
  run.RememberHint(RealToStr(0, 8, constant));
}

void Extract2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.Need(VectorAndPartitionOfEqualSize(ctx.st), kVectorAndPartition)) return;
  // The class list is read from the same item hint that the Partition menu uses, so both menus
  // propose the same classes. The dialog works on this local string; the handler itself does not
  // write it back.
  std::string list = ctx.items.Hint("Partition2");
  if (!ExtractSubvectorDialog(ctx.st, list)) return;
  run.PublishAdd(ObjectKind::Vector);
}

// Sum, Mean, Min, Max, Median: modes 1 to 5.
void ShrinkVectorItem(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.Need(VectorAndPartitionOfEqualSize(ctx.st), kVectorAndPartition)) return;
  // The mode is passed on unchanged, so its numbering has to agree with the order of kShrink in
  // RegisterVectorMenuCommands.
  if (!ShrinkVectorDialog(ctx.st, mode)) return;
  run.PublishAdd(ObjectKind::Vector);
}

void FirstThresholdandStep1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Vector)) return;
  if (!PartitionFromVectorByStepDialog(ctx.st)) return;
  run.PublishAdd(ObjectKind::Partition);
}

// The line is cleared before the vector is checked, so a click that is then refused has dropped it
// as well.
void SelectedThresholds2Click(CommandContext& ctx) {
  // A remembered macro line would answer the dividing values unasked.
  ctx.st.CurrentLine.clear();
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Vector)) return;
  if (!PartitionFromVectorDialog(ctx.st)) return;
  run.PublishAdd(ObjectKind::Partition);
}

// A transform of the current vector without questions.
template <class Worker>
void TransformVector(CommandContext& ctx, Worker worker) {
  MakeFromCurrent(ctx, ObjectKind::Vector, ObjectKind::Vector, worker);
}

// A transform with one real parameter. The question always starts from the
// same first answer: nothing is remembered.
template <class Worker>
void TransformWithParameter(CommandContext& ctx, const char* caption, const char* prompt,
                            double first, Worker worker) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Vector)) return;
  // The question edits this local copy; the next click starts from the caller's value again.
  double x = first;
  if (!run.AskReal(caption, prompt, x)) return;
  if (worker(ctx.st, x) == nullptr) return;
  run.PublishAdd(ObjectKind::Vector);
}

// Cartesian -> Polar (toPolar) and Polar -> Cartesian: the current vector
// and the second one are the two coordinates.
void CoordinateTransform(CommandContext& ctx, bool toPolar) {
  CommandRun run(ctx);
  State& st = ctx.st;
  // The second vector is looked up by the selector's title at the time of the click; a null result
  // is caught by the test below. If the title is that of the current vector, both coordinates can
  // be the same vector, and the size test passes.
  const vec* second = st.FindVectorByTitle(SecondVectorTitle(ctx));
  if (!run.Need(st.CurrentVector != nullptr && second != nullptr &&
                    st.CurrentVector->dimen == second->dimen,
                kTwoVectors))
    return;
  // The reference is taken after Need has ruled out a null current vector; moving it up would
  // dereference a missing one.
  const vec& first = *st.CurrentVector;
  bool done = false;
  // The question differs by direction: going to polar it offers to undo the window scaling of the
  // input, coming back it offers to apply that scaling to the result. Answering no still runs the
  // transform.
  if (toPolar) {
    const bool denormalize = run.AskYesNo("Denormalize from Vexal Draw window size?");
    done = CartesianToPolarVectors(st, first, *second, denormalize);
  } else {
    const bool normalize = run.AskYesNo("Normalize for Vexal Draw window size?");
    done = PolarToCartesianVectors(st, first, *second, normalize);
  }
  // The worker reports success as a flag, not as a new vector, so the vector list is refilled
  // instead of adding a single object.
  if (done) run.PublishRefill(ObjectKind::Vector);
}

}  // namespace

void RegisterVectorMenuCommands(CommandRegistry& r) {
  // Vector.
  r.Register("CreateNullVector1", CreateNullVector1Click);
  r.Register("Extract2", Extract2Click);
  // The position in this table fixes the mode: index 0, Sum2, is mode 1 and index 4, Median2, is
  // mode 5. Reordering the names would silently change what the menu items compute.
  static constexpr const char* kShrink[] = {"Sum2", "a1", "Min3", "Max4", "Median2"};
  // The handlers capture mode by value, because they run long after the loop variable is gone.
  for (int mode = 1; mode <= 5; ++mode)
    r.Register(kShrink[mode - 1], [mode](CommandContext& c) { ShrinkVectorItem(c, mode); });
  r.Register("FirstThresholdandStep1", FirstThresholdandStep1Click);
  r.Register("SelectedThresholds2", SelectedThresholds2Click);
  r.Register("byTruncating1", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Vector, ObjectKind::Partition, PartitionFromVectorByTruncation);
  });
  r.Register("MakePermutation2", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Vector, ObjectKind::Permutation, PermutationFromVector);
  });
  // The first answers of these three items leave the values as they are: times 1, plus 0, to the
  // power 1. Accepting the proposal therefore gives a vector with unchanged values.
  r.Register("Multiplyby1", [](CommandContext& c) {
    TransformWithParameter(c, "Multiply vector by", "", 1, MultiplyVectorByConstant);
  });
  r.Register("AddConstant2", [](CommandContext& c) {
    TransformWithParameter(c, "Constant to add to vector values", "", 0, AddConstantToVector);
  });
  r.Register("Power1", [](CommandContext& c) {
    TransformWithParameter(c, "Power", "Exponent ", 1, PowerVector);
  });
  r.Register("Abs1", [](CommandContext& c) { TransformVector(c, AbsVector); });
  r.Register("Sqrt1", [](CommandContext& c) { TransformVector(c, SqrtVector); });
  r.Register("Truncate1", [](CommandContext& c) { TransformVector(c, TruncateVector); });
  r.Register("Invert1", [](CommandContext& c) { TransformVector(c, InvertVector); });
  r.Register("Exp1", [](CommandContext& c) { TransformVector(c, ExpVector); });
  r.Register("Ln1", [](CommandContext& c) { TransformVector(c, LnVector); });
  // NormalizeVector takes the kind of norm as a second argument, so a lambda fixes it and leaves
  // the one-argument worker that TransformVector expects.
  r.Register("Sum1", [](CommandContext& c) {
    TransformVector(c, [](State& st) { return NormalizeVector(st, "Sum"); });
  });
  r.Register("Max1", [](CommandContext& c) {
    TransformVector(c, [](State& st) { return NormalizeVector(st, "Max"); });
  });
  r.Register("Standardize1", [](CommandContext& c) { TransformVector(c, StandardizeVector); });

  // Vectors: the commands check both vectors and publish by themselves.
  static constexpr const char* kTwo[] = {"AddVectors1", "Subtract1", "MultiplyVectors1",
                                         "DivideFirstbySecond1", "MinV1V21", "MaxV1V21",
                                         "FuseVectors1"};
  // As with kShrink, the position gives the number: Subtract1 at index 1 is kind 2, FuseVectors1
  // at index 6 is kind 7. A new name needs a matching kind in TwoVectorsCommand and a higher loop
  // bound.
  for (int kind = 1; kind <= 7; ++kind)
    r.Register(kTwo[kind - 1], [kind](CommandContext& c) {
      TwoVectorsCommand(c.st, SecondVectorTitle(c), c.st.selectors.Vector, kind);
    });
  r.Register("LinearRegression1", [](CommandContext& c) {
    VectorRegressionCommand(c.st, SecondVectorTitle(c), c.st.selectors.Vector);
  });
  r.Register("Info2", [](CommandContext& c) { VectorCorrelationCommand(c.st, SecondVectorTitle(c)); });
  r.Register("CartesianPolar2", [](CommandContext& c) { CoordinateTransform(c, true); });
  r.Register("PolarCartesian1", [](CommandContext& c) { CoordinateTransform(c, false); });
}

}  // namespace vexal
