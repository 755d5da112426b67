// File > Network > Edit (and the toolbar's "Edit Network"): the line editor
// of a vertex asked by number or label.
#pragma once

namespace vexal {

class CommandRegistry;
class LineEditor;
class DrawWindow;
class MainWindowModel;

void RegisterLineEditorCommands(CommandRegistry& registry, LineEditor& editor);
// A click on a vertex in the drawing window opens the editor (and a
// subdivision repaints the drawing); a URL click uses the main window's
// browser program.
void ConnectLineEditor(DrawWindow& draw, LineEditor& editor, MainWindowModel& main);

}  // namespace vexal
