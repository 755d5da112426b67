// The menu command skeleton: the one pattern that every handler of the main
// menu follows. Qt-free, so that tests drive handlers headless over a
// ScriptedPlatform.
//
// A handler is a function registered under its menu item's name:
//
//   void Strong1Click(CommandContext& ctx) {
//     CommandRun run(ctx);                              // snapshot of the current objects
//     if (!run.NeedNetwork()) return;                   // 1. guard (silent)
//     std::int32_t minimum = run.Tag();                 // 3. parameters: remembered answer
//     if (!run.AskInteger("Minimum size of components", "", minimum)) return;
//     run.RememberTag(minimum);
//     ComponentPartition(ctx.st, ..., minimum, true);   // 6. worker (it brackets and logs)
//     run.PublishAdd(ObjectKind::Partition);            // 7. publish
//   }
//   ...
//   registry.Register("Strong1", Strong1Click);
//
// The steps, in this order (a step that does not apply is left out):
//  1. Guard: NeedNetwork, NeedLines, NeedVertexData, NeedVertices, NeedTwoMode,
//     NeedOneMode, NeedObject, NeedEqualSize, NeedCluster, Need. Each returns
//     false after its warning (or silently without one); the handler then
//     returns at once: nothing was asked, reported or logged.
//  2. Options: Option(item) reads a check mark; SetDirection sets
//     LineDirectionMode for workers that read it.
//  3. Parameters: Ask* return false on Cancel and the handler returns at
//     once; nothing is remembered before all questions succeeded. The
//     remembered answers of the item are Tag() and Hint(); RememberTag and
//     RememberHint store them at the point the menu description names.
//  4. New network or in place: MakeNewNetwork(rule) by one of the two rules
//     (always ask, or ask only above LargeNetworkLimit vertices).
//  5. Bracket: only for "bracket in handler" items: BeginCommand(title) after
//     the last question, EndCommand() after the worker (and after the
//     publishing where the menu description says so). Workers that report
//     bracket themselves.
//  6. Worker: called with the current objects, the answers and the options;
//     on a refusal the handler warns (Refuse) and publishes nothing.
//  7. Publish: PublishAdd (one new object), PublishRefill (several or none),
//     PublishInPlace (a network made new or changed in place),
//     PublishAddIfNew (only when the worker changed the current object).
//  8. Restore: RestoreNetwork puts the network back that was current when the
//     run began (in-place commands whose worker can refuse).
//
// Errors that escape a handler are caught by the window's dispatcher
// (MainWindowModel::RunMenuItemGuarded, through RunWithinMemory): what the
// command made is undone, an open bracket is closed, and the error is told in
// the report and in a warning box.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/menu_tree.h"

namespace vexal {

class State;
class MainWindowModel;
struct Selector;
struct net1;
struct clu1;
struct vec;
struct skupina;
struct hier;

enum class ObjectKind { Network, Partition, Permutation, Vector, Cluster, Hierarchy };

// The two rules by which a command that changes the lines of the current
// network chooses between a new network and a change in place.
enum class NewNetworkRule {
  Always,          // always asks "Make new Network?"
  AlwaysLower,     // always asks "Make new network?" (the wording of two items)
  LimitBound,      // asks only above LargeNetworkLimit vertices; else new, unasked
};

// What a handler receives: the program state, the menu memory and the main
// window (its selectors live in st.selectors).
struct CommandContext {
  State& st;
  MenuItemMemory& items;
  MainWindowModel* main;  // null in tests that drive a handler alone
  std::string item;       // the menu item being run
};

using CommandHandler = std::function<void(CommandContext&)>;

// Handlers by menu item name. Each menu part of the program registers its
// handlers in one function, called from RegisterMenuCommands (mainmodel.h,
// menu_options.cpp).
class CommandRegistry {
 public:
  void Register(std::string item, CommandHandler handler);
  const CommandHandler* Find(std::string_view item) const;
  bool Has(std::string_view item) const { return Find(item) != nullptr; }
  std::size_t size() const { return handlers_.size(); }

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

// The number of objects of a kind.
std::size_t ObjectCount(const State& st, ObjectKind kind);
// The dimension of the current object of a kind; -1 when there is none.
std::int32_t CurrentDimension(const State& st, ObjectKind kind);
// The first selector of a kind ("Relations", "Clustering", ...).
Selector& FirstSelector(State& st, ObjectKind kind);
// The description of the current object of a kind; null when none.
const std::string* CurrentTitle(const State& st, ObjectKind kind);
// Asks for the file of a picture export, starting in Export_Dir, which then
// becomes the chosen file's folder. Returns the file and the filter index
// (1-based); nothing on Cancel.
std::optional<std::pair<std::string, int>> AskExportFile(State& st, const std::string& title,
                                                         const std::string& filter);

class CommandRun {
 public:
  explicit CommandRun(CommandContext& ctx);
  CommandRun(State& st, MenuItemMemory& items, std::string item);

