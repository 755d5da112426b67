// The lines of the object commands: reading, writing and disposing every
// kind of object, the inline rows that name or edit an object, and the
// object constructors that exist now.
#include <algorithm>
#include <limits>
#include <string>

#include "core/bracket.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "objects/hierarchy.h"
#include "objects/objectedit.h"
#include "core/intlists.h"
#include "core/netops.h"
#include "objects/partitions.h"
#include "objects/permutation_ops.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/vectors.h"
#include "objects/vector_ops.h"
#include "files/netdialog.h"
#include "files/netread.h"
#include "files/graphml.h"
#include "files/netwrite.h"
#include "replay/interpreter.h"
#include "replay/operands.h"
#include "replay/runner.h"

namespace vexal {

namespace {

// GraphML takes its keys' defaults from the export defaults of the running
// program; a replay without window settings (tests) uses the start values.
const ExportDefaults* GraphMLDefaultsFor(const MacroLine& l, ExportDefaults& storage) {
  if (l.Settings() == nullptr) return nullptr;
  storage = GraphMLDefaultsOf(l.Settings()->exportDefaults);
  return &storage;
}

}  // namespace

namespace {

// The new description "<number>. <name> (<size>)" of a NAME row, and the line
// the row appends to the log: "<kind> <number as written> <KEYWORD> <name as written>".
std::string NamedTitle(std::int32_t number, const std::string& written, std::int32_t size) {
  return std::to_string(number) + ". " + DecodeEntities(written) + " (" + std::to_string(size) + ")";
}

void LogName(State& st, const MacroLine& line, const std::string& written) {
  LogLine(st, std::string(1, line.kind) + " " + std::to_string(line.operands[0].number) + " " +
                  line.keyword + " " + written);
}

// The line of an inline edit (PUT, ADDCLS, DELCLS) as read, but with the
// number of the object in this run: a log written during a replay with
// objects already loaded must name the objects of its own session, or its
// own replay would edit others.
void LogEdit(State& st, const MacroLine& line) {
  std::size_t pos = 0;
  NextToken(line.text, pos);
  NextToken(line.text, pos);
  NextToken(line.text, pos);
  LogLine(st, std::string(1, line.kind) + " " + std::to_string(line.operands[0].number) + " " +
                  line.keyword + std::string(line.text.substr(std::min(pos, line.text.size()))));
}

}  // namespace

// The "E"/"N" line of a program start: the macro names the program, but only
// the one configured in the settings is ever started.
std::string ConfiguredProgram(const MacroLine& line, const std::string& WindowSettingsProgram,
                              const std::string& written) {
  State& st = *line.state;
  if (!written.empty() && written != WindowSettingsProgram)
    st.platform.ShowMessage("The macro line names the program \"" + written +
                            "\", which is not the one of the settings; it is not started: " +
                            line.Where());
  return WindowSettingsProgram;
}

namespace {

std::string FirstFile(const std::optional<FileAnswer>& a) {
  return a && !a->files.empty() ? a->files.front() : std::string();
}

// RDN with "?": the network is chosen in the open dialog, in any format
// the reader knows.
bool OpenNetworkFromDialog(State& st) {
  FileRequest r;
  r.title = "Read Network";
  r.filter = std::string(kNetworkReadFilter);
  r.initialDir = st.Net_Dir;
  r.defaultExt = "net";
  const std::string name = FirstFile(st.platform.OpenFile(r));
  if (name.empty()) return false;
  int kind = 0;
  std::int32_t firstMode = 0;
  return ReadNetworkFile(st, name, kind, firstMode);
}

// A vertex operand within 1..n; otherwise a message naming the line.
bool VertexInRange(State& st, const MacroLine& line, std::int32_t v, std::int32_t n) {
  if (v >= 1 && v <= n) return true;
  st.platform.ShowMessage("Vertex " + std::to_string(v) + " is outside 1.." + std::to_string(n) +
                          ": " + line.Where());
  return false;
}

void RegisterNetworkLines(MacroInterpreters& reg) {
  reg.Add('N', "RDN", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenNetworkFromDialog(st);
    int kind = 0;
    std::int32_t firstMode = 0;
    return ReadNetworkFile(st, l.Text(0), kind, firstMode);
  });
  reg.Add('N', "WN", "#N1 file i", [](State& st, MacroLine& l) {
    const int type = l.Int(2);
    if (type < 0 || type >= kNetworkFileTypes) {
      st.platform.ShowMessage("Unknown network file type " + std::to_string(type) + ": " +
                              l.Where());
      return false;
    }
    ExportDefaults defaults;
    return WriteNetworkFile(st, *st.CurrentNetwork, l.Text(1), type, nullptr,
                            GraphMLDefaultsFor(l, defaults));
  });
  // "N 1 WNC "<file>" <cluster> <type> (<n>)": the network with the
  // cluster's values as its vertex labels (Vastro > NETWORK: Save Network
  // with Cluster Values as Vertex Labels).
  reg.Add('N', "WNC", "#N1 file S i", [](State& st, MacroLine& l) {
    const int type = l.Int(3);
    net1* net = l.operands[0].network;
    const skupina* cluster = l.operands[2].cluster;
    std::string problem;
    if (type < 0 || type >= kNetworkFileTypes)
      problem = "Unknown network file type " + std::to_string(type);
    else if (!st.VertexDataKept && NetworkFileTypeNeedsVertexData(type))
      problem = "Format not supported in this version of Vexal";
    else if (static_cast<std::int64_t>(ClusterMembers(*cluster).size()) != net->dimen)
      problem = "Network and Cluster of equal size needed";
    if (!problem.empty()) {
      st.platform.ShowMessage(problem + ": " + l.Where());
      return false;
    }
    ExportDefaults defaults;
    return WriteNetworkWithClusterLabels(st, *net, *cluster, l.Text(1), type,
                                         GraphMLDefaultsFor(l, defaults));
  });
  reg.Add('N', "DN", "#N1", [](State& st, MacroLine&) {
    DisposeNetwork(st, st.CurrentNetwork, true, false);
    return true;
  });
  reg.Add('N', "DN1", "#N1", [](State& st, MacroLine&) {
    DisposeNetwork(st, st.CurrentNetwork, true, true);
    return true;
  });
  reg.Add('N', "NETNAME", "#N1 rest", [](State& st, MacroLine& l) {
    net1& net = *st.CurrentNetwork;
    net.vsebina = NamedTitle(net.oznaka_tabele, l.Text(1), net.dimen);
    LogName(st, l, l.Text(1));
    return true;
  });
  reg.Add('N', "2MODE", "N1 C1", [](State& st, MacroLine& l) {
    net1& net = *l.operands[0].network;
    const clu1& c = *l.operands[1].partition;
    // The leading vertices of class 0 form the first mode.
    std::int32_t k = 0;
    const std::int32_t limit = std::min<std::int32_t>(net.dimen, c.dimen);
    while (k < limit && c.p[static_cast<std::size_t>(k) + 1] == 0) ++k;
    net.dimen2 = k;
    (void)st;
    return true;
  });
  reg.Add('N', "WARN", "#N1 i", [](State& st, MacroLine& l) {
    const std::int32_t n = st.CurrentNetwork->dimen;
    if (n <= l.Int(1)) return true;
    return !AskYesNo(st, "Network has " + std::to_string(n) + " vertices. Stop macro execution?");
  });
  reg.Add('N', "NCOPY", "N1 i", [](State& st, MacroLine& l) {
    std::int32_t k = l.Int(1);
    if (!PlayInteger(st, "Number of additional vertices", "", k)) return false;
    return EnlargeNetwork(st, *st.CurrentNetwork, k) != nullptr;
  });
}

// Rows shared by partitions (C) and permutations (P).
void RegisterPartitionLines(MacroInterpreters& reg, bool partition) {
  const char k = partition ? 'C' : 'P';
  const std::string self = partition ? "#C1" : "#P";
  reg.Add(k, partition ? "RDC" : "RDP", "file", [partition](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return partition ? OpenPartitionDialog(st) : OpenPermutationDialog(st);
    return ReadPartitionFile(st, l.Text(0), partition);
  });
  reg.Add(k, partition ? "WC" : "WP", self + " file", [partition](State& st, MacroLine& l) {
    return WritePartitionFile(st, *l.operands[0].partition, l.Text(1), partition);
  });
  for (int giveBack = 0; giveBack < 2; ++giveBack)
    reg.Add(k, std::string(partition ? "DC" : "DP") + (giveBack ? "1" : ""), self,
            [partition, giveBack](State& st, MacroLine& l) {
              clu1* c = l.operands[0].partition;
              DisposePartition(st, c, partition, giveBack != 0, true);
              return true;
            });
  // A class number may be negative; a permutation's value is one of its
  // positions, as anything else would make it no permutation.
  reg.Add(k, "PUT", self + (partition ? " i si" : " i i"), [partition](State& st, MacroLine& l) {
    clu1& c = *l.operands[0].partition;
    if (!VertexInRange(st, l, l.Int(1), c.dimen)) return false;
    std::int64_t value = l.Int(2);
    if (!partition && !WholeOperand(st, l, l.Text(2), 1, c.dimen, value)) return false;
    c.p[static_cast<std::size_t>(l.Int(1))] = static_cast<std::int32_t>(value);
    LogEdit(st, l);
    return true;
  });
  reg.Add(k, partition ? "CLUNAME" : "PERNAME", self + " rest", [](State& st, MacroLine& l) {
    clu1& c = *l.operands[0].partition;
    c.vsebina = NamedTitle(c.oznaka_tabele, l.Text(1), c.dimen);
    LogName(st, l, l.Text(1));
    return true;
  });
}

void RegisterPermutationLines(MacroInterpreters& reg) {
  reg.Add('P', "IDPERM", "(dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(0), "Dimension of identity permutation", n)) return false;
    return CreateIdentityPermutation(st, n) != nullptr;
  });
  reg.Add('P', "RNDP", "(dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(0), "Dimension of random permutation", n)) return false;
    return CreateRandomPermutation(st, n) != nullptr;
  });
  reg.Add('P', "INVPERM", "P", [](State& st, MacroLine& l) {
    return CreateInversePermutation(st, l.operands[0].partition) != nullptr;
  });
  reg.Add('P', "MIRRORPERM", "P", [](State& st, MacroLine& l) {
    return CreateMirrorPermutation(st, l.operands[0].partition) != nullptr;
  });
  reg.Add('P', "MPER", "C1", [](State& st, MacroLine& l) {
    return PermutationFromPartition(st, l.operands[0].partition) != nullptr;
  });
  reg.Add('P', "FUNCCOMPPERMPERM", "P P", [](State& st, MacroLine& l) {
    return ComposePermutations(st, l.operands[0].partition, l.operands[1].partition) != nullptr;
  });
  reg.Add('P', "FUSEPERM", "P P", [](State& st, MacroLine& l) {
    return FusePermutations(st, l.operands[0].partition, l.operands[1].partition) != nullptr;
  });
  reg.Add('P', "HIEPERM", "H", [](State& st, MacroLine&) {
    return PermutationFromHierarchy(st) != nullptr;
  });
}

