// Partitions (a class number per vertex) and permutations (the vertex at each
// position): the two share the record clu1, one constructor, one disposer,
// one file syntax (".clu" and ".per") with one reader and one writer, and one
// listing. What tells them apart is the list an object belongs to and the
// counter that numbers it; every routine here takes `partition` to choose.
//
// File syntax, as written: "*Vertices <n>", then one value per line. The
// reader also takes several values per line (separated by blanks, "(", ")",
// ",", "/", "[", "]" or "|"; a "-" is a sign, never a separator), "%" comment
// lines before the "*Vertices" line (echoed to the report), and stops at the
// first block end (an empty line, a line of one or two blanks, or a section
// header "*C..", "*H..", "*N..", "*P..", "*V..").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects.h"

namespace vexal {

class State;
class TextReader;
class TextWriter;

// ---- Construction and disposal ----

// Appends a new object of n values (all 0) to the partition list (or the
// permutation list), gives it the next number of its counter, the title of 12
// blanks, and makes it current. Throws std::bad_alloc when n values do not fit
// in memory (callers that take n from input use TryNewPartition). The number
// stays used only under the numbering rule (core/state.h).
clu1* NewPartition(State& st, int n, bool partition);
// NewPartition that warns ("The partition does not fit in memory: ...") and
// returns nullptr instead of throwing (or when EnoughMemoryForValues says no).
clu1* TryNewPartition(State& st, int n, bool partition);
// False, after a warning, when n values of the given size need
// more physical memory than is available. Checked before anything is
// allocated: the system may grant a huge allocation and end the program when
// it is first used. The warning is "Not enough memory for <n> values!", or,
// when `what` says what does not fit, "<what>: <n> values need about <x> MB,
// <y> MB are available."
bool EnoughMemoryForValues(State& st, std::int64_t n, std::size_t bytesPerValue,
                           std::string_view what = {});

// Frees the object and removes it from its list; with `log` writes
// "C <number> DC  (<n>)" ("P ... DP", "DC1"/"DP1" when the number is given
// back). Giving the number back lowers the counter only when the object had
// the newest number. Afterwards `object` and every other reference of the
// state to it (current, second and third partition) no longer name it: the
// current object becomes the first of the list (none when it is empty).
void DisposePartition(State& st, clu1*& object, bool partition, bool giveBack, bool log);
// Asks "Dispose partition <title> ?" (or "permutation ") in a warning box
// with Yes and No; on Yes disposes with logging, keeping the number used.
bool ConfirmDisposePartition(State& st, clu1*& object, bool partition);

// ---- Files ----

// The name with ".clu" (partition) or ".per" appended unless its fourth
// character from the end is ".".
std::string PartitionFileName(const std::string& name, bool partition);

// Reads a file of its own (the extension appended as PartitionFileName does)
// into a new current object titled "<number>. <fileName> (<n>)" and logs
// "C <number> RDC \"<fileName>\" (<n>)" (RDP for permutations). On failure
// the user is told, nothing stays in the lists and the previous current
// object is current again; false.
bool ReadPartitionFile(State& st, const std::string& fileName, bool partition);
// Open-file mode: reads one object from a file the caller holds open,
// starting with the line in State::CurrentLine (a "*Partition <name>" header
// there is skipped); titled with `name`, nothing logged. Afterwards
// State::CurrentLine holds the line that ended the values (empty at the end
// of the file).
bool ReadPartitionFile(State& st, TextReader& in, const std::string& name, bool partition);

// The bytes of the file's body ("*Vertices <n>" and the values) as
// WritePartitionFile writes it.
std::uint64_t PartitionBodyBytes(const clu1& object);

// Writes a file of its own ("*Vertices <n>" and the values), as UTF-8 with a
// byte-order mark when options.SaveUnicode is on, else as 8-bit text, and
// logs "C <number> WC \"<name written>\" (<n>)" (WP for permutations).
// Refused, before anything is written, when the file would not fit where
// it goes (RoomForFile).
bool WritePartitionFile(State& st, const clu1& object, const std::string& fileName,
                        bool partition);
// Open-file mode: writes "*Partition <name>" (or "*Permutation <name>") and
// the body into the caller's open file; `fileName` names it in the report.
// Nothing logged. False when a write failed (the caller closes the file).
bool WritePartitionFile(State& st, const clu1& object, TextWriter& out,
                        const std::string& fileName, bool partition);

// File > Partition (Permutation) > Read: asks the file in Net_Dir, reads it
// and publishes the new object in its selector; Net_Dir becomes the chosen
// file's folder (also after a failed read). True when an object was read.
bool OpenPartitionDialog(State& st);
bool OpenPermutationDialog(State& st);

// ---- Listing ----

// The listing of an object as its window shows it: the caption "Viewing
// Partition   ---    <title>" ("Viewing Permutation ---    <title>") and one
// line per value, "<i>. <value>" (both right-aligned in 10) followed by
// " - <label>" when the current network has vertex data and n vertices.
// Before the 1001st and the 10001st line "Still want to continue?" is asked;
// any answer but Yes ends the listing there (complete = false). A complete
// listing is appended to the report when options.AutoReport is on.
struct ObjectListing {
  std::string caption;
  std::vector<std::string> lines;
  bool complete = false;
};
ObjectListing ViewPartition(State& st, const clu1& object);
ObjectListing ViewPermutation(State& st, const clu1& object);

// ---- Small shared helpers of the partition and permutation commands ----

// The number of values an object really holds (its dimension, never more
// than its array).
int ValueCount(const clu1& object);
// True for values of 999999998 and above.
inline bool IsMissingClass(std::int32_t x) { return x >= MissingClass; }

// Empty when the values are a permutation of 1..n; otherwise what is wrong
// first: "value 0 at position 2 is outside 1..4" or "vertex 3 appears twice
// (positions 1 and 4)" (n values in 1..n without a repeat miss no vertex).
std::string PermutationProblem(const clu1& object);

// Titles "<number>. <text> (<n>)" the object.
void SetObjectTitle(clu1& object, const std::string& text);
// Adds the object's title to the partition (permutation) selector and shows
// it there.
void PublishPartition(State& st, const clu1& object);
void PublishPermutation(State& st, const clu1& object);

}  // namespace vexal
