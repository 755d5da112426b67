// The File menu.
#include "app/menu_file.h"
#include "core/settings.h"
#include "files/graphml.h"

#include <QApplication>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "app/menu_time.h"
#include "core/bracket.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "core/netops.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/ui/object_windows.h"
#include "objects/vectors.h"
#include "files/netdialog.h"
#include "files/netwrite.h"
#include "files/project.h"
#include "export/matrixeps.h"

namespace vexal {

namespace {

// Gives the folder part, /data for /data/a.net, and an empty string for a bare file name.
std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

// The editor windows: the program's own, or, when the File menu runs without
// the program's windows (a main window model alone), made when first needed
// (a QApplication must exist).
struct ObjectWindowSet : ObjectEditors {
  // The state the windows were made for or handed over with; null until then. Ready compares
  // against it.
  State* st = nullptr;
  std::vector<std::unique_ptr<QWidget>> made;  // destroyed in reverse order
  // Set once the viewers are in place, so later commands sharing this set skip the installation.
  bool viewersInstalled = false;

  ObjectWindowSet() = default;
  // Takes over the pointers of windows owned elsewhere. Nothing is put into made, so the
  // destructor does not delete them, and they must outlive this set.
  ObjectWindowSet(State& s, const ObjectEditors& e) : ObjectEditors(e), st(&s) {}
  ~ObjectWindowSet() {
    while (!made.empty()) made.pop_back();
  }

  // Creates a window owned by made and returns a plain pointer to it. The pointer stays valid when
  // the vector grows, because only the unique_ptr moves, not the window.
  template <class W, class... Args>
  W* Make(Args&&... args) {
    auto w = std::make_unique<W>(std::forward<Args>(args)...);
    W* raw = w.get();
    made.push_back(std::move(w));
    return raw;
  }

