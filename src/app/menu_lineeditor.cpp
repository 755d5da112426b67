// File > Network > Edit (and the toolbar's "Edit Network").
#include "app/menu_lineeditor.h"

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "core/state.h"
#include "drawing/lineeditor.h"
#include "app/drawwindow.h"

namespace vexal {

void RegisterLineEditorCommands(CommandRegistry& r, LineEditor& editor) {
  // The handler keeps a reference to the editor, so the editor must outlive the registry's use of
  // it.
  r.Register("Edit1", [&editor](CommandContext& ctx) {
    CommandRun run(ctx);
    if (!run.NeedNetwork()) return;
    EditVertexLinesDialog(ctx.st, editor);
  });
}

void ConnectLineEditor(DrawWindow& draw, LineEditor& editor, MainWindowModel& main) {
  draw.Mouse().openLineEditor = WithoutMemoryCap([&editor](int v) {
    // Set before Show, so the flag already holds when the editor opens.
    editor.EditFromDrawWindow = true;
    editor.Show(v, 0);
  });
  draw.Mouse().browserProgram = [&main]() { return main.items.Hint("WebBrowser1"); };
  // The session is fetched at each repaint, not captured, so the callback follows whatever
  // Session() returns then.
  editor.redraw = [&draw]() {
    DrawingSession& s = draw.Session();
    s.DrawNetwork(s.o.MarkMode, true);
  };
}

}  // namespace vexal
