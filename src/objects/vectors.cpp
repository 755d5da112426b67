// Vectors.
#include "objects/vectors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <unordered_set>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "core/intlists.h"
#include "objects/objectio.h"
#include "core/reportfile.h"
#include "core/sessionlog.h"
#include "core/memory.h"
#include "core/state.h"

namespace vexal {

vec* NewVector(State& st, int n) {
  auto v = std::make_unique<vec>();
  if (n < 0) n = 0;
  // A vector of millions of values fills with far fewer page faults in
  // huge pages, as a partition's values do.
  const std::size_t count = static_cast<std::size_t>(n) + 1;
  if (count >= (std::size_t{1} << 20)) AssignWithHugePages(v->p, count);
  else v->p.assign(count, 0.0);
  v->oznaka_tabele = st.VectorCounter++;
  v->vsebina = std::string(12, ' ');
  v->dimen = n;
  st.Vectors.push_back(std::move(v));
  st.CurrentVector = st.Vectors.back().get();
  return st.CurrentVector;
}

void ZeroRealArray(std::vector<double>& a, int n) {
  if (n < 1) return;
  if (a.size() < static_cast<std::size_t>(n) + 1) a.resize(static_cast<std::size_t>(n) + 1);
  std::fill(a.begin() + 1, a.begin() + n + 1, 0.0);
}

void FillRealArrayMissing(std::vector<double>& a, int n) {
  if (n < 1) return;
  if (a.size() < static_cast<std::size_t>(n) + 1) a.resize(static_cast<std::size_t>(n) + 1);
  std::fill(a.begin() + 1, a.begin() + n + 1, MissingReal);
}

void DisposeVector(State& st, vec*& var, bool log, bool giveBack) {
  vec* v = var;
  if (v == nullptr) return;
  const std::int32_t number = v->oznaka_tabele;
  const std::int32_t n = v->dimen;
  const bool wasCurrent = st.CurrentVector == v;
  RemoveVectorFromList(st, v);
  if (log)
    LogLine(st, "V " + std::to_string(number) + " DV" + (giveBack ? "1" : "") + "  (" +
                    std::to_string(n) + ")");
  // Only the newest number can be given back: otherwise two vectors would
  // share one.
  if ((giveBack || !log) && number == st.VectorCounter - 1) --st.VectorCounter;
  vec* head = st.Vectors.empty() ? nullptr : st.Vectors.front().get();
  var = head;
  if (wasCurrent || st.CurrentVector == nullptr) st.CurrentVector = head;
}

bool ConfirmDisposeVector(State& st, vec*& var) {
  if (var == nullptr) return false;
  const Button b = st.platform.Message({MessageKind::Warning, "Dispose " + var->vsebina + " ?",
                                        {Button::Yes, Button::No}, false});
  if (b != Button::Yes) return false;
  DisposeVector(st, var, true, false);
  return true;
}

// ---- Reading ----

namespace {

// The vectors a read has made so far; on failure they are taken away again
// and the previous current vector comes back.
struct ReadVectors {
  State& st;
  vec* previous;
  std::vector<vec*> made;

  void Undo() {
    // Newest first, so that each number can be given back.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      vec* v = *it;
      DisposeVector(st, v, false, true);
    }
    made.clear();
    st.CurrentVector = previous;
  }
};

std::string Plural(std::int64_t k, const char* word) {
  return std::to_string(k) + " " + word + (k == 1 ? "" : "s");
}

}  // namespace

