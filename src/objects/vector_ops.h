// Commands that compute vectors from vectors: arithmetic with a constant and
// of two vectors, normalisation, standardisation, reordering by a
// permutation, fusion, polar and Cartesian coordinates, the constant vector,
// the correlation report and the linear regression; and the two routines that
// turn vector values into class numbers.
//
// Every worker makes its vectors with NewVector (current afterwards), titles
// them and appends its session-log line; the inputs are not changed. The
// element-wise workers treat missing values (999999998 and above) as ordinary
// numbers; the correlation and the regression leave out the vertices with a
// missing value unless Options::IgnoreMissing is on.
#pragma once

#include <string>
#include <string_view>

#include "core/objects.h"

namespace vexal {

class State;
struct Selector;

// ---- One vector (the operand is the current vector; nullptr without one) ----

vec* MultiplyVectorByConstant(State& st, double c);  // MUL1VEC
vec* AddConstantToVector(State& st, double c);       // ADDCONSTVEC
vec* AbsVector(State& st);                           // ABS1VEC
vec* InvertVector(State& st);                        // INV1VEC: 1/v, 0 stays 0
vec* SqrtVector(State& st);                          // SQRT1VEC: sqrt(|v|)
vec* TruncateVector(State& st);                      // TRUNC1VEC
// NORSUM1VEC / NORMAX1VEC; word is "Sum" or "Max".
vec* NormalizeVector(State& st, std::string_view word);
vec* StandardizeVector(State& st);  // STAND1VEC (population deviation)
// EXP1VEC, LN1VEC, POWER1VEC: nullptr when refused (a value too large or not
// positive), after a plain message.
vec* ExpVector(State& st);
vec* LnVector(State& st);
vec* PowerVector(State& st, double x);
// REORVECT by the current permutation: value i is the operand's value at the
// vertex the permutation puts at position i. Refused with a message when the
// permutation names a vertex outside the vector.
vec* ReorderVector(State& st);

// ---- Two vectors ----

vec* AddVectors(State& st, const vec& a, const vec& b);        // ADDV
vec* SubtractVectors(State& st, const vec& a, const vec& b);   // SUBV
vec* MultiplyVectors(State& st, const vec& a, const vec& b);   // MULV
vec* DivideVectors(State& st, const vec& a, const vec& b);     // DIVV
// MINV / MAXV; word is "Min" or "Max".
vec* MinMaxVectors(State& st, const vec& a, const vec& b, std::string_view word);
vec* FuseVectors(State& st, const vec& a, const vec& b);       // FUSEV

// Runs kind 1..7 (ADDV, SUBV, MULV, DIVV, MINV, MAXV, FUSEV) on the current
// vector and the vector titled `secondTitle`, when both exist and (except for
// kind 7) have equal dimensions; then adds the new title to the selector and
// shows it. Otherwise warns and returns nullptr.
vec* TwoVectorsCommand(State& st, const std::string& secondTitle, Selector& selector, int kind);

// CONSTANTVEC: m values c.
vec* CreateConstantVector(State& st, int m, double c);

// INFO2VEC: the report of Pearson's correlation coefficient of a and b; true
// when it could be computed. CommandResults[0] holds it (or -999999999).
bool VectorCorrelation(State& st, const vec& a, const vec& b);
bool VectorCorrelationCommand(State& st, const std::string& secondTitle);

// LINREG: regresses b on a; makes the estimates and then the errors vector
// (current). True when computed. A vertex with a missing value in a or b
// takes no part in the fit and gets the missing value 999999998 where its
// estimate or error cannot be formed.
bool VectorLinearRegression(State& st, const vec& a, const vec& b);
bool VectorRegressionCommand(State& st, const std::string& secondTitle, Selector& selector);

// CARTPOL: radius then angle in degrees (current). With `denormalize` the
// drawing window's unit square is undone first.
bool CartesianToPolarVectors(State& st, const vec& x, const vec& y, bool denormalize);
// POLCART: x then y (current) from radius and angle in degrees. With
// `normalize` they are fitted into the drawing window's unit square.
bool PolarToCartesianVectors(State& st, const vec& r, const vec& t, bool normalize);

// ---- Class numbers from values ----

// class := 1 + the last k (in list order) with value > t_k; 1 when none. The
// thresholds are read from the text by NextSignedField. False (classes
// untouched) when a threshold is not a number; `bad` then holds it.
bool ClassesByThresholds(const vec& v, clu1& partition, int n, std::string_view thresholds,
                         std::string* bad = nullptr);
// class := the smallest c >= 1 with (c - 1) * step + first >= value. Missing
// values, and values whose class would reach 999999998, get 999999998.
// False (classes untouched) when step is not positive.
bool ClassesByStep(const vec& v, clu1& partition, int n, double step, double first);

}  // namespace vexal
