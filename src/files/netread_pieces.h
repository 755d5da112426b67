// Inside the network reader: the lines of a native network after its
// "*Vertices" line, read in pieces. A piece is a run of whole lines; its
// parse (numbers, values, labels, the section it lies in) touches neither the
// network nor the State, so pieces are parsed on several threads at once.
// What a piece makes is then taken into the network in file order: its lines
// go to the next slots, its vertex lines, relation names and warnings are
// applied as if the lines had been read one after the other, and the rings
// are linked once at the end. One thread or many, the network and the
// messages are the same.
//
// A piece's parse starts from the state the lines before it leave (section,
// relation, the word of matrix lines, a matrix read halfway). The threads
// parse from a state foreseen from the header lines of the pieces before;
// the pieces are taken in order, and a piece whose foreseen state is not the
// true one is parsed again from the true one.
// Not for use outside src/files/.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/store.h"
#include "files/native_format.h"

namespace vexal::netread {

// Where the parse of the lines stands between two lines.
struct PieceState {
  native::Section section = native::Section::Vertices;
  std::int32_t relation = 1;
  std::string matrixWord;     // the word of the last list or matrix header with a suffix
  bool inMatrix = false;      // a matrix is read halfway: the next line goes on with it
  std::int64_t row = 1, column = 1;
  bool lastLineShort = false;
  bool operator==(const PieceState& o) const {
    return section == o.section && relation == o.relation && matrixWord == o.matrixWord &&
           inMatrix == o.inMatrix &&
           (!inMatrix || (row == o.row && column == o.column && lastLineShort == o.lastLineShort));
  }
};

// What the parse depends on besides the lines.
struct PieceConfig {
  std::int32_t n = 0, m = 0;
  double threshold = 0;
  int lineMark = 1;
  bool keepVertexData = true;
  bool readVertexLines = true;
  bool utf8 = false;
};

// What a run of lines makes, in the order of the lines.
struct PieceResult {
  PieceState end;                // the state after the last line parsed
  std::int64_t linesRead = 0;    // lines parsed, the one that ended the parse included
  bool ended = false;            // a block end: `stopLine` holds it
  bool failed = false;           // an error: `fatal` are its warnings, `stopLine` the line
  std::vector<std::string> fatal;
  std::string stopLine;

  // The lines made, in order, as compact as the file allows (records are
  // made of them when they are taken into the network): the ends as given
  // (the edge flag in bit 31 of `to`), the relation numbers as runs, the
  // values only from the first that is not 1 on. A file of plain "i j"
  // lines so waits in 8 bytes a line instead of a record's 32.
  struct Made {
    std::int32_t from;
    std::uint32_t to;
  };
  std::vector<Made> made;
  struct Relation {
    std::uint32_t first;  // the first line made in it
    std::int32_t relation;
  };
  std::vector<Relation> relations;
  std::vector<double> values;  // empty while every value is 1
  std::size_t LineCount() const { return made.size(); }
  // The record of line k (links left to the linking); `mark` is the reader's
  // line mark.
  void Fill(std::size_t k, std::int32_t relation, int mark, vexal::lines& r) const;
  linesp base = NilLine;               // the slot of the first once taken in
  // Lines with a description: `text` indexes `texts`; `matrix` is -1 for a
  // line of its own, else the matrix the line belongs to (0 the one read
  // halfway at the start, 1 the first begun in the run, ...), whose lines
  // share one description.
  struct Label {
    std::uint32_t record;
    std::uint32_t text;
    std::int32_t matrix;
  };
  std::vector<Label> labels;
  std::vector<std::string> texts;
  std::int32_t matricesBegun = 0;

  struct Vertex {
    std::int32_t vertex;
    bool inherited;  // the description is the previous vertex line's
    double x, y, z;
    std::uint32_t extraBegin, extraCount;  // in `extra`
    std::string label;
    std::string description;
  };
  std::vector<Vertex> vertices;
  std::vector<double> extra;

  std::vector<std::string> relationNames;  // entries in the order of the headers

  // The first line of the run whose value or coordinate was no number (the
  // warning shown when it is the first of the file) and how many there were.
  struct Warning {
    std::int64_t at = -1;  // line in the run, 0-based
    std::string what, shown;
  };
  Warning badValue, badCoordinate;
  std::int64_t badValues = 0, badCoordinates = 0;
  bool withinMode = false;

  void Clear();
};

// Parses lines one after the other into a PieceResult.
class PieceParser {
 public:
  PieceParser(const PieceConfig& config, const PieceState& start, PieceResult& out);
  // One more line (UTF-8, without its end); false when the parse stops at it
  // (a block end or an error).
  bool Line(std::string_view line);
  // Ends the run: out.end gets the state.
  void Finish();
  // The state now (the records made so far may be taken out of the result
  // between two lines).
  const PieceState& state() const { return state_; }