bool ReadVectorFile(State& st, const std::string& fileName, bool ownFile, TextReader* open) {
  BeginObjectRead(st, "Vector", fileName);
  ObjectLineSource src;
  if (!OpenObjectSource(st, src, fileName, ".vec", ownFile, open)) return false;
  const bool utf8 = src.Utf8();
  bool ok = true;
  auto nothingMade = [] {};

  // Header part: up to and including the "*Vertices" line.
  std::int64_t nonEmpty = 0;
  bool noHeader = true;
  std::int64_t n = 0;
  st.CurrentLine.clear();
  while (!src.Eof() && !IsVerticesLine(st.CurrentLine)) {
    src.ReadLine(st);
    const std::string& line = st.CurrentLine;
    if (!line.empty()) ++nonEmpty;
    if (IsCommentLine(line)) ReportLine(st, CommentEcho(line, utf8));
    if (IsVerticesLine(line)) {
      noHeader = false;
      std::size_t pos = 9;
      const std::string token = NextSignedToken(line, pos);
      std::int32_t value = 0;
      // The object holds n + 1 values: the largest count leaves room for it.
      if (!ParseIntToken(token, value) || value < 0 || value == INT32_MAX)
        return FailObjectRead(st, src, line, nothingMade);
      n = value;
    }
  }
  if (noHeader) {
    if (!ownFile) {
      // A project section must have its "*Vertices" line: there is no way
      // back to the section's first line.
      WarnAndAbort(st, "Error reading file!", ok);
      return false;
    }
    n = nonEmpty;
  }
  if (n <= 0) {
    // A header that gives no values, or an empty file: nothing to read,
    // which the user is told, as the partition reader does.
    src.Close();
    ShowWarning(st, "No vector found in " + fileName + "!");
    EndCommandNoTime(st);
    return false;
  }
  if (noHeader && !src.Rewind()) {
    WarnAndAbort(st, "Cannot open file " + WithObjectExtension(fileName, ".vec"), ok);
    return false;
  }

  // The first value line decides the number of columns.
  src.ReadLine(st);
  std::vector<double> row;
  // Values are the words between blanks and tabs, as the word tokenizer
  // takes them (files made by spreadsheets and scripts put tabs between
  // values, or before the only one). (Read as quoted fields, a first
  // character such as "+" or "." quoted the rest: ".5" was read as 5, and
  // "+Inf" ran on to the next "+" of its row.)
  auto splitRow = [&](std::string_view line) {
    row.clear();
    std::size_t pos = 0;
    for (;;) {
      while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
      if (pos >= line.size()) return true;
      const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
      double x;
      if (!ParseHeldReal(line.substr(pos, end - pos), x)) return false;
      row.push_back(x);
      pos = end;
    }
  };
  const auto noValues = [&] {
    src.Close();
    ShowWarning(st, "No values in vector file " + fileName + "!");
    EndCommandNoTime(st);
    return false;
  };
  if (IsBlockEnd(st.CurrentLine)) return noValues();
  if (!splitRow(st.CurrentLine)) return FailObjectRead(st, src, st.CurrentLine, nothingMade);
  // A first value line of blanks only gives no column and so no vector.
  const std::size_t columns = row.size();
  if (columns == 0) return noValues();
  // Refused before anything is allocated: the count may come from a damaged
  // file, and filling that much would exhaust the memory.
  const std::uint64_t bytes =
      static_cast<std::uint64_t>(columns) * (static_cast<std::uint64_t>(n) + 1) * sizeof(double);
  if (const std::string shortage =
          MemoryShortage(st,
                         columns == 1 ? "The vector does not fit in memory"
                                      : "The " + std::to_string(columns) +
                                            " vectors do not fit in memory",
                         n * columns, "values", bytes);
      !shortage.empty()) {
    src.Close();
    ShowWarning(st, shortage);
    EndCommandNoTime(st);
    return false;
  }

  ReadVectors made{st, st.CurrentVector, {}};
  std::vector<double*> values(columns);
  try {
    for (std::size_t c = 0; c < columns; ++c) {
      vec* v = NewVector(st, static_cast<int>(n));
      made.made.push_back(v);
      v->vsebina = std::to_string(v->oznaka_tabele) + ". " + fileName +
                   (columns >= 2 ? " : " + std::to_string(c + 1) : std::string()) + " (" +
                   std::to_string(n) + ")";
      values[c] = v->p.data();
    }
  } catch (const std::bad_alloc&) {
    made.Undo();
    src.Close();
    ShowWarning(st, "Not enough memory for " + Plural(n, "value") + " of " + fileName + "!");
    EndCommandNoTime(st);
    return false;
  }

  // Rows: the first is the line already read (it is stored even when it is
  // the file's last line), every later one is read first.
  std::int64_t surplusColumnsRow = 0;
  std::int64_t surplusLines = 0;
  std::int64_t r = 1;
  for (;;) {
    if (r > 1) {
      if (src.Eof()) {
        st.CurrentLine.clear();
        break;
      }
      src.ReadLine(st);
      if (IsBlockEnd(st.CurrentLine)) break;
      if (r > n) {
        surplusLines = 1;
        break;
      }
      if (!splitRow(st.CurrentLine))
        return FailObjectRead(st, src, st.CurrentLine, [&] { made.Undo(); });
    }
    if (row.size() > columns && surplusColumnsRow == 0) surplusColumnsRow = r;
    const std::size_t k = std::min(row.size(), columns);
    for (std::size_t c = 0; c < k; ++c) values[c][r] = row[c];
    ++r;
  }

  // A block end before the stated number of values (a blank line among
  // them) or the end of the file leaves the other positions 0; say so, as
  // the partition reader does.
  if (r - 1 < n)
    ShowWarning(st, "Only " + std::to_string(r - 1) + " of the " + std::to_string(n) +
                        " values were found in " + fileName + ": the other positions are 0.");
  // Lines beyond the stated number of values are not stored; say so.
  if (surplusLines > 0) {
    for (;;) {
      if (src.Eof()) {
        st.CurrentLine.clear();
        break;
      }
      src.ReadLine(st);
      if (IsBlockEnd(st.CurrentLine)) break;
      ++surplusLines;
    }
  }
  if (surplusLines > 0)
    ShowWarning(st, fileName + " holds " + Plural(surplusLines, "value line") +
                        " beyond its " + Plural(n, "value") + ": they were not read.");
  if (surplusColumnsRow > 0)
    ShowWarning(st, fileName + ", value line " + std::to_string(surplusColumnsRow) +
                        ": more values than the " + std::to_string(columns) +
                        " of the first value line; the surplus was not read.");

  st.CurrentVector = made.made.front();
  if (ownFile) {
    src.Close();
    LogLine(st, "V " + std::to_string(made.made.front()->oznaka_tabele) + " RDV \"" +
                    LoggedFileName(st, fileName) + "\" (" + std::to_string(n) + ")");
  }
  EndCommand(st);
  return true;
}

