// Exchange with R.
#include "files/rexchange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "core/intlists.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSourceFile = "VexalSource.r";
constexpr const char* kScriptFile = "VexalR.r";

std::string InFolder(const std::string& folder, const char* name) {
  return (fs::path(folder) / name).string();
}

// A line of the script that prints one line when R runs it.
std::string Message(std::string_view text) {
  return "cat(" + RStringLiteral(text) + ",sep=\"\\n\")";
}

// The name of an object for R: its description after the first blank (the
// description without "<number>. ").
std::string NameOf(const std::string& description) {
  const std::size_t blank = description.find(' ');
  return blank == std::string::npos ? std::string() : description.substr(blank + 1);
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Inf" : "-Inf";
}

// A value as R reads it back: an integer where it is one, else with
// `decimals` decimals where they give the value, else with the digits that
// do ("2.5e-08": the decimals alone wrote every value below their last digit
// as 0, and one within 1e-6 of an integer as that integer); infinities and
// NaN in R's words.
std::string RValue(double v, int decimals) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
  return LoggedReal(v, decimals);
}

std::string NetworkValue(double v) { return RValue(v, 8); }

// The missing value (999999998 and above) is NA in R; an infinity is no
// missing value but itself.
std::string VectorValue(const State& st, double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v >= 999999998.0 && !st.options.IgnoreMissing) return "NA";
  return RValue(v, 7);
}

bool Selected(const State& st, std::int32_t number, int mode) {
  if (mode == RSendAll) return true;
  return st.CurrentCluster != nullptr && RingContains(st.CurrentCluster->k, number);
}

void WriteBanner(TextWriter& out) {
  out.WriteOutputLine(Message(std::string(40, '#')));
  out.WriteOutputLine(Message(PadRight(" R called from Vexal", 40)));
  out.WriteOutputLine(Message(" Networks are matrices n<number>, vectors are v<number>;"));
  out.WriteOutputLine(Message(" rows and columns carry the vertex labels,"));
  out.WriteOutputLine(Message(" comment() gives the name of each object."));
  out.WriteOutputLine(Message(std::string(71, '-')));
}

// The labels of vertices from..to as an R vector literal. An R string holds
// every character (escaped where it must be), so a label reaches R as it is,
// not entity-encoded.
std::string LabelList(const net1& net, int from, int to) {
  std::string s = "c(";
  for (int v = from; v <= to; ++v) {
    if (v > from) s += ',';
    s += RStringLiteral(net.HasVertexData() ? net.vd[v].id : std::to_string(v));
  }
  s += ')';
  return s;
}

void WriteNetwork(State& st, TextWriter& out, const net1& net) {
  const std::string k = "n" + std::to_string(net.oznaka_tabele);
  const int n = net.dimen;
  const int s = net.dimen2 > 0 && IsTwoModeConsistent(net) ? net.dimen2 : 0;
  const std::int64_t rows = s > 0 ? s : n;
  const std::int64_t cols = n - s;
  out.WriteOutputLine(k + "<-matrix(nrow=" + std::to_string(rows) + ",ncol=" +
                      std::to_string(cols) + ",seq(0,0,length=" + std::to_string(rows * cols) +
                      "))");
  std::string line;
  const double lineCount = static_cast<double>(net.LineCount());
  std::uint64_t done = 0;
  ForEachLine(net, [&](linesp x) {
    if ((++done & 0xFFFF) == 0) ReportProgress(st, static_cast<double>(done) / lineCount);
    const lines& r = net.L(x);
    int tail = 0, head = 0;
    if (s > 0) {
      // Rows are the first mode whatever the direction of the line.
      tail = r.i();
      head = r.j();
    } else {
      LineTailHead(r, tail, head);
    }
    const std::string value = NetworkValue(r.val);
    line = k;
    line += '[';
    line += std::to_string(tail);
    line += ',';
    line += std::to_string(head - s);
    line += "]<-";
    line += value;
    out.WriteOutputLine(line);
    if (s == 0 && r.edge()) {
      out.WriteOutputLine(k + "[" + std::to_string(head) + "," + std::to_string(tail) + "]<-" +
                          value);
    }
  });
  const std::string columns = LabelList(net, s + 1, n);
  out.WriteOutputLine("colnames(" + k + ")<-" + columns);
  out.WriteOutputLine("rownames(" + k + ")<-" + (s > 0 ? LabelList(net, 1, s) : columns));
  const std::string name = NameOf(net.vsebina);
  out.WriteOutputLine("comment(" + k + ")<-" + RStringLiteral(name));
  out.WriteOutputLine(Message(" " + k + "  :  " + name));
}