void RegisterClusterLines(MacroInterpreters& reg) {
  reg.Add('S', "RDS", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenClusterDialog(st);
    return ReadClusterFile(st, l.Text(0), true);
  });
  reg.Add('S', "WS", "#S file", [](State& st, MacroLine& l) {
    return WriteClusterFile(st, l.operands[0].cluster, l.Text(1), true);
  });
  for (int giveBack = 0; giveBack < 2; ++giveBack)
    reg.Add('S', giveBack ? "DS1" : "DS", "#S", [giveBack](State& st, MacroLine& l) {
      skupina* c = l.operands[0].cluster;
      DisposeCluster(st, c, true, giveBack != 0);
      return true;
    });
  // DELCLS and ADDCLS (also ADDCLSP, written when a partition or vector
  // number is put into the cluster): the member may be absent or present
  // already; then nothing changes but the log line, which is written once.
  reg.Add('S', "DELCLS", "#S i", [](State& st, MacroLine& l) {
    skupina& c = *l.operands[0].cluster;
    if (RemoveFromRing(c, l.Int(1))) {
      --c.dimen;
      RenewClusterCountInTitle(c);
    }
    LogEdit(st, l);
    return true;
  });
  reg.AddPrefix('S', "ADDCLS", "#S i", [](State& st, MacroLine& l) {
    skupina& c = *l.operands[0].cluster;
    if (l.Int(1) > 0 && AddToRingUnique(c, l.Int(1))) {
      ++c.dimen;
      RenewClusterCountInTitle(c);
    }
    LogEdit(st, l);
    return true;
  });
  reg.Add('S', "CLSNAME", "#S rest", [](State& st, MacroLine& l) {
    skupina& c = *l.operands[0].cluster;
    c.vsebina = NamedTitle(c.oznaka_tabele, l.Text(1), c.dimen);
    LogName(st, l, l.Text(1));
    return true;
  });
  reg.Add('S', "EMPTYCLS", "", [](State& st, MacroLine&) {
    return CreateEmptyCluster(st) != nullptr;
  });
  reg.Add('S', "COMCLS", "(dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(0), "Dimension of cluster", n)) return false;
    return CreateCompleteCluster(st, n) != nullptr;
  });
  reg.Add('S', "MCLS", "C1 [classes]", [](State& st, MacroLine& l) {
    std::string list = l.Text(1);
    if (!ClassListOperand(st, list)) return false;
    return ClusterFromPartition(st, *l.operands[0].partition, list) != nullptr;
  });
  reg.Add('S', "CLSADJ", "S C1 [classes]", [](State& st, MacroLine& l) {
    st.CurrentCluster = l.operands[0].cluster;
    std::string list = l.Text(2);
    if (!ClassListOperand(st, list)) return false;
    return SubclusterByPartition(st, *l.operands[1].partition, list) != nullptr;
  });
  // "S <new> HIECLS <hierarchy> [<node name>] (<n>)": the name runs to the
  // line's last "]", so names with blanks and brackets (the nodes of a
  // clustering, "100003 [2.00]") come back whole.
  reg.Add('S', "HIECLS", "H tail", [](State& st, MacroLine& l) {
    const std::string& tail = l.Text(1);
    std::string name;
    const std::size_t open = tail.find('[');
    const std::size_t close = tail.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      name = DecodeEntities(std::string_view(tail).substr(open + 1, close - open - 1));
    } else {
      std::size_t pos = 0;
      name = NextToken(tail, pos);
    }
    if (st.PlayingMacroFile) {
      const auto answer = st.platform.InputQuery({"Extracting Cluster", "Select Cluster", name});
      if (!answer) return false;
      name = *answer;
    }
    return ClusterFromHierarchyNode(st, name);
  });
  reg.Add('S', "WDEFLC", "#S file", [](State& st, MacroLine& l) {
    return WriteClusterAsNetwork(st, l.Text(1));
  });
}