// ---- Writing ----

namespace {

// A value that the file shows as a whole number: one within 1e-6 of its
// integer part, or one whose 7 decimals, read back, are (0.99999996 shows as
// 1.0000000, 1.00000103 as 1.0000010). Were such a value written with
// decimals, the file written again from what was read would be whole numbers
// and differ.
bool WrittenWhole(double x) {
  if (NearItsIntegerPart(x)) return true;
  if (!std::isfinite(x)) return false;
  std::string text;
  AppendFixed(text, x, 7);
  double shown = x;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  return NearItsIntegerPart(shown);
}

// An infinity or NaN makes the file real: it is written "+Inf", "-Inf" or
// "Nan", which the reader takes back.
void AppendValue(std::string& out, double x, bool integers) {
  if (integers) {
    // The integer part, or the whole number shown with 7 decimals.
    const double t = NearItsIntegerPart(x) ? std::trunc(x) : std::round(x);
    if (std::fabs(t) < 9e18) {
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(t));
      out.append(buf, r.ptr);
    } else {
      AppendFixed(out, t, 0);
    }
  } else {
    const std::size_t start = out.size();
    AppendFixed(out, x, 7);
    // A value too small for the decimals would read back as 0: it keeps its
    // shortest exact form instead, which the reader takes as well.
    if (x != 0 && out.find_first_not_of("-0.", start) == std::string::npos) {
      out.resize(start);
      char buf[32];
      out.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
    }
  }
}

