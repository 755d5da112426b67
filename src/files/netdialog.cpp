// The two front ends between the main window and the network files.
#include "files/netdialog.h"

#include <filesystem>
#include <optional>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/netread.h"

namespace vexal {

namespace {

// The last path component is cut off together with its separator; a bare file name without a
// folder gives an empty string.
std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

// Filter indices of the formats that need vertex data.
bool NeedsVertexData(int filterIndex) {
  // Positions in kNetworkReadFilter counted from 1. The test looks at the chosen filter entry, not
  // at the file, so a GEDCOM file picked under "All files" (9) passes here.
  return filterIndex == 3 || filterIndex == 4 || filterIndex == 6 || filterIndex == 7 ||
         filterIndex == 8;
}

// "v<k>" with k a nonzero whole number: k; otherwise 0.
std::int32_t DefaultLabelNumber(std::string_view label) {
  // At least one digit must follow the "v", so "v" alone gives 0, just as "v0" and "v12a" do;
  // "v007" gives 7.
  if (label.size() < 2 || label[0] != 'v') return 0;
  std::int64_t k = 0;
  for (std::size_t i = 1; i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9') return 0;
    k = k * 10 + (label[i] - '0');
    // Checked after each digit, so k stays far below the 64-bit limit however long the label is,
    // and the narrowing cast below loses nothing.
    if (k > 2147483647) return 0;
  }
  return static_cast<std::int32_t>(k);
}

}  // namespace

bool OpenNetworkDialog(State& st) {
  FileRequest request;
  request.filter = std::string(kNetworkReadFilter);
  request.initialDir = st.Net_Dir;
  request.filterIndex = st.options.NetReadFilter;
  const std::optional<FileAnswer> answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return false;
  const std::string file = answer->files.front();
  const int index = answer->filterIndex;
  bool read = false;
  if (!st.VertexDataKept && NeedsVertexData(index)) {
    st.platform.ShowMessage("Format not supported in this version of Vexal.");
  } else {
    // Both counts are taken before the read, as the comparison afterwards decides how the selector
    // is updated.
    const std::int32_t before = st.NetworkCounter;
    const std::size_t countBefore = st.Networks.size();
    int kind = 0;
    std::int32_t firstMode = 0;
    read = ReadNetworkFile(st, file, kind, firstMode);
    if (read) {
      st.options.NetReadFilter = index;
      Selector& sel = st.selectors.Relations;
      // With 4 networks before and 5 after, and the counter up by 1, the new title is simply
      // appended and selected; with 6 after, the whole selector is refilled.
      if (st.Networks.size() == countBefore + 1 && st.NetworkCounter - before <= 1) {
        sel.Add(st.CurrentNetwork->vsebina);
        sel.Select(static_cast<int>(sel.items.size()) - 1);
      } else {
        FillNetworkCombo(st, st.CurrentNetwork, sel);
      }
      if (kind == kGedcom) {
        if (!st.options.GedcomPgraph)
          FillPartitionCombo(st, st.CurrentPartition, st.selectors.Clustering, true);
        FillVectorCombo(st, st.CurrentVector, st.selectors.Vector);
      }
    }
  }
  // Reached after a refused format or a failed read too; only a cancelled dialog leaves Net_Dir as
  // it was.
  st.Net_Dir = FolderOf(file);
  return read;
}

bool ChooseNetworkFile(State& st, std::string& fileName) {
  FileRequest request;
  request.filter = std::string(kNetworkLabelsFilter);
  request.initialDir = st.Net_Dir;
  request.filterIndex = st.options.NetReadFilter;
  const std::optional<FileAnswer> answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return false;
  fileName = answer->files.front();
  return true;
}

bool ReadVertexLabelsFromNetworkFile(State& st, const std::string& fileName, bool makeCopy) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  std::vector<std::int32_t> wanted(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    // Every label is tested before the file is opened or a copy made, so a refusal leaves nothing
    // to undo.
    wanted[i] = DefaultLabelNumber(net->vd[i].id);
    if (wanted[i] == 0) {
      st.platform.ShowWarning("Label of vertex " + std::to_string(i) + " is not of form v?");
      return false;
    }
  }
  const std::string name = NetworkFileName(fileName);
  TextReader in;
  if (!in.Open(name)) {
    bool ok = true;
    WarnAndAbort(st, "Cannot open file " + name, ok);
    return false;
  }
  const bool utf8 = in.IsUtf8();
  BeginCommand(st, "Adding labels from file: " + fileName);
  // Kept before `net` may be pointed at the copy, because the title and the log line name the
  // source network.
  const std::int32_t oldNumber = net->oznaka_tabele;
  if (makeCopy) net = CopyNetwork(st, *net, 0);
  // The labels are all read before the first is given: a network that runs
  // out of memory midway keeps its own.
  std::vector<std::string> labels(static_cast<std::size_t>(n) + 1);
  int found = 0;
  // A starting text that equals no number, so the first comparison fails and the first line gets
  // read.
  std::string line = "xx";
  std::int64_t linesRead = 0;
  bool more = true;
  for (int i = 1; i <= n && more; ++i) {
    const std::string k = std::to_string(wanted[i]);
    for (;;) {
      std::size_t pos = 0;
      if (NextToken(line, pos) == k) {
        const std::string field = NextField(line, pos);
        labels[static_cast<std::size_t>(i)] = utf8 ? field : DecodeEntities(field);
        found = i;
        break;
      }
      if (!in.ReadLine(line)) {
        more = false;
        break;
      }
      if (++linesRead % 500000 == 0)
        ReportLine(st, IntToStrWidth(linesRead, 10) + " lines read ...  Time spent: " +
                           ElapsedText(st.CommandStartTime, st.platform.Now()));
    }
  }
  in.Close();
  // Vertices are served in order, so entries 1 to `found` are all filled; later vertices keep
  // their "v<k>" labels. Swapping strings allocates nothing, so this loop cannot stop halfway.
  for (std::size_t i = 1; i <= static_cast<std::size_t>(found); ++i) net->vd[i].id.swap(labels[i]);
  ReportLine(st, IntToStrWidth(linesRead, 10) + " lines read.");
  net->vsebina = std::to_string(net->oznaka_tabele) + ". Labels of N" +
                 std::to_string(oldNumber) + " read from " + fileName + " (" + std::to_string(n) +
                 ")";
  LogLine(st, "N " + std::to_string(net->oznaka_tabele) + " ADDLABNET " +
                  std::to_string(oldNumber) + " \"" + LoggedFileName(st, fileName) + "\" " +
                  (makeCopy ? "1" : "0") + " (" + std::to_string(n) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