void RegisterHierarchyLines(MacroInterpreters& reg) {
  reg.Add('H', "RDH", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenHierarchyDialog(st);
    return ReadHierarchyFile(st, l.Text(0), true);
  });
  reg.Add('H', "WH", "#H file", [](State& st, MacroLine& l) {
    return WriteHierarchyFile(st, l.operands[0].hierarchy, l.Text(1), true);
  });
  for (int giveBack = 0; giveBack < 2; ++giveBack)
    reg.Add('H', giveBack ? "DH1" : "DH", "#H", [giveBack](State& st, MacroLine& l) {
      hier* h = l.operands[0].hierarchy;
      DisposeHierarchy(st, h, true, giveBack != 0);
      return true;
    });
  reg.Add('H', "HIENAME", "#H rest", [](State& st, MacroLine& l) {
    hier& h = *l.operands[0].hierarchy;
    h.vsebina = NamedTitle(h.oznaka_tabele, l.Text(1), h.dimen);
    LogName(st, l, l.Text(1));
    return true;
  });
  static constexpr struct {
    const char* keyword;
    bool nested, up;
  } kMake[] = {{"MHIE", false, false}, {"MHIEUP", true, true}, {"MHIEDN", true, false}};
  for (const auto& m : kMake)
    reg.Add('H', m.keyword, "C1 i1..2", [m](State& st, MacroLine& l) {
      const bool single = l.Int(1) == 1;
      return HierarchyFromPartition(st, m.nested, m.up, single) != nullptr;
    });
}

