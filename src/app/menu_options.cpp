// The handlers of the main window's own items: the Options menu (fonts,
// colours, dialog style, the Options dialog's panels), File > Show Report
// Window, Refresh Objects and Exit, Info > About, and the option items whose
// click does more than flip a check mark.
//
// Later menu parts: write the handlers in a file of your own as functions
// `void <Item>Click(CommandContext&)` that follow the skeleton of command_skeleton.h,
// register them in a `Register<Menu>Commands(CommandRegistry&)` of that file,
// and call it from RegisterMenuCommands below.
#include <string>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "app/menu_balance.h"
#include "app/menu_blockmodel.h"
#include "app/menu_centrality.h"
#include "app/menu_citation.h"
#include "app/menu_clustering.h"
#include "app/menu_cohesion.h"
#include "app/menu_components.h"
#include "app/menu_compositions.h"
#include "app/menu_degrees.h"
#include "app/menu_extract.h"
#include "app/menu_file.h"
#include "app/menu_fragments.h"
#include "app/menu_info.h"
#include "app/menu_islands.h"
#include "app/menu_macro.h"
#include "app/menu_numberings.h"
#include "app/menu_objects.h"
#include "app/menu_paths.h"
#include "app/menu_random.h"
#include "app/menu_seriation.h"
#include "app/menu_shrink.h"
#include "app/menu_tools.h"
#include "app/menu_transform.h"
#include "app/menu_twonet.h"
#include "app/menu_vastro.h"
#include "app/menu_vectorops.h"
#include "core/dialogs.h"
#include "core/settings.h"
#include "core/state.h"

