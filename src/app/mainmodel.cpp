// The main window without its widgets.
#include "app/mainmodel.h"

#include <exception>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

// ---- Speed buttons ----

const std::vector<SpeedButtonSpec>& SpeedButtons() {
  // Each row ties a button's component name and caption to a menu item and its object kind; the
  // last number is 0 for read, 1 for save and 2 for edit. The button and item names follow no
  // order that could be computed: "Save2" belongs to the network and "Save1" to the permutation,
  // so a new button needs its own row.
  static const std::vector<SpeedButtonSpec> buttons = {
      {"SpeedButton1", "Read Network", "Read1", ObjectKind::Network, 0},
      {"SpeedButton5", "Save Network", "Save2", ObjectKind::Network, 1},
      {"SpeedButton7", "Edit Network", "Edit1", ObjectKind::Network, 2},
      {"SpeedButton2", "Read Partition", "Read2", ObjectKind::Partition, 0},
      {"SpeedButton6", "Save Partition", "Save3", ObjectKind::Partition, 1},
      {"SpeedButton12", "Edit Partition", "Edit2", ObjectKind::Partition, 2},
      {"SpeedButton13", "Read Vector", "Read6", ObjectKind::Vector, 0},
      {"SpeedButton14", "Save Vector", "Save6", ObjectKind::Vector, 1},
      {"SpeedButton15", "Edit Vector", "Edit3", ObjectKind::Vector, 2},
      {"SpeedButton3", "Read Permutation", "Read3", ObjectKind::Permutation, 0},
      {"SpeedButton4", "Save Permutation", "Save1", ObjectKind::Permutation, 1},
      {"SpeedButton17", "Edit Permutation", "Edit5", ObjectKind::Permutation, 2},
      {"SpeedButton8", "Read Cluster", "Read4", ObjectKind::Cluster, 0},
      {"SpeedButton9", "Save Cluster", "Save4", ObjectKind::Cluster, 1},
      {"SpeedButton18", "Edit Cluster", "Edit6", ObjectKind::Cluster, 2},
      {"SpeedButton10", "Read Hierarchy", "Read5", ObjectKind::Hierarchy, 0},
      {"SpeedButton11", "Save Hierarchy", "Save5", ObjectKind::Hierarchy, 1},
      {"SpeedButton16", "Edit Hierarchy", "Edit4", ObjectKind::Hierarchy, 2},
  };
  return buttons;
}

// ---- Model ----

MainWindowModel::MainWindowModel(State& s) : st(s) { RegisterMenuCommands(commands); }

// RunMenuItem shows this text for an item that has neither a handler nor a check mark, so the user
// sees a message instead of nothing happening.
std::string MainWindowModel::NotAvailableText(const std::string& path) {
  return path + ": this command is not available yet.";
}

// An unavailable item is ignored without a message. Otherwise a registered handler comes first,
// then the plain toggling of a checkable item, and last the "not available yet" message. Errors
// pass through to the caller; RunMenuItemGuarded is the variant that reports them.
void MainWindowModel::RunMenuItem(std::string_view name) {
  if (!items.Available(name)) return;
  const MenuItemState* s = items.Find(name);
  CommandContext ctx{st, items, this, std::string(name)};
  // Lives until the function returns, so the handler, the toggle and the message all run inside
  // it.
  const NumberingScope numbers(st);
  // The handler is looked up before the check mark, so a checkable item that has a handler is not
  // toggled here; its handler must see to the mark itself.
  if (const CommandHandler* h = commands.Find(name)) {
    (*h)(ctx);
  } else if (s != nullptr && s->checkable) {
    items.Click(name);
  } else {
    // An item unknown to the menu has no path, so the bare name stands in for it.
    st.platform.ShowMessage(NotAvailableText(s != nullptr ? s->path : std::string(name)));
  }
}