  // Makes the five windows on the first call and reports whether they can be used with this state.
  // The partition pointer stands for all five: if it is set, the others are taken to be set too.
  // The result is false without a QApplication, which leaves the set unchanged for a later try,
  // and also when the windows belong to another State.
  bool Ready(State& s) {
    if (partition == nullptr) {
      if (QApplication::instance() == nullptr) return false;
      st = &s;
      partition = Make<PartitionWindow>(s);
      permutation = Make<PermutationWindow>(s);
      cluster = Make<ClusterWindow>(s);
      // The hierarchy window receives a reference to the cluster window, so the cluster window has
      // to be made first; the reverse order of destruction then removes the hierarchy window
      // before it.
      hierarchy = Make<HierarchyWindow>(s, *cluster);
      vector = Make<VectorWindow>(s);
    }
    return st == &s;
  }
};
using Windows = std::shared_ptr<ObjectWindowSet>;

// Does nothing when the viewers are already installed. When Ready fails, the flag stays false, so
// the next command that gets here tries again.
void Install(MainWindowModel& m, const Windows& w) {
  if (w->viewersInstalled || !w->Ready(m.st)) return;
  w->viewersInstalled = true;
  // Each viewer below captures the shared pointer by value, which keeps the window set alive as
  // long as the main window model holds the viewer.
  ObjectViewers& v = m.viewers;
  // The windows fill themselves outside the command's cap.
  v.ViewPartition = WithoutMemoryCap([w](State&, clu1& p) { w->partition->ViewPartition(p); });
  v.ViewPermutation = WithoutMemoryCap([w](State&, clu1& p) { w->permutation->ViewPermutation(p); });
  v.ViewVector = WithoutMemoryCap([w](State&, vec& x) { w->vector->ViewVector(x); });
  v.ViewCluster = WithoutMemoryCap([w](State&, skupina& c) { w->cluster->ViewCluster(c); });
  v.ViewHierarchy = WithoutMemoryCap([w](State& st, hier& h) {
    // The tree window shows the current hierarchy.
    hier* before = st.CurrentHierarchy;
    // The viewed hierarchy stands in as the current one just for this call and the earlier one is
    // put back, so viewing does not change the selection.
    st.CurrentHierarchy = &h;
    w->hierarchy->ViewHierarchy();
    st.CurrentHierarchy = before;
  });
}

// ---- Save dialogs ----

struct SaveChoice {
  std::string file;
  // Counts from 1, as the file dialog does: 1 is the first entry of the filter string.
  int filterIndex = 1;
};

// Common front of the save dialogs. It starts in the folder last used, and gives nullopt when the
// user cancels or no file comes back; of several files only the first counts. It does not update
// Net_Dir: each caller does that after writing.
std::optional<SaveChoice> AskSave(State& st, const std::string& filter, int filterIndex = 1) {
  FileRequest request;
  request.filter = filter;
  request.initialDir = st.Net_Dir;
  request.filterIndex = filterIndex;
  request.fileName.clear();
  const std::optional<FileAnswer> a = st.platform.SaveFile(request);
  if (!a || a->files.empty()) return std::nullopt;
  return SaveChoice{a->files.front(), a->filterIndex};
}

// Joins caption and pattern pairs with bars, in the order of the file type numbers.
// SaveNetworkDialog relies on that order: filter entry 1 is type 0, entry 2 is type 1, so the
// types must not be sorted or skipped here.
std::string NetworkSaveFilter() {
  std::string f;
  for (int t = 0; t < kNetworkFileTypes; ++t) {
    if (t > 0) f += '|';
    std::string_view caption = NetworkFileCaption(t);
    f += caption;
    f += "|*";
    f += NetworkFileExtension(t);
  }
  return f;
}

// ---- Change Label ----

struct LabelKind {
  // What ChangeLabel needs for one kind: the object to look up, and the letter and keyword that go
  // into its session log line.
  ObjectKind kind;
  const char* letter;
  const char* keyword;
};

// The object's number, description and dimension, by kind.
struct ObjectRef {
  // Both pointers lead into the object itself, so writing through title changes the object; they
  // are valid only while it exists.
  std::int32_t* number = nullptr;
  std::string* title = nullptr;
  std::int32_t dimension = 0;
};

ObjectRef CurrentRef(State& st, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Network:
      if (net1* n = st.CurrentNetwork) return {&n->oznaka_tabele, &n->vsebina, n->dimen};
      break;
    case ObjectKind::Partition:
      if (clu1* p = st.CurrentPartition) return {&p->oznaka_tabele, &p->vsebina, p->dimen};
      break;
    case ObjectKind::Permutation:
      if (clu1* p = st.CurrentPermutation) return {&p->oznaka_tabele, &p->vsebina, p->dimen};
      break;
    case ObjectKind::Vector:
      if (vec* v = st.CurrentVector) return {&v->oznaka_tabele, &v->vsebina, v->dimen};
      break;
    case ObjectKind::Cluster:
      if (skupina* c = st.CurrentCluster) return {&c->oznaka_tabele, &c->vsebina, c->dimen};
      break;
    case ObjectKind::Hierarchy:
      if (hier* h = st.CurrentHierarchy) return {&h->oznaka_tabele, &h->vsebina, h->dimen};
      break;
  }
  // Reached when the kind has no current object; the null title tells the caller so.
  return {};
}

// Refills the kind's selector keeping its selected index and the current
// object, and shows the current object's description.
void RefillKeepingCurrent(State& st, ObjectKind kind) {
  // The fill functions are handed the current pointer itself, so each case saves it first and puts
  // it back afterwards. The index is saved for the same reason, before the list is rebuilt.
  Selector& sel = FirstSelector(st, kind);
  const int index = sel.itemIndex;
  switch (kind) {
    case ObjectKind::Network: {
      net1* keep = st.CurrentNetwork;
      FillNetworkCombo(st, st.CurrentNetwork, sel);
      st.CurrentNetwork = keep;
      break;
    }
    case ObjectKind::Partition: {
      clu1* keep = st.CurrentPartition;
      FillPartitionCombo(st, st.CurrentPartition, sel, true);
      st.CurrentPartition = keep;
      break;
    }
    case ObjectKind::Permutation: {
      clu1* keep = st.CurrentPermutation;
      FillPartitionCombo(st, st.CurrentPermutation, sel, false);
      st.CurrentPermutation = keep;
      break;
    }
    case ObjectKind::Vector: {
      vec* keep = st.CurrentVector;
      FillVectorCombo(st, st.CurrentVector, sel);
      st.CurrentVector = keep;
      break;
    }
    case ObjectKind::Cluster: {
      skupina* keep = st.CurrentCluster;
      FillClusterCombo(st, st.CurrentCluster, sel);
      st.CurrentCluster = keep;
      break;
    }
    case ObjectKind::Hierarchy: {
      hier* keep = st.CurrentHierarchy;
      FillHierarchyCombo(st, st.CurrentHierarchy, sel);
      st.CurrentHierarchy = keep;
      break;
    }
  }
  // The old index still points at the same entry because a label change neither adds nor removes
  // objects. The text is set last, from the object's new description.
  sel.itemIndex = index;
  const std::string* title = CurrentTitle(st, kind);
  sel.SetText(title != nullptr ? *title : std::string());
}

// Builds the new description from the number, the entered name and the dimension: number 3, name
// Friends and dimension 40 give "3. Friends (40)". The user types only the name, so the number and
// the size always agree with the object. The selector is refilled afterwards because it lists
// descriptions.
void ChangeLabel(CommandContext& ctx, const LabelKind& k) {
  State& st = ctx.st;
  const ObjectRef ref = CurrentRef(st, k.kind);
  if (ref.title == nullptr) return;
  const std::string name = InputObjectName(st, *ref.title);
  *ref.title = std::to_string(*ref.number) + ". " + name + " (" + std::to_string(ref.dimension) + ")";
  RefillKeepingCurrent(st, k.kind);
  // The log line identifies the object by letter and number, for instance N 3 NETNAME followed by
  // the name. The name goes through EncodeEntities here, while the description keeps it as
  // entered.
  LogLine(st, std::string(k.letter) + " " + std::to_string(*ref.number) + " " + k.keyword + " " +
                  EncodeEntities(name));
}

// ---- Dispose ----

bool ConfirmDisposeNetwork(State& st) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const Button b = st.platform.Message({MessageKind::Warning,
                                        "Dispose network " + net->vsebina + " ?",
                                        {Button::Yes, Button::No}, false});
  // Any answer other than Yes leaves the network alone, and the caller then leaves the selector
  // alone too.
  if (b != Button::Yes) return false;
  BeginCommand(st, "Disposing Network...");
  DisposeNetwork(st, net, true, false);
  EndCommand(st);
  return true;
}

