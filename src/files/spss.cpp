// Exchange with SPSS.
#include "files/spss.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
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

std::string Cut(std::string_view text) { return std::string(Utf8Left(text, kLabelLength)); }

// A label as the syntax shows it in a quoted string: its first 120
// characters, entity-encoded.
std::string QuotedLabel(std::string_view label) { return DoubleQuoted(EncodeEntities(Cut(label))); }

// A value of a column with decimals (F30.2, F30.4): an integral value is
// written with the separator after it, since a fixed format with decimals
// reads bare digits as hundredths ("2" as .02) and "2." as 2.
std::string DecimalValue(double x, const std::string& point) {
  std::string text = RealToLocaleStr(x, point);
  if (std::isfinite(x) && text.find(point) == std::string::npos) text += point;
  return text;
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
       {"SPSS called from Vexal", "Networks are matrices or cases,", "partitions and vectors are",
        "variables C<number>, V<number>."})
    out.WriteOutputLine("COMMENT   #   " + PadRight(text, 35) + "#");
  out.WriteOutputLine(bar);
  out.WriteOutputLine("");
}

void WriteNetwork(TextWriter& out, const net1& net) {
  const int n = net.dimen;
  const int s = net.dimen2 > 0 && IsTwoModeConsistent(net) ? net.dimen2 : 0;
  const int rows = s > 0 ? s : n;
  const int columns = n - s;
  bool integral = true;
  ForEachLine(net, [&](linesp x) {
    const double v = net.L(x).val;
    if (std::fabs(v - std::trunc(v)) > 0.000001) integral = false;
  });
  const std::string d = integral ? "0" : "2";
  auto label = [&](int v) {
    return net.HasVertexData() ? net.vd[static_cast<std::size_t>(v)].id : std::to_string(v);
  };
  if (s == 0) {
    out.WriteOutputLine("MATRIX DATA VARIABLES=");
    for (int i = 1; i <= n; ++i) out.WriteOutputLine(" v" + std::to_string(i));
    out.WriteOutputLine(" /FORMAT=FULL /CONTENTS=MAT.");
  } else {
    out.WriteOutputLine("DATA LIST RECORDS=" + std::to_string(columns + 2) +
                        " / caselab (A25) / caseID (F8.0)");
    for (int k = 1; k <= columns; ++k)
      out.WriteOutputLine(" /col" + std::to_string(k) + " (F30." + d + ")");
    out.WriteOutputLine(".");
    out.WriteOutputLine("VARIABLE LABELS");
    out.WriteOutputLine(" caselab \"Vertex label\"");
    out.WriteOutputLine(" caseID \"Vertex number\"");
    for (int k = 1; k <= columns; ++k)
      out.WriteOutputLine(" col" + std::to_string(k) + " " + QuotedLabel(label(s + k)));
    out.WriteOutputLine(".");
  }
  out.WriteOutputLine("BEGIN DATA");
  const std::string point = LocaleDecimalSeparator();
  std::vector<double> row(static_cast<std::size_t>(columns) + 1);
  for (int i = 1; i <= rows; ++i) {
    if (s > 0) {
      out.WriteOutputLine(EncodeEntities(Cut(label(i))));
      out.WriteOutputLine(std::to_string(i));
    }
    std::fill(row.begin(), row.end(), 0.0);
    // The last line in the walk around i towards each column counts.
    ForEachLineLeaving(net, i, [&](int other, double value) {
      if (other > s) row[static_cast<std::size_t>(other - s)] = value;
    });
    for (int k = 1; k <= columns; ++k) {
      const double v = row[static_cast<std::size_t>(k)];
      // The cases of a 2-mode network are read in fixed columns; the matrix
      // of a 1-mode network is read free-field, where bare digits are whole.
      out.WriteOutputLine(integral ? RealToStr(0, 0, v)
                          : s > 0  ? DecimalValue(v, point)
                                   : RealToLocaleStr(v, point));
    }
  }
  out.WriteOutputLine("END DATA.");
  if (s == 0) {
    out.WriteOutputLine("FORMATS");
    for (int i = 1; i <= n; ++i) out.WriteOutputLine(" v" + std::to_string(i));
    out.WriteOutputLine(" (F20." + d + ").");
    out.WriteOutputLine("VARIABLE LABELS");
    for (int i = 1; i <= n; ++i)
      out.WriteOutputLine(" v" + std::to_string(i) + " " + QuotedLabel(label(i)));
    out.WriteOutputLine(".");
  }
}