// Wraps RunMenuItem and turns a failure into one message for the user. Success and a stop by the
// user both return silently; running out of memory gives a warning, and whatever remains is
// reported with the error text of the outcome.
void MainWindowModel::RunMenuItemGuarded(std::string_view name) {
  // A command that runs out of memory or stops at an error is undone: the
  // objects are as before, and the windows work again.
  const CommandOutcome outcome = RunWithinMemory(st, [&] { RunMenuItem(name); });
  // A command the user stopped says so in its report block.
  if (outcome || outcome.Stopped()) return;
  const MenuItemState* s = items.Find(name);
  // Both messages name the command by its menu path, or by its component name when the menu has no
  // such item.
  const std::string path = s != nullptr ? s->path : std::string(name);
  if (outcome.OutOfMemory()) {
    ShowWarning(st, "Not enough memory to run " + path + "!");
  } else {
    ReportCommandError(st, "The command " + path + " stopped because of an error: " + outcome.error);
  }
}

// ---- First selectors ----

namespace {

// Makes the object titled `text` current and brings the selector in line with it. An exact title
// wins; otherwise the object that was current stays so, except that an empty text, a leading or
// trailing '*' and, where aSelectsFirst is set, the text "a" choose the first object. With an
// empty list there is no current object and the selector is emptied.
template <class T>
void SelectByTitle(std::vector<std::unique_ptr<T>>& list, T*& current, Selector& sel,
                   const std::string& text, bool aSelectsFirst) {
  // Kept because `current` is overwritten below, before it is known whether the text matches any
  // title.
  T* remembered = current;
  if (list.empty()) {
    current = nullptr;
    sel.itemIndex = -1;
    sel.SetText(std::string());
    return;
  }
  current = list.front().get();
  // Takes `current` by reference, so it shows the object chosen at the time of the call. The index
  // is that of the first item with the same title, or -1 when the items do not hold it; the text
  // is set in both cases.
  auto showCurrent = [&] {
    sel.itemIndex = -1;
    for (std::size_t i = 0; i < sel.items.size(); ++i)
      if (sel.items[i] == current->vsebina) {
        sel.itemIndex = static_cast<int>(i);
        break;
      }
    sel.SetText(current->vsebina);
  };
  // With duplicate titles the first object in the list wins. As this search runs before the '*'
  // rules, an object whose title really begins or ends with '*' can still be chosen by typing it
  // in full.
  for (const auto& o : list)
    if (o->vsebina == text) {
      current = o.get();
      showCurrent();
      return;
    }
  // No title matched. Typing "xyz" with the third object current leaves the third object current
  // and puts its title back in the selector; typing "xyz*" moves to the first object. The test for
  // an empty text must stay first, since front() and back() need at least one character.
  current = remembered != nullptr ? remembered : list.front().get();
  if (text.empty() || text.front() == '*' || text.back() == '*' ||
      (aSelectsFirst && text == "a"))
    current = list.front().get();
  showCurrent();
}

}  // namespace

// Networks alone pass true for aSelectsFirst, so "a" picks the first network but is an ordinary
// unmatched text for the other kinds.
void MainWindowModel::FirstSelectorChanged(ObjectKind kind, const std::string& text) {
  Selectors& s = st.selectors;
  switch (kind) {
    case ObjectKind::Network:
      SelectByTitle(st.Networks, st.CurrentNetwork, s.Relations, text, true);
      break;
    case ObjectKind::Partition:
      SelectByTitle(st.Partitions, st.CurrentPartition, s.Clustering, text, false);
      break;
    case ObjectKind::Permutation:
      SelectByTitle(st.Permutations, st.CurrentPermutation, s.Permutation, text, false);
      break;
    case ObjectKind::Vector:
      SelectByTitle(st.Vectors, st.CurrentVector, s.Vector, text, false);
      break;
    case ObjectKind::Cluster:
      SelectByTitle(st.Clusters, st.CurrentCluster, s.Cluster, text, false);
      break;
    case ObjectKind::Hierarchy:
      SelectByTitle(st.Hierarchies, st.CurrentHierarchy, s.Hierarchy, text, false);
      break;
  }
}

