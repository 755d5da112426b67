// Tab-delimited text for spreadsheets and other programs.
#include "files/tabexport.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "core/intlists.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/outbuffer.h"

namespace vexal {

namespace {

// Numbers formatted in place, each read back as the value it is: a whole
// number as an integer, any other with 7 decimals where they read back as
// the value, else with the digits it takes ("2.5e-08": 7 decimals, or an
// integer for every value within 1e-6 of one, wrote 0 for it, which R's
// read.delim and a spreadsheet then read). Infinities and NaN are "+Inf",
// "-Inf" and "Nan", which R reads. The decimal point is the locale's.
class NumberWriter {
 public:
  explicit NumberWriter(OutputBuffer& out) : out_(out), point_(LocaleDecimalSeparator()) {}
  void Real(double x) {
    if (x == 0) {  // most cells of a matrix
      out_.Char('0');
      return;
    }
    if (!std::isfinite(x) || x == std::trunc(x)) {
      out_.Real(0, 0, x);
      return;
    }
    char buf[64];
    char* end = FormatReal(buf, 0, 7, x);
    double back = 0;
    if (end == nullptr || std::from_chars(buf, end, back).ec != std::errc() || back != x)
      end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    if (point_ == ".") {
      out_.Text(std::string_view(buf, static_cast<std::size_t>(end - buf)));
      return;
    }
    for (char* p = buf; p < end; ++p) {
      if (*p == '.') out_.Text(point_);
      else out_.Char(*p);
    }
  }
  void Int(std::int64_t x) { out_.Int(x, 0); }