namespace vexal {

void RegisterRolesCommands(CommandRegistry& registry);  // menu_roles.cpp

namespace {

MainWindowHost* Host(CommandContext& ctx) {
  return ctx.main != nullptr ? ctx.main->host : nullptr;
}

void AppearanceChanged(CommandContext& ctx) {
  if (MainWindowHost* h = Host(ctx)) h->AppearanceChanged();
}

void ShowOptionsPanel(CommandContext& ctx, OptionsPage panel) {
  MainWindowHost* h = Host(ctx);
  if (h == nullptr || !h->ShowOptionsDialog(panel))
    ctx.st.platform.ShowMessage("The Options dialog is not available yet.");
}

// ---- Options > Select Font ----

// Proportional font: the font of the main window and its selectors; its
// size becomes the size of the text windows' font as well.
void Selectfont1Click(CommandContext& ctx) {
  Options& o = ctx.st.options;
  FontSpec start;
  start.name = o.FontName;
  start.size = o.FontSize;
  const std::optional<FontSpec> f = ctx.st.platform.ChooseFont(start);
  if (!f) return;
  o.FontName = f->name;
  if (f->size > 0) o.FontSize = f->size;
  AppearanceChanged(ctx);
}

// Monospaced font: the text windows take it when they are next activated;
// the main window does not change.
void SelectMonospacedFont1Click(CommandContext& ctx) {
  Options& o = ctx.st.options;
  FontSpec start;
  start.name = o.FontMonospacedName;
  start.size = o.FontSize;
  const std::optional<FontSpec> f = ctx.st.platform.ChooseFont(start);
  if (!f) return;
  o.FontMonospacedName = f->name;
  if (f->size > 0) o.FontSize = f->size;
}

void UseDefaultFonts1Click(CommandContext& ctx) {
  Options& o = ctx.st.options;
  o.FontName = "MS Sans Serif";
  o.FontMonospacedName = "Courier New";
  o.FontSize = 12;
  AppearanceChanged(ctx);
  ctx.st.platform.ShowMessage(
      "Proportional font set to MS Sans Serif, monospaced to Courier New.");
}

// ---- Options > Main Window Colors ----

void Panels1Click(CommandContext& ctx) {
  if (ctx.main == nullptr) return;
  MainWindowColours& c = ctx.main->colours;
  const std::optional<std::uint32_t> chosen = ctx.st.platform.ChooseColour(c.panel);
  if (!chosen) return;
  c.panel = *chosen;
  c.panelText = std::to_string(*chosen);
  AppearanceChanged(ctx);
}

void DropDownMenus1Click(CommandContext& ctx) {
  if (ctx.main == nullptr) return;
  MainWindowColours& c = ctx.main->colours;
  const std::optional<std::uint32_t> chosen = ctx.st.platform.ChooseColour(c.dropDown);
  if (!chosen) return;
  c.dropDown = *chosen;
  c.dropDownText = std::to_string(*chosen);
  AppearanceChanged(ctx);
}

void Font1Click(CommandContext& ctx) {
  if (ctx.main == nullptr) return;
  MainWindowColours& c = ctx.main->colours;
  const std::optional<std::uint32_t> chosen = ctx.st.platform.ChooseColour(c.font);
  if (!chosen) return;
  c.font = *chosen;
  AppearanceChanged(ctx);
}

void DefaultColors1Click(CommandContext& ctx) {
  if (ctx.main != nullptr) ctx.main->SetDefaultMainWindowColors();
}

// ---- Options > Use Old Style Dialogs ----

// One file-dialog style exists here; the choice is kept (and saved with the
// settings) for the dialogs that ask for it.
void Windows71Click(CommandContext& ctx) {
  ctx.items.SetChecked("Windows71", !ctx.items.Checked("Windows71"));
  ctx.st.options.OldStyleDialogs = ctx.items.Checked("Windows71");
}

// ---- Dissimilarity options: "Among all linked Vertices only" ----

// Among linked vertices only there is no matrix to report and the result
// follows the lines, so the two options that make no sense then are hidden.
void amongconn1Click(CommandContext& ctx) {
  ctx.items.Click("amongconn1");
  const bool among = ctx.items.Checked("amongconn1");
  ctx.items.SetVisible("UpperTriangleonly1", !among);
  ctx.items.SetVisible("ReportMatrix1", !among);
}

// ---- Options > Ini File ----

void Save8Click(CommandContext& ctx) {
  if (ctx.main == nullptr) return;
  ctx.main->CollectAllSettings();
  SaveIniFileDialog(ctx.st, ctx.main->settings);
}

// Loading is additive: what the file does not name stays as it is, so the
// current state is collected first and the file's keys applied over it.
void Load1Click(CommandContext& ctx) {
  if (ctx.main == nullptr) return;
  ctx.main->CollectAllSettings();
  if (!LoadIniFileDialog(ctx.st, ctx.main->settings)) return;
  ctx.main->ApplyMainWindowSettings();
  if (MainWindowHost* h = Host(ctx)) h->OtherWindowSettingsLoaded();
}

}  // namespace

void RegisterMenuCommands(CommandRegistry& r) {
  RegisterMacroCommands(r);
  RegisterComponentsCommands(r);
  RegisterDegreesCommands(r);
  RegisterNumberingsCommands(r);
  RegisterCentralityCommands(r);
  RegisterInfoCommands(r);
  RegisterPathCommands(r);
  RegisterFileCommands(r);
  RegisterTransformCommands(r);
  RegisterTwoNetCommands(r);
  RegisterShrinkCommands(r);
  RegisterExtractCommands(r);
  RegisterObjectMenuCommands(r);
  RegisterBlockmodelCommands(r);
  RegisterBalanceCommands(r);
  RegisterToolsCommands(r);
  RegisterIslandsCommands(r);
  RegisterCitationCommands(r);
  RegisterSeriationCommands(r);
  RegisterFragmentsCommands(r);
  RegisterVectorOpsCommands(r);
  RegisterCoresCohesionCommands(r);
  RegisterRolesCommands(r);
  RegisterRandomCommands(r);
  RegisterClusteringCommands(r);
  RegisterCompositionCommands(r);
  RegisterVastroCommands(r);
  // Options menu.
  r.Register("ReadOptions1", [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::ReadSave); });
  r.Register("Blockmodel1",
             [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::Connection); });
  r.Register("Selectfont1", Selectfont1Click);
  r.Register("SelectMonospacedFont1", SelectMonospacedFont1Click);
  r.Register("UseDefaultFonts1", UseDefaultFonts1Click);
  r.Register("Panels1", Panels1Click);
  r.Register("DropDownMenus1", DropDownMenus1Click);
  r.Register("Font1", Font1Click);
  r.Register("DefaultColors1", DefaultColors1Click);
  r.Register("Windows71", Windows71Click);
  r.Register("Load1", Load1Click);
  r.Register("Save8", Save8Click);

  // The other items that only open a panel of the Options dialog.
  r.Register("Options3", [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::Clustering); });
  r.Register("Options5",
             [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::Constraint); });
  r.Register("Fragment1", [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::Fragment); });
  r.Register("Balance1", [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::Signed); });
  r.Register("RepeatLastCommandComplete1",
             [](CommandContext& c) { ShowOptionsPanel(c, OptionsPage::Repeat); });

  // File menu items that need no file routine.
  r.Register("ShowReportWindow1", [](CommandContext& c) { c.st.platform.ShowReport(); });
  r.Register("RefreshObjects1", [](CommandContext& c) { RefreshObjectCombos(c.st); });
  r.Register("Exit1", [](CommandContext& c) {
    if (MainWindowHost* h = Host(c)) h->CloseMainWindow();
  });

  // Info > About.
  r.Register("About1", [](CommandContext& c) {
    if (MainWindowHost* h = Host(c)) h->ShowAboutBox();
  });

  r.Register("amongconn1", amongconn1Click);
}

}  // namespace vexal