// ---- Second and third selectors ----

Selector* MainWindowModel::SecondSelectorKind(Selector& sel, ObjectKind& kind) {
  // The selector is recognised by its address, so `sel` must be the member of st.selectors itself
  // and not a copy. `kind` is written only on success; callers have to test the result before they
  // read it.
  Selectors& s = st.selectors;
  if (&sel == &s.Druginet) kind = ObjectKind::Network;
  else if (&sel == &s.Drugipart || &sel == &s.TretjiPart) kind = ObjectKind::Partition;
  else if (&sel == &s.Drugiperm) kind = ObjectKind::Permutation;
  else if (&sel == &s.Drugivekt) kind = ObjectKind::Vector;
  else return nullptr;
  return &sel;
}

namespace {

// Keeps SecondPartition and ThirdPartition equal to the partition whose
// title their selector shows (none for an empty text).
void FollowPartitionSelector(State& st, Selector& sel) {
  // Selectors other than the two for partitions change nothing here, which lets callers invoke
  // this for whichever selector they handle.
  clu1* p = sel.text.empty() ? nullptr : st.FindPartitionByTitle(sel.text);
  if (&sel == &st.selectors.Drugipart) st.SecondPartition = p;
  else if (&sel == &st.selectors.TretjiPart) st.ThirdPartition = p;
}

}  // namespace

// Handles a pick from the list of a second or third selector. An index past the end counts as no
// choice, and the partition pointers are brought up to date after Select because they are derived
// from the selector's text.
void MainWindowModel::SecondSelectorChosen(Selector& sel, int index) {
  ObjectKind kind;
  if (SecondSelectorKind(sel, kind) == nullptr) return;
  if (index >= static_cast<int>(sel.items.size())) index = -1;
  sel.Select(index);
  FollowPartitionSelector(st, sel);
}

// Rebuilds the list from the objects that exist now each time it is opened, then chooses the
// earlier object again by its title.
void MainWindowModel::SecondSelectorDropDown(Selector& sel) {
  ObjectKind kind;
  if (SecondSelectorKind(sel, kind) == nullptr) return;
  // Index and text are read before the list is cleared, since the search below needs the old
  // choice.
  const int oldIndex = sel.itemIndex;
  const std::string oldText = sel.text;
  sel.Clear();
  auto addAll = [&](const auto& list) {
    for (const auto& o : list) sel.Add(o->vsebina);
  };
  switch (kind) {
    case ObjectKind::Network: addAll(st.Networks); break;
    case ObjectKind::Partition: addAll(st.Partitions); break;
    case ObjectKind::Permutation: addAll(st.Permutations); break;
    case ObjectKind::Vector: addAll(st.Vectors); break;
    default: break;
  }
  sel.Add(std::string());  // lets the user clear the choice
  // The same object stays chosen; when the list changed under the old index
  // (an object was disposed), the title decides, not the position.
  int index = -1;
  // The bound i + 1 leaves out the blank entry at the end: with three titles there are four items,
  // and i runs from 0 to 2.
  if (!oldText.empty())
    for (std::size_t i = 0; i + 1 < sel.items.size(); ++i)
      if (sel.items[i] == oldText) {
        index = static_cast<int>(i);
        break;
      }
  if (index < 0 && oldText.empty() && oldIndex >= 0 &&
      oldIndex < static_cast<int>(sel.items.size()))
    index = oldIndex;
  // When the old title is gone the index is still -1 here, so nothing stays chosen. The partition
  // pointer is then looked up afresh, which keeps SecondPartition and ThirdPartition from pointing
  // at a partition that has been disposed of.
  sel.Select(index);
  FollowPartitionSelector(st, sel);
}

// ---- "P" and "V" in the selectors ----

