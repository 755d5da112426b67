// Operations > Extract from Network > to GEDCOM.
#include "files/gedcom_extract.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"

namespace vexal {

namespace {

// A line of the source: its level and the words after it.
struct Words {
  std::string level, second, third;
};

Words Split(std::string_view line) {
  Words w;
  std::size_t pos = 0;
  w.level = NextWord(line, pos);
  w.second = NextWord(line, pos);
  w.third = NextWord(line, pos);
  return w;
}

bool IsRecordLine(const Words& w) { return !w.second.empty() && w.second[0] == '@'; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "0 TRLR": the end of the file, written once by the extract itself.
bool IsTrailer(const Words& w) { return w.level == "0" && Upper(w.second) == "TRLR"; }

// The number in a text from its first digit on (0 when it has none).
std::int64_t NumberFrom(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && (text[p] < '0' || text[p] > '9')) ++p;
  std::int64_t x = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9' && x < 100000000000; ++p)
    x = 10 * x + (text[p] - '0');
  return x;
}

// The text after the tag of a line, leading blanks skipped.
std::string_view RestAfterTag(std::string_view line) {
  std::size_t pos = 0;
  NextWord(line, pos);
  NextWord(line, pos);
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return line.substr(std::min(pos, line.size()));
}

// The label the GEDCOM reader gives an individual named by this NAME line.
std::string LabelOfName(std::string_view line, bool utf8) {
  std::string name(RestAfterTag(line));
  std::replace(name.begin(), name.end(), '"', '-');
  return utf8 ? name : DecodeEntities(name);
}

// The problem of the source for this network; empty when none.
std::string CheckSource(const net1& net, const std::string& file) {
  TextReader in;
  if (!in.Open(file)) return "Cannot open the GEDCOM file " + file + "!";
  std::string line;
  if (!in.ReadLine(line) || line.compare(0, 6, "0 HEAD") != 0) return "First line in GEDCOM file must be: 0 HEAD!";
  std::int32_t k = 0;
  bool inIndividual = false;
  std::string lastName;  // the reader names an individual by its last NAME line
  auto checkName = [&]() -> std::string {
    if (!inIndividual || lastName.empty() || k > net.dimen || !net.HasVertexData()) return {};
    const std::string name = LabelOfName(lastName, in.IsUtf8());
    if (name == net.vd[k].id) return {};
    return "Cannot extract: individual " + std::to_string(k) + " of " + file + " is \"" + name +
           "\" but vertex " + std::to_string(k) + " of the network is \"" + net.vd[k].id +
           "\" (the network was changed or read from another file)!";
  };
  while (in.ReadLine(line)) {
    const Words w = Split(line);
    if (w.level == "0") {
      if (std::string problem = checkName(); !problem.empty()) return problem;
      inIndividual = IsRecordLine(w) && Upper(w.third) == "INDI";
      lastName.clear();
      if (inIndividual) ++k;
    } else if (inIndividual && Upper(w.second) == "NAME") {
      lastName = line;
    }
  }
  if (std::string problem = checkName(); !problem.empty()) return problem;
  if (k != net.dimen)
    return "Cannot extract: " + file + " holds " + std::to_string(k) + " individuals but the network has " +
           std::to_string(net.dimen) + " vertices!";
  return {};
}

}  // namespace

std::string GedcomSourceOfNetwork(const State& st, const net1& net) {
  const std::string& title = net.vsebina;
  const std::size_t dot = title.find(". ");
  const std::size_t open = title.rfind(" (");
  if (dot == std::string::npos || open == std::string::npos || open <= dot + 2) return {};
  std::string name = title.substr(dot + 2, open - dot - 2);
  const std::filesystem::path path(name);
  if (path.is_absolute() || st.WorkingDirectory.empty()) return name;
  return (std::filesystem::path(st.WorkingDirectory) / path).string();
}

bool ExtractGedcomByPartition(State& st, const std::string& target, const std::string& list) {
  const net1& net = *st.CurrentNetwork;
  const clu1& classes = *st.CurrentPartition;
  BeginCommand(st, "Saving to GEDCOM file");
  auto refuse = [&](const std::string& text) {
    ShowWarning(st, text);
    EndCommand(st);
    return false;
  };
  // The network must be the Ore graph of its source, individual k vertex k.
  if (net.mulnet.find("*1* Parent") == std::string::npos && net.mulnet.find("*1* Father") == std::string::npos)
    return refuse("Network " + net.vsebina + " was not read from a GEDCOM file as an Ore graph!");
  const std::string source = GedcomSourceOfNetwork(st, net);
  const std::string problem = CheckSource(net, source);
  if (!problem.empty()) return refuse(problem);
  RangeList ranges;
  ParseRangeList(list, ranges);
  TextReader in;
  TextWriter out;
  if (!in.Open(source)) return refuse("Cannot open the GEDCOM file " + source + "!");
  if (!out.Create(target, in.IsUtf8())) {
    WarnWriteFailure(st, out.FailureMessage());
    EndCommand(st);
    return false;
  }
  std::string line;
  in.ReadLine(line);
  // The header: up to the first individual record.
  bool have = true;
  Words w = Split(line);
  while (have && !(w.level == "0" && IsRecordLine(w) && Upper(w.third) == "INDI")) {
    if (!IsTrailer(w)) out.WriteOutputLine(line);
    have = in.ReadLine(line);
    if (have) w = Split(line);
  }
  std::set<std::int64_t> wanted;
  std::int32_t k = 0;
  bool keep = true;
  std::int64_t count = 0;
  auto progress = [&] { ReportLine(st, "    " + std::to_string(count) + " lines read ... "); };
  for (; have; have = in.ReadLine(line)) {
    if (++count % 20000 == 0) progress();
    w = Split(line);
    const bool record = w.level == "0" && IsRecordLine(w);
    bool individual = false, family = false;
    if (record) {
      const std::string type = Upper(w.third);
      individual = type == "INDI";
      family = type == "FAM";
      if (individual) {
        ++k;
        keep = k <= classes.dimen && InRangeList(classes.p[k], ranges);
      } else if (family) {
        keep = wanted.erase(NumberFrom(w.second)) > 0;
      } else {
        keep = true;
      }
    }
    if (!keep || IsTrailer(w)) continue;
    out.WriteOutputLine(line);
    if (!record && w.level != "0") {
      const std::string tag = Upper(w.second);
      if (tag == "FAMS" || tag == "FAMC") wanted.insert(NumberFrom(w.third));
    }
  }
  // The source's own trailer belongs to its last record; exactly one is
  // written whether that record was kept or not.
  out.WriteOutputLine("0 TRLR");
  progress();
  const bool written = out.Close();
  EndCommand(st);
  if (!written) WarnWriteFailure(st, out.FailureMessage());
  return written;
}

}  // namespace vexal