  State& st;
  MenuItemMemory& items;
  const std::string item;

  // ---- 1. Guard ----
  // Without a warning text the guard fails silently; with one it shows it
  // in a warning box (plain = a plain message box instead).
  bool NeedNetwork(std::string_view warning = {}, bool plain = false);
  bool NeedLines();       // current network with at least one line (silent)
  bool NeedVertexData();  // current network with vertex records (silent)
  bool NeedVertices();    // current network with at least one vertex (silent)
  // "Selected network is not a 2-Mode network!" / "... 1-Mode network!"
  // (also silent without a network).
  bool NeedTwoMode();
  bool NeedOneMode();
  bool NeedObject(ObjectKind kind, std::string_view warning = {}, bool plain = false);
  // A network and an object of the kind with equal dimensions; a missing
  // object gives the same warning as a wrong size.
  bool NeedEqualSize(ObjectKind kind, std::string_view warning, bool plain = false);
  // A current cluster with at least minMembers members.
  bool NeedCluster(std::int32_t minMembers, std::string_view warning = {}, bool plain = false);
  // Any other test.
  bool Need(bool condition, std::string_view warning = {}, bool plain = false);

  // ---- 2. Options ----
  bool Option(std::string_view optionItem) const;
  void SetDirection(int lineDirectionMode);

  // ---- 3. Parameters ----
  std::int32_t Tag() const;
  std::string Hint() const;
  void RememberTag(std::int32_t value);
  void RememberHint(std::string value);
  bool AskInteger(const std::string& caption, const std::string& prompt, std::int32_t& value);
  bool AskIntegerInRange(const std::string& caption, const std::string& prompt,
                         std::int32_t& value, std::int32_t minimum, std::int32_t maximum);
  bool AskReal(const std::string& caption, const std::string& prompt, double& value);
  bool AskRealInRange(const std::string& caption, double& value, double minimum, double maximum);
  bool AskYesNo(const std::string& text);
  bool AskVertex(std::int32_t& vertex, const std::string& caption);
  bool AskRangeList(const std::string& caption, const std::string& prompt, std::string& text);

  // ---- 4. New network or in place ----
  // True: build a new network; false: change the current one in place. The
  // choice is kept for PublishInPlace.
  bool MakeNewNetwork(NewNetworkRule rule);
  bool newNetwork = true;

  // ---- 5. Bracket in handler ----
  void BeginCommand(const std::string& title);
  void EndCommand();

  // ---- 6. Refusals ----
  // The warning (or plain message) of a refused command; always false, so a
  // handler can `return run.Refuse("...")` from a bool helper.
  bool Refuse(std::string_view text, bool plain = false);

  // ---- 7. Publish ----
  void PublishAdd(ObjectKind kind);
  void PublishRefill(ObjectKind kind);
  void PublishInPlace(bool isNew);
  void PublishInPlace() { PublishInPlace(newNetwork); }
  // Adds the current object only when it is not the one that was current
  // when the run began (or took its snapshot).
  void PublishAddIfNew(ObjectKind kind);

  // ---- 8. Restore ----
  void RestoreNetwork();

  // Takes the snapshot of the current objects again (for handlers that
  // change objects before the worker runs).
  void Snapshot();

 private:
  struct Before {
    const void* object = nullptr;
    std::size_t listSize = 0;
  };
  Before before_[6];
  net1* networkBefore_ = nullptr;
};

}  // namespace vexal