bool MainWindowModel::AddToCurrentCluster(ObjectKind kind) {
  // Adds the number of the current partition or vector to the current cluster. The result is
  // false, with nothing changed, when there is no cluster, no current object of that kind, another
  // kind was asked for, or the number was not added to the ring.
  skupina* cluster = st.CurrentCluster;
  if (cluster == nullptr) return false;
  std::int32_t number = 0;
  const char* keyword = nullptr;
  if (kind == ObjectKind::Partition && st.CurrentPartition != nullptr) {
    number = st.CurrentPartition->oznaka_tabele;
    keyword = "ADDCLSP";
  } else if (kind == ObjectKind::Vector && st.CurrentVector != nullptr) {
    number = st.CurrentVector->oznaka_tabele;
    keyword = "ADDCLS";
  } else {
    return false;
  }
  // The ring refuses a number it already has, so the size, the log line and the title below change
  // only for a real addition.
  if (!AddToRingUnique(*cluster, number)) return false;
  ++cluster->dimen;
  // For cluster 2 and partition 5 the line reads "S 2 ADDCLSP 5"; for a vector the keyword is
  // ADDCLS.
  LogLine(st, "S " + std::to_string(cluster->oznaka_tabele) + " " + keyword + " " +
                  std::to_string(number));
  // The title carries the size in brackets. "Foo (3)" is cut after its last '(' and becomes "Foo
  // (4)", while "Foo" without brackets becomes "Foo (4)" by having " (" appended. Whatever
  // followed the last '(' is replaced.
  const std::string old = cluster->vsebina;
  const std::size_t paren = old.rfind('(');
  cluster->vsebina = (paren == std::string::npos ? old + " (" : old.substr(0, paren + 1)) +
                     std::to_string(cluster->dimen) + ")";
  Selector& sel = st.selectors.Cluster;
  // The selector finds objects by title, so its entry has to follow the new title; otherwise the
  // cluster could no longer be matched to its item. Only the first entry with the old title is
  // changed.
  for (std::string& it : sel.items)
    if (it == old) {
      it = cluster->vsebina;
      break;
    }
  sel.SetText(cluster->vsebina);
  return true;
}

// ---- Viewers ----

namespace {

void NotAvailable(State& st, const char* what) {
  st.platform.ShowMessage(std::string("Viewing ") + what + " is not available yet.");
}

// The size question of the viewers: shown objects of more than 1000
// elements take a while to list.
bool WantToSee(State& st, const char* kind, std::int32_t n) {
  // An object of exactly 1000 elements is shown without a question; 1001 is the first size that
  // asks.
  if (n < 1001) return true;
  return AskYesNo(st, std::string(" ") + kind + " has " + std::to_string(n) +
                          " vertices. It will take some time to show it on the screen. " +
                          " Do you really want to see it? ");
}

// A missing object is passed over silently. The viewer is tested before the size question, so the
// user is not asked about a long listing that could not be shown anyway.
template <class T, class V>
void AskView(State& st, T* object, const char* kind, const char* plural, const V& viewer) {
  if (object == nullptr) return;
  if (!viewer) {
    NotAvailable(st, plural);
    return;
  }
  if (WantToSee(st, kind, object->dimen)) viewer(st, *object);
}

}  // namespace

// Shows the current object of one kind through the viewer callbacks. Networks and hierarchies
// bypass AskView and so get no size question here; the other four kinds go through it.
void MainWindowModel::ViewCurrent(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Network:
      if (st.CurrentNetwork == nullptr) return;
      if (!viewers.ViewNetwork) return NotAvailable(st, "networks");
      viewers.ViewNetwork(st, *st.CurrentNetwork);
      break;
    case ObjectKind::Partition:
      AskView(st, st.CurrentPartition, "Partition", "partitions", viewers.ViewPartition);
      break;
    case ObjectKind::Permutation:
      AskView(st, st.CurrentPermutation, "Permutation", "permutations", viewers.ViewPermutation);
      break;
    case ObjectKind::Vector:
      AskView(st, st.CurrentVector, "Vector", "vectors", viewers.ViewVector);
      break;
    case ObjectKind::Cluster:
      AskView(st, st.CurrentCluster, "Cluster", "clusters", viewers.ViewCluster);
      break;
    case ObjectKind::Hierarchy:
      // The hierarchy viewer asks itself above 1000 nodes.
      if (st.CurrentHierarchy == nullptr) return;
      if (!viewers.ViewHierarchy) return NotAvailable(st, "hierarchies");
      viewers.ViewHierarchy(st, *st.CurrentHierarchy);
      break;
  }
}

