// The Macro menu (Record, Add message, Play), File > Repeat Session and the start-up macro.
#include "app/menu_macro.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "core/dialogs.h"
#include "core/reportfile.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/ui/qt_platform.h"
#include "replay/interpreter.h"
#include "replay/repeat.h"
#include "replay/runner.h"

namespace vexal {

const MacroInterpreters& ProgramMacroRows() {
  // Built on first use and never changed afterwards.
  static const MacroInterpreters rows = [] {
    MacroInterpreters r;
    RegisterMacroLines(r);
    return r;
  }();
  return rows;
}

bool PlayMacroFile(State& st, WindowSettings* settings, const std::string& fileName,
                   MainWindowModel* main, bool startup) {
  MacroHooks hooks;
  hooks.settings = settings;
  auto* qt = dynamic_cast<QtPlatform*>(&st.platform);
  if (qt != nullptr) hooks.lineStarted = [qt](const std::string& line) { qt->SetContextLine(line); };
  // Without a display the status is all a script sees: a session whose log
  // lost lines cannot be replayed, and the run says so by its status 1.
  const bool headless = startup && qt != nullptr && qt->exitAfterStartupMacro;
  hooks.exitProgram = [&st, headless] {
    // EXIT ends at once: no closing question, no settings file; the report
    // so far is kept in its file.
    SaveReportFile(st);
    if (headless && st.log.LostLines() > 0) {
      SystemRemoveTemporaryFiles();
      std::fflush(stderr);
      std::_Exit(1);
    }
    st.platform.Terminate();
  };
  hooks.clearReportWindow = [] {};
  // GIVENZ checks or unchecks Layout > Energy > Starting Positions > Given z.
  if (settings != nullptr) hooks.setGivenZ = [settings](bool on) { settings->draw.Givenz1 = on; };
  if (main != nullptr && main->host != nullptr)
    hooks.settingsLoaded = [main] {
      main->ApplyMainWindowSettings();
      main->host->OtherWindowSettingsLoaded();
    };
  if (main != nullptr) {
    hooks.collectSettings = [main] { main->CollectAllSettings(); };
    hooks.drawing = main->drawing;
  }
  const bool ok = RunMacroFile(st, ProgramMacroRows(), fileName, OffsetsFromCounters(st), {}, &hooks);
  RefreshObjectCombos(st);
  st.DrawWindowOff = false;
  if (headless) {
    // Without a display nobody can go on from here: a macro that ends
    // without EXIT ends the program too, with status 1 when it failed or
    // its session was not recorded.
    SaveReportFile(st);
    std::fflush(stderr);
    std::_Exit(ok && st.log.LostLines() == 0 ? 0 : 1);
  }
  return ok;
}

namespace {

// Ends a running recording: the log goes to a fresh "log<N>.log" again.
void StopRecording(CommandContext& ctx) {
  ctx.items.SetChecked("Record1", false);
  ctx.items.SetCaption("Record1", "Record");
  if (!CreateSessionLogFile(ctx.st, ctx.st.WorkingDirectory))
    SessionNotRecorded(ctx.st, "Cannot create the session log ", 1);
  ctx.st.RecordingMacro = false;
}

// ".mcr" is added unless a "." stands among the three characters before the
// name's last one.
std::string WithMacroExtension(const std::string& name) {
  const std::size_t n = name.size();
  for (std::size_t k = 2; k <= 4 && k <= n; ++k)
    if (name[n - k] == '.') return name;
  return name + ".mcr";
}

std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

void ChooseAndPlayMacroFile(CommandContext& ctx, FileRequest request) {
  const std::optional<FileAnswer> a = ctx.st.platform.OpenFile(request);
  if (!a || a->files.empty()) return;
  const std::string file = a->files.front();
  ctx.st.Macro_Dir = FolderOf(file);
  PlayMacroFile(ctx.st, ctx.main != nullptr ? &ctx.main->settings : nullptr, file, ctx.main);
}

void Record1Click(CommandContext& ctx) {
  State& st = ctx.st;
  if (ctx.items.Checked("Record1")) {
    if (!AskYesNo(st, "Are you sure you want to stop recording?")) return;
    StopRecording(ctx);
    return;
  }
  FileRequest r;
  r.filter = "Vexal macro files (*.mcr)|*.mcr";
  r.initialDir = st.Macro_Dir;
  const std::optional<FileAnswer> a = st.platform.SaveFile(r);
  if (!a || a->files.empty()) return;
  const std::string chosen = a->files.front();
  const std::string file = WithMacroExtension(chosen);
  const std::string previous = st.log.FileName();
  st.log.Assign(file);
  std::string problem;
  if (!WriteSessionLogHeader(st, &problem)) {
    // The macro file cannot be written: keep logging where we did.
    st.log.Assign(previous);
    WarnWriteFailure(st, CannotSaveMessage(file, problem));
    return;
  }
  ctx.items.SetChecked("Record1", true);
  st.RecordingMacro = true;
  ctx.items.SetCaption("Record1", "Recording to file: " + chosen);
  st.Macro_Dir = FolderOf(file);
}

void Addmessage1Click(CommandContext& ctx) {
  const std::optional<std::string> text =
      ctx.st.platform.InputQuery({"Add message to macro file", "Message:", ""});
  if (!text) return;
  LogLine(ctx.st, "Msg " + EncodeEntities(*text));
}

void Run1Click(CommandContext& ctx) {
  if (ctx.items.Checked("Record1")) StopRecording(ctx);
  ctx.st.PlayingMacroFile = true;
  FileRequest r;
  r.initialDir = ctx.st.Macro_Dir;
  r.defaultExt = "mcr";
  r.filter = "Vexal macro file (*.mcr)|*.mcr";
  ChooseAndPlayMacroFile(ctx, r);
  ctx.st.PlayingMacroFile = false;
}

void Repeat1Click(CommandContext& ctx) {
  if (ctx.items.Checked("Record1")) StopRecording(ctx);
  ctx.st.PlayingMacroFile = false;
  FileRequest r;
  r.initialDir = ctx.st.WorkingDirectory;
  r.defaultExt = "log";
  r.filter = "Vexal log files (*.log; *.mcr)|*.log;*.mcr";
  ChooseAndPlayMacroFile(ctx, r);
}

// ---- Repeat Last Command (the Options dialog's button) ----

void RepeatCommandClick(CommandContext& ctx) {
  const char* countItem = "RepeatLastCommandComplete1";
  std::int32_t count = ctx.items.Tag(countItem);
  MacroHooks hooks;
  std::function<void(const std::string&)> caption;
  if (ctx.main != nullptr) {
    hooks.drawing = ctx.main->drawing;
    caption = ctx.main->repeatCaption;
  }
  RepeatLastCommand(ctx.st, ProgramMacroRows(), ctx.st.options.CheckListBox1, count, caption,
                    &hooks);
  ctx.items.SetTag(countItem, count);
}

}  // namespace

void RegisterMacroCommands(CommandRegistry& registry) {
  registry.Register("Record1", Record1Click);
  registry.Register("Addmessage1", Addmessage1Click);
  registry.Register("Run1", Run1Click);
  registry.Register("Repeat1", Repeat1Click);
  registry.Register(kRepeatCommand, RepeatCommandClick);
}

}  // namespace vexal