void WriteVector(const State& st, TextWriter& out, const vec& v) {
  const std::string k = "v" + std::to_string(v.oznaka_tabele);
  std::string line = k + "<-c(";
  for (int i = 1; i <= v.dimen; ++i) {
    if (i > 1) line += ',';
    line += VectorValue(st, v.p[i]);
  }
  line += ')';
  out.WriteOutputLine(line);
  const std::string name(Utf8Left(NameOf(v.vsebina), 200));
  out.WriteOutputLine("comment(" + k + ")<-" + RStringLiteral(name));
  out.WriteOutputLine(Message(" " + k + "  :  " + name));
}

// About the bytes of the script's part for a network: its lines' assignments
// (two for an edge of a 1-mode network) and its labels' lists, each piece
// made as WriteNetwork makes it (the labels all, the lines' numbers on a
// sample); and, as `held`, the lists of labels it
// holds while it writes them.
std::uint64_t NetworkScriptBytes(const net1& net, std::uint64_t& held) {
  const std::uint64_t k = 1 + DecimalWidth(static_cast<std::uint64_t>(std::max(net.oznaka_tabele, 0)));
  const int s = net.dimen2 > 0 && IsTwoModeConsistent(net) ? net.dimen2 : 0;
  const std::uint64_t assignments = SampledLineBytes(net, [&](linesp x) {
    const lines& r = net.L(x);
    int tail = r.i(), head = r.j();
    if (s == 0) LineTailHead(r, tail, head);
    const std::uint64_t one = k + 5 + DecimalWidth(static_cast<std::uint64_t>(tail)) +
                              DecimalWidth(static_cast<std::uint64_t>(head - s)) + NetworkValue(r.val).size() +
                              kLineEnd.size();
    return s == 0 && r.edge() ? 2 * one : one;
  });
  // The labels counted one by one: their sizes vary too much for a sample.
  std::uint64_t labels = 0;
  for (int v = 1; v <= net.dimen; ++v)
    labels += 1 + RStringLiteral(net.HasVertexData() ? net.vd[v].id : std::to_string(v)).size();
  held = 2 * labels;
  return 1024 + 2 * NameOf(net.vsebina).size() * 6 + assignments + 2 * labels;
}

std::uint64_t VectorScriptBytes(const State& st, const vec& v) {
  return 1024 + 2 * NameOf(v.vsebina).size() * 6 +
         SampledItemBytes(static_cast<std::uint64_t>(std::max(v.dimen, 0)),
                          [&](std::uint64_t i) { return 1 + VectorValue(st, v.p[i]).size(); });
}

