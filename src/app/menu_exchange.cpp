// Handlers of the items that hand objects to other programs: Tools > R >
// Send to R, Tools > SPSS > Send to SPSS and Tools > Export to Tab Delimited
// File.
#include "app/menu_exchange.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/command_skeleton.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "files/rexchange.h"
#include "files/spss.h"
#include "files/tabexport.h"

namespace vexal {

namespace {

namespace fs = std::filesystem;

// Which objects an item sends.
enum Kinds : int { kNetwork = 1, kPartition = 2, kVector = 4 };

// One table row ties a menu item to its objects and scope. The kinds are bits, so kPartition |
// kVector is 6 and names both.
struct SendItem {
  const char* item;
  int kinds;  // the objects needed (any one of them)
  int mode;   // 0 current, 1 by cluster, 2 (tab: -1) all
};

// A bare file name has no parent path and gives an empty string.
std::string FolderOf(const std::string& file) { return fs::path(file).parent_path().string(); }

// The objects of the item are there; for an item by cluster also a current
// cluster with members (else the warning of the item's kind).
bool Guard(CommandRun& run, const SendItem& s) {
  const State& st = run.st;
  // One object is enough for a combined item: with kNetwork | kVector, a vector alone passes. For
  // a single kind, passing means that very object exists.
  const bool any = ((s.kinds & kNetwork) && st.CurrentNetwork != nullptr) ||
                   ((s.kinds & kPartition) && st.CurrentPartition != nullptr) ||
                   ((s.kinds & kVector) && st.CurrentVector != nullptr);
  if (!run.Need(any)) return false;
  if (s.mode != 1) return true;
  // The bits are tested in order, so a combination would be named after its first kind. The tables
  // use mode 1 only with single kinds, where the word is exact.
  const char* what = (s.kinds & kNetwork)     ? "Networks"
                     : (s.kinds & kPartition) ? "Partitions"
                                              : "Vectors";
  return run.NeedCluster(1, std::string("Put sequential numbers of ") + what +
                                " that you want to export to Cluster first!");
}

void SendToR(CommandContext& ctx, const SendItem& s) {
  CommandRun run(ctx);
  if (!Guard(run, s)) return;
  State& st = ctx.st;
  // A kind outside the item's set goes as nullptr even when such an object is current. The last
  // argument comes from the hint of another item, LocateRGui1, not of the one clicked.
  SendObjectsToR(st, (s.kinds & kNetwork) ? st.CurrentNetwork : nullptr,
                 (s.kinds & kVector) ? st.CurrentVector : nullptr, s.mode,
                 ctx.items.Hint("LocateRGui1"));
}

void SendToSpss(CommandContext& ctx, const SendItem& s) {
  CommandRun run(ctx);
  if (!Guard(run, s)) return;
  State& st = ctx.st;
  SendObjectsToSpss(st, (s.kinds & kNetwork) ? st.CurrentNetwork : nullptr,
                    (s.kinds & kPartition) ? st.CurrentPartition : nullptr,
                    (s.kinds & kVector) ? st.CurrentVector : nullptr,
                    ctx.items.Hint("LocateSPSS1"), s.mode);
}

void ExportTab(CommandContext& ctx, const SendItem& s) {
  CommandRun run(ctx);
  if (!Guard(run, s)) return;
  State& st = ctx.st;
  // This is equality, not a bit test: only a pure network item takes the network branch, where
  // Guard has already ensured that CurrentNetwork can be dereferenced.
  const bool network = s.kinds == kNetwork;
  FileRequest request;
  // Partitions and vectors get a second filter with the same extension. The file name cannot tell
  // the two apart, so the chosen filterIndex is passed to the export.
  request.filter = network ? "Tab delimited files (*.txt)|*.txt"
                           : "Tab delimited files (*.txt)|*.txt|Tab delimited files with object "
                             "names (*.txt)|*.txt";
  request.initialDir = st.Net_Dir;
  const std::optional<FileAnswer> a = st.platform.SaveFile(request);
  // A cancelled dialog or an empty file list leaves here, before Net_Dir changes.
  if (!a || a->files.empty()) return;
  const std::string file = a->files.front();
  if (network) {
    ExportNetworkTabDelimited(st, *st.CurrentNetwork, file);
  } else {
    // A lone partition or vector bit picks its own constant; the combined value 6 matches neither
    // test and falls through to TabBoth.
    const int kinds = s.kinds == kPartition ? TabPartitions : s.kinds == kVector ? TabVectors : TabBoth;
    ExportPartitionsVectorsTabDelimited(st, file, s.mode, kinds, a->filterIndex);
  }
  // The next save dialog opened here starts in this folder.
  st.Net_Dir = FolderOf(file);
}

}  // namespace

void RegisterExchangeCommands(CommandRegistry& r) {
  static constexpr SendItem kR[] = {
      {"CurrentNetwork1", kNetwork, 0},         {"NetworksselectedbyCluster1", kNetwork, 1},
      {"AllNetworks1", kNetwork, 2},            {"CurrentOnly1", kVector, 0},
      {"SelectedbyCluster1", kVector, 1},       {"All24", kVector, 2},
      {"AllNetworksandVectors1", kNetwork | kVector, 2},
  };
  static constexpr SendItem kSpss[] = {
      {"CurrentNetwork2", kNetwork, 0},           {"CurrentPartition1", kPartition, 0},
      {"PartitionsselectedbyCluster1", kPartition, 1}, {"AllPArtitions1", kPartition, 2},
      {"CurentVector1", kVector, 0},              {"VectorsselectedbyCluster1", kVector, 1},
      {"AllVectors1", kVector, 2},                {"AllPartitionsandVectors1", kPartition | kVector, 2},
  };
  // In this table "all" is -1, where the R and SPSS tables use 2. The value goes unchanged to the
  // partition and vector export, so the rows cannot be copied between tables as they are.
  static constexpr SendItem kTab[] = {
      {"CurrentNetwork3", kNetwork, 0},            {"CurrentPartition2", kPartition, 0},
      {"PartitionsselectedbyCluster2", kPartition, 1}, {"AllPartitions2", kPartition, -1},
      {"CurrentVector1", kVector, 0},              {"VectorsselectedbyCluster2", kVector, 1},
      {"AllVectors2", kVector, -1},                {"AllPartitionsandVectors2", kPartition | kVector, -1},
  };
  // Each lambda captures its row by value and so keeps its own copy after the loop moves on.
  for (const SendItem& s : kR) r.Register(s.item, [s](CommandContext& c) { SendToR(c, s); });
  for (const SendItem& s : kSpss) r.Register(s.item, [s](CommandContext& c) { SendToSpss(c, s); });
  for (const SendItem& s : kTab) r.Register(s.item, [s](CommandContext& c) { ExportTab(c, s); });
}

}  // namespace vexal
