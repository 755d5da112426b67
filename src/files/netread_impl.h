// Inside the network reader: the line sources and the reader of one file,
// shared by the native reader (netread.cpp) and the readers of the foreign
// formats (foreign_dl.cpp, foreign_gedcom.cpp, foreign_molecule.cpp). Not for
// use outside src/files/.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/store.h"
#include "core/text.h"
#include "files/native_format.h"
#include "files/netread.h"
#include "files/netread_pieces.h"

namespace vexal {

class State;
struct clu1;
struct vec;

namespace netread {

struct GedcomLine;

// ---- Where the lines come from ----

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line (UTF-8, without its line end), valid until the next call;
  // false at the end.
  virtual bool Next(std::string_view& line) = 0;
  virtual bool Utf8() const = 0;
  // Lines read so far from the start of the file.
  virtual std::int64_t LineNumber() const = 0;
  virtual bool Failed() const = 0;
  // Starts again at the first line (formats read in two passes); false when
  // the source cannot go back (a file its caller holds open).
  virtual bool Rewind() = 0;
  // The bytes not read yet, for a reader that takes the rest in windows
  // (0 and no windows when the source cannot hand them out: a file its
  // caller holds open goes on line by line after the network).
  virtual std::uint64_t RestBytes() const { return 0; }
  virtual std::unique_ptr<WindowFeed> RestWindows(std::size_t /*window*/) { return nullptr; }
};

class ReaderSource final : public LineSource {
 public:
  // `reopen`: the name to open again on Rewind; empty when the caller holds
  // the reader open and it must not be moved.
  ReaderSource(TextReader& in, std::string reopen) : in_(in), reopen_(std::move(reopen)) {}
  bool Next(std::string_view& line) override {
    if (!in_.ReadLine(buf_)) return false;
    line = buf_;
    return true;
  }
  bool Utf8() const override { return in_.IsUtf8(); }
  std::int64_t LineNumber() const override { return in_.LineNumber(); }
  bool Failed() const override { return in_.Failed(); }
  bool Rewind() override { return !reopen_.empty() && in_.Open(reopen_); }
  std::uint64_t RestBytes() const override;
  std::unique_ptr<WindowFeed> RestWindows(std::size_t window) override;

 private:
  TextReader& in_;
  std::string reopen_;
  std::string buf_;
};

// The bytes of a whole file, split into lines as TextReader splits a file.
class MemorySource final : public LineSource {
 public:
  explicit MemorySource(std::string_view bytes);
  bool Next(std::string_view& line) override;
  bool Utf8() const override { return utf8_; }
  std::int64_t LineNumber() const override { return lineNumber_; }
  bool Failed() const override { return false; }
  bool Rewind() override;
  std::uint64_t RestBytes() const override { return rest_.size(); }
  std::unique_ptr<WindowFeed> RestWindows(std::size_t window) override;

 private:
  std::string_view all_, rest_;
  bool utf8_ = false;
  bool crLines_ = false;  // old Mac text: lines end at CR alone
  std::int64_t lineNumber_ = 0;
  std::string buf_;
};

// ---- Small text helpers ----

// The name unchanged when a "." stands fourth, third or second from its end,
// otherwise with the extension appended.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);
// Opens a file for reading; false for a folder or a file that cannot be opened.
bool OpenForReading(TextReader& in, const std::string& name);

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool EndsWithNoCase(std::string_view text, std::string_view tail);
// What the title lines of a molecule list or a ball-and-stick file end
// with: the file name's extension with its dot (the writer titles a molecule
// with the file's name, so every name of the file reads: "a6.bs" renamed
// "x.bs"); the last four characters of a name whose extension holds no
// letter (a line of numbers could end like ".5") or that has none.
std::string_view MoleculeTitleEnding(std::string_view fileName);
bool ContainsNoCase(std::string_view text, std::string_view part);
// The text without blanks and tabs at both ends.
std::string_view Trimmed(std::string_view s);
// A line as a message quotes it: cut when it is very long.
std::string Shown(std::string_view line);

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TransparentHash, std::equal_to<>>;

// ---- The reader of one file ----

class NetworkReader {
 public:
  NetworkReader(State& st, std::string name, std::string fileName, bool logIt)
      : st_(st), name_(std::move(name)), fileName_(std::move(fileName)), log_(logIt) {}

  int kind = kAdjacencyLines;
  std::int32_t m = 0;

  void Begin();
  // Reads the network(s) from the source; false when nothing was made.
  bool Read(LineSource& src);
  // Ends a failed read before any line was read.
  void Fail(const std::string& warning);