namespace {

// Makes `object` current for the length of a call and restores the old one.
template <class T, class F>
void WithCurrent(T*& current, T* object, F&& f) {
  // The old pointer is put back by a destructor, so it returns even when the call throws, for
  // instance when a viewer is stopped by an error.
  T* saved = current;
  current = object;
  struct Restore {
    T*& c;
    T* s;
    ~Restore() { c = s; }
  } restore{current, saved};
  f();
}

}  // namespace

// The viewers work on the current object, so the one named by the selector is made current for the
// length of the call. An empty text or a title that is not found shows nothing.
void MainWindowModel::ViewSecond(Selector& sel) {
  ObjectKind kind;
  if (SecondSelectorKind(sel, kind) == nullptr || sel.text.empty()) return;
  switch (kind) {
    case ObjectKind::Network: {
      net1* n = st.FindNetworkByTitle(sel.text);
      if (n == nullptr) return;
      WithCurrent(st.CurrentNetwork, n, [&] { ViewCurrent(ObjectKind::Network); });
      break;
    }
    case ObjectKind::Partition: {
      clu1* p = st.FindPartitionByTitle(sel.text);
      if (p == nullptr) return;
      WithCurrent(st.CurrentPartition, p, [&] { ViewCurrent(ObjectKind::Partition); });
      break;
    }
    case ObjectKind::Permutation: {
      clu1* p = st.FindPermutationByTitle(sel.text);
      if (p == nullptr) return;
      WithCurrent(st.CurrentPermutation, p, [&] { ViewCurrent(ObjectKind::Permutation); });
      break;
    }
    case ObjectKind::Vector: {
      vec* v = st.FindVectorByTitle(sel.text);
      if (v == nullptr) return;
      // SecondVector is noted before the viewer runs and put back afterwards, so looking at the
      // vector does not change which one is second.
      vec* second = st.SecondVector;
      WithCurrent(st.CurrentVector, v, [&] { ViewCurrent(ObjectKind::Vector); });
      st.SecondVector = second;
      break;
    }
    default:
      break;
  }
}

// ---- Panel buttons ----

void MainWindowModel::PanelButtonClick(ObjectKind kind) {
  // Shows or hides the second and third selectors. Cluster and hierarchy have none, so they return
  // before the host is told to lay out the window again.
  Selectors& s = st.selectors;
  // Hiding also drops the choice, so a selector the user cannot see does not go on supplying a
  // second or third partition to commands.
  auto hide = [&](Selector& sel) {
    sel.visible = false;
    sel.Select(-1);
    FollowPartitionSelector(st, sel);
  };
  auto toggle = [&](Selector& sel) {
    if (sel.visible) hide(sel);
    else sel.visible = true;
    ++sel.revision;
  };
  switch (kind) {
    case ObjectKind::Network: toggle(s.Druginet); break;
    case ObjectKind::Vector: toggle(s.Drugivekt); break;
    case ObjectKind::Permutation: toggle(s.Drugiperm); break;
    case ObjectKind::Partition:
      // Both shown -> third hidden -> both hidden -> both shown. The state
      // "second hidden, third shown" (which a settings file can produce)
      // goes back to both shown.
      if (s.Drugipart.visible && s.TretjiPart.visible) {
        hide(s.TretjiPart);
      } else if (s.Drugipart.visible) {
        hide(s.Drugipart);
      } else {
        s.Drugipart.visible = true;
        s.TretjiPart.visible = true;
      }
      ++s.Drugipart.revision;
      ++s.TretjiPart.revision;
      break;
    default:
      return;
  }
  if (host != nullptr) host->LayoutChanged();
}

