// Exchange with SPSS.
#include "files/spss.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <optional>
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
#include "files/linewalk.h"
#include "files/tabexport.h"
#include "files/rexchange.h"

namespace vexal {

namespace {

constexpr const char* kSyntaxFile = "VexalSPSS.sps";
constexpr std::size_t kLabelLength = 120;

// The width of the columns of values: every value's text fits it.
constexpr std::size_t kValueWidth = 30;

// A label or description as the syntax carries it, alike in every section
// (records of data and quoted strings): its first 120 characters as they
// are, the file being UTF-8, but for what would end the record or the
// string, or cut it short in SPSS (line breaks, NUL), which is written as
// its entity; an "&" that begins an entity's text is written as "&#38;", so
// that the text "a&#10;b" arrives apart from a line break.
std::string SpssText(std::string_view text) {
  const std::string escaped = EncodeEntityStarts(Utf8Left(text, kLabelLength));
  if (escaped.find('\0') == std::string::npos) return escaped;
  std::string out;
  for (char c : escaped) {
    if (c == '\0') out += "&#0;";
    else out += c;
  }
  return out;
}

// A label in a quoted string.
std::string QuotedLabel(std::string_view label) { return DoubleQuoted(SpssText(label)); }

// Whether SPSS reads a value back as itself: not the infinities and NaN,
// not the lowest double, which is its system-missing value, and not a
// value below the smallest normal one, which it reads as 0.
bool SpssHolds(double x) {
  return std::isfinite(x) && x != -DBL_MAX && (x == 0 || std::fabs(x) >= DBL_MIN);
}

// The text of a value: `usual` (the integer or locale form) when it reads
// back as the same value and fits the columns of values, else the shortest
// text that reads back exactly, with the separator in its mantissa, so that
// a fixed format with decimals takes no digits of it as decimals.
std::string ValueText(double x, std::string usual, const std::string& point) {
  std::string dotted = usual;
  if (point != ".")
    if (const std::size_t at = dotted.find(point); at != std::string::npos) dotted.replace(at, point.size(), ".");
  if (usual.size() <= kValueWidth && StrToDoubleOrZero(dotted) == x) return usual;
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
  std::string text(buffer, r.ptr);
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) {
    text.replace(dot, 1, point);
  } else {
    const std::size_t e = text.find('e');
    text.insert(e == std::string::npos ? text.size() : e, point);
  }
  return text;
}

// A value of a column with decimals (F30.2, F30.4): an integral value is
// written with the separator after it, since a fixed format with decimals
// reads bare digits as hundredths ("2" as .02) and "2." as 2.
std::string DecimalValue(double x, const std::string& point) {
  std::string text = RealToLocaleStr(x, point);
  if (std::isfinite(x) && text.find(point) == std::string::npos) text += point;
  return ValueText(x, std::move(text), point);
}

// A label as a record of the data: SPSS ends the data at a line "END DATA"
// (with a blank or a tab between the words, a period and blanks after
// them, in any case), and takes a tab that begins a record as blanks.
bool RecordHolds(std::string_view label) {
  if (!label.empty() && label[0] == '\t') return false;
  std::string words;
  for (char c : label) {
    if (c == ' ' || c == '\t') {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  while (!words.empty() && (words.back() == ' ' || words.back() == '.')) words.pop_back();
  return words != "END DATA";
}

// The width of a string variable that holds every label given: its bytes
// in UTF-8.
std::size_t LabelWidth(const std::vector<std::string>& labels) {
  std::size_t width = 25;
  for (const std::string& l : labels) width = std::max(width, l.size());
  return width;
}

// The width of a variable that holds the vertex numbers up to n.
std::size_t NumberWidth(std::int64_t n) { return std::max<std::size_t>(8, std::to_string(n).size()); }

// Why SPSS would not read a network or the partitions and vectors as they
// are (the first such label or value), or nothing.
using Refusal = std::optional<std::string>;

// A label as a record (`record`) or in a quoted string: bytes that are no
// UTF-8 cannot be carried in either.
Refusal LabelRefusal(int v, std::string_view label, bool record) {
  if (encoding::IsValidUtf8(label) && (!record || RecordHolds(label))) return std::nullopt;
  return "SPSS cannot read the label of vertex " + std::to_string(v) + " as it is: \"" +
         SanitizeUtf8(label) + "\".";
}

std::string ShownValue(double x) {
  if (!std::isfinite(x)) return RealToStr(0, 0, x);
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

struct Selection {
  std::vector<const clu1*> partitions;
  std::vector<const vec*> vectors;
  std::int32_t n = 0;
};

bool Chosen(const State& st, std::int32_t number, int mode) {
  if (mode == SpssSendAll) return true;
  return st.CurrentCluster != nullptr && RingContains(st.CurrentCluster->k, number);
}

// The partitions and vectors sent; false (after the warning) when their
// dimensions differ.
bool Select(State& st, const clu1* partition, const vec* vector, int mode, Selection& s) {
  if (mode == SpssSendCurrent) {
    if (partition != nullptr) s.partitions.push_back(partition);
    else if (vector != nullptr) s.vectors.push_back(vector);
  } else {
    if (partition != nullptr)
      for (const auto& c : st.Partitions)
        if (Chosen(st, c->oznaka_tabele, mode)) s.partitions.push_back(c.get());
    if (vector != nullptr)
      for (const auto& v : st.Vectors)
        if (Chosen(st, v->oznaka_tabele, mode)) s.vectors.push_back(v.get());
  }
  bool first = true, same = true;
  auto fix = [&](std::int32_t d) {
    if (first) s.n = d;
    else if (d != s.n) same = false;
    first = false;
  };
  for (const clu1* c : s.partitions) fix(c->dimen);
  for (const vec* v : s.vectors) fix(v->dimen);
  if (same) return true;
  ShowWarning(st, partition != nullptr && vector != nullptr
                      ? "All exported partitions and vectors must be of the same dimension!"
                  : partition != nullptr ? "All exported partitions must be of the same dimension!"
                                         : "All exported vectors must be of the same dimension!");
  return false;
}

void WriteHeader(TextWriter& out) {
  const std::string bar = "COMMENT   " + std::string(40, '#');
  out.WriteOutputLine(bar);
  for (const char* text :
       {"SPSS called from Vexal", "Networks are matrices or cases,",
        "partitions, vectors C<k>, V<k>.", "Text in UTF-8, line breaks &#10;"})
    out.WriteOutputLine("COMMENT   #   " + PadRight(text, 35) + "#");
  out.WriteOutputLine(bar);
  out.WriteOutputLine("");
}

// The network as SPSS is given it: s the first mode of a 2-mode network
// whose lines all join the modes (else 0), the rows and columns of its
// matrix, and the decimals of its formats.
struct NetworkShape {
  explicit NetworkShape(const net1& net)
      : n(net.dimen), s(net.dimen2 > 0 && IsTwoModeConsistent(net) ? net.dimen2 : 0),
        rows(s > 0 ? s : n), columns(n - s) {
    ForEachLine(net, [&](linesp x) {
      const double v = net.L(x).val;
      if (std::fabs(v - std::trunc(v)) > 0.000001) integral = false;
    });
  }
  int n, s, rows, columns;
  bool integral = true;
};

std::string VertexLabel(const net1& net, int v) {
  return net.HasVertexData() ? net.vd[static_cast<std::size_t>(v)].id : std::to_string(v);
}

// The label of a case of a 2-mode network.
std::string CaseLabel(const net1& net, int v) { return SpssText(VertexLabel(net, v)); }

// Calls f(row, column, value) for the value of every cell of the matrix
// that a line gives (the last line in the walk around the row vertex).
template <class F>
void ForEachCell(const net1& net, const NetworkShape& shape, int row, std::vector<double>& cells, F&& f) {
  std::fill(cells.begin(), cells.end(), 0.0);
  ForEachLineLeaving(net, row, [&](int other, double value) {
    if (other > shape.s) cells[static_cast<std::size_t>(other - shape.s)] = value;
  });
  for (int k = 1; k <= shape.columns; ++k) f(k, cells[static_cast<std::size_t>(k)]);
}

Refusal NetworkRefusal(const net1& net) {
  const NetworkShape shape(net);
  std::vector<double> cells(static_cast<std::size_t>(shape.columns) + 1);
  // The labels in quoted strings (the variables: every vertex of a 1-mode
  // network, the columns of a 2-mode one), then the cases' records.
  for (int v = shape.s + 1; v <= shape.n; ++v)
    if (Refusal r = LabelRefusal(v, SpssText(VertexLabel(net, v)), false)) return r;
  for (int i = 1; i <= shape.rows; ++i) {
    if (shape.s > 0)
      if (Refusal r = LabelRefusal(i, CaseLabel(net, i), true)) return r;
    Refusal refusal;
    ForEachCell(net, shape, i, cells, [&](int k, double v) {
      if (!refusal && !SpssHolds(v))
        refusal = "SPSS cannot read the value " + ShownValue(v) + " of the line from vertex " +
                  std::to_string(i) + " to vertex " + std::to_string(shape.s + k) + " as it is.";
    });
    if (refusal) return refusal;
  }
  return std::nullopt;
}

// Writes the network's part of the syntax file. With `zeroBytes` the text
// is only counted (out counts): the cells of no line are not made but
// their bytes added there, so that the count takes time with the lines,
// not with the matrix.
void WriteNetwork(State& st, TextWriter& out, const net1& net, std::uint64_t* zeroBytes = nullptr) {
  const NetworkShape shape(net);
  const int n = shape.n, s = shape.s, columns = shape.columns;
  const std::string d = shape.integral ? "0" : "2";
  if (s == 0) {
    out.WriteOutputLine("MATRIX DATA VARIABLES=");
    for (int i = 1; i <= n; ++i) out.WriteOutputLine(" v" + std::to_string(i));
    out.WriteOutputLine(" /FORMAT=FULL /CONTENTS=MAT.");
  } else {
    std::vector<std::string> labels;
    for (int i = 1; i <= shape.rows; ++i) labels.push_back(CaseLabel(net, i));
    out.WriteOutputLine("DATA LIST RECORDS=" + std::to_string(columns + 2) + " / caselab (A" +
                        std::to_string(LabelWidth(labels)) + ") / caseID (F" +
                        std::to_string(NumberWidth(shape.rows)) + ".0)");
    for (int k = 1; k <= columns; ++k)
      out.WriteOutputLine(" /col" + std::to_string(k) + " (F30." + d + ")");
    out.WriteOutputLine(".");
    out.WriteOutputLine("VARIABLE LABELS");
    out.WriteOutputLine(" caselab \"Vertex label\"");
    out.WriteOutputLine(" caseID \"Vertex number\"");
    for (int k = 1; k <= columns; ++k)
      out.WriteOutputLine(" col" + std::to_string(k) + " " + QuotedLabel(VertexLabel(net, s + k)));
    out.WriteOutputLine(".");
  }
  out.WriteOutputLine("BEGIN DATA");
  const std::string point = LocaleDecimalSeparator();
  std::vector<double> cells(static_cast<std::size_t>(columns) + 1);
  // The cases of a 2-mode network are read in fixed columns; the matrix of
  // a 1-mode network is read free-field, where bare digits are whole.
  auto text = [&](double v) {
    return shape.integral ? ValueText(v, RealToStr(0, 0, v), point)
           : s > 0        ? DecimalValue(v, point)
                          : ValueText(v, RealToLocaleStr(v, point), point);
  };
  const std::uint64_t zeroLine = text(0.0).size() + kLineEnd.size();
  std::vector<int> touched;
  std::vector<char> seen(zeroBytes != nullptr ? cells.size() : 0, 0);
  for (int i = 1; i <= shape.rows; ++i) {
    if (s > 0) {
      out.WriteOutputLine(CaseLabel(net, i));
      out.WriteOutputLine(std::to_string(i));
    }
    if (zeroBytes != nullptr) {
      // Only the cells of lines, each as ForEachCell gives it (the last
      // line's value); the order of the lines does not change the count.
      touched.clear();
      ForEachLineLeaving(net, i, [&](int other, double value) {
        if (other <= s) return;
        cells[static_cast<std::size_t>(other - s)] = value;
        touched.push_back(other - s);
      });
      std::uint64_t zeros = static_cast<std::uint64_t>(columns);
      for (const int k : touched)
        if (!seen[static_cast<std::size_t>(k)]) {
          seen[static_cast<std::size_t>(k)] = 1;
          --zeros;
          out.WriteOutputLine(text(cells[static_cast<std::size_t>(k)]));
        }
      for (const int k : touched) seen[static_cast<std::size_t>(k)] = 0, cells[static_cast<std::size_t>(k)] = 0;
      *zeroBytes += zeros * zeroLine;
      continue;
    }
    ForEachCell(net, shape, i, cells, [&](int, double v) { out.WriteOutputLine(text(v)); });
    ReportProgress(st, static_cast<double>(i) / shape.rows);
    if (out.Failed()) break;  // lost already: the rest would only take time
  }
  out.WriteOutputLine("END DATA.");
  if (s == 0) {
    out.WriteOutputLine("FORMATS");
    for (int i = 1; i <= n; ++i) out.WriteOutputLine(" v" + std::to_string(i));
    out.WriteOutputLine(" (F20." + d + ").");
    out.WriteOutputLine("VARIABLE LABELS");
    for (int i = 1; i <= n; ++i)
      out.WriteOutputLine(" v" + std::to_string(i) + " " + QuotedLabel(VertexLabel(net, i)));
    out.WriteOutputLine(".");
  }
}

// The most bytes of a label in a quoted string or a record: its first 120
// characters, each an entity of up to 9 bytes or a doubled quote.
std::uint64_t LabelBound(std::string_view label) { return 10 * std::min<std::size_t>(label.size(), 4 * kLabelLength) + 8; }

// A bound of the network's part of the syntax file, rather high than low:
// a line for every cell of its matrix ("0" and the line end, "0." in the
// fixed columns of a 2-mode network), the text of a line's value in the
// cells of its ends, a few lines for each vertex. `cells` gets the cells.
std::uint64_t NetworkBound(const net1& net, std::uint64_t& cells) {
  const NetworkShape shape(net);
  cells = static_cast<std::uint64_t>(shape.rows) * static_cast<std::uint64_t>(shape.columns);
  std::uint64_t bytes = cells * (shape.integral || shape.s == 0 ? 3 : 4) + 2 * (kValueWidth + 4) * net.LineCount();
  for (int v = 1; v <= shape.n; ++v) bytes += 3 * 16 + LabelBound(VertexLabel(net, v));
  return bytes;
}

// The label of vertex i in the partitions and vectors, when the current
// network has the objects' dimension and vertex records, else "Vertex<i>".
std::string DataLabel(const State& st, const Selection& s, int i) {
  const net1* net = st.CurrentNetwork;
  if (net != nullptr && net->dimen == s.n && net->HasVertexData())
    return SpssText(net->vd[static_cast<std::size_t>(i)].id);
  return "Vertex" + std::to_string(i);
}

// The description of a partition or vector as the label of its variable.
Refusal DescriptionRefusal(const char* kind, std::int32_t number, std::string_view description) {
  if (encoding::IsValidUtf8(description)) return std::nullopt;
  return "SPSS cannot read the description of " + std::string(kind) + " " + std::to_string(number) +
         " as it is: \"" + SanitizeUtf8(description) + "\".";
}

Refusal DataRefusal(const State& st, const Selection& s) {
  for (const clu1* c : s.partitions)
    if (Refusal r = DescriptionRefusal("partition", c->oznaka_tabele, c->vsebina)) return r;
  for (const vec* v : s.vectors)
    if (Refusal r = DescriptionRefusal("vector", v->oznaka_tabele, v->vsebina)) return r;
  for (int i = 1; i <= s.n; ++i) {
    if (Refusal r = LabelRefusal(i, DataLabel(st, s, i), true)) return r;
    for (const vec* v : s.vectors) {
      const double x = v->p[static_cast<std::size_t>(i)];
      if (!SpssHolds(x))
        return "SPSS cannot read the value " + ShownValue(x) + " of vertex " + std::to_string(i) +
               " in vector " + std::to_string(v->oznaka_tabele) + " as it is.";
    }
  }
  return std::nullopt;
}

// An object's description as the label of its variable.
std::string ObjectLabel(const std::string& description) { return QuotedLabel(description); }

void WriteDataList(const State& st, TextWriter& out, const Selection& s) {
  std::vector<std::string> labels;
  for (int i = 1; i <= s.n; ++i) labels.push_back(DataLabel(st, s, i));
  out.WriteOutputLine("DATA LIST RECORDS=" +
                      std::to_string(s.partitions.size() + s.vectors.size() + 2) + " / vertxlab (A" +
                      std::to_string(LabelWidth(labels)) + ") / vertexID (F" +
                      std::to_string(NumberWidth(s.n)) + ".0)");
  for (const clu1* c : s.partitions)
    out.WriteOutputLine(" /C" + std::to_string(c->oznaka_tabele) + " (F11.0)");
  for (const vec* v : s.vectors)
    out.WriteOutputLine(" /V" + std::to_string(v->oznaka_tabele) + " (F30.4)");
  out.WriteOutputLine(".");
  out.WriteOutputLine("VARIABLE LABELS");
  out.WriteOutputLine(" vertxlab \"Vertex label\"");
  out.WriteOutputLine(" vertexID \"Vertex number\"");
  for (const clu1* c : s.partitions)
    out.WriteOutputLine(" C" + std::to_string(c->oznaka_tabele) + " " + ObjectLabel(c->vsebina));
  for (const vec* v : s.vectors)
    out.WriteOutputLine(" V" + std::to_string(v->oznaka_tabele) + " " + ObjectLabel(v->vsebina));
  out.WriteOutputLine(".");
  out.WriteOutputLine("BEGIN DATA");
  const std::string point = LocaleDecimalSeparator();
  for (int i = 1; i <= s.n; ++i) {
    out.WriteOutputLine(labels[static_cast<std::size_t>(i) - 1]);
    out.WriteOutputLine(std::to_string(i));
    for (const clu1* c : s.partitions) out.WriteOutputLine(std::to_string(c->p[static_cast<std::size_t>(i)]));
    for (const vec* v : s.vectors) out.WriteOutputLine(DecimalValue(v->p[static_cast<std::size_t>(i)], point));
  }
  out.WriteOutputLine("END DATA.");
}

// What the syntax file takes: about its size, and its cells (or values).
FileNeed SyntaxNeed(const State& st, const net1* network, const Selection* data) {
  FileNeed need{0, "cells", std::uint64_t{4} << 10, 0};
  if (network != nullptr) {
    need.bytes += NetworkBound(*network, need.count);
    need.memoryBytes = 8 * static_cast<std::uint64_t>(network->dimen);
  }
  if (data != nullptr) {
    const std::uint64_t objects = data->partitions.size() + data->vectors.size();
    if (network == nullptr) need.count = objects * static_cast<std::uint64_t>(data->n), need.units = "values";
    for (int i = 1; i <= data->n; ++i)
      need.bytes += 16 + (kValueWidth + 4) * objects + LabelBound(DataLabel(st, *data, i));
  }
  return need;
}

// A program argument: the path, quoted when it holds a blank.
std::string Argument(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace

bool SendObjectsToSpss(State& st, const net1* network, const clu1* partition, const vec* vector,
                       const std::string& spssProgram, int mode, bool* written) {
  if (written != nullptr) *written = false;
  // The partitions and vectors are checked first, so that a refusal leaves
  // no half-written syntax file.
  Selection selection;
  const bool data = partition != nullptr || vector != nullptr;
  if (data && !Select(st, partition, vector, mode, selection)) return false;
  // So is the room for the file: a network's matrix holds a line for each
  // pair of vertices, gigabytes for a hundred thousand vertices.
  const std::string folder = RExchangeFolder(st);
  const std::string syntax = (std::filesystem::path(folder) / kSyntaxFile).string();
  // Where that bound does not fit, the file is counted as it is written
  // (its values vary from "0" to 30 digits), the empty cells of the
  // network's matrix by their number.
  auto exact = [&] {
    TextWriter counter;
    counter.CreateCounter(true);
    std::uint64_t zeroBytes = 0;
    WriteHeader(counter);
    if (network != nullptr) WriteNetwork(st, counter, *network, &zeroBytes);
    if (data) WriteDataList(st, counter, selection);
    counter.Flush();
    return counter.Counted() + zeroBytes;
  };
  SaveLimit limit;
  if (!RoomForFile(st, syntax, SyntaxNeed(st, network, data ? &selection : nullptr), exact, limit)) return false;
  // And the labels and values: each must read back in SPSS as it is.
  Refusal refusal = network != nullptr ? NetworkRefusal(*network) : std::nullopt;
  if (!refusal && data) refusal = DataRefusal(st, selection);
  if (refusal) {
    ShowWarning(st, *refusal + " Nothing was sent to SPSS.");
    return false;
  }
  bool ok = true;
  TextWriter out;
  // UTF-8 with its byte-order mark, which SPSS and PSPP take as the file's
  // encoding: 8-bit text named none, and lost what its code page lacks.
  if (!out.Create(syntax, true)) {
    WarnWriteFailureAndAbort(st, out.WithProblem("Cannot write to file " + syntax), ok);
    return false;
  }
  out.Limit(limit);
  BeginCommand(st, "SPSS called with Vexal objects");
  ReportLine(st, " SPSS syntax file " + syntax + " generated.");
  WriteHeader(out);
  if (network != nullptr) WriteNetwork(st, out, *network);
  if (data) WriteDataList(st, out, selection);
  if (!out.Close()) {
    WarnWriteFailureAndAbort(st, out.WithProblem("Cannot write to file " + syntax), ok);
    return false;
  }
  if (written != nullptr) *written = true;
  const bool started =
      !spssProgram.empty() && st.platform.ShellExecute(spssProgram, Argument(syntax), std::string());
  // The syntax file is made whether SPSS starts or not (it is left for use
  // by hand): the line is logged either way, so that a replay makes it too.
  const std::string program = spssProgram.empty() ? std::string() : " " + spssProgram;
  LogLine(st, network != nullptr ? "N 1 WRITESPSSNET " + std::to_string(network->oznaka_tabele) + program
                                 : "V 1 WRITESPSSVECPAR" + program);
  if (!started) {
    st.platform.ShowMessage(
        "Cannot run program RUNSYNTX/SPSS. Locate the program first.\nOr, you can run " + syntax +
        " in SPSS manually.");
  }
  EndCommand(st);
  return started;
}

}  // namespace vexal