// Whether every value of the vectors (their first n) is written as a whole
// number.
bool AllWrittenWhole(const std::vector<const vec*>& vectors, int n) {
  for (const vec* w : vectors)
    for (int i = 1; i <= n; ++i)
      if (!WrittenWhole(w->p[i])) return false;
  return true;
}

// "*Vertices <n>" and the values: of v, or with d > 0 of the columns.
void WriteVectorBody(TextWriter& out, const vec& v, const std::vector<const vec*>& columns, int d,
                     bool integers) {
  std::string buf;
  buf.reserve(1 << 16);
  auto flushIfFull = [&] {
    if (buf.size() >= (1 << 16) - 512) {
      out.WriteOutputText(buf);
      buf.clear();
    }
  };
  if (d <= 0) {
    const int n = v.dimen;
    out.WriteOutputLine("*Vertices " + std::to_string(n));
    for (int i = 1; i <= n; ++i) {
      AppendValue(buf, v.p[i], integers);
      buf += kLineEnd;
      flushIfFull();
    }
  } else {
    const int width = integers ? VertexNumberWidth : 30;
    std::string head = "*Vertices " + std::to_string(d);
    if (head.size() < 20) head.append(20 - head.size(), ' ');
    for (const vec* w : columns) AppendRight(head, std::to_string(w->oznaka_tabele), width);
    out.WriteOutputLine(head);
    std::string cell;
    for (int i = 1; i <= d; ++i) {
      buf.append(20, ' ');
      for (const vec* w : columns) {
        cell.clear();
        AppendValue(cell, w->p[i], integers);
        // A value as wide as its column or wider (1e308 has 309 digits)
        // keeps a blank before it: it would run into the value before.
        if (cell.size() >= static_cast<std::size_t>(width)) buf += ' ';
        AppendRight(buf, cell, width);
      }
      buf += kLineEnd;
      flushIfFull();
    }
  }
  out.WriteOutputText(buf);
}

// A bound of the text of the first n values (those past the vector's end
// are 0) at `each` bytes a value: a value of 1e15 or more takes a byte more
// for each of its digits, as it is written in full (1e300 has 301).
std::uint64_t ValuesBound(const vec& v, int n, std::uint64_t each) {
  std::uint64_t bytes = each * static_cast<std::uint64_t>(std::max(n, 0));
  for (int i = 1; i <= std::min(n, v.dimen); ++i) {
    const double a = std::fabs(v.p[static_cast<std::size_t>(i)]);
    if (a >= 1e15 && std::isfinite(a)) bytes += static_cast<std::uint64_t>(std::log10(a)) + 2;
  }
  return bytes;
}

std::uint64_t VectorBodyBytes(const vec& v, const std::vector<const vec*>& columns, int d, bool integers) {
  TextWriter counter;
  counter.CreateCounter(false);
  WriteVectorBody(counter, v, columns, d, integers);
  counter.Close();
  return counter.Counted();
}

}  // namespace

std::uint64_t VectorBodyBytes(const vec& v, bool exact) {
  const bool integers = AllWrittenWhole({&v}, v.dimen);
  return exact ? VectorBodyBytes(v, {}, 0, integers) : 1024 + ValuesBound(v, v.dimen, integers ? 22 : 28);
}

