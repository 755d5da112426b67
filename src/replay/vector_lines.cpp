// The V lines of the vector commands: arithmetic on one vector and on two,
// normalising and standardising, reordering, polar and Cartesian
// coordinates, the correlation report and the regression, vectors made from
// a partition or a permutation, subvectors and shrunk vectors by a
// partition, and the compositions with a partition or a permutation.
#include <functional>
#include <string>

#include "core/objects.h"
#include "core/state.h"
#include "objects/conversions.h"
#include "objects/vector_ops.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

constexpr const char* kVectorsSameDimensions = "Vectors must be of same dimensions!";

using OneVector = vec* (*)(State&);

// "V <new> <KEYWORD> <vector> (<n>)"; `result`: a refusal fails the line.
void AddOneVectorRow(MacroInterpreters& reg, const char* keyword, OneVector worker,
                     bool result = false) {
  reg.Add('V', keyword, "V", [worker, result](State& st, MacroLine&) {
    return worker(st) != nullptr || !result;
  });
}

// "V <new> <KEYWORD> <first> <second> (<n>)": the first vector is held
// before the second is resolved. The worker sees the line for its keyword's
// variant letters.
using TwoVectors = std::function<bool(State&, const MacroLine&, const vec&, const vec&)>;

enum class Test { None, Dimensions };
enum class Result { Done, Worker };

void AddTwoVectorRow(MacroInterpreters& reg, const char* keyword, Test test, Result result,
                     TwoVectors worker, bool prefix = false) {
  auto row = [worker, test, result](State& st, MacroLine& l) {
    const vec& a = *l.operands[0].vector;
    const vec& b = *l.operands[1].vector;
    if (test == Test::Dimensions && !SameDimensions(st, a.dimen, b.dimen, kVectorsSameDimensions))
      return false;
    return worker(st, l, a, b) || result == Result::Done;
  };
  if (prefix) reg.AddPrefix('V', keyword, "V V2", row);
  else reg.Add('V', keyword, "V V2", row);
}

// A worker that makes one vector of two.
template <vec* (*Worker)(State&, const vec&, const vec&)>
bool Made(State& st, const MacroLine&, const vec& a, const vec& b) {
  return Worker(st, a, b) != nullptr;
}

// A constant that Macro > Play offers for change.
bool Constant(State& st, const MacroLine& l, std::size_t k, const char* caption,
              const char* prompt, double& c) {
  c = l.Real(k);
  return PlayReal(st, caption, prompt, c);
}

void RegisterOneVectorLines(MacroInterpreters& reg) {
  // "V <new> MUL1VEC <vector> by <constant> (<n>)"
  reg.Add('V', "MUL1VEC", "V t sr", [](State& st, MacroLine& l) {
    double c = 0;
    if (!Constant(st, l, 2, "Multiply vector by", "", c)) return false;
    MultiplyVectorByConstant(st, c);
    return true;
  });
  // "V <new> ADDCONSTVEC <vector> <constant> (<n>)"
  reg.Add('V', "ADDCONSTVEC", "V sr", [](State& st, MacroLine& l) {
    double c = 0;
    if (!Constant(st, l, 1, "Constant to add to vector values", "", c)) return false;
    AddConstantToVector(st, c);
    return true;
  });
  // "V <new> POWER1VEC <vector> to <exponent> (<n>)"
  reg.Add('V', "POWER1VEC", "V t sr", [](State& st, MacroLine& l) {
    double c = 0;
    if (!Constant(st, l, 2, "Power", "Exponent ", c)) return false;
    return PowerVector(st, c) != nullptr;
  });
  AddOneVectorRow(reg, "ABS1VEC", AbsVector);
  AddOneVectorRow(reg, "INV1VEC", InvertVector);
  AddOneVectorRow(reg, "EXP1VEC", ExpVector, true);
  AddOneVectorRow(reg, "LN1VEC", LnVector, true);
  AddOneVectorRow(reg, "SQRT1VEC", SqrtVector);
  AddOneVectorRow(reg, "TRUNC1VEC", TruncateVector);
  AddOneVectorRow(reg, "STAND1VEC", StandardizeVector);
  reg.Add('V', "NORSUM1VEC", "V", [](State& st, MacroLine&) {
    NormalizeVector(st, "Sum");
    return true;
  });
  reg.Add('V', "NORMAX1VEC", "V", [](State& st, MacroLine&) {
    NormalizeVector(st, "Max");
    return true;
  });
  // "V <new> REORVECT <vector> <permutation> (<n>)"
  reg.Add('V', "REORVECT", "V P", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, l.operands[0].vector->dimen, l.operands[1].partition->dimen,
                        "Cannot reorder vector!"))
      return false;
    ReorderVector(st);
    return true;
  });
}