// ---- Appearance ----

void MainWindowModel::SetDefaultMainWindowColors() {
  // Number and text are set together because CollectMainWindowSettings saves the text, not the
  // number. Changing only one would make the colour on the screen differ from the one stored. The
  // font colour has no text and is saved as a number.
  colours.panel = 10789024;
  colours.panelText = std::to_string(colours.panel);
  colours.dropDown = 14811135;
  colours.dropDownText = std::to_string(colours.dropDown);
  colours.font = 128;
  if (host != nullptr) host->AppearanceChanged();
}

// ---- Edition switch ----

const std::vector<const char*>& MainWindowModel::VastroDisabledItems() {
  // These are item names as the menu knows them, and ApplyEditionSwitch disables each of them when
  // vertex data is not kept.
  static const std::vector<const char*> names = {
      "Draw", "VertexLabels1", "VertexShapes1", "Defaultlabelspartition1", "Median1",
      "Getcoordinate1", "Putcoordinate1", "Dissimilarity1", "WriteMatrixEPS1",
      "VertexLabelVertexNumber1", "StandardVertexLabels1", "GenerateinTime1",
      "VerticesLabelsfromFile1", "Shrinkcooordinates1", "MakeNetwork1", "Hierarchy3",
      "Reduction1", "Petri1", "TimeEventsNetwork1", "toGEDCOM1", "Decomposition1",
      "TimeintervalsdetermindebyPartitions1", "Balance1", "Model21", "Permutation3", "McCabe1",
      "Structuralflowgraph1", "PutLineValuestoLabels1", "LongestShortest1", "GeodesicsMatrix1",
      "DistributionofDistances1", "Edit2", "Edit3", "Edit5", "Drawdendrogram1"};
  return names;
}

// Needs VertexDataKept to be set beforehand, as main does before it creates the program. With
// vertex data kept, only the "Vastro1" item is hidden.
void MainWindowModel::ApplyEditionSwitch() {
  if (st.VertexDataKept) {
    items.SetVisible("Vastro1", false);
    return;
  }
  items.SetVisible("Vastro1", true);
  // The suffix is added once, however often this runs. The length test comes first because
  // caption.size() - 7 would wrap around for a shorter caption and compare would then throw.
  if (caption.size() < 7 || caption.compare(caption.size() - 7, 7, "-Vastro") != 0)
    caption += "-Vastro";
  for (const char* name : VastroDisabledItems()) items.SetEnabled(name, false);
  if (host != nullptr) host->AppearanceChanged();
}

// ---- Settings file ----