// The names of a node edit "[<first>,<second>]": the first runs from after
// the "[" to a ",", the second from there to the line's last "]", so names
// with blanks, minus signs and brackets ("100003 [2.00]") stay whole. The
// comma is the first after the "[" (CHNAME) or the last before the "]"
// (CHTYPE, whose second field is a number). False when the line has no
// "[", "," or "]".
bool BracketedNames(const MacroLine& l, std::string& first, std::string& second, bool lastComma) {
  const std::string_view text = l.Text(1);
  if (text.empty() || text.front() != '[') return false;
  const std::size_t close = text.rfind(']');
  if (close == std::string_view::npos || close == 0) return false;
  const std::size_t comma = lastComma ? text.rfind(',', close) : text.find(',', 1);
  if (comma == std::string_view::npos || comma == 0 || comma > close) return false;
  first = std::string(text.substr(1, comma - 1));
  second = std::string(text.substr(comma + 1, close - comma - 1));
  return true;
}

bool Incomplete(State& st, const MacroLine& l, const char* what) {
  st.platform.ShowMessage(std::string("Incomplete macro line (") + what + " missing): " +
                          l.Where());
  return false;
}

void RegisterHierarchyEditLines(MacroInterpreters& reg) {
  // "H <h> CHTYPE [<name>,<type>] (<n>)"
  reg.Add('H', "CHTYPE", "#H tail", [](State& st, MacroLine& l) {
    std::string name, type;
    if (!BracketedNames(l, name, type, true)) return Incomplete(st, l, "[<name>,<type>]");
    while (!type.empty() && type.front() == ' ') type.erase(0, 1);
    while (!type.empty() && type.back() == ' ') type.pop_back();
    std::int64_t value = 0;
    if (!WholeOperand(st, l, type, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), value))
      return false;
    return SetHierarchyNodeType(st, l.operands[0].hierarchy, name, static_cast<std::int32_t>(value));
  });
  // "H <h> CHNAME [<old name>,<new name>] (<n>)"
  reg.Add('H', "CHNAME", "#H tail", [](State& st, MacroLine& l) {
    std::string from, to;
    if (!BracketedNames(l, from, to, false)) return Incomplete(st, l, "[<old name>,<new name>]");
    return RenameHierarchyNode(st, l.operands[0].hierarchy, from, to);
  });
}