 private:
  OutputBuffer& out_;
  std::string point_;
};

// A text field: between double quotes when it holds a blank, a tab, a
// double quote or a line break (a UTF-8 file holds labels as they are, and
// readers of such files take a line break between quotes as part of the
// field), else as it is.
std::string Field(std::string_view text) {
  if (text.find_first_of(" \t\"\r\n") == std::string_view::npos) return std::string(text);
  return DoubleQuoted(text);
}

std::string LabelField(bool utf8, std::string_view label) {
  return Field(utf8 ? std::string(label) : EncodeEntities(label));
}
std::string LabelField(const TextWriter& out, std::string_view label) { return LabelField(out.IsUtf8(), label); }

// Creates the file, bounded as `need` allows, or warns; the command has not
// begun yet. A file that would not fit where it goes by the rough bound
// `need` is refused first when its exact size, exact(), does not fit either.
template <class Exact>
bool Create(State& st, TextWriter& out, const std::string& name, const FileNeed& need, Exact&& exact) {
  SaveLimit limit;
  if (!RoomForFile(st, name, need, exact, limit)) return false;
  if (out.Create(name, st.options.SaveUnicode)) {
    out.Limit(limit);
    return true;
  }
  bool ok = true;
  WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
  return false;
}

// The most bytes of a label's field: entities of up to 9 bytes for a
// letter of an 8-bit file, or doubled quotes, and the quotes around.
std::uint64_t FieldBound(std::string_view label) { return 10 * label.size() + 4; }

bool Finish(State& st, TextWriter& out) {
  if (out.Close()) return true;
  bool ok = true;
  WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
  return false;
}

}  // namespace

std::string DoubleQuoted(std::string_view text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

std::string TabFileName(const std::string& name) {
  if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
  return name + ".txt";
}

bool ExportPartitionsVectorsTabDelimited(State& st, const std::string& fileName, int selection,
                                         int kinds, int headerStyle) {
  const std::string name = TabFileName(fileName);
  auto chosen = [&](std::int32_t number, bool current) {
    if (selection == TabCurrent) return current;
    if (selection == TabByCluster)
      return st.CurrentCluster != nullptr && RingContains(st.CurrentCluster->k, number);
    return true;
  };
  std::vector<const clu1*> partitions;
  std::vector<const vec*> vectors;
  if (kinds != TabVectors)
    for (const auto& c : st.Partitions)
      if (chosen(c->oznaka_tabele, c.get() == st.CurrentPartition)) partitions.push_back(c.get());
  if (kinds != TabPartitions)
    for (const auto& v : st.Vectors)
      if (chosen(v->oznaka_tabele, v.get() == st.CurrentVector)) vectors.push_back(v.get());
  std::int32_t m = 0;
  for (const clu1* c : partitions) m = std::max(m, c->dimen);
  for (const vec* v : vectors) m = std::max(m, v->dimen);
  const net1* net = st.CurrentNetwork;
  const bool labels = st.VertexDataKept && net != nullptr;
  const std::uint64_t objects = partitions.size() + vectors.size();
  FileNeed need{objects * static_cast<std::uint64_t>(m), "values", 512 * (objects + 1), 0};
  for (std::int32_t j = 1; j <= m; ++j) {
    need.bytes += 16 + 32 * objects;
    if (labels && net->HasVertexData() && j <= net->dimen) need.bytes += FieldBound(net->vd[static_cast<std::size_t>(j)].id);
  }
  // A whole value of 1e15 or more is written in full: a byte for each digit.
  for (const vec* v : vectors)
    for (std::int32_t j = 1; j <= v->dimen; ++j) {
      const double a = std::fabs(v->p[static_cast<std::size_t>(j)]);
      if (a >= 1e15 && std::isfinite(a)) need.bytes += static_cast<std::uint64_t>(std::log10(a)) + 2;
    }
  // The table, written to `file` or counted there.
  auto table = [&](TextWriter& file) {
    OutputBuffer out(file);
    NumberWriter number(out);
    auto name = [&](char letter, std::int32_t k, const std::string& title) {
      out.Char('\t');
      if (headerStyle == 1) {
        out.Char(letter);
        out.Int(k, 0);
        return;
      }
      const std::size_t blank = title.find(' ');
      const std::string text(
          Utf8Left(blank == std::string::npos ? std::string_view() : std::string_view(title).substr(blank + 1), 100));
      out.Text(DoubleQuoted(file.IsUtf8() ? text : EncodeEntities(text)));
    };
    out.Text("Number");
    if (labels) out.Text("\tLabel");
    for (const clu1* c : partitions) name('C', c->oznaka_tabele, c->vsebina);
    for (const vec* v : vectors) name('V', v->oznaka_tabele, v->vsebina);
    out.LineEnd();
    for (std::int32_t j = 1; j <= m; ++j) {
      number.Int(j);
      if (labels) {
        out.Char('\t');
        if (net->HasVertexData() && j <= net->dimen)
          out.Text(LabelField(file, net->vd[static_cast<std::size_t>(j)].id));
      }
      for (const clu1* c : partitions) {
        out.Char('\t');
        if (j <= c->dimen) number.Int(c->p[static_cast<std::size_t>(j)]);
      }
      for (const vec* v : vectors) {
        out.Char('\t');
        if (j <= v->dimen) number.Real(v->p[static_cast<std::size_t>(j)]);
      }
      out.LineEnd();
    }
  };
  auto exact = [&] {
    TextWriter counter;
    counter.CreateCounter(st.options.SaveUnicode);
    table(counter);
    counter.Flush();
    return counter.Counted();
  };
  TextWriter file;
  if (!Create(st, file, name, need, exact)) return false;
  BeginCommand(st, "Saving Partition(s)/Vector(s) to tab delimited file   ---    " + name);
  table(file);
  if (!Finish(st, file)) return false;
  EndCommand(st);
  if (selection != TabByCluster) {
    // The line names every object the table came from, so that its replay
    // writes the same table whatever is current then: the current partition
    // and vector (both when both were written: "V <vector>" after the
    // settings), and the network of the labels ("N <network>" at the end).
    // Kinds that meet
    // no object of a kind are logged as the kind that was written.
    const bool anyPartition = !partitions.empty(), anyVector = !vectors.empty() && st.CurrentVector != nullptr;
    if (kinds == TabBoth && anyPartition && !anyVector) kinds = TabPartitions;
    if (kinds == TabBoth && anyVector && !anyPartition) kinds = TabVectors;
    const bool partitionHead = st.CurrentPartition != nullptr && kinds != TabVectors;
    std::string line;
    if (partitionHead) line = "C " + std::to_string(st.CurrentPartition->oznaka_tabele);
    else if (st.CurrentVector != nullptr) line = "V " + std::to_string(st.CurrentVector->oznaka_tabele);
    else line = "C 0";
    line += " WTABCLUVEC \"" + LoggedQuotedText(name) + "\" " + std::to_string(selection) + " " +
            std::to_string(kinds) + " " + std::to_string(headerStyle);
    const bool vectorNamed = partitionHead && kinds == TabBoth && anyVector;
    if (vectorNamed) line += " V " + std::to_string(st.CurrentVector->oznaka_tabele);
    if (labels) line += " N " + std::to_string(net->oznaka_tabele);
    LogLine(st, line);
  }
  return true;
}

namespace {

// The cells of a network's matrix that hold lines, row by row: the other
// end's column and the line's value, in one pass over all lines (the
// rings of the vertices would be walked in random order of memory).
struct RowCells {
  std::vector<std::size_t> start;  // row i's cells from start[i] to start[i + 1]
  std::vector<std::int32_t> columnOf;
  std::vector<double> valueOf;

  RowCells(const net1& net, int rows, int s) : start(static_cast<std::size_t>(rows) + 2, 0) {
    auto each = [&](auto&& f) {
      ForEachLine(net, [&](linesp x) {
        const lines& r = net.L(x);
        if (r.edge()) {
          if (r.i() <= rows && r.j() > s) f(r.i(), r.j(), r.val);
          if (r.j() <= rows && r.i() > s && !r.loop()) f(r.j(), r.i(), r.val);
          return;
        }
        int tail, head;
        LineTailHead(r, tail, head);
        if (tail <= rows && head > s) f(tail, head, r.val);
      });
    };
    each([&](int row, int, double) { ++start[static_cast<std::size_t>(row) + 1]; });
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    columnOf.resize(start.back());
    valueOf.resize(start.back());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    each([&](int row, int column, double value) {
      const std::size_t at = fill[static_cast<std::size_t>(row)]++;
      columnOf[at] = column - s;
      valueOf[at] = value;
    });
  }
};

// The exact size of the network's table, without making it: every cell
// "\t0" but those of lines, which hold the text of the sum of their values,
// and the labels of the rows and columns. Near-linear in the lines.
std::uint64_t NetworkTableBytes(const net1& net, const RowCells& cells, int rows, int s, bool utf8) {
  const int n = net.dimen;
  auto label = [&](int v) -> std::uint64_t {
    return net.HasVertexData() ? LabelField(utf8, net.vd[static_cast<std::size_t>(v)].id).size()
                               : DecimalWidth(static_cast<std::uint64_t>(v));
  };
  std::uint64_t bytes = (utf8 ? 3 : 0) + kLineEnd.size();
  for (int v = s + 1; v <= n; ++v) bytes += 1 + label(v);
  const auto columns = static_cast<std::uint64_t>(n - s);
  std::string text;
  OutputBuffer buffer(text, 256);
  NumberWriter number(buffer);
  std::vector<double> row(columns + 1, 0.0);
  std::vector<char> seen(columns + 1, 0);
  for (int i = 1; i <= rows; ++i) {
    bytes += label(i) + 2 * columns + kLineEnd.size();
    const std::size_t from = cells.start[static_cast<std::size_t>(i)], to = cells.start[static_cast<std::size_t>(i) + 1];
    for (std::size_t e = from; e < to; ++e) row[static_cast<std::size_t>(cells.columnOf[e])] += cells.valueOf[e];
    for (std::size_t e = from; e < to; ++e) {
      const auto c = static_cast<std::size_t>(cells.columnOf[e]);
      if (seen[c]) continue;
      seen[c] = 1;
      number.Real(row[c]);
      buffer.Flush();
      bytes += text.size() - 1;
      text.clear();
    }
    for (std::size_t e = from; e < to; ++e) {
      const auto c = static_cast<std::size_t>(cells.columnOf[e]);
      row[c] = 0, seen[c] = 0;
    }
  }
  return bytes;
}

}  // namespace

bool ExportNetworkTabDelimited(State& st, const net1& net, const std::string& fileName) {
  const std::string name = TabFileName(fileName);
  const int n = net.dimen;
  const int s = net.dimen2 > 0 && IsTwoModeConsistent(net) ? net.dimen2 : 0;
  const int rows = s > 0 ? s : n;
  // A field for every pair of vertices: a tab and "0" for most, a value's
  // text for the cells of lines, the labels of rows and columns.
  const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(n - s);
  FileNeed need{cells, "cells", 2 * cells + 2 * 24 * net.LineCount(),
                16 * static_cast<std::uint64_t>(n) + 24 * net.LineCount()};
  for (int v = 1; v <= n; ++v) need.bytes += 2 + (net.HasVertexData() ? FieldBound(net.vd[static_cast<std::size_t>(v)].id) : 11);
  // Where that bound does not fit, the table is counted exactly.
  std::optional<RowCells> lineCells;
  auto exact = [&] {
    lineCells.emplace(net, rows, s);
    return NetworkTableBytes(net, *lineCells, rows, s, st.options.SaveUnicode);
  };
  TextWriter file;
  if (!Create(st, file, name, need, exact)) return false;
  BeginCommand(st, "Saving Network to tab delimited file   ---    " + name);
  auto label = [&](int v) {
    return net.HasVertexData() ? LabelField(file, net.vd[static_cast<std::size_t>(v)].id)
                               : std::to_string(v);
  };
  {
    OutputBuffer out(file);
    NumberWriter number(out);
    for (int v = s + 1; v <= n; ++v) {
      out.Char('\t');
      out.Text(label(v));
    }
    out.LineEnd();
    if (!lineCells) lineCells.emplace(net, rows, s);
    const std::vector<std::size_t>& start = lineCells->start;
    const std::vector<std::int32_t>& columnOf = lineCells->columnOf;
    const std::vector<double>& valueOf = lineCells->valueOf;
    std::vector<double> row(static_cast<std::size_t>(n - s) + 1);
    for (int i = 1; i <= rows; ++i) {
      std::fill(row.begin(), row.end(), 0.0);
      for (std::size_t e = start[static_cast<std::size_t>(i)]; e < start[static_cast<std::size_t>(i) + 1]; ++e)
        row[static_cast<std::size_t>(columnOf[e])] += valueOf[e];
      out.Text(label(i));
      for (std::size_t k = 1; k < row.size(); ++k) {
        out.Char('\t');
        number.Real(row[k]);
      }
      out.LineEnd();
      if (i % 64 == 0) {
        ReportProgress(st, static_cast<double>(i) / rows);
        if (file.Failed()) break;  // lost already: the rest would only take time
      }
    }
  }
  if (!Finish(st, file)) return false;
  EndCommand(st);
  LogLine(st, "N " + std::to_string(net.oznaka_tabele) + " WTABNET \"" + LoggedQuotedText(name) + "\" (" +
                  std::to_string(n) + ")");
  return true;
}

}  // namespace vexal