bool WriteVectorFile(State& st, vec* v, const std::string& fileName, int d, bool ownFile,
                     TextWriter* open) {
  if (v == nullptr) return false;

  // The vectors written as columns: those numbered in the current cluster.
  std::vector<const vec*> columns;
  if (d > 0) {
    if (st.CurrentCluster == nullptr) {
      ShowWarning(st, "Cluster determining vectors needed!");
      return false;
    }
    std::unordered_set<std::int32_t> numbers;
    if (const stacktype* tail = st.CurrentCluster->k) {
      const stacktype* x = tail;
      do {
        numbers.insert(x->id);
        x = x->nasl;
      } while (x != tail);
    }
    for (const auto& w : st.Vectors) {
      if (numbers.count(w->oznaka_tabele) == 0) continue;
      if (w->dimen != d) {
        ShowWarning(st, "All vectors determined by the cluster must have dimension " +
                            std::to_string(d) + "!");
        return false;
      }
      columns.push_back(w.get());
    }
  }

  const bool integers = AllWrittenWhole(d <= 0 ? std::vector<const vec*>{v} : columns, d <= 0 ? v->dimen : d);
  const std::uint64_t count = static_cast<std::uint64_t>(std::max(d <= 0 ? v->dimen : d, 0));
  // The body's bytes: a bound cheaply, exactly by its text made once.
  FileNeed rough{count, "values", 1024, 0};
  if (d <= 0) {
    rough.bytes += ValuesBound(*v, v->dimen, integers ? 22 : 28);
  } else {
    rough.bytes += 22 * count;
    for (const vec* w : columns) rough.bytes += ValuesBound(*w, d, 31);
  }
  ObjectLineTarget target;
  if (!target.Open(st, fileName, ".vec", ownFile, open, "*Vector", v->vsebina, rough,
                   [&] { return VectorBodyBytes(*v, columns, d, integers); }))
    return false;
  const std::string& name = target.Name();
  BeginCommand(st, "Saving vector to file   ---    " + name);
  WriteVectorBody(target.Out(), *v, columns, d, integers);

  if (ownFile) {
    if (!target.Close(st)) return false;
    LogLine(st, "V " + std::to_string(v->oznaka_tabele) + " WV \"" + LoggedQuotedText(name) + "\" " +
                    std::to_string(std::max(d, 0)) + " (" + std::to_string(v->dimen) + ")");
  }
  EndCommand(st);
  return true;
}

// ---- Dialog and listing ----

bool OpenVectorDialog(State& st) {
  FileRequest request;
  request.filter = "Vexal vectors (*.vec)|*.vec";
  request.defaultExt = "vec";  // a name typed without it is found
  request.initialDir = st.Net_Dir;
  const auto answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return false;
  const std::string file = answer->files.front();
  const std::int32_t before = st.VectorCounter;
  const bool read = ReadVectorFile(st, file, true);
  if (read) {
    Selector& sel = st.selectors.Vector;
    if (st.VectorCounter - before < 2) {
      sel.Add(st.CurrentVector->vsebina);
      sel.Select(static_cast<int>(sel.items.size()) - 1);
    } else {
      FillVectorCombo(st, st.CurrentVector, sel);
    }
  }
  st.Net_Dir = std::filesystem::path(file).parent_path().string();
  return read;
}

std::string ViewVectorCaption(const vec& v) { return "Viewing Vector   ---    " + v.vsebina; }

bool ViewVector(State& st, const vec& v, std::vector<std::string>& lines) {
  lines.clear();
  const net1* net = st.CurrentNetwork;
  const bool labels = net != nullptr && net->HasVertexData() && net->dimen == v.dimen;
  for (int i = 1; i <= v.dimen; ++i) {
    if (i == 1001 || i == 10001) {
      const Button b = st.platform.Message(
          {MessageKind::Confirmation, "Still want to continue?", {Button::Yes, Button::No}, false});
      if (b != Button::Yes) return false;
    }
    std::string line = IntToStrWidth(i, VertexNumberWidth) + ". " + RealToStr(30, 6, v.p[i]);
    if (labels) line += " - " + net->vd[i].id;
    lines.push_back(std::move(line));
  }
  if (st.options.AutoReport) AppendLinesToReport(st, ViewVectorCaption(v), lines, "", false);
  return true;
}

}  // namespace vexal