// The R functions that write R results back as Vexal files and read them.
// The values they write read back as R holds them: R's own writing keeps 7
// or 15 digits, and its NA (the missing value) is no number to the readers.
constexpr const char* kLibrary[] = {
    ".vexalvalues<-function(x){",
    "  x<-as.double(x); s<-sprintf(\"%.15g\",x)",
    "  f<-which(is.finite(x)); d<-f[as.numeric(s[f])!=x[f]]; s[d]<-sprintf(\"%.17g\",x[d])",
    "  s[is.na(x)&!is.nan(x)]<-\"999999998\"; s",
    "}",
    "savevector<-function(v,direct){write(c(paste(\"*Vertices\",length(v)), .vexalvalues(v)), file = direct, ncolumns=1)}",
    "@ Use savevector(v?,'???.vec') to save vector to Vexal input file  ",
    "comment(savevector)<-\"Save vector to file that can be read by Vexal\"",
    "savematrix<-function(n,direct,twomode=1){",
    "  n<-as.matrix(n); r<-nrow(n); c<-ncol(n)",
    "  rl<-rownames(n); if (is.null(rl)) rl<-seq_len(r)",
    "  cl<-colnames(n); if (is.null(cl)) cl<-seq_len(c)",
    "  if ((r==c) && (twomode!=2)) {",
    "    write(paste(\"*Vertices\",r),file=direct)",
    "    write(paste(seq_len(r),' \"',rl,'\"',sep=\"\"),file=direct,append=TRUE)",
    "  } else {",
    "    write(paste(\"*Vertices\",r+c,r),file=direct)",
    "    write(paste(seq_len(r),' \"',rl,'\"',sep=\"\"),file=direct,append=TRUE)",
    "    write(paste(r+seq_len(c),' \"',cl,'\"',sep=\"\"),file=direct,append=TRUE)",
    "  }",
    "  write(\"*Matrix\",file=direct,append=TRUE)",
    "  write(.vexalvalues(t(n)),file=direct,ncolumns=max(c,1),append=TRUE)",
    "}",
    "@ Use savematrix(n?,'???.net') to save matrix to Vexal input file (.MAT) ",
    "@     savematrix(n?,'???.net',2) to request a 2-mode matrix (.MAT) ",
    "comment(savematrix)<-\"Save matrix to file that can be read by Vexal (as *Matrix)\"",
    "savenetwork<-function(n,direct,twomode=1){",
    "  n<-as.matrix(n); r<-nrow(n); c<-ncol(n)",
    "  rl<-rownames(n); if (is.null(rl)) rl<-seq_len(r)",
    "  cl<-colnames(n); if (is.null(cl)) cl<-seq_len(c)",
    "  nz<-which(n!=0|is.nan(n),arr.ind=TRUE); nz<-nz[order(nz[,1],nz[,2]),,drop=FALSE]",
    "  if ((r==c) && (twomode!=2)) {",
    "    write(paste(\"*Vertices\",r),file=direct)",
    "    write(paste(seq_len(r),' \"',rl,'\"',sep=\"\"),file=direct,append=TRUE)",
    "    write(\"*Arcs\",file=direct,append=TRUE)",
    "    if (nrow(nz)>0) write(paste(nz[,1],nz[,2],.vexalvalues(n[nz])),file=direct,append=TRUE)",
    "  } else {",
    "    write(paste(\"*Vertices\",r+c,r),file=direct)",
    "    write(paste(seq_len(r),' \"',rl,'\"',sep=\"\"),file=direct,append=TRUE)",
    "    write(paste(r+seq_len(c),' \"',cl,'\"',sep=\"\"),file=direct,append=TRUE)",
    "    write(\"*Edges\",file=direct,append=TRUE)",
    "    if (nrow(nz)>0) write(paste(nz[,1],nz[,2]+r,.vexalvalues(n[nz])),file=direct,append=TRUE)",
    "  }",
    "}",
    "@ Use savenetwork(n?,'???.net') to save matrix to Vexal input file (.NET) ",
    "@     savenetwork(n?,'???.net',2) to request a 2-mode network (.NET) ",
    "comment(savenetwork)<-\"Save matrix to file that can be read by Vexal (as *Arcs)\"",
    "loadvector<-function(direct){",
    "  v<-utils::read.table(file=direct,skip=1,comment.char=\"\")",
    "  if (ncol(v)==1) v[,1] else v",
    "}",
    "@ Use v?<-loadvector('???.vec') to load vector(s) from Vexal input file  ",
    "comment(loadvector)<-\"Load vector(s) from file that was produced by Vexal\"",
    "loadmatrix<-function(direct){",
    "  first<-scan(file=direct,what=\"\",nlines=1,quiet=TRUE)",
    "  n<-as.numeric(first[2])",
    "  lab<-utils::read.table(file=direct,skip=1,nrows=n,comment.char=\"\",",
    "    colClasses=c(\"numeric\",\"character\"))[,2]",
    "  m<-as.matrix(utils::read.table(file=direct,skip=n+2,comment.char=\"\"))",
    "  if (length(first)<3) {",
    "    dimnames(m)<-list(lab,lab)",
    "  } else {",
    "    r<-as.numeric(first[3])",
    "    dimnames(m)<-list(lab[seq_len(r)],lab[r+seq_len(n-r)])",
    "  }",
    "  m",
    "}",
    "@ Use n?<-loadmatrix('???.mat') to load matrix from Vexal input file  ",
    "comment(loadmatrix)<-\"Load matrix from file that was produced by Vexal\"",
};