namespace {

// The check marks that the settings file keeps, by item name.
struct FlagField {
  // Pairs a menu item with a settings member, so that applying and collecting walk the same table
  // and cannot disagree about which marks are kept.
  const char* item;
  bool MainWindowSettings::*field;
};
constexpr FlagField kFlagFields[] = {
    {"OnlyBlackBorders1", &MainWindowSettings::OnlyBlackBorders1},
    {"DifferentShapeforNegativeValues1", &MainWindowSettings::DifferentShapeforNegativeValues1},
    {"WidthofBoundaryLine1", &MainWindowSettings::WidthofBoundaryLine1},
    {"LargeSquaresDiamonds1", &MainWindowSettings::LargeSquaresDiamonds1},
    {"UsePartitionColorsforVertexLabels1",
     &MainWindowSettings::UsePartitionColorsforVertexLabels1},
    {"DiamondsinGrayScale1", &MainWindowSettings::DiamondsinGrayScale1},
    {"LongLabelsonTopRight1", &MainWindowSettings::LongLabelsonTopRight1},
    {"amongconn1", &MainWindowSettings::amongconn1},
    {"UpperTriangleonly1", &MainWindowSettings::UpperTriangleonly1},
    {"Includevertexinitsneighourhood1", &MainWindowSettings::Includevertexinitsneighourhood1},
    {"ReportMatrix1", &MainWindowSettings::ReportMatrix1},
    {"Normalized4d51", &MainWindowSettings::Normalized4d51},
    {"IncludeLoops1", &MainWindowSettings::IncludeLoops1},
    {"MultipleLines2", &MainWindowSettings::MultipleLines2},
    {"UseMaxinsteadofSum1", &MainWindowSettings::UseMaxinsteadofSum1},
    {"Free1", &MainWindowSettings::Free1},
    {"WithoutNormalization1", &MainWindowSettings::WithoutNormalization1},
    {"NormalizeFlow1", &MainWindowSettings::NormalizeFlow1},
    {"NormalizeMax1", &MainWindowSettings::NormalizeMax1},
    {"LogarithmicWeights1", &MainWindowSettings::LogarithmicWeights1},
    {"Simple1", &MainWindowSettings::Simple1},
    {"ShortReport1", &MainWindowSettings::ShortReport1},
};

// The position in this array is the index into TspCaptions, both when applying and when
// collecting, so reordering it would attach stored captions to the wrong items.
constexpr const char* kTspItems[4] = {"Diagonal1", "AdditionalVertices01",
                                      "ValueofAdditionalvertice1", "ChangeLinrValue0to01"};

// The slot number is followed by a fixed "1": slot 1 gives "EP11" and slot 2 gives "EP21".
std::string SlotItem(int slot) { return "EP" + std::to_string(slot) + "1"; }

// A stored colour text as a colour: a text that is not a number gives 0.
std::uint32_t ColourOf(const std::string& text) {
  // Keeps the low 24 bits, so a value of -1 becomes 0xFFFFFF.
  return static_cast<std::uint32_t>(StrToIntOrZero(text)) & 0xFFFFFFu;
}

}  // namespace

// Carries settings.main into the menu items and colours, then tells the host.
// CollectMainWindowSettings is its counterpart, and a setting added to one usually needs the other
// as well.
void MainWindowModel::ApplyMainWindowSettings() {
  const MainWindowSettings& m = settings.main;
  items.SetTag("RepeatLastCommandComplete1", m.RepeatLastCommand);
  items.SetTag("UpdatingClusterwithOriginalVertexNumbers1",
               m.UpdatingClusterwithOriginalVertexNumbers1);
  // The reader has settled the radio groups; the marks are taken as read.
  for (const FlagField& f : kFlagFields) items.Item(f.item).Checked = m.*(f.field);
  // The marks above are assigned directly, so the visibility that depends on amongconn1 is set
  // here: both items are hidden while it is checked.
  items.SetVisible("UpperTriangleonly1", !m.amongconn1);
  items.SetVisible("ReportMatrix1", !m.amongconn1);
  // This mark comes from st.options rather than settings.main, which is why it is not in
  // kFlagFields.
  items.SetChecked("Windows71", st.options.OldStyleDialogs);

  colours.panelText = m.PanelColors;
  colours.panel = ColourOf(m.PanelColors);
  colours.panelTextWin64 = m.PanelColorsWin64;
  colours.dropDownText = m.DropDownColors;
  colours.dropDown = ColourOf(m.DropDownColors);
  colours.dropDownTextWin64 = m.DropDownColorsWin64;
  colours.font = m.FontColors & 0xFFFFFFu;

  items.SetHint("WebBrowser1", m.WebBrowser);
  items.SetHint("LocateRGui1", m.LocateRGui);
  items.SetHint("LocateSPSS1", m.LocateSPSS);
  // Slots count from 1 and the list from 0. With two programs, slots 1 and 2 get captions such as
  // "1. name" and are shown, and the remaining slots are hidden. Visibility matters beyond the
  // display: CollectMainWindowSettings takes a visible slot as one in use.
  for (int slot = 1; slot <= kUserProgramSlots; ++slot) {
    const std::string item = SlotItem(slot);
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    if (i < m.UserPrograms.size()) {
      items.SetCaption(item, std::to_string(slot) + ". " + m.UserPrograms[i].name);
      items.SetHint(item, m.UserPrograms[i].field);
      items.SetVisible(item, true);
    } else {
      items.SetVisible(item, false);
    }
  }
  for (int i = 0; i < 4; ++i) items.SetCaption(kTspItems[i], m.TspCaptions[i]);

  // The model also works without a window; then only the items and colours are changed.
  if (host != nullptr) {
    host->ApplyPlace(m.place);
    host->LayoutChanged();
    host->AppearanceChanged();
  }
}