 private:
  enum class Detected { Native, Foreign, Empty, NoHeader, BadHeader, NotUnderstood };

  // ---- Detection (netread.cpp) ----
  Detected Detect();
  Detected DetectAfterTitle();
  Detected DetectBallAndStick();
  Detected DetectGedcom();
  Detected DetectDl(std::string_view dimension);

  // ---- Native format (netread_pieces.cpp) ----
  // The lines after "*Vertices": a large rest of a file in windows whose
  // pieces are parsed on several threads, anything else line by line; the
  // rings are linked at the end.
  bool ReadLines();
  bool ReadLinesOneByOne();
  // `restBytes`: the bytes the windows hold in all (for mapping the room of
  // the lines to come ahead).
  bool ReadWindows(WindowFeed& windows, ReadTeam& team, std::size_t pieceBytes, std::uint64_t restBytes);
  // Takes what a run of lines made into the network, in file order:
  // `firstLine` is the number of its first line in the file. False when the
  // run ended in an error (the read is abandoned).
  // The records are copied to their slots at once, or later by CopyRecords
  // (`copyNow` false), which may run on several threads.
  bool Commit(PieceResult& r, std::int64_t firstLine, bool copyNow);
  void CopyRecords(const PieceResult& r);
  void CountLinesTo(std::int64_t counter);
  // The rings on `threads` of the team (ranges of vertices).
  void LinkRings(ReadTeam& team, int threads);
  // One matrix from this line on; `described`: its lines carry the
  // description of the section's word (UCINET DL files).
  bool ReadMatrix(std::string_view line, std::int32_t relation, bool described);

  // ---- Foreign formats ----
  bool ReadForeign();
  bool ReadDl();                                // foreign_dl.cpp
  bool ReadAdjacencyLines(bool molecule);       // foreign_molecule.cpp
  bool ReadMoleculeList();
  bool ReadBallAndStick();
  bool ReadMdlMol();
  bool ReadGedcom();                            // foreign_gedcom.cpp
  bool ReadGedcomOreGraph();
  bool ReadGedcomPGraph();
  bool ReadGedcomBipartitePGraph();
  bool ReadGedcomGodparents();
  // Record number -> vertex of the individuals (the first record of a number).
  std::vector<std::int32_t> IndividualVertices() const;
  // The vertex of an individual by record number; 0 (counted) when no
  // record has a number below the largest individual's; -1 when the number
  // lies above it (or could not be read: LinkNumber's -1).
  std::int32_t Individual(const std::vector<std::int32_t>& vertexOf, std::int64_t number);
  // A link naming a record number above every record of its kind: the file
  // names what it does not define. "Error, value too big!" and the line; the
  // read is abandoned.
  bool ValueTooBig(std::string_view line);
  // After BIRT, DEAT or MARR: the year of the DATE line that follows (and
  // `line` the line after it), or the missing value with `line` the line
  // that follows, to be read as a line of the record.
  double YearOfNextLine(std::string_view& line, bool& have);
  // NAME, SEX, BIRT and DEAT of individual v in the Ore graph and the
  // bipartite P-graph; true when the next line has been read already.
  struct IndividualData {
    std::uint32_t woman, man;  // description cells
    vec* birth;
    vec* death;
  };
  bool IndividualLine(const GedcomLine& g, std::string_view& line, bool& have, std::int32_t v,
                      const IndividualData& data);

  // ---- Shared steps ----
  // The next line of the source, uncounted (detection); false at the end.
  // Either keeps lastLine_ on the line read (or empty), which must never
  // point at a line the source has given up.
  bool Peek(std::string_view& line);
  // Starts again at the first line of the source; false when it cannot.
  bool Rewind();
  // The next line of the source, counted; false at the end.
  bool NextLine(std::string_view& line);
  void CountLine();
  std::string Decoded(std::string_view s) const {
    return utf8_ ? std::string(s) : DecodeEntities(s);
  }
  // Refuses a vertex count (or an array of that many elements of
  // `bytesPerElement` each) that does not fit in the memory available.
  bool Fits(std::int64_t count, std::uint64_t bytesPerElement, const std::string& what);
  bool MemoryAllows(std::int64_t count, std::uint64_t bytesPerElement);
  // The node of a line description shared by the lines that carry it (a
  // new node for each use when EqualLineLabelsCheck is off).
  kazlinelab SharedLineNode(const std::string& text);
  // A new network of n vertices with default vertices; current.
  net1* MakeNetwork(std::int32_t n, std::int32_t firstMode);
  // Shows the messages of an error in a line and abandons the read.
  bool LineFailed(std::initializer_list<std::string> warnings, std::string_view line);
  bool LineFailed(const std::vector<std::string>& warnings, std::string_view line);
  // Abandons the read: every object it made is removed again.
  bool Abandon();
  // Titles the current network and finishes the report (and the command).
  void TitleNetwork(const std::string& suffix);
  void Finish();

