// The project file (".vxp").
#include "files/project.h"

#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/bracket.h"
#include "core/safesave.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "objects/hierarchy.h"
#include "core/netops.h"
#include "objects/objectio.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/vectors.h"
#include "files/netread.h"
#include "files/netwrite.h"

namespace vexal {

namespace {

enum class Section { None, Network, Partition, Permutation, Cluster, Hierarchy, Vector };

// Header prefixes, compared on their fixed length in upper case, in this
// order (so plurals and lower-case headers still start a section).
Section SectionOf(std::string_view line) {
  struct Prefix {
    std::string_view text;
    Section kind;
  };
  static constexpr Prefix kPrefixes[] = {
      {"*NETWORK", Section::Network},     {"*PARTITION", Section::Partition},
      {"*PERMUTATION", Section::Permutation}, {"*CLUSTER", Section::Cluster},
      {"*HIERARCHY", Section::Hierarchy}, {"*VECTOR", Section::Vector},
  };
  for (const Prefix& p : kPrefixes) {
    if (line.size() < p.text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < p.text.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(line[i])) == p.text[i];
    if (same) return p.kind;
  }
  return Section::None;
}

// A header of a kind this program does not know: "*" and a letter. Lines
// such as "*Vertices" or "*Arcs" belong inside a network section and are
// never met between sections of a file the program wrote.
bool LooksLikeHeader(std::string_view line) {
  return line.size() >= 2 && line[0] == '*' && std::isalpha(static_cast<unsigned char>(line[1]));
}

std::string Quoted(const State& st, const std::string& fileName) {
  return "\"" + LoggedFileName(st, fileName) + "\"";
}

// True when the file's last line is empty: every section the program writes
// ends with an empty line, so a file without it was cut short inside its
// last section.
bool EndsWithEmptyLine(const std::string& fileName) {
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (f == nullptr) return false;
  char tail[3] = {0, 0, 0};
  long size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  const long take = size < 3 ? size : 3;
  bool ok = false;
  if (take > 0 && std::fseek(f, size - take, SEEK_SET) == 0 &&
      std::fread(tail, 1, static_cast<std::size_t>(take), f) == static_cast<std::size_t>(take)) {
    const std::string_view t(tail, static_cast<std::size_t>(take));
    // CR alone ends the lines of old Mac text.
    ok = t.ends_with("\n\n") || t.ends_with("\n\r\n") || t.ends_with("\r\r");
  }
  std::fclose(f);
  return ok;
}

// The current objects before a section, so that a section found cut short
// can be taken back.
struct Currents {
  net1* network;
  clu1* partition;
  clu1* permutation;
  vec* vector;
  skupina* cluster;
  hier* hierarchy;
};

Currents CurrentsOf(const State& st) {
  return {st.CurrentNetwork, st.CurrentPartition, st.CurrentPermutation,
          st.CurrentVector,  st.CurrentCluster,   st.CurrentHierarchy};
}

// Removes the object that the section of `kind` has just made (the last of
// its list) without logging, and makes the one before it current again.
void TakeBack(State& st, Section kind, const Currents& before) {
  switch (kind) {
    case Section::Network:
      if (!st.Networks.empty()) DisposeNetwork(st, st.Networks.back().get(), false, true);
      st.CurrentNetwork = before.network;
      break;
    case Section::Partition:
    case Section::Permutation: {
      const bool partition = kind == Section::Partition;
      auto& list = partition ? st.Partitions : st.Permutations;
      if (!list.empty()) {
        clu1* p = list.back().get();
        DisposePartition(st, p, partition, true, false);
      }
      (partition ? st.CurrentPartition : st.CurrentPermutation) =
          partition ? before.partition : before.permutation;
      break;
    }
    case Section::Vector:
      if (!st.Vectors.empty()) {
        vec* v = st.Vectors.back().get();
        DisposeVector(st, v, false, true);
      }
      st.CurrentVector = before.vector;
      break;
    case Section::Cluster:
      if (!st.Clusters.empty()) {
        skupina* c = st.Clusters.back().get();
        DisposeCluster(st, c, false, true);
      }
      st.CurrentCluster = before.cluster;
      break;
    case Section::Hierarchy:
      if (!st.Hierarchies.empty()) {
        hier* h = st.Hierarchies.back().get();
        DisposeHierarchy(st, h, false, true);
      }
      st.CurrentHierarchy = before.hierarchy;
      break;
    case Section::None: break;
  }
}

}  // namespace

std::string ProjectSectionLabel(std::string_view header) {
  if (header.size() <= 7) return std::string();
  const std::size_t blank = header.find(' ', 7);
  if (blank == std::string_view::npos) return std::string();
  // The writers encode the name in both encodings, so the label is decoded
  // in both: taken unchanged from a UTF-8 file, a name with an apostrophe or
  // a letter above 127 would come back as its entities.
  return DecodeEntities(header.substr(blank + 1));
}

std::string ProjectFileName(const std::string& name) {
  if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
  return name + ".vxp";
}

bool ReadProjectFile(State& st, const std::string& fileName) {
  TextReader in;
  if (!in.Open(fileName)) {
    bool ok = true;
    WarnAndAbort(st, "Cannot open file " + fileName, ok);
    return false;
  }
  const bool utf8 = in.IsUtf8();
  const std::string title = "Reading Vexal Project File  ---    " + fileName;
  if (st.PlayingMacroFile) ReportLine(st, "Reading Vexal Project File   ---    " + fileName);
  else BeginCommand(st, title);

  bool ok = true;
  bool anySection = false;
  bool blockOpen = !st.PlayingMacroFile;  // ended by the first section reader
  st.CurrentLine = "a";
  while (ok && !in.Eof()) {
    const std::string& line = st.CurrentLine;
    const Section kind = SectionOf(line);
    if (kind == Section::None) {
      if (LooksLikeHeader(line)) {
        // An unknown section: its body would be skipped unnoticed and the
        // user would believe the project complete.
        WarnAndAbort(st,
                     "Unknown section \"" + line + "\" in line " +
                         std::to_string(in.LineNumber()) + " of project file " + fileName +
                         ". The objects before it were read.",
                     ok);
        blockOpen = false;
        break;
      }
      if (IsCommentLine(line)) ReportLine(st, CommentEcho(line, utf8));
      in.ReadLine(st.CurrentLine);
      continue;
    }
    anySection = true;
    blockOpen = false;
    const std::string label = ProjectSectionLabel(line);
    const std::string header = line;
    const Currents before = CurrentsOf(st);
    switch (kind) {
      case Section::Network: {
        int format = 0;
        std::int32_t firstMode = 0;
        ok = ReadNetworkFile(st, in, label, format, firstMode);
        break;
      }
      case Section::Partition: ok = ReadPartitionFile(st, in, label, true); break;
      case Section::Permutation: ok = ReadPartitionFile(st, in, label, false); break;
      case Section::Cluster: ok = ReadClusterFile(st, label, false, &in); break;
      case Section::Hierarchy: ok = ReadHierarchyFile(st, label, false, &in); break;
      case Section::Vector: ok = ReadVectorFile(st, label, false, &in); break;
      case Section::None: break;
    }
    if (!ok) {
      // The section reader has told the user what is wrong with its body.
      ShowWarning(st, "Reading of project file " + fileName + " stopped at line " +
                          std::to_string(in.LineNumber()) +
                          ". The objects before that section were read.");
    } else if (in.Eof() && st.CurrentLine.empty() && !EndsWithEmptyLine(fileName)) {
      // The section ran into the end of the file without its closing empty
      // line: what it holds may be a fragment of the object.
      TakeBack(st, kind, before);
      ShowWarning(st, "Project file " + fileName + " ends inside the section \"" + header +
                          "\": the file is cut short. The objects before that section were read.");
      ok = false;
    } else if (in.Failed()) {
      bool dummy = true;
      WarnAndAbort(st, "Error reading file " + fileName, dummy);
      ok = false;
    }
  }
  in.Close();
  if (ok && !anySection) {
    // Nothing in the file starts a section: it is no project (or an empty
    // one); say so instead of leaving the title block open.
    WarnAndAbort(st, "No objects found in " + fileName + ": it is not a Vexal project file.", ok);
    blockOpen = false;
  }
  if (blockOpen) EndCommandNoTime(st);
  LogLine(st, "N 9999 RDVXP " + Quoted(st, fileName));
  return ok;
}

namespace {

// What a project of all the objects takes: a cheap bound from above, or
// with `exact` the size of their sections' text; and what the largest
// section's writer holds besides while it writes.
FileNeed ProjectNeed(State& st, bool utf8, bool exact) {
  FileNeed need{0, "objects", utf8 ? 3u : 0u, 0};
  // A section's line ("*Vector <name>") and the empty line after it.
  auto section = [&](const std::string& title) {
    ++need.count;
    need.bytes += 16 + 9 * EncodedNameFromTitle(title).size() + 2 * kLineEnd.size();
  };
  for (const auto& n : st.Networks) {
    const FileNeed net = NetworkSectionNeed(st, *n, utf8, exact);
    ++need.count;
    need.bytes += net.bytes + kLineEnd.size();
    need.memoryBytes = std::max(need.memoryBytes, net.memoryBytes);
  }
  for (const auto* list : {&st.Partitions, &st.Permutations})
    for (const auto& p : *list) {
      section(p->vsebina);
      need.bytes += PartitionBodyBytes(*p);
    }
  for (const auto& v : st.Vectors) {
    section(v->vsebina);
    need.bytes += VectorBodyBytes(*v, exact);
  }
  for (const auto& c : st.Clusters) {
    section(c->vsebina);
    need.bytes += ClusterBodyBytes(*c);
  }
  for (const auto& h : st.Hierarchies) {
    section(h->vsebina);
    need.bytes += HierarchyBodyBytes(*h, utf8, exact);
  }
  if (need.count == 1) need.units = "object";
  return need;
}

}  // namespace

bool WriteProjectFile(State& st, const std::string& fileName) {
  const bool utf8 = st.options.SaveUnicode;
  // Refused at once when the objects would not fit where the project goes.
  SaveLimit limit;
  if (!RoomForFile(st, fileName, ProjectNeed(st, utf8, false), [&] { return ProjectNeed(st, utf8, true).bytes; },
                   limit))
    return false;
  // The writer saves safely: a project that cannot be written whole leaves
  // the file it would replace as it was.
  TextWriter out;
  if (!out.Create(fileName, utf8)) {
    bool ok = true;
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  out.Limit(limit);
  bool ok = true;
  auto sectionEnd = [&](bool written) {
    if (!written) ok = false;
    else out.WriteOutputLine("");
  };
  for (const auto& n : st.Networks) {
    if (!ok) break;
    sectionEnd(WriteNetworkFile(st, *n, fileName, FileArcsEdges, &out));
  }
  for (const auto& p : st.Partitions) {
    if (!ok) break;
    sectionEnd(WritePartitionFile(st, *p, out, fileName, true));
  }
  for (const auto& v : st.Vectors) {
    if (!ok) break;
    sectionEnd(WriteVectorFile(st, v.get(), fileName, 0, false, &out));
  }
  for (const auto& p : st.Permutations) {
    if (!ok) break;
    sectionEnd(WritePartitionFile(st, *p, out, fileName, false));
  }
  for (const auto& c : st.Clusters) {
    if (!ok) break;
    sectionEnd(WriteClusterFile(st, c.get(), fileName, false, &out));
  }
  for (const auto& h : st.Hierarchies) {
    if (!ok) break;
    sectionEnd(WriteHierarchyFile(st, h.get(), fileName, false, &out));
  }
  if (!ok) return false;  // the section's writer has warned
  if (!out.Close()) {
    bool dummy = true;
    WarnWriteFailureAndAbort(st, out.FailureMessage(), dummy);
    return false;
  }
  LogLine(st, "N 9999 WRVXP " + Quoted(st, fileName));
  return true;
}

namespace {

std::optional<std::string> AskProjectFile(State& st, bool save) {
  FileRequest request;
  request.filter = std::string(kProjectFilter);
  request.defaultExt = "vxp";  // "myproj" reads or writes "myproj.vxp"
  request.initialDir = st.Net_Dir;
  request.fileName.clear();
  const std::optional<FileAnswer> answer =
      save ? st.platform.SaveFile(request) : st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return std::nullopt;
  return ProjectFileName(answer->files.front());
}

}  // namespace

bool OpenProjectDialog(State& st) {
  const std::optional<std::string> file = AskProjectFile(st, false);
  if (!file) return false;
  const bool ok = ReadProjectFile(st, *file);
  RefreshObjectCombos(st);
  st.Net_Dir = std::filesystem::path(*file).parent_path().string();
  return ok;
}

bool SaveProjectDialog(State& st) {
  const std::optional<std::string> file = AskProjectFile(st, true);
  if (!file) return false;
  const bool ok = WriteProjectFile(st, *file);
  if (ok) st.Net_Dir = std::filesystem::path(*file).parent_path().string();
  return ok;
}

bool SelectProjectFileDialog(State& st, std::string& file) {
  FileRequest request;
  request.title = "Select Vexal Project File";
  request.filter = std::string(kProjectFilter);
  request.defaultExt = "vxp";
  request.initialDir = st.Export_Dir;
  request.fileName = file;
  const std::optional<FileAnswer> answer = st.platform.SaveFile(request);
  if (!answer || answer->files.empty()) return false;
  std::string chosen = answer->files.front();
  const std::string folder = std::filesystem::path(chosen).parent_path().string();
  if (!folder.empty()) st.Export_Dir = folder;
  const std::size_t len = chosen.size();
  bool dot = false;
  for (std::size_t k = 2; k <= 4 && k <= len; ++k) dot = dot || chosen[len - k] == '.';
  if (!dot) chosen += ".vxp";
  file = chosen;
  return true;
}

namespace {

// Copies the bytes of `from` after the first `skip` ones to `out`; false
// when `from` cannot be read whole.
bool CopyFileBytes(const std::string& from, std::size_t skip, TextWriter& out) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  bool ok = std::fseek(in, static_cast<long>(skip), SEEK_SET) == 0;
  std::string buf(std::size_t{1} << 16, '\0');
  while (ok) {
    const std::size_t got = std::fread(buf.data(), 1, buf.size(), in);
    if (got == 0) break;
    out.WriteBytes(std::string_view(buf.data(), got));
  }
  ok = !std::ferror(in) && ok;
  std::fclose(in);
  return ok;
}

}  // namespace

bool AppendNetworkToProject(State& st, const net1* net, const std::string& file) {
  if (file.empty()) {
    ShowWarning(st, "Select Vexal project file first!");
    return false;
  }
  if (net == nullptr) {
    ShowWarning(st, "Network needed!");
    return false;
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  bool utf8 = false, lineEndFirst = false;
  if (exists) {
    // The section follows the file's encoding and starts on a line of its own.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
      ShowWarning(st, "Cannot open the file " + file + "!");
      return false;
    }
    unsigned char head[3] = {0, 0, 0};
    utf8 = std::fread(head, 1, 3, f) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    if (std::fseek(f, -1, SEEK_END) == 0) lineEndFirst = std::fgetc(f) != '\n';
    std::fclose(f);
  }
  // The project is saved anew as a whole, its old bytes and then the
  // section: a failure on the way (a full disk) leaves the project as it
  // was, never cut in the middle of a section. So the new file takes the
  // old one's room once more while both are there.
  const std::uint64_t old = exists ? std::filesystem::file_size(file, ec) : 0;
  const std::uint64_t before = ec ? 0 : old + (lineEndFirst ? kLineEnd.size() : 0) + 2 * kLineEnd.size();
  FileNeed need = NetworkSectionNeed(st, *net, utf8, false);
  need.count = net->LineCount();
  need.units = "lines";
  need.bytes += before;
  SaveLimit limit;
  if (!RoomForFile(st, file, need, [&] { return before + NetworkSectionNeed(st, *net, utf8, true).bytes; },
                   limit))
    return false;
  TextWriter out;
  if (!out.Create(file, utf8)) {
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }
  out.Limit(limit);
  if (exists && !CopyFileBytes(file, utf8 ? 3 : 0, out)) {
    ShowWarning(st, "Cannot read the file " + file + "!");
    return false;
  }
  if (lineEndFirst) out.WriteBytes(kLineEnd);
  // WriteNetworkFile tells a failed write itself.
  bool appended = WriteNetworkFile(st, *net, file, FileArcsEdges, &out);
  if (appended) {
    out.WriteOutputLine("");
    appended = out.Close();
    if (!appended) WarnWriteFailure(st, out.FailureMessage());
  }
  if (!appended) return false;
  st.platform.ShowMessage(exists ? "Network appended to " + file + "." : file + " generated.");
  return true;
}

}  // namespace vexal