void MainWindowModel::CollectMainWindowSettings() {
  MainWindowSettings& m = settings.main;
  m.RepeatLastCommand = items.Tag("RepeatLastCommandComplete1");
  m.UpdatingClusterwithOriginalVertexNumbers1 =
      items.Tag("UpdatingClusterwithOriginalVertexNumbers1");
  // The marks are read from the items, where clicks have changed them since the settings were
  // applied.
  for (const FlagField& f : kFlagFields) m.*(f.field) = items.Checked(f.item);

  // The colour texts go back as they were read, so a text that is not a number survives saving
  // although it was shown as colour 0.
  m.PanelColors = colours.panelText;
  m.PanelColorsWin64 = colours.panelTextWin64;
  m.DropDownColors = colours.dropDownText;
  m.DropDownColorsWin64 = colours.dropDownTextWin64;
  m.FontColors = colours.font;

  m.WebBrowser = items.Hint("WebBrowser1");
  m.LocateRGui = items.Hint("LocateRGui1");
  m.LocateSPSS = items.Hint("LocateSPSS1");
  // The list is rebuilt from the visible slots, which closes gaps: if only slots 1 and 3 are
  // visible, they become entries 0 and 1 and appear in slots 1 and 2 when next applied.
  m.UserPrograms.clear();
  for (int slot = 1; slot <= kUserProgramSlots; ++slot) {
    const MenuItemState* s = items.Find(SlotItem(slot));
    if (s == nullptr || !s->Visible) continue;
    // The caption is "<slot>. <name>".
    const std::size_t dot = s->caption.find(". ");
    // For "2. Foo" the separator is found at position 1 and the name starts at 3. Only the first
    // ". " is cut, so a name that itself contains ". " stays whole, and a caption without one is
    // taken as the name.
    m.UserPrograms.push_back(
        {dot == std::string::npos ? s->caption : s->caption.substr(dot + 2), s->Hint});
  }
  for (int i = 0; i < 4; ++i) m.TspCaptions[i] = items.Caption(kTspItems[i]);
  // Without a host the place stays as it was last read.
  if (host != nullptr) m.place = host->CurrentPlace();
}

void MainWindowModel::ReadSettingsAtStart() {
  // When the read reports failure, nothing is applied and the menu and colours keep the values
  // they had.
  if (ReadMainWindowSettings(st, st.InWorkingDirectory(kSettingsFileName), settings.main))
    ApplyMainWindowSettings();
}

// Fills in the main window's part first; the host then adds the settings of the other windows, and
// without a host those stay as they are in `settings`.
void MainWindowModel::CollectAllSettings() {
  CollectMainWindowSettings();
  if (host != nullptr) host->CollectOtherWindowSettings(settings);
}

bool MainWindowModel::WriteSettingsAtExit() {
  // Collecting has to come first, since the file is written from `settings` and would otherwise
  // hold old values.
  CollectAllSettings();
  return WriteSettingsFile(st, st.InWorkingDirectory(kSettingsFileName), settings);
}

// ---- Closing ----

bool MainWindowModel::MayClose() {
  // One current object of any of the six kinds is enough to bring up the exit question; with none,
  // the window may close without asking.
  const bool loaded = st.CurrentNetwork != nullptr || st.CurrentPartition != nullptr ||
                      st.CurrentPermutation != nullptr || st.CurrentVector != nullptr ||
                      st.CurrentHierarchy != nullptr || st.CurrentCluster != nullptr;
  if (!loaded) return true;
  return st.platform.Confirm("Exit " + caption + " now?");
}

}  // namespace vexal
