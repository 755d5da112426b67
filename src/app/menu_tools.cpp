// The Tools menu: the program paths of R, SPSS and the web browser, and the
// programs of the user's own choice; the objects handed to other programs are
// in menu_exchange.cpp.
#include "app/menu_tools.h"
#include "app/menu_exchange.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

namespace fs = std::filesystem;

// Counted in UTF-8 characters, not bytes. The parameters start right behind this field, so whoever
// writes parameters must first pad the path to the full width.
constexpr std::size_t kPathField = 100;  // characters of a slot's hint that hold the path
constexpr const char* kAllFiles = "All files (*)|*";

// An unset and an empty HOME both give the root folder, so the dialogs get a non-empty start.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != 0 ? home : "/";
}

// The slot number is followed by a fixed 1: slot 3 is "EP31" and slot 25 is "EP251".
std::string SlotItem(int slot) { return "EP" + std::to_string(slot) + "1"; }

// The hint of Tools1 may lower the number of slots: "10" gives 10. Zero, a negative number, text
// or anything above 25 gives 25, the number of slots that have a registered handler.
int SlotCount(const MenuItemMemory& items) {
  const int n = StrToIntOrZero(items.Hint("Tools1"));
  return n > 0 && n <= 25 ? n : 25;
}

// Locate R, Locate SPSS, Web Browser: the chosen file becomes the item's
// program path. The dialog starts at the remembered path when its folder
// exists, else in the home folder.
void LocateProgram(CommandContext& ctx) {
  const std::string remembered = ctx.items.Hint(ctx.item);
  FileRequest request;
  request.filter = kAllFiles;
  const fs::path path(remembered);
  // The overload with an error code reports an unreadable folder as false instead of throwing, and
  // the dialog then starts in the home folder.
  std::error_code ec;
  if (!remembered.empty() && fs::is_directory(path.parent_path(), ec)) {
    request.initialDir = path.parent_path().string();
    request.fileName = path.filename().string();
  } else {
    request.initialDir = HomeFolder();
  }
  const std::optional<FileAnswer> a = ctx.st.platform.OpenFile(request);
  if (!a || a->files.empty()) return;
  ctx.items.SetHint(ctx.item, a->files.front());
}

// ---- Programs of the user ----

std::string PathOf(const std::string& hint) {
  // Takes the path field and strips the padding, since the blanks would otherwise become part of
  // the program name.
  std::string path(Utf8Left(hint, kPathField));
  while (!path.empty() && path.back() == ' ') path.pop_back();
  return path;
}

std::string ParametersOf(const std::string& hint) {
  // The cut is made at head.size() bytes, while the field is counted in characters: 98 ASCII
  // letters and 2 two-byte letters end at byte 102. A hint shorter than the field leaves an empty
  // rest and so no parameters.
  const std::string_view head = Utf8Left(hint, kPathField);
  return std::string(Utf8Left(std::string_view(hint).substr(head.size()), 100));
}

// The caption without its "<slot>. " and the toolkit's accelerator marks.
std::string OptionName(const std::string& caption) {
  // "&3. Editor" becomes "Editor". The cut is at the first ". ", so a name that holds one itself
  // survives behind the slot number; a caption without it is returned whole.
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  const std::size_t dot = s.find(". ");
  return dot == std::string::npos ? s : s.substr(dot + 2);
}

void AddPro1Click(CommandContext& ctx) {
  State& st = ctx.st;
  MenuItemMemory& items = ctx.items;
  const int count = SlotCount(items);
  int slot = 0;
  // Finds the lowest slot whose item is hidden. Visibility is what marks a slot as taken, so the
  // slot of a removed program is used again.
  for (int k = 1; k <= count && slot == 0; ++k)
    if (!items.Item(SlotItem(k)).Visible) slot = k;
  if (slot == 0) {
    ShowWarning(st, "Maximum " + std::to_string(count) + " programs can be added");
    return;
  }
  FileRequest request;
  request.filter = kAllFiles;
  request.initialDir = HomeFolder();
  const std::optional<FileAnswer> a = st.platform.OpenFile(request);
  if (!a || a->files.empty()) return;
  const std::string path = a->files.front();
  // The path has a field of 100 characters in the settings; a longer one
  // would be cut there and start another program.
  if (Utf8Length(path) > kPathField) {
    ShowWarning(st, "The path of the program is longer than 100 characters: " + path);
    return;
  }
  const std::string item = SlotItem(slot);
  // Padding to the full field makes the parameters, appended next, begin at character 101. If a
  // later question is cancelled the hint stays, but the slot is still hidden and the next program
  // added overwrites it.
  items.SetHint(item, PadRight(path, static_cast<int>(kPathField)));
  const std::optional<std::string> parameters =
      st.platform.InputQuery({path, "Type input parameters for the program", ""});
  if (!parameters) return;
  items.SetHint(item, items.Hint(item) + std::string(Utf8Left(*parameters, 100)));
  const std::optional<std::string> name = st.platform.InputQuery({path, "Name of the option", path});
  if (!name) return;
  // The number and the dot are needed later: ListBox1DblClick finds the slot from them and
  // OptionName cuts them off. Showing the item comes last, when its path, parameters and name are
  // complete.
  items.SetCaption(item, std::to_string(slot) + ". " + *name);
  items.SetVisible(item, true);
}

