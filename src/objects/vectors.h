// Vectors: one real value per vertex. The constructor and disposal, the
// vector file (".vec") both ways, either as a file of its own or as one
// section of an open project file, the open dialog and the listing.
//
// Files: one vector is "*Vertices <n>" and n value lines; several vectors
// (the ones numbered in the current cluster) are written as columns. Values
// of one file are all written as integers when every one lies within 1e-6 of
// its integer part, otherwise all with 7 decimals. Missing values (999999998
// and above) are ordinary numbers here.
#pragma once

#include <string>
#include <vector>

#include "core/objects.h"
#include "core/text.h"

namespace vexal {

class State;

// Appends a vector of n values (all 0) to the list, numbers it (under the
// numbering rule, core/state.h), titles it with 12 blanks and makes it current.
vec* NewVector(State& st, int n);

// Sets elements 1..n to 0 / to the missing value 999999998 (the array grows
// to n + 1 elements when shorter).
void ZeroRealArray(std::vector<double>& a, int n);
void FillRealArrayMissing(std::vector<double>& a, int n);

// Frees the vector and unlinks it; logs "V <v> DV  (<n>)" or, giving the
// number back, "V <v> DV1  (<n>)" when `log` is set. The counter is lowered
// when the number is given back (or nothing is logged) and the vector had
// the newest number. The variable and any current vector that was this one
// become the first vector of the list (nil when empty).
void DisposeVector(State& st, vec*& var, bool log, bool giveBack);
// Asks "Dispose <title> ?"; on Yes disposes with logging, the number kept.
bool ConfirmDisposeVector(State& st, vec*& var);

// Reads one vector, or one per column. With `ownFile` the named file is
// opened (".vec" appended to a name without extension) and the RDV line is
// logged; without it the reader reads on from `open`, the project file whose
// "*Vector" line is in State::CurrentLine, and leaves the line that ended the
// values in State::CurrentLine. A read that fails shows why and removes what
// it had made; the current vector is then the one before. True on success.
bool ReadVectorFile(State& st, const std::string& fileName, bool ownFile,
                    TextReader* open = nullptr);

// Writes the vector, or with d > 0 the vectors whose numbers are members of
// the current cluster as columns (they must all have d values). With
// `ownFile` the named file is created (".vec" appended when needed) in the
// encoding of Options::SaveUnicode and the WV line is logged; without it the
// section ("*Vector <name>" and the body) goes to `open`. True when written.
bool WriteVectorFile(State& st, vec* v, const std::string& fileName, int d, bool ownFile,
                     TextWriter* open = nullptr);
// The bytes of the vector's body ("*Vertices <n>" and the values) as
// WriteVectorFile writes it: a cheap bound from above, or with `exact` the
// size of its text made once.
std::uint64_t VectorBodyBytes(const vec& v, bool exact);

// File > Vector > Read: asks the file ("Vexal vectors (*.vec)|*.vec", from
// Net_Dir), reads it, publishes the result in the selector `Vector` and keeps
// the file's folder as Net_Dir. True when read.
bool OpenVectorDialog(State& st);

// The listing of a vector: one line per value ("<i>. <value> - <label>"),
// asking "Still want to continue?" before the 1001st and 10001st line. The
// lines go to `lines`; with Options::AutoReport a complete listing is also
// appended to the report. False when the user stopped it.
bool ViewVector(State& st, const vec& v, std::vector<std::string>& lines);
// The caption of that listing.
std::string ViewVectorCaption(const vec& v);

}  // namespace vexal
