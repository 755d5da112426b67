// The menu command skeleton.
#include "app/command_skeleton.h"

#include <filesystem>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/selection.h"
#include "core/state.h"
#include "platform/platform.h"

namespace vexal {

// ---- Registry ----

void CommandRegistry::Register(std::string item, CommandHandler handler) {
  // Registering a second handler under the same name silently replaces the first, so an item name
  // has to be unique across all callers.
  handlers_[std::move(item)] = std::move(handler);
}

// The map's std::less<> compares a string_view with the keys directly, so a lookup builds no
// temporary string. The result points into the map and stays valid when other names are registered
// later; it is null for an unknown name.
const CommandHandler* CommandRegistry::Find(std::string_view item) const {
  auto it = handlers_.find(item);
  return it == handlers_.end() ? nullptr : &it->second;
}

// ---- Current objects by kind ----

namespace {

// The enumerators run from 0 to 5 and before_ has six slots. A new kind needs a longer array, an
// entry in kAllKinds and a case in each switch over ObjectKind.
int KindIndex(ObjectKind kind) { return static_cast<int>(kind); }

// The address is returned untyped so that six unrelated types can be compared by identity; callers
// test it against null or another address and never read through it.
const void* CurrentObject(const State& st, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Network: return st.CurrentNetwork;
    case ObjectKind::Partition: return st.CurrentPartition;
    case ObjectKind::Permutation: return st.CurrentPermutation;
    case ObjectKind::Vector: return st.CurrentVector;
    case ObjectKind::Cluster: return st.CurrentCluster;
    case ObjectKind::Hierarchy: return st.CurrentHierarchy;
  }
  return nullptr;
}

// PublishAddIfNew compares this with the current object to recognise one that was just appended.
// An empty list gives null, because back() may not be called on it.
const void* LastObject(const State& st, ObjectKind kind) {
  auto last = [](const auto& list) -> const void* {
    return list.empty() ? nullptr : list.back().get();
  };
  switch (kind) {
    case ObjectKind::Network: return last(st.Networks);
    case ObjectKind::Partition: return last(st.Partitions);
    case ObjectKind::Permutation: return last(st.Permutations);
    case ObjectKind::Vector: return last(st.Vectors);
    case ObjectKind::Cluster: return last(st.Clusters);
    case ObjectKind::Hierarchy: return last(st.Hierarchies);
  }
  return nullptr;
}

// Snapshot walks this list. A kind left out would keep an empty Before, and PublishAddIfNew would
// then take an old object of that kind for a new one.
constexpr ObjectKind kAllKinds[] = {ObjectKind::Network,   ObjectKind::Partition,
                                    ObjectKind::Permutation, ObjectKind::Vector,
                                    ObjectKind::Cluster,   ObjectKind::Hierarchy};

}  // namespace

// Snapshot stores this count, and PublishAddIfNew looks for growth against it.
std::size_t ObjectCount(const State& st, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Network: return st.Networks.size();
    case ObjectKind::Partition: return st.Partitions.size();
    case ObjectKind::Permutation: return st.Permutations.size();
    case ObjectKind::Vector: return st.Vectors.size();
    case ObjectKind::Cluster: return st.Clusters.size();
    case ObjectKind::Hierarchy: return st.Hierarchies.size();
  }
  return 0;
}

// The value -1 keeps "no object" apart from an object of dimension 0, a difference that
// NeedEqualSize relies on.
std::int32_t CurrentDimension(const State& st, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Network: return st.CurrentNetwork ? st.CurrentNetwork->dimen : -1;
    case ObjectKind::Partition: return st.CurrentPartition ? st.CurrentPartition->dimen : -1;
    case ObjectKind::Permutation: return st.CurrentPermutation ? st.CurrentPermutation->dimen : -1;
    case ObjectKind::Vector: return st.CurrentVector ? st.CurrentVector->dimen : -1;
    case ObjectKind::Cluster: return st.CurrentCluster ? st.CurrentCluster->dimen : -1;
    case ObjectKind::Hierarchy: return st.CurrentHierarchy ? st.CurrentHierarchy->dimen : -1;
  }
  return -1;
}