// Builds the list that ListBox1DblClick works on, with a line for each visible slot; mode 1 edits
// and mode 2 removes. Slots are read afresh on each call, so the list follows earlier changes.
void FillProgramList(CommandContext& ctx, int mode) {
  if (ctx.main == nullptr) return;
  ProgramList& list = ctx.main->programList;
  list.lines.clear();
  for (int k = 1; k <= SlotCount(ctx.items); ++k) {
    const MenuItemState& s = ctx.items.Item(SlotItem(k));
    if (!s.Visible) continue;
    std::string caption;
    for (char c : s.caption)
      if (c != '&') caption += c;
    // Each of the first two columns takes one character less than its width and a blank, so a long
    // caption or path can't run into the next column.
    list.lines.push_back(PadRight(std::string(Utf8Left(caption, 29)) + " ", 30) +
                         PadRight(std::string(Utf8Left(s.Hint, 59)) + " ", 60) +
                         ParametersOf(s.Hint));
  }
  list.mode = mode;
  list.hint = mode == 1 ? "Double click to edit" : "Double click to remove";
  list.visible = !list.lines.empty();
  ++list.revision;
}

void ListBox1DblClick(CommandContext& ctx) {
  if (ctx.main == nullptr) return;
  ProgramList& list = ctx.main->programList;
  // The row is copied and the list hidden before the checks, so a double click that hits no row
  // still closes the list.
  const int row = list.clickedRow;
  list.visible = false;
  ++list.revision;
  if (row < 0 || row >= static_cast<int>(list.lines.size())) return;
  // The slot comes from the text before the first dot, "12. Editor" giving 12, and not from the
  // row: hidden slots have no line, so the two numbers can differ.
  const int slot = StrToIntOrZero(list.lines[static_cast<std::size_t>(row)].substr(
      0, list.lines[static_cast<std::size_t>(row)].find('.')));
  if (slot < 1 || slot > SlotCount(ctx.items)) return;
  State& st = ctx.st;
  MenuItemMemory& items = ctx.items;
  const std::string item = SlotItem(slot);
  std::string name = OptionName(items.Caption(item));
  if (list.mode == 2) {
    // Removing just hides the item. Its caption and hint stay until AddPro1Click fills the slot
    // again.
    if (AskYesNo(st, "Do you want to remove program " + name + "?")) items.SetVisible(item, false);
    return;
  }
  // The two questions are independent: cancelling the new name keeps the old one and still goes on
  // to the parameters.
  if (const std::optional<std::string> renamed =
          st.platform.InputQuery({"Rename option", name + " to", name})) {
    name = *renamed;
    items.SetCaption(item, std::to_string(slot) + ". " + name);
  }
  const std::string hint = items.Hint(item);
  // The path field is cut out and padded again, then the new parameters replace the old ones
  // entirely; an empty answer clears them.
  if (const std::optional<std::string> parameters =
          st.platform.InputQuery({"Type parameters for", name, ParametersOf(hint)}))
    items.SetHint(item, PadRight(Utf8Left(hint, kPathField), static_cast<int>(kPathField)) +
                            std::string(Utf8Left(*parameters, 100)));
}

// Splits the hint into path and parameters and starts the program with Net_Dir as its folder. A
// hidden slot does nothing, even if its hint still holds a path.
void RunUserProgram(CommandContext& ctx, int slot) {
  const MenuItemState& s = ctx.items.Item(SlotItem(slot));
  if (!s.Visible) return;
  if (!ctx.st.platform.ShellExecute(PathOf(s.Hint), ParametersOf(s.Hint), ctx.st.Net_Dir))
    ShowWarning(ctx.st, "Cannot run the program!");
}

}  // namespace

void RegisterToolsCommands(CommandRegistry& r) {
  RegisterExchangeCommands(r);
  for (const char* item : {"LocateRGui1", "LocateSPSS1", "WebBrowser1"}) r.Register(item, LocateProgram);
  r.Register("AddPro1", AddPro1Click);
  r.Register("EditProgram1", [](CommandContext& c) { FillProgramList(c, 1); });
  r.Register("RemoveProgram1", [](CommandContext& c) { FillProgramList(c, 2); });
  r.Register("ListBox1", ListBox1DblClick);
  // All 25 slots are registered, whatever SlotCount gives. The number is captured by value because
  // the loop variable is gone when a command runs.
  for (int slot = 1; slot <= 25; ++slot)
    r.Register(SlotItem(slot), [slot](CommandContext& c) { RunUserProgram(c, slot); });
}

}  // namespace vexal