// Description of the first object left in a list, or an empty string when the list has become
// empty.
template <class List>
std::string FirstTitle(const List& list) {
  return list.empty() ? std::string() : list.front()->vsebina;
}

// Confirms and disposes the current object, then corrects the kind's first selector by hand
// instead of refilling it: the object's entry is taken out and the first remaining object is
// shown.
void Dispose(CommandContext& ctx, ObjectKind kind) {
  State& st = ctx.st;
  const std::string* title = CurrentTitle(st, kind);
  if (title == nullptr) return;
  // A copy is needed because title points into the object, which is gone by the time the selector
  // is searched for this text.
  const std::string description = *title;
  bool disposed = false;
  std::string first;
  switch (kind) {
    case ObjectKind::Network:
      disposed = ConfirmDisposeNetwork(st);
      // Read after the disposal, so it names the first of the networks that remain. The other
      // cases follow the same order.
      first = FirstTitle(st.Networks);
      break;
    case ObjectKind::Partition:
      disposed = ConfirmDisposePartition(st, st.CurrentPartition, true);
      first = FirstTitle(st.Partitions);
      break;
    case ObjectKind::Permutation:
      disposed = ConfirmDisposePartition(st, st.CurrentPermutation, false);
      first = FirstTitle(st.Permutations);
      break;
    case ObjectKind::Vector:
      disposed = ConfirmDisposeVector(st, st.CurrentVector);
      first = FirstTitle(st.Vectors);
      break;
    case ObjectKind::Cluster:
      disposed = ConfirmDisposeCluster(st, st.CurrentCluster);
      first = FirstTitle(st.Clusters);
      break;
    case ObjectKind::Hierarchy:
      disposed = ConfirmDisposeHierarchy(st, st.CurrentHierarchy);
      first = FirstTitle(st.Hierarchies);
      break;
  }
  // When the user declined, neither the list nor the shown text may change.
  if (!disposed) return;
  Selector& sel = FirstSelector(st, kind);
  for (std::size_t i = 0; i < sel.items.size(); ++i)
    if (sel.items[i] == description) {
      // Erasing shifts the later entries, so the loop stops right after it; at most one entry is
      // removed even if two have the same text.
      sel.items.erase(sel.items.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  // An index of -1 marks an empty selector; otherwise the first entry becomes the selected one.
  sel.itemIndex = sel.items.empty() ? -1 : 0;
  sel.SetText(first);
}

// ---- Registration helpers ----

void Register(CommandRegistry& r, const char* item, const Windows& w,
              std::function<void(CommandContext&, ObjectWindowSet&)> f) {
  // Wraps a handler so that the viewers are installed before it runs, if there is a main window.
  // The handler holds its own share of the window set, so the reference passed to f is valid for
  // the whole call.
  r.Register(item, [w, f = std::move(f)](CommandContext& ctx) {
    if (ctx.main != nullptr) Install(*ctx.main, w);
    f(ctx, *w);
  });
}

// File > <kind> > Edit opens the kind's editor window on the current object.
void RegisterEditItems(CommandRegistry& r, const Windows& w) {
  // The test for a current object comes first, so this handler asks for windows only when there is
  // something to edit. Ready then stops it when no window can be made or the windows serve another
  // State. The items below work the same way.
  Register(r, "Edit2", w, [](CommandContext& c, ObjectWindowSet& s) {
    if (c.st.CurrentPartition != nullptr && s.Ready(c.st)) s.partition->EditPartition();
  });
  Register(r, "Edit3", w, [](CommandContext& c, ObjectWindowSet& s) {
    if (c.st.CurrentVector != nullptr && s.Ready(c.st)) s.vector->EditVector();
  });
  Register(r, "Edit5", w, [](CommandContext& c, ObjectWindowSet& s) {
    if (c.st.CurrentPermutation != nullptr && s.Ready(c.st)) s.permutation->EditPermutation();
  });
  Register(r, "Edit6", w, [](CommandContext& c, ObjectWindowSet& s) {
    if (c.st.CurrentCluster != nullptr && s.Ready(c.st)) s.cluster->EditCluster();
  });
  // The hierarchy has no separate edit call; this item opens the same view as the selector's
  // viewer.
  Register(r, "Edit4", w, [](CommandContext& c, ObjectWindowSet& s) {
    if (c.st.CurrentHierarchy != nullptr && s.Ready(c.st)) s.hierarchy->ViewHierarchy();
  });
}

}  // namespace

// Returns false when there is no current network, the user cancels, the format cannot be used or
// the writing fails. The cluster labels decide which of two writers is called; both receive the
// same file type and defaults.
bool SaveNetworkDialog(State& st, const ExportDialogSettings* exportDefaults,
                       const skupina* clusterLabels) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  // The dialog opens on the file type chosen last time, which is kept as a filter index counted
  // from 1.
  const std::optional<SaveChoice> c = AskSave(st, NetworkSaveFilter(), st.options.NetWriteFilter);
  if (!c) return false;
  const int index = c->filterIndex;
  // Some file types need vertex data. When the state does not keep it, those are refused before a
  // file is written and before the folder and filter are remembered.
  if (!st.VertexDataKept && NetworkFileTypeNeedsVertexData(index - 1)) {
    st.platform.ShowMessage("Format not supported in this version of Vexal.");
    return false;
  }
  // The optional owns the converted defaults for the length of the function, because keys only
  // points into it. Without settings from the caller keys stays null.
  std::optional<ExportDefaults> defaults;
  if (exportDefaults != nullptr) defaults = GraphMLDefaultsOf(*exportDefaults);
  const ExportDefaults* keys = defaults ? &*defaults : nullptr;
  const bool ok = clusterLabels != nullptr
                      ? WriteNetworkWithClusterLabels(st, *net, *clusterLabels, c->file, index - 1, keys)
                      : WriteNetworkFile(st, *net, c->file, index - 1, nullptr, keys);
  // The filter and folder are remembered even when the writing failed, so a second try starts from
  // the same choice.
  st.options.NetWriteFilter = index;
  st.Net_Dir = FolderOf(c->file);
  return ok;
}