void WriteHelperFunctions(TextWriter& out) {
  out.WriteOutputLine(Message(PadRight(" Use objects() to get list of available objects", 58)));
  out.WriteOutputLine(
      Message(PadRight(" Use comment(?) to get information about selected object", 58)));
  // Lines beginning with "@" are usage hints printed when R starts.
  for (const char* line : kLibrary) {
    if (line[0] == '@') out.WriteOutputLine(Message(line + 1));
    else out.WriteOutputLine(line);
  }
  out.WriteOutputLine(Message(std::string(71, '-')));
  out.WriteOutputLine(Message(""));
}

}  // namespace

std::string RStringLiteral(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case 0: out += '?'; break;  // R strings cannot hold NUL
        default:
          if (c < 0x20 || c == 0x7f) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%x}", c);
            out += buf;
          } else {
            out += static_cast<char>(c);
          }
      }
      continue;
    }
    // A UTF-8 sequence: decode it (an invalid byte becomes U+FFFD).
    char32_t cp = 0xFFFD;
    int len = 1;
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
    bool valid = len > 1 && i + len <= text.size();
    for (int k = 1; valid && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (valid && (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) valid = false;
    if (!valid) {
      cp = 0xFFFD;
      len = 1;
    }
    i += static_cast<std::size_t>(len);
    char buf[16];
    std::snprintf(buf, sizeof buf, cp > 0xFFFF ? "\\U{%x}" : "\\u{%x}", static_cast<unsigned>(cp));
    out += buf;
  }
  out += '"';
  return out;
}

std::string RSourceLine(const std::string& folder) {
  // R takes "/" as the separator on every system.
  return "source(" + RStringLiteral(InFolder(folder, kScriptFile)) + ")";
}

bool IsFolderWriteProtected(State& st, const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
  return !st.platform.IsFolderWritable(folder);
}

std::string RExchangeFolder(State& st) {
  if (!IsFolderWriteProtected(st, st.Net_Dir)) return st.Net_Dir;
  return st.WorkingDirectory.empty() ? fs::current_path().string() : st.WorkingDirectory;
}

void WriteRScript(State& st, TextWriter& out, const net1* network, const vec* vector, int mode) {
  WriteBanner(out);
  if (network != nullptr) {
    out.WriteOutputLine(Message(" The following networks/matrices read:"));
    if (mode == RSendCurrent) {
      WriteNetwork(st, out, *network);
    } else {
      for (const auto& net : st.Networks)
        if (Selected(st, net->oznaka_tabele, mode)) WriteNetwork(st, out, *net);
    }
    out.WriteOutputLine(Message(""));
  }
  if (vector != nullptr) {
    out.WriteOutputLine(Message(" The following vectors read:"));
    if (mode == RSendCurrent) {
      WriteVector(st, out, *vector);
    } else {
      for (const auto& v : st.Vectors)
        if (Selected(st, v->oznaka_tabele, mode)) WriteVector(st, out, *v);
    }
    out.WriteOutputLine(Message(""));
  }
  WriteHelperFunctions(out);
}