  // Lines without a description of their own are added in batches: linking
  // a line into its rings misses the cache twice, and a tight loop of
  // additions lets those misses overlap (with the records asked for ahead of
  // time), where parsing between two additions would keep them apart. This
  // more than halves the time of a large read.
  void Add(std::int32_t from, std::int32_t to, std::int32_t relation, double value, bool edge,
           kazlinelab node) {
    batch_.push_back({from, to, relation, edge, value, node});
    if (batch_.size() == kBatch) Flush();
  }
  void Flush();
  void WithinMode(std::int32_t i, std::int32_t j) {
    if (m > 0 && ((i <= m) == (j <= m))) withinMode_ = true;
  }

  State& st_;
  std::string name_;      // as the caller gave it: title, log line
  std::string fileName_;  // as opened: messages, extension test
  bool log_;
  bool playing_ = false;
  LineSource* src_ = nullptr;
  bool utf8_ = false;
  double startTime_ = 0;

  std::int32_t n_ = 0;
  std::string headerLine_;
  native::LineError headerError_ = native::LineError::None;
  std::string headerBad_;
  std::string_view lastLine_;
  std::string endLine_;
  std::string titleLine_;          // molecule formats: the title that was recognised
  std::int64_t titleLineNumber_ = 0;
  std::int32_t dlRelations_ = 1;   // UCINET DL: number of matrices
  std::int64_t gedcomFamilies_ = 0;
  std::int64_t gedcomLargest_ = 0;  // largest record number of a GEDCOM file
  std::int64_t gedcomLargestIndividual_ = 0;  // largest record number of an individual
  // The record numbers of the individuals in file order: a family record may
  // name an individual whose record comes later.
  std::vector<std::int32_t> gedcomIndividuals_;

  net1* net_ = nullptr;
  // What was there before the read, so that a failed read takes back all
  // it made (networks, and the partitions and vectors of GEDCOM).
  std::size_t networksBefore_ = 0, partitionsBefore_ = 0, vectorsBefore_ = 0;
  net1* previousCurrent_ = nullptr;
  clu1* previousPartition_ = nullptr;
  vec* previousVector_ = nullptr;
  std::int32_t previousCounter_ = 0, previousPartitionCounter_ = 0, previousVectorCounter_ = 0;
  bool marked_ = false;

  bool keepVertexData_ = true;
  bool readVertexLines_ = true;
  double threshold_ = 0;
  int lineMark_ = 1;
  std::int64_t lineCounter_ = 1;
  std::int32_t networksRead_ = 0;  // molecule lists: networks made from the file
  bool withinMode_ = false;

  // Warnings that leave the line usable: the first is shown, all are counted.
  std::int64_t badValues_ = 0;
  std::int64_t badCoordinates_ = 0;
  std::int64_t badBonds_ = 0;          // molecule bonds naming no atom
  std::int64_t missingPersons_ = 0;    // GEDCOM links naming no individual

  // Vertex descriptions: the previous one (inheritance) and, with
  // EqualVertexLabelsCheck, the cell of every text read so far.
  std::string previousDescription_;
  std::uint32_t previousCell_ = 0;
  TextMap<std::uint32_t> cells_;

  // The word of the last list or matrix header with a relation suffix: the
  // description of the lines of a matrix.
  std::string matrixWord_;
  // Every header with a relation suffix puts its entry in front of the
  // network's relation names; they are joined once at the end, since putting
  // each in front of a growing text would take quadratic time.
  std::vector<std::string> relationNames_;

  // The native lines: what their parse depends on, the state between two
  // runs of lines, and the shared description of the matrix read last (the
  // matrices are counted in file order).
  PieceConfig config_;
  PieceState pieceState_;
  std::int64_t matrixSerial_ = 0;
  std::int64_t matrixNodeSerial_ = -1;
  kazlinelab matrixNode_ = 0;
  bool endedByLine_ = false;

  struct Pending {
    std::int32_t from, to, relation;
    bool edge;
    double value;
    kazlinelab node;
  };
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kAhead = 12;
  std::vector<Pending> batch_;
};

}  // namespace netread
}  // namespace vexal