// Partitions and permutations share the type clu1, so one function saves both; the flag picks the
// current object, the filter and the form the writer uses.
bool SavePartitionDialog(State& st, bool partition) {
  clu1* p = partition ? st.CurrentPartition : st.CurrentPermutation;
  if (p == nullptr) return false;
  const std::optional<SaveChoice> c =
      AskSave(st, partition ? "Vexal partition (*.clu)|*.clu" : "Vexal permutation (*.per)|*.per");
  if (!c) return false;
  const bool ok = WritePartitionFile(st, *p, c->file, partition);
  st.Net_Dir = FolderOf(c->file);
  return ok;
}

// Saves the current vector or, if the user agrees, the vectors whose numbers are in the current
// cluster. The question comes only when there is a cluster with members, and after the file has
// been chosen.
bool SaveVectorDialog(State& st) {
  vec* v = st.CurrentVector;
  if (v == nullptr) return false;
  const std::optional<SaveChoice> c = AskSave(st, "Vexal vector (*.vec)|*.vec");
  if (!c) return false;
  // Stays 0 unless a set of vectors is to be saved; then it becomes their common dimension.
  int columns = 0;
  const skupina* cluster = st.CurrentCluster;
  if (cluster != nullptr && cluster->k != nullptr &&
      AskYesNo(st, "Do you want to save all Vectors determined by Cluster?")) {
    for (const auto& x : st.Vectors) {
      // The cluster's members are read as vector numbers here, not as vertices. Numbers that
      // belong to no vector have no effect.
      if (!RingContains(cluster->k, x->oznaka_tabele)) continue;
      // The first vector found sets the dimension and the later ones must equal it: 10 and 10 pass
      // with 10, while 10 and 12 give the warning and nothing is written.
      if (columns == 0) columns = x->dimen;
      else if (x->dimen != columns) {
        ShowWarning(st, "Vectors must be of the same dimension!");
        return false;
      }
    }
  }
  const bool ok = WriteVectorFile(st, v, c->file, columns, true);
  st.Net_Dir = FolderOf(c->file);
  return ok;
}