void RegisterVectorLines(MacroInterpreters& reg) {
  reg.Add('V', "RDV", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenVectorDialog(st);
    return ReadVectorFile(st, l.Text(0), true);
  });
  reg.Add('V', "WV", "#V file i?", [](State& st, MacroLine& l) {
    const int d = l.operands.size() > 2 ? l.Int(2) : 0;
    return WriteVectorFile(st, l.operands[0].vector, l.Text(1), d, true);
  });
  for (int giveBack = 0; giveBack < 2; ++giveBack)
    reg.Add('V', giveBack ? "DV1" : "DV", "#V", [giveBack](State& st, MacroLine& l) {
      vec* v = l.operands[0].vector;
      DisposeVector(st, v, true, giveBack != 0);
      return true;
    });
  // A vector's value and a constant vector's constant are values as the
  // vector holds them: infinities and NaN too.
  reg.Add('V', "PUT", "#V i srv", [](State& st, MacroLine& l) {
    vec& v = *l.operands[0].vector;
    if (!VertexInRange(st, l, l.Int(1), v.dimen)) return false;
    v.p[static_cast<std::size_t>(l.Int(1))] = l.Real(2);
    LogEdit(st, l);
    return true;
  });
  reg.Add('V', "VECNAME", "#V rest", [](State& st, MacroLine& l) {
    vec& v = *l.operands[0].vector;
    v.vsebina = NamedTitle(v.oznaka_tabele, l.Text(1), v.dimen);
    LogName(st, l, l.Text(1));
    return true;
  });
  reg.Add('V', "IDVEC", "(dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(0), "Dimension of identity vector", n)) return false;
    return CreateConstantVector(st, n, 1.0) != nullptr;
  });
  reg.Add('V', "CONSTANTVEC", "srv (dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(1), "Dimension of constant vector", n)) return false;
    return CreateConstantVector(st, n, l.Real(0)) != nullptr;
  });
}

}  // namespace

void RegisterObjectMacroLines(MacroInterpreters& reg) {
  RegisterNetworkLines(reg);
  RegisterPartitionLines(reg, true);
  RegisterPartitionLines(reg, false);
  RegisterPermutationLines(reg);
  RegisterClusterLines(reg);
  RegisterHierarchyLines(reg);
  RegisterHierarchyEditLines(reg);
  RegisterVectorLines(reg);
}

}  // namespace vexal