 private:
  bool Fatal(std::vector<std::string> warnings, std::string_view line);
  bool Header(std::string_view line);
  bool VertexLine(std::string_view line);
  bool ArcLine(std::string_view line, bool edge);
  bool ListLine(std::string_view line, bool edge);
  bool MatrixLine(std::string_view line, bool begin);
  void Add(std::int32_t from, std::int32_t to, std::int32_t relation, double value, bool edge);
  void WithinMode(std::int32_t i, std::int32_t j) {
    if (config_.m > 0 && ((i <= config_.m) == (j <= config_.m))) out_.withinMode = true;
  }
  std::string Decoded(std::string_view s) const;

  const PieceConfig& config_;
  PieceState state_;
  PieceResult& out_;
  std::int64_t at_ = -1;  // the line being parsed, 0-based
  std::int32_t matrix_ = 0;  // the matrix being read: 0 the one read at the start
  std::int64_t matrixText_ = -1;  // its description in out_.texts; -1 not yet made
  native::VertexLine vertex_;
  native::ArcLine arc_;
  native::ListLine list_;
};

// Splits text into lines as the file reader does: at LF (a CR before it
// dropped) or, in old Mac text, at CR, LF or CR LF.
class LineSplitter {
 public:
  LineSplitter(std::string_view text, bool crLines) : rest_(text), crLines_(crLines) {}
  bool Next(std::string_view& raw);
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
  bool crLines_;
};

// The position just after the first line end at or after `from` whose next
// byte is known (so that a CR LF is never cut); npos when there is none.
std::size_t LineStartAfter(std::string_view text, std::size_t from, bool crLines);
// The position after the last such line end; npos when there is none.
std::size_t LastLineStart(std::string_view text, bool crLines);

// A line as the readers give it: UTF-8 (8-bit text converted, invalid UTF-8
// mended); `buffer` holds it when it had to be changed.
std::string_view LineText(std::string_view raw, bool utf8, std::string& buffer);

// The rest of a file or of bytes in memory, in windows of whole lines.
class WindowFeed {
 public:
  virtual ~WindowFeed() = default;
  // The next window (its lines end with it, the last one of the input
  // perhaps without a line end); false at the end of the input.
  virtual bool Next(std::string_view& window) = 0;
  virtual bool Failed() const { return false; }
  // Whether a CR alone ends a line too (old Mac text).
  virtual bool CrLines() const = 0;
};

class MemoryWindows final : public WindowFeed {
 public:
  MemoryWindows(std::string_view rest, bool crLines, std::size_t window)
      : rest_(rest), crLines_(crLines), window_(window) {}
  bool Next(std::string_view& window) override;
  bool CrLines() const override { return crLines_; }

 private:
  std::string_view rest_;
  bool crLines_;
  std::size_t window_;
};

class FileWindows final : public WindowFeed {
 public:
  // Reads `name` from byte `offset` on; `skipLf`: an LF there belongs to
  // the line before.
  FileWindows(const std::string& name, std::uint64_t offset, bool skipLf, bool crLines,
              std::size_t window);
  ~FileWindows() override;
  bool Next(std::string_view& window) override;
  bool Failed() const override { return failed_; }
  bool CrLines() const override { return crLines_; }
  bool Opened() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  bool crLines_, skipLf_, eof_ = false, failed_ = false;
  std::size_t window_;
  std::vector<char> buf_;
  std::size_t used_ = 0, begin_ = 0;  // buf_[begin_, used_) is not handed out yet
};

// Threads kept for a whole read: its windows are many and small, and
// starting threads for each would cost more than their parse. Run(count,
// work) calls work(k) for every k in [0, count) on the team and the calling
// thread and returns when every call is done; a failing call stops the
// others from taking more, and its exception is thrown by Run. Where the
// system starts fewer threads, those started do the work.
class ReadTeam {
 public:
  explicit ReadTeam(int threads);
  ~ReadTeam();
  ReadTeam(const ReadTeam&) = delete;
  ReadTeam& operator=(const ReadTeam&) = delete;

  template <class Work>
  void Run(int count, Work&& work) {
    if (count > 0) Go(count, std::function<void(int)>(std::ref(work)));
  }

 private:
  static void* Start(void* team);
  void Go(int count, const std::function<void(int)>& f);
  // Every worker takes part in every run: the caller waits for all of them,
  // so that none is still in a run when the next one begins.
  void Serve();
  void Drain();

  std::vector<pthread_t> workers_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* work_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::size_t finished_ = 0;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
  std::exception_ptr failed_;
};

}  // namespace vexal::netread