void WriteDataList(const State& st, TextWriter& out, const Selection& s) {
  out.WriteOutputLine("DATA LIST RECORDS=" +
                      std::to_string(s.partitions.size() + s.vectors.size() + 2) +
                      " / vertxlab (A25) / vertexID (F8.0)");
  for (const clu1* c : s.partitions)
    out.WriteOutputLine(" /C" + std::to_string(c->oznaka_tabele) + " (F11.0)");
  for (const vec* v : s.vectors)
    out.WriteOutputLine(" /V" + std::to_string(v->oznaka_tabele) + " (F30.4)");
  out.WriteOutputLine(".");
  out.WriteOutputLine("VARIABLE LABELS");
  out.WriteOutputLine(" vertxlab \"Vertex label\"");
  out.WriteOutputLine(" vertexID \"Vertex number\"");
  for (const clu1* c : s.partitions)
    out.WriteOutputLine(" C" + std::to_string(c->oznaka_tabele) + " " + DoubleQuoted(Cut(c->vsebina)));
  for (const vec* v : s.vectors)
    out.WriteOutputLine(" V" + std::to_string(v->oznaka_tabele) + " " + DoubleQuoted(Cut(v->vsebina)));
  out.WriteOutputLine(".");
  out.WriteOutputLine("BEGIN DATA");
  const net1* net = st.CurrentNetwork;
  const bool labels = net != nullptr && net->dimen == s.n && net->HasVertexData();
  const std::string point = LocaleDecimalSeparator();
  for (int i = 1; i <= s.n; ++i) {
    out.WriteOutputLine(labels ? Cut(net->vd[static_cast<std::size_t>(i)].id)
                               : "Vertex" + std::to_string(i));
    out.WriteOutputLine(std::to_string(i));
    for (const clu1* c : s.partitions) out.WriteOutputLine(std::to_string(c->p[static_cast<std::size_t>(i)]));
    for (const vec* v : s.vectors) out.WriteOutputLine(DecimalValue(v->p[static_cast<std::size_t>(i)], point));
  }
  out.WriteOutputLine("END DATA.");
}

// A program argument: the path, quoted when it holds a blank.
std::string Argument(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace

bool SendObjectsToSpss(State& st, const net1* network, const clu1* partition, const vec* vector,
                       const std::string& spssProgram, int mode) {
  // The partitions and vectors are checked first, so that a refusal leaves
  // no half-written syntax file.
  Selection selection;
  const bool data = partition != nullptr || vector != nullptr;
  if (data && !Select(st, partition, vector, mode, selection)) return false;
  const std::string folder = RExchangeFolder(st);
  const std::string syntax = (std::filesystem::path(folder) / kSyntaxFile).string();
  bool ok = true;
  TextWriter out;
  if (!out.Create(syntax, false)) {
    WarnAndAbort(st, out.WithProblem("Cannot write to file " + syntax), ok);
    return false;
  }
  BeginCommand(st, "SPSS called with Vexal objects");
  ReportLine(st, " SPSS syntax file " + syntax + " generated.");
  WriteHeader(out);
  if (network != nullptr) WriteNetwork(out, *network);
  if (data) WriteDataList(st, out, selection);
  if (!out.Close()) {
    WarnAndAbort(st, out.WithProblem("Cannot write to file " + syntax), ok);
    return false;
  }
  const bool started =
      !spssProgram.empty() && st.platform.ShellExecute(spssProgram, Argument(syntax), std::string());
  if (started) {
    LogLine(st, network != nullptr ? "N 1 WRITESPSSNET " + std::to_string(network->oznaka_tabele) +
                                         " " + spssProgram
                                   : "V 1 WRITESPSSVECPAR " + spssProgram);
  } else {
    st.platform.ShowMessage(
        "Cannot run program RUNSYNTX/SPSS. Locate the program first.\nOr, you can run " + syntax +
        " in SPSS manually.");
  }
  EndCommand(st);
  return started;
}

}  // namespace vexal