// Follows the same steps as the other save dialogs: false for no object or a cancelled dialog,
// otherwise the writer's result, with the folder remembered either way.
bool SaveClusterDialog(State& st) {
  skupina* cl = st.CurrentCluster;
  if (cl == nullptr) return false;
  const std::optional<SaveChoice> c = AskSave(st, "Vexal cluster (*.cls)|*.cls");
  if (!c) return false;
  const bool ok = WriteClusterFile(st, cl, c->file, true);
  st.Net_Dir = FolderOf(c->file);
  return ok;
}

bool SaveHierarchyDialog(State& st) {
  hier* h = st.CurrentHierarchy;
  if (h == nullptr) return false;
  const std::optional<SaveChoice> c = AskSave(st, "Vexal hierarchy (*.hie)|*.hie");
  if (!c) return false;
  const bool ok = WriteHierarchyFile(st, h, c->file, true);
  st.Net_Dir = FolderOf(c->file);
  return ok;
}

// Builds a fresh set around the given windows, whose own flag is still false, so the viewers are
// installed here even if another set installed its own before. The set keeps plain pointers, so
// the windows must outlive the model's handlers and viewers.
void UseObjectEditors(MainWindowModel& model, const ObjectEditors& editors) {
  const Windows w = std::make_shared<ObjectWindowSet>(model.st, editors);
  RegisterEditItems(model.commands, w);
  Install(model, w);
}