// Returns a reference into st.selectors, so what a Publish method changes through it is the
// program's own selector.
Selector& FirstSelector(State& st, ObjectKind kind) {
  Selectors& s = st.selectors;
  switch (kind) {
    case ObjectKind::Network: return s.Relations;
    case ObjectKind::Partition: return s.Clustering;
    case ObjectKind::Permutation: return s.Permutation;
    case ObjectKind::Vector: return s.Vector;
    case ObjectKind::Cluster: return s.Cluster;
    case ObjectKind::Hierarchy: return s.Hierarchy;
  }
  return s.Relations;
}

// The pointer leads into the object itself and is good only as long as that object lives.
const std::string* CurrentTitle(const State& st, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Network: return st.CurrentNetwork ? &st.CurrentNetwork->vsebina : nullptr;
    case ObjectKind::Partition: return st.CurrentPartition ? &st.CurrentPartition->vsebina : nullptr;
    case ObjectKind::Permutation:
      return st.CurrentPermutation ? &st.CurrentPermutation->vsebina : nullptr;
    case ObjectKind::Vector: return st.CurrentVector ? &st.CurrentVector->vsebina : nullptr;
    case ObjectKind::Cluster: return st.CurrentCluster ? &st.CurrentCluster->vsebina : nullptr;
    case ObjectKind::Hierarchy: return st.CurrentHierarchy ? &st.CurrentHierarchy->vsebina : nullptr;
  }
  return nullptr;
}

// ---- CommandRun ----

CommandRun::CommandRun(CommandContext& ctx) : CommandRun(ctx.st, ctx.items, ctx.item) {}

// The run keeps references to the state and the menu memory, so both must outlive it. The snapshot
// is taken here, which is why a handler creates its run before it calls a worker.
CommandRun::CommandRun(State& s, MenuItemMemory& m, std::string name)
    : st(s), items(m), item(std::move(name)) {
  Snapshot();
}

// The network is stored a second time with its type, because RestoreNetwork has to assign it back
// and before_ holds only untyped addresses.
void CommandRun::Snapshot() {
  for (ObjectKind k : kAllKinds)
    before_[KindIndex(k)] = {CurrentObject(st, k), ObjectCount(st, k)};
  networkBefore_ = st.CurrentNetwork;
}

// An empty text shows no box at all, and that is how the guards stay silent when they are called
// without a warning.
bool CommandRun::Refuse(std::string_view text, bool plain) {
  if (!text.empty()) {
    if (plain) st.platform.ShowMessage(std::string(text));
    else ShowWarning(st, std::string(text));
  }
  return false;
}

// The other guards that can warn end here. The || means that Refuse, and with it the box, runs
// only when the condition fails.
bool CommandRun::Need(bool condition, std::string_view warning, bool plain) {
  return condition || Refuse(warning, plain);
}

bool CommandRun::NeedNetwork(std::string_view warning, bool plain) {
  return Need(st.CurrentNetwork != nullptr, warning, plain);
}

bool CommandRun::NeedLines() {
  return st.CurrentNetwork != nullptr && st.CurrentNetwork->l != NilLine;
}

bool CommandRun::NeedVertexData() {
  return st.CurrentNetwork != nullptr && st.CurrentNetwork->HasVertexData();
}

bool CommandRun::NeedVertices() {
  return st.CurrentNetwork != nullptr && st.CurrentNetwork->dimen > 0;
}

// A missing network fails silently, before the test that would otherwise tell the user about the
// wrong mode.
bool CommandRun::NeedTwoMode() {
  if (st.CurrentNetwork == nullptr) return false;
  return Need(st.CurrentNetwork->dimen2 != 0, "Selected network is not a 2-Mode network!");
}