void RegisterTwoVectorLines(MacroInterpreters& reg) {
  AddTwoVectorRow(reg, "ADDV", Test::Dimensions, Result::Done, Made<AddVectors>);
  AddTwoVectorRow(reg, "SUBV", Test::Dimensions, Result::Done, Made<SubtractVectors>);
  AddTwoVectorRow(reg, "MULV", Test::Dimensions, Result::Done, Made<MultiplyVectors>);
  AddTwoVectorRow(reg, "DIVV", Test::Dimensions, Result::Done, Made<DivideVectors>);
  AddTwoVectorRow(reg, "FUSEV", Test::None, Result::Done, Made<FuseVectors>);
  for (const char* word : {"Min", "Max"})
    AddTwoVectorRow(reg, word[1] == 'i' ? "MINV" : "MAXV", Test::Dimensions, Result::Done,
                    [word](State& st, const MacroLine&, const vec& a, const vec& b) {
                      return MinMaxVectors(st, a, b, word) != nullptr;
                    });
  AddTwoVectorRow(reg, "LINREG", Test::Dimensions, Result::Worker,
                  [](State& st, const MacroLine&, const vec& a, const vec& b) {
                    return VectorLinearRegression(st, a, b);
                  });
  AddTwoVectorRow(reg, "INFO2VEC", Test::Dimensions, Result::Done,
                  [](State& st, const MacroLine&, const vec& a, const vec& b) {
                    return VectorCorrelation(st, a, b);
                  });
  // CARTPOL and POLCART; an eighth letter "N" undoes or fits the drawing
  // window's unit square.
  auto unitSquare = [](const MacroLine& l) { return l.keyword.size() > 7 && l.keyword[7] == 'N'; };
  AddTwoVectorRow(reg, "CARTPOL", Test::Dimensions, Result::Done,
                  [unitSquare](State& st, const MacroLine& l, const vec& a, const vec& b) {
                    return CartesianToPolarVectors(st, a, b, unitSquare(l));
                  }, true);
  AddTwoVectorRow(reg, "POLCART", Test::Dimensions, Result::Done,
                  [unitSquare](State& st, const MacroLine& l, const vec& a, const vec& b) {
                    return PolarToCartesianVectors(st, a, b, unitSquare(l));
                  }, true);
}

void RegisterConversionLines(MacroInterpreters& reg) {
  constexpr const char* kPartitionVector = "Partition and Vector must be of same dimensions!";
  // "V <new> EXTV <vector> <partition> [<classes>] (<n>)"
  reg.Add('V', "EXTV", "V C1 [list]", [kPartitionVector](State& st, MacroLine& l) {
    if (!SameDimensions(st, l.operands[0].vector->dimen, l.operands[1].partition->dimen,
                        kPartitionVector))
      return false;
    ExtractSubvector(st, l.Text(2));
    return true;
  });
  // "V <new> SHRV <vector> <partition> [<kept class>,<mode>] (<n>)"
  reg.Add('V', "SHRV", "V C1 si i", [kPartitionVector](State& st, MacroLine& l) {
    if (!SameDimensions(st, l.operands[0].vector->dimen, l.operands[1].partition->dimen,
                        kPartitionVector))
      return false;
    ShrinkVector(st, l.Int(2), l.Int(3));
    return true;
  });
  reg.Add('V', "MVEC", "C1", [](State& st, MacroLine&) {
    VectorFromPartition(st);
    return true;
  });
  reg.Add('V', "MAKEPERMVEC", "P", [](State& st, MacroLine&) {
    VectorFromPermutation(st);
    return true;
  });
  reg.Add('V', "FUNCCOMPPARTVECT", "C1 V", [](State& st, MacroLine&) {
    ComposePartitionVector(st);
    return true;
  });
  reg.Add('V', "FUNCCOMPPERMVECT", "P V", [](State& st, MacroLine&) {
    ComposePermutationVector(st);
    return true;
  });
}

}  // namespace

void RegisterVectorMacroLines(MacroInterpreters& reg) {
  RegisterOneVectorLines(reg);
  RegisterTwoVectorLines(reg);
  RegisterConversionLines(reg);
}

}  // namespace vexal