ProgramStart RStart(const std::string& rProgram, const std::string& sourceFile) {
  ProgramStart start;
  start.program = rProgram;
  start.environment = {{"R_PROFILE_USER", sourceFile}};
  std::string name = fs::path(rProgram).stem().string();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  start.console = name == "r" || name == "rterm";
  if (start.console) {
    start.arguments = {"-q", "--no-restore"};
    // Without a terminal R reads no commands: it runs the profile and ends,
    // and it must be told what to do with the workspace then.
    start.argumentsWithoutTerminal = {"-q", "--no-restore", "--no-save"};
  }
  return start;
}

bool SendObjectsToR(State& st, const net1* network, const vec* vector, int mode,
                    const std::string& rProgram) {
  // (The program file of R is not made read-only here: on this system it is
  // a file of the installation, not the user's.)
  const std::string folder = RExchangeFolder(st);
  const std::string sourceFile = InFolder(folder, kSourceFile);
  const std::string scriptFile = InFolder(folder, kScriptFile);
  // The script is refused, before either file is written, when it would not
  // fit where it goes. Its size is estimated by pieces made as the script
  // makes them, with a thirty-second more for the pieces not seen.
  FileNeed need{0, "lines and values", std::uint64_t{16} << 10, 0};
  if (network != nullptr)
    for (const auto& net : st.Networks)
      if (mode == RSendCurrent ? net.get() == network : Selected(st, net->oznaka_tabele, mode)) {
        std::uint64_t held = 0;
        need.count += net->LineCount();
        need.bytes += NetworkScriptBytes(*net, held);
        need.memoryBytes = std::max(need.memoryBytes, held);
      }
  if (vector != nullptr)
    for (const auto& v : st.Vectors)
      if (mode == RSendCurrent ? v.get() == vector : Selected(st, v->oznaka_tabele, mode)) {
        need.count += static_cast<std::uint64_t>(v->dimen);
        need.bytes += VectorScriptBytes(st, *v);
        // The vector's line is made whole before it is written.
        need.memoryBytes = std::max(need.memoryBytes, VectorScriptBytes(st, *v));
      }
  need.bytes += need.bytes / 32;
  SaveLimit limit;
  if (!RoomForFile(st, scriptFile, need, limit)) return false;
  bool ok = true;
  {
    TextWriter source;
    if (!source.Create(sourceFile, false)) {
      WarnWriteFailureAndAbort(st, source.WithProblem("Cannot write to file " + sourceFile), ok);
      return false;
    }
    source.WriteOutputLine(RSourceLine(folder));
    if (!source.Close()) {
      WarnWriteFailureAndAbort(st, source.WithProblem("Cannot write to file " + sourceFile), ok);
      return false;
    }
  }
  TextWriter script;
  if (!script.Create(scriptFile, false)) {
    WarnWriteFailureAndAbort(st, script.WithProblem("Cannot write to file " + scriptFile), ok);
    return false;
  }
  script.Limit(limit);
  BeginCommand(st, "Program R called with Vexal objects");
  ReportLine(st, " Source R code file " + scriptFile + " generated.");
  WriteRScript(st, script, network, vector, mode);
  if (!script.Close()) {
    WarnWriteFailureAndAbort(st, script.WithProblem("Cannot write to file " + scriptFile), ok);
    return false;
  }
  const bool started = !rProgram.empty() && st.platform.StartProgram(RStart(rProgram, sourceFile));
  // The script is made whether R starts or not (it is left for use by
  // hand): the line is logged either way, so that a replay makes it too.
  LogLine(st, rProgram.empty() ? std::string("N 1 WRITER") : "N 1 WRITER " + rProgram);
  if (!started) {
    st.platform.ShowMessage("Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                            scriptFile + " in R manually.");
  }
  EndCommand(st);
  return started;
}

}  // namespace vexal