bool CommandRun::NeedOneMode() {
  if (st.CurrentNetwork == nullptr) return false;
  return Need(st.CurrentNetwork->dimen2 <= 0, "Selected network is not a 1-Mode network!");
}

bool CommandRun::NeedObject(ObjectKind kind, std::string_view warning, bool plain) {
  return Need(CurrentObject(st, kind) != nullptr, warning, plain);
}

// Without the tests for n >= 0 and d >= 0, a missing network and a missing object would both give
// -1 and pass as equal. Sizes 10 and 10 pass; 10 and 8 warn.
bool CommandRun::NeedEqualSize(ObjectKind kind, std::string_view warning, bool plain) {
  const std::int32_t n = CurrentDimension(st, ObjectKind::Network);
  const std::int32_t d = CurrentDimension(st, kind);
  return Need(n >= 0 && d >= 0 && n == d, warning, plain);
}

bool CommandRun::NeedCluster(std::int32_t minMembers, std::string_view warning, bool plain) {
  return Need(st.CurrentCluster != nullptr && st.CurrentCluster->dimen >= minMembers, warning,
              plain);
}

bool CommandRun::Option(std::string_view optionItem) const { return items.Checked(optionItem); }

void CommandRun::SetDirection(int lineDirectionMode) { st.LineDirectionMode = lineDirectionMode; }

// All four calls use the name of the running item as key, so one item's remembered answer does not
// overwrite another's.
std::int32_t CommandRun::Tag() const { return items.Tag(item); }
std::string CommandRun::Hint() const { return items.Hint(item); }
void CommandRun::RememberTag(std::int32_t value) { items.SetTag(item, value); }
void CommandRun::RememberHint(std::string value) { items.SetHint(item, std::move(value)); }

// In this and the following Ask methods the value is passed by reference: a handler can load the
// remembered answer into it first and finds the new one there afterwards.
bool CommandRun::AskInteger(const std::string& caption, const std::string& prompt,
                            std::int32_t& value) {
  return InputInteger(st, caption, prompt, value);
}

bool CommandRun::AskIntegerInRange(const std::string& caption, const std::string& prompt,
                                   std::int32_t& value, std::int32_t minimum,
                                   std::int32_t maximum) {
  return InputIntegerInRange(st, caption, prompt, value, minimum, maximum);
}

bool CommandRun::AskReal(const std::string& caption, const std::string& prompt, double& value) {
  return InputReal(st, caption, prompt, value);
}

bool CommandRun::AskRealInRange(const std::string& caption, double& value, double minimum,
                                double maximum) {
  return InputRealInRange(st, caption, value, minimum, maximum);
}

// The vexal:: qualifier is needed because the member of the same name hides the free function
// inside the class.
bool CommandRun::AskYesNo(const std::string& text) { return vexal::AskYesNo(st, text); }

bool CommandRun::AskVertex(std::int32_t& vertex, const std::string& caption) {
  return InputVertex(st, vertex, caption);
}

bool CommandRun::AskRangeList(const std::string& caption, const std::string& prompt,
                              std::string& text) {
  return InputRangeList(st, caption, prompt, text);
}

bool CommandRun::MakeNewNetwork(NewNetworkRule rule) {
  switch (rule) {
    case NewNetworkRule::Always:
      newNetwork = vexal::AskYesNo(st, "Make new Network?");
      break;
    case NewNetworkRule::AlwaysLower:
      newNetwork = vexal::AskYesNo(st, "Make new network?");
      break;
    case NewNetworkRule::LimitBound:
      // The tests run from left to right, so the question comes only for an existing network above
      // the limit. With a limit of 1000, a network of 1000 vertices gives a new one unasked and
      // one of 1001 asks.
      newNetwork = st.CurrentNetwork == nullptr ||
                   st.CurrentNetwork->dimen <= st.options.LargeNetworkLimit ||
                   vexal::AskYesNo(st, "Make new Network?");
      break;
  }
  // The answer also stays in newNetwork, where PublishInPlace() without an argument reads it after
  // the worker has run.
  return newNetwork;
}