namespace {

// Export Matrix to EPS > Original / Using Permutation: the picture of the
// adjacency matrix with the menu's seven check marks.
void ExportMatrixDialog(CommandContext& ctx, bool permuted) {
  // All checks come before the file dialog, so the user is not asked for a name that could not be
  // used. The permutation is required only when permuted is true.
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedNetwork() || !run.NeedVertexData()) return;
  if (permuted && !run.NeedEqualSize(ObjectKind::Permutation, "Network and Permutation of equal size needed!"))
    return;
  const auto file = AskExportFile(st, "Export Matrix to EPS",
                                  "Matrix with Labels (*.eps)|*.eps|Matrix with Numbers (*.eps)|*.eps");
  if (!file) return;
  MatrixEpsOptions o;
  // The second filter entry, numbers, gives mode 2; every other index gives mode 1, labels.
  o.labelMode = file->second == 2 ? 2 : 1;
  o.permuted = permuted;
  // The check marks are read at the moment of export, so a change in the menu applies to the next
  // picture.
  const MenuItemMemory& items = ctx.items;
  o.onlyBlackBorders = items.Checked("OnlyBlackBorders1");
  o.differentShapes = items.Checked("DifferentShapeforNegativeValues1");
  o.labelsTopRight = items.Checked("LongLabelsonTopRight1");
  o.greyScale = items.Checked("DiamondsinGrayScale1");
  o.thickLines = items.Checked("WidthofBoundaryLine1");
  o.largeShapes = items.Checked("LargeSquaresDiamonds1");
  o.partitionColours = items.Checked("UsePartitionColorsforVertexLabels1");
  ExportMatrixEps(st, file->first, o);
}

// Export Matrix to EPS > Using Partition > Structural / Delta: densities of
// lines among clusters, with a row and a column cluster shown vertex by vertex.
void ExportPartitionMatrixDialog(CommandContext& ctx, bool delta) {
  // Asks for two cluster numbers and then the file; cancelling at any point ends the command
  // before anything is exported.
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedNetwork() || !run.NeedVertexData()) return;
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  PartitionMatrixOptions o;
  o.delta = delta;
  if (!InputInteger(st, "Cluster number to show in details", "Select row cluster number", o.rowCluster)) return;
  // The row answer becomes the starting value of the column question: after row cluster 3 the
  // second dialog opens with 3, so accepting it shows the same cluster both ways.
  o.columnCluster = o.rowCluster;
  if (!InputInteger(st, "Cluster number to show in details", "Select column cluster number", o.columnCluster))
    return;
  const auto file = AskExportFile(st, "Export Matrix to EPS",
                                  "Matrix with Labels (*.eps)|*.eps|Matrix with Numbers (*.eps)|*.eps");
  if (!file) return;
  o.labelMode = file->second == 2 ? 2 : 1;
  // Only four of the seven check marks are used for this picture; the marks for negative values,
  // large shapes and partition colours are not read.
  const MenuItemMemory& items = ctx.items;
  o.onlyBlackBorders = items.Checked("OnlyBlackBorders1");
  o.labelsTopRight = items.Checked("LongLabelsonTopRight1");
  o.greyScale = items.Checked("DiamondsinGrayScale1");
  o.thickLines = items.Checked("WidthofBoundaryLine1");
  ExportPartitionMatrixEps(st, file->first, o);
}

}  // namespace

void RegisterFileCommands(CommandRegistry& r) {
  // One set is shared by the Edit items, so the windows made by the first of them are reused by
  // the rest. It starts without windows, and nothing is created during registration.
  const Windows w = std::make_shared<ObjectWindowSet>();
  // Shortcut for handlers that need no editor windows. It holds the registry by reference, which
  // is fine because it is used only inside this function; the stored handlers do not capture it.
  auto plain = [&r](const char* item, std::function<void(CommandContext&)> f) {
    r.Register(item, std::move(f));
  };

  // Network.
  plain("Read1", [](CommandContext& c) { OpenNetworkDialog(c.st); });
  // The GraphML defaults come from the main window's settings; without a main window a null
  // pointer is passed instead.
  plain("Save2", [](CommandContext& c) {
    SaveNetworkDialog(c.st, c.main != nullptr ? &c.main->settings.exportDefaults : nullptr);
  });
  plain("Original1", [](CommandContext& c) { ExportMatrixDialog(c, false); });
  plain("UsingPermutation1", [](CommandContext& c) { ExportMatrixDialog(c, true); });
  plain("Structural1", [](CommandContext& c) { ExportPartitionMatrixDialog(c, false); });
  plain("Delta1", [](CommandContext& c) { ExportPartitionMatrixDialog(c, true); });
  // The letter and keyword of each ChangeName item end up in the session log, so each kind needs
  // its own pair.
  plain("ChangeName1", [](CommandContext& c) { ChangeLabel(c, {ObjectKind::Network, "N", "NETNAME"}); });
  plain("Dispose1", [](CommandContext& c) { Dispose(c, ObjectKind::Network); });

  RegisterEditItems(r, w);

  // Partition.
  plain("Read2", [](CommandContext& c) { OpenPartitionDialog(c.st); });
  plain("Save3", [](CommandContext& c) { SavePartitionDialog(c.st, true); });
  plain("ChangeName2", [](CommandContext& c) { ChangeLabel(c, {ObjectKind::Partition, "C", "CLUNAME"}); });
  plain("Dispose2", [](CommandContext& c) { Dispose(c, ObjectKind::Partition); });

  // Vector.
  plain("Read6", [](CommandContext& c) { OpenVectorDialog(c.st); });
  plain("Save6", [](CommandContext& c) { SaveVectorDialog(c.st); });
  plain("ChangeName6", [](CommandContext& c) { ChangeLabel(c, {ObjectKind::Vector, "V", "VECNAME"}); });
  plain("Dispose6", [](CommandContext& c) { Dispose(c, ObjectKind::Vector); });

  // Permutation.
  plain("Read3", [](CommandContext& c) { OpenPermutationDialog(c.st); });
  // The same dialog as for partitions, with false selecting the current permutation.
  plain("Save1", [](CommandContext& c) { SavePartitionDialog(c.st, false); });
  plain("ChangeName3", [](CommandContext& c) { ChangeLabel(c, {ObjectKind::Permutation, "P", "PERNAME"}); });
  plain("Dispose3", [](CommandContext& c) { Dispose(c, ObjectKind::Permutation); });

  // Cluster.
  plain("Read4", [](CommandContext& c) { OpenClusterDialog(c.st); });
  plain("Save4", [](CommandContext& c) { SaveClusterDialog(c.st); });
  plain("ChangeName4", [](CommandContext& c) { ChangeLabel(c, {ObjectKind::Cluster, "S", "CLSNAME"}); });
  plain("Dispose4", [](CommandContext& c) { Dispose(c, ObjectKind::Cluster); });

  // Hierarchy.
  plain("Read5", [](CommandContext& c) { OpenHierarchyDialog(c.st); });
  plain("Save5", [](CommandContext& c) { SaveHierarchyDialog(c.st); });
  plain("ChangeName5", [](CommandContext& c) { ChangeLabel(c, {ObjectKind::Hierarchy, "H", "HIENAME"}); });
  plain("Dispose5", [](CommandContext& c) { Dispose(c, ObjectKind::Hierarchy); });

  // Project file.
  plain("Read7", [](CommandContext& c) { OpenProjectDialog(c.st); });
  plain("Save9", [](CommandContext& c) { SaveProjectDialog(c.st); });

  // Time events networks (and the networks in time of other menus).
  RegisterTimeCommands(r);
}

}  // namespace vexal