void CommandRun::BeginCommand(const std::string& title) { vexal::BeginCommand(st, title); }
void CommandRun::EndCommand() { vexal::EndCommand(st); }

// Works on the current object, so the worker must have made its result current before this call.
// With no current object of the kind nothing is added.
void CommandRun::PublishAdd(ObjectKind kind) {
  const std::string* title = CurrentTitle(st, kind);
  if (title == nullptr) return;
  Selector& s = FirstSelector(st, kind);
  s.Add(*title);
  // The index is taken after Add, so it points at the last entry: a list that grew from 3 to 4
  // entries selects index 3.
  s.itemIndex = static_cast<int>(s.items.size()) - 1;
  s.SetText(*title);
}

// Hands the selector to the fill function of its kind together with the current object. Partitions
// and permutations share one function, told apart by the last argument.
void CommandRun::PublishRefill(ObjectKind kind) {
  Selectors& s = st.selectors;
  switch (kind) {
    case ObjectKind::Network: FillNetworkCombo(st, st.CurrentNetwork, s.Relations); break;
    case ObjectKind::Partition:
      FillPartitionCombo(st, st.CurrentPartition, s.Clustering, true);
      break;
    case ObjectKind::Permutation:
      FillPartitionCombo(st, st.CurrentPermutation, s.Permutation, false);
      break;
    case ObjectKind::Vector: FillVectorCombo(st, st.CurrentVector, s.Vector); break;
    case ObjectKind::Cluster: FillClusterCombo(st, st.CurrentCluster, s.Cluster); break;
    case ObjectKind::Hierarchy: FillHierarchyCombo(st, st.CurrentHierarchy, s.Hierarchy); break;
  }
}

void CommandRun::PublishInPlace(bool isNew) {
  if (st.CurrentNetwork == nullptr) return;
  ShowNetworkInCombo(st, st.CurrentNetwork, st.selectors.Relations, isNew);
  // Only a new network moves the selection to the last entry; after a change in place the index is
  // not touched here.
  if (isNew) st.selectors.Relations.itemIndex =
      static_cast<int>(st.selectors.Relations.items.size()) - 1;
}

// Compares the current object with the snapshot, so a worker that refused and left everything as
// it was adds no second entry for the old object.
void CommandRun::PublishAddIfNew(ObjectKind kind) {
  const Before& b = before_[KindIndex(kind)];
  const void* now = CurrentObject(st, kind);
  if (now == nullptr) return;
  // A pointer equal to the old one can still be a new object when the old one
  // was freed and its memory reused: the list then grew and ends with it.
  const bool changed = now != b.object ||
                       (ObjectCount(st, kind) > b.listSize && now == LastObject(st, kind));
  if (changed) PublishAdd(kind);
}

// The old pointer is looked up in the list by address and not read, since the worker may have
// freed that network in the meantime.
void CommandRun::RestoreNetwork() {
  for (const auto& n : st.Networks)
    if (n.get() == networkBefore_) {
      st.CurrentNetwork = networkBefore_;
      return;
    }
  // The network that was current is gone: keep what the worker left.
}

std::optional<std::pair<std::string, int>> AskExportFile(State& st, const std::string& title,
                                                         const std::string& filter) {
  FileRequest request;
  request.title = title;
  request.filter = filter;
  request.initialDir = st.Export_Dir;
  const std::optional<FileAnswer> answer = st.platform.SaveFile(request);
  // On Cancel the function leaves before Export_Dir is set, so the next dialog starts in the same
  // folder as this one.
  if (!answer || answer->files.empty()) return std::nullopt;
  const std::string& file = answer->files.front();
  st.Export_Dir = std::filesystem::path(file).parent_path().string();
  return std::pair(file, answer->filterIndex);
}

}  // namespace vexal
