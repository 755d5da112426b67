// The option menus of the drawing window (built from the table of
// drawoptions.h), their check marks and captions, the Export menu's 3D and
// project entries, the navigation scroll bars and the typed keys.
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <cmath>

#include "core/dialogs.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/drawoptions.h"
#include "app/drawwindow.h"
#include "export/kinemage.h"
#include "export/molecule.h"
#include "export/scene3d.h"
#include "files/project.h"
#include "platform/platform.h"

namespace vexal {

// Splits the path at its last slash: "Export/3D/Kinemages" gives the caption "Kinemages" and the
// parent "Export/3D", which is found or made by the same method. A path without a slash has a null
// parent. Each menu is kept in menus_ under its full path, so a second call returns the same menu;
// a misspelt path makes a new menu instead of failing.
QMenu* DrawWindow::MenuAt(const std::string& path) {
  auto it = menus_.find(path);
  if (it != menus_.end()) return it->second;
  const std::size_t slash = path.rfind('/');
  const std::string caption = slash == std::string::npos ? path : path.substr(slash + 1);
  QMenu* parent = slash == std::string::npos ? nullptr : MenuAt(path.substr(0, slash));
  QMenu* menu = AddMenu(parent, caption.c_str());
  menus_[path] = menu;
  // Options may have changed without a menu command (a settings file, a
  // macro line): the marks are shown afresh whenever a menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this]() { SyncMenus(); });
  return menu;
}

namespace {

// The component names of the submenus, by their captions from the menu bar.
struct SubmenuName {
  // Captions joined by " > ", not by the slash that MenuAt uses.
  const char* path;
  const char* name;
};
// Matched by the whole path, because a caption alone is ambiguous: "Layout" is a top menu and also
// stands under "Options". When a submenu's caption changes, its path here and the paths of the
// entries below it must change too, or Reorder no longer finds it by name.
constexpr SubmenuName kSubmenuNames[] = {
    {"Layout", "Layout1"},
    {"Layout > Energy", "Energy1"},
    {"Layout > Energy > Kamada-Kawai", "KamadaKawai2"},
    {"Layout > Energy > Fruchterman Reingold", "FruchtermanReingold1"},
    {"Layout > Energy > Starting Positions", "StartingPositions1"},
    {"Layout > EigenValues", "EigenValues1"},
    {"Layout > Circular", "Circular2"},
    {"Layers", "Layers1"},
    {"Info", "Info1"},
    {"Layers > Optimize Layers in x Direction", "Inxyoptimize1"},
    {"Layers > Optimize Layers in xy Plane", "Optimizelayersinxyz1"},
    {"Layers > Type of Layout", "TypeofLayer1"},
    {"Layers > Resolution", "Numberofpositions1"},
    {"Options", "Options1"},
    {"Options > Mark Vertices Using", "Labels1"},
    {"Options > Lines", "LabelsofLines1"},
    {"Options > Lines > Draw Lines", "DrawLines1"},
    {"Options > Lines > Mark Lines", "MarkLines1"},
    {"Options > Size", "Size1"},
    {"Options > Size > of Font", "ofFont1"},
    {"Options > Colors", "Colors1"},
    {"Options > Colors > Vertices", "Vertices1"},
    {"Options > Colors > Vertices Border", "VerticesBorder1"},
    {"Options > Colors > Edges", "Edges1"},
    {"Options > Colors > Arcs", "Lines1"},
    {"Options > Colors > Font", "Font3"},
    {"Options > Colors > Font > Vertices", "Vertices3"},
    {"Options > Colors > Partition Colors", "PartitionColors1"},
    {"Options > Layout", "Redrawduringediting1"},
    {"Options > Layout > Redraw", "Redraw2"},
    {"Options > Layout > Size of Vertex 0", "SizeofVertex01"},
    {"Options > Values of Lines", "ValuesofLines1"},
    {"Options > Interrupt", "Interrupt1"},
    {"Options > Previous/Next", "PreviousNext1"},
    {"Options > Previous/Next > Optimize Layouts", "OptimizeLayouts1"},
    {"Options > Previous/Next > Apply to", "Applyto1"},
    {"Options > Transform", "Transform1"},
    {"Options > Transform > Fit Area", "FitArea1"},
    {"Options > Transform > Fisheye", "Fisheye1"},
    {"Export", "Export1"},
    {"Export > 2D", "N2D3"},
    {"Export > 2D > SVG", "SVG1"},
    {"Export > 2D > SVG > Partition", "Partition2"},
    {"Export > 2D > SVG > Line Values", "LineValues1"},
    {"Export > 2D > SVG > Line Values > Options", "LineValuesOptions1"},
    {"Export > 3D", "N3D3"},
    {"Export > 3D > Kinemages", "Kinemages1"},
    {"Export > Append to Vexal Project File", "Talvo1"},
    {"Spin", "Spin1"},
    {"Move", "Move1"},
    {"Move > Fix", "Fix1"},
    {"Move > Grasp", "Grasp1"},
};

// Goes down depth first and carries the captions along: "Size" inside "Options" becomes "Options >
// Size" and gets the name "Size1". Actions without a menu are passed over, and a submenu with no
// entry in the table keeps the name it had.
void NameSubmenus(const QList<QAction*>& actions, const std::string& prefix) {
  for (QAction* a : actions) {
    if (a->menu() == nullptr) continue;
    const std::string caption = a->text().toStdString();
    const std::string path = prefix.empty() ? caption : prefix + " > " + caption;
    for (const SubmenuName& n : kSubmenuNames)
      if (path == n.path) a->setObjectName(n.name);
    NameSubmenus(a->menu()->actions(), path);
  }
}

// Puts the actions of a menu (or the menu bar) into the order of the names;
// actions not named keep their order before them.
void Reorder(QWidget* w, std::initializer_list<const char*> names) {
  // Each named action moves to the end in turn, so the named ones finish last and in the given
  // order. With A, B, C, D and the names C, A the list becomes A, B, D, C and then B, D, C, A. A
  // name that no action has is skipped.
  for (const char* name : names)
    for (QAction* a : w->actions())
      if (a->objectName() == name) {
        w->removeAction(a);
        w->addAction(a);
        break;
      }
}

}  // namespace

// The menus in their order, and their submenus named, as the items are
// known elsewhere (the settings, the visibility rules, the tests).
void DrawWindow::ArrangeMenus() {
  // Has to come before the Reorder calls: "Energy1", "Layout1" and the like are names that the
  // submenus' own actions receive here.
  NameSubmenus(menuBar_->actions(), "");
  Reorder(MenuAt("Layout/Energy/Kamada-Kawai"),
          {"Free1", "FreeonComponents1", "Fixfirstandlast1", "Fixoneinthemiddle1", "Fixselectedvertices1",
           "Selectedgrouponly1"});
  Reorder(MenuAt("Layout"), {"Energy1", "EigenValues1", "Circular2", "TileComponents1"});
  // Separators are actions without a listed name, so they stay ahead of the named items.
  Reorder(MenuAt("Options"), {"Labels1", "LabelsofLines1", "Size1", "Colors1", "Redrawduringediting1",
                              "ValuesofLines1", "Interrupt1", "PreviousNext1", "Transform1", "Selectall1",
                              "NavigationToolbarOnOff1"});
  // The menu bar is a widget with actions too, so its menus and its plain commands, such as
  // "Redraw1", are sorted together.
  Reorder(menuBar_, {"Layout1", "Layers1", "Options1", "Export1", "Spin1", "Move1", "Info1", "Redraw1", "Edit1",
                     "Previous1", "Next1", "ZoomOut1", "Component1", "Wait2"});
}

// Adds the table's items that lie at the path or below it. An empty path takes just the items with
// an empty path, which go straight on the menu bar. Calling this for a path and again for one
// below it would add the lower items twice.
void DrawWindow::AddOptionItems(const std::string& path) {
  for (const DrawMenuItem& item : DrawOptionItems()) {
    const std::string p = item.path;
    // For the path "Layout", the item path "Layout/Energy" matches: the first 6 characters agree
    // and character 6 is a slash. The slash test keeps out a longer caption that merely begins
    // with the same letters.
    const bool under = path.empty() ? p.empty()
                                    : p == path || (p.size() > path.size() && p.compare(0, path.size(), path) == 0 &&
                                                    p[path.size()] == '/');
    if (!under) continue;
    QAction* a;
    if (p.empty()) {
      a = menuBar_->addAction(item.caption);
    } else {
      QMenu* menu = MenuAt(p);
      // A menu that is still empty gets no separator, so none opens with a line at its top.
      if (item.separatorBefore && !menu->isEmpty()) menu->addSeparator();
      a = menu->addAction(item.caption);
    }
    a->setObjectName(item.name);
    // An empty string means no shortcut. The pointer is read without a test, so it must not be
    // null.
    if (*item.shortcut) a->setShortcut(QKeySequence(item.shortcut));
    // Having a checked function makes the item checkable; the mark itself is set in SyncMenus.
    if (item.checked) a->setCheckable(true);
    if (item.kind == DrawItemKind::Radio) {
      // The radio items of one submenu show as one group; which of them is
      // on comes from the options (SyncMenus), and a group may have none.
      QActionGroup*& group = radioGroups_[p];
      // The reference points into radioGroups_, where a new path starts as null. Assigning to it
      // therefore stores the group for the later radio items of that path.
      if (group == nullptr) {
        group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      group->addAction(a);
    }
    // SyncMenus goes through these pairs later. The address of the table's item is kept, so the
    // table must live as long as the window.
    optionActions_.emplace_back(&item, a);
    const std::string name = item.name;
    // The command is registered by name, apart from its action. The flag starts as false, so the
    // picture is redrawn here just when RunDrawOptionItem sets it.
    items_[name] = [this, name]() {
      bool repaint = false;
      RunDrawOptionItem(session_, name, repaint);
      if (repaint) Repaint(true);
    };
    connect(a, &QAction::triggered, this, [this, name]() { RunItem(name); });
  }
}

// Makes an item that answers with a message. No entry goes into items_ here, which is how
// MenuItems can tell it from a working command.
void DrawWindow::AddUnbuiltItem(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [this, a]() {
    // Looked up at the click, so the message shows the captions as they stand then. If several
    // items share the name, the last one found gives the path.
    std::string path;
    for (const MenuItemInfo& m : MenuItems())
      if (m.name == a->objectName().toStdString()) path = m.path;
    st_.platform.ShowMessage(path + ": this command is not available yet.");
  });
}

// Export: 2D (made by BuildMenus), 3D, Options and the project file.
void DrawWindow::BuildExportMenus(QMenu* exportMenu) {
  AddItem(MenuAt("Export/2D"), "Bitmap1", "Bitmap", [this]() { ExportBitmapDialog(session_); });
  // The 3D scenes, the molecule file and the kinemages.
  QMenu* threeD = MenuAt("Export/3D");
  // Makes the handlers of both scene items: true for X3D, false for VRML.
  auto scene = [this](bool x3d) {
    return [this, x3d]() {
      // Read when the command runs, not when the menu is built, so later changes of the defaults
      // count. Without exportDefaults_ a freshly initialised set is used.
      const ExportDialogSettings defaults = exportDefaults_ ? *exportDefaults_ : ExportDialogSettings{};
      ExportSceneDialog(session_, defaults, x3d);
    };
  };
  AddItem(threeD, "X3D1", "X3D", scene(true));
  QMenu* kinemages = MenuAt("Export/3D/Kinemages");
  // The mode tells the three Kinemages items apart: 0 for the current network, 1 for it and all
  // that follow, 2 for multiple relations.
  auto kinemage = [this](int mode) {
    return [this, mode]() {
      const ExportDialogSettings defaults = exportDefaults_ ? *exportDefaults_ : ExportDialogSettings{};
      ExportKinemageDialog(session_, defaults, mode);
      // Set after the dialog returns, so a caption that changed during the export is shown.
      setWindowTitle(QString::fromStdString(session_.Caption()));
    };
  };
  AddItem(kinemages, "CurrentNetwork1", "Current Network Only", kinemage(0));
  AddItem(kinemages, "Currentandallfollowing1", "Current and all Subsequent", kinemage(1));
  AddItem(kinemages, "Relations3", "Multiple Relations Network", kinemage(2));
  AddItem(threeD, "VRML1", "VRML", scene(false));
  AddItem(threeD, "MDL1", "MDL MOLfile", [this]() { ExportMoleculeDialog(session_); });
  // The callback is optional; while it is empty, the item does nothing.
  AddItem(exportMenu, "Options3", "Options", [this]() {
    if (onExportOptions) onExportOptions();
  });
  QMenu* project = MenuAt("Export/Append to Vexal Project File");
  // The tooltip of the submenu changes only when the dialog reports success. Append reads the same
  // ProjectFile field at its own click, so it uses the file name held at that moment.
  AddItem(project, "Selectfile1", "Select File", [this, project]() {
    if (SelectProjectFileDialog(st_, session_.ds.ProjectFile))
      project->menuAction()->setToolTip(QString::fromStdString(session_.ds.ProjectFile));
  });
  AddItem(project, "Append1", "Append",
          [this]() { AppendNetworkToProject(st_, st_.CurrentNetwork, session_.ds.ProjectFile); });
  // Found by its object name, so this must follow the AddItem call that makes it.
  if (QAction* a = findChild<QAction*>("Append1")) a->setShortcut(QKeySequence(Qt::Key_F3));
}

// Lists the commands with name, caption path and a flag for a handler in items_. Submenus appear
// just as part of the paths. The captions are the current ones, so "Next" is listed as "Next(3)"
// once the step count is 3.
std::vector<DrawWindow::MenuItemInfo> DrawWindow::MenuItems() const {
  std::vector<MenuItemInfo> out;
  // Held in a std::function because the lambda calls itself by name for each submenu.
  std::function<void(const QMenu*, const std::string&)> walk = [&](const QMenu* menu, const std::string& prefix) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      const std::string caption = a->text().toStdString();
      const std::string path = prefix.empty() ? caption : prefix + " > " + caption;
      if (a->menu() != nullptr) {
        walk(a->menu(), path);
        continue;
      }
      const std::string name = a->objectName().toStdString();
      out.push_back({name, path, items_.count(name) > 0});
    }
  };
  // Entries of the bar without a menu are commands themselves, and their caption is the whole
  // path.
  for (QAction* a : menuBar_->actions()) {
    const std::string caption = a->text().toStdString();
    if (a->menu() != nullptr) {
      walk(a->menu(), caption);
    } else {
      const std::string name = a->objectName().toStdString();
      out.push_back({name, caption, items_.count(name) > 0});
    }
  }
  return out;
}

// Brings marks, captions and scroll bars into line with the session. The menus made by MenuAt call
// this just before they open; code that changes options while none opens must call it itself to
// show the change.
void DrawWindow::SyncMenus() {
  for (const auto& [item, action] : optionActions_) {
    // setChecked does not emit triggered, the signal the commands are connected to, so showing a
    // mark runs no command.
    if (item->checked) action->setChecked(item->checked(session_));
    if (item->dynamicCaption) action->setText(QString::fromStdString(item->dynamicCaption(session_)));
  }
  // Null until BuildScrollBars has run. Both bars are made there together, so testing one is
  // enough.
  if (scroll1_ != nullptr) {
    scroll1_->setVisible(session_.ds.ScrollBarsVisible);
    scroll2_->setVisible(session_.ds.ScrollBarsVisible);
    PlaceScrollBars();
  }
}

// Two small navigation bars over the picture: on the whole layout their
// arrows turn it about the y axis (horizontal bar) or the x axis (vertical
// bar); on a zoomed view they are longer and pan the view.
void DrawWindow::BuildScrollBars() {
  QWidget* canvas = Canvas();
  scroll1_ = new QScrollBar(Qt::Horizontal, canvas);
  scroll1_->setObjectName("ScrollBar1");
  scroll2_ = new QScrollBar(Qt::Vertical, canvas);
  scroll2_->setObjectName("ScrollBar2");
  for (QScrollBar* bar : {scroll1_, scroll2_}) {
    // The bars start in the middle of the range: from 5000 an arrow moves by 100 and a click
    // beside the handle by 2000. They stay hidden until SyncMenus shows them.
    bar->setRange(0, 10000);
    bar->setValue(5000);
    bar->setSingleStep(100);
    bar->setPageStep(2000);
    bar->setCursor(Qt::ArrowCursor);
    bar->hide();
    const bool horizontal = bar == scroll1_;
    // This signal comes before the bar's value is updated, while sliderPosition already holds the
    // new place. That is why sliderPosition is passed on and not value.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, horizontal](int action) {
      // Stays 0 for page steps and dragging. The right arrow pressed at 5000 passes position 5100
      // and arrow -1, the left one 4900 and 1; on the vertical bar the signs are the other way
      // round.
      int arrow = 0;
      if (action == QAbstractSlider::SliderSingleStepSub) arrow = horizontal ? 1 : -1;
      else if (action == QAbstractSlider::SliderSingleStepAdd) arrow = horizontal ? -1 : 1;
      NavigationScroll(session_, horizontal, bar->sliderPosition(), arrow);
      // Scrolling may change the visible area, on which the length of the bars depends.
      PlaceScrollBars();
    });
  }
}

// Puts the horizontal bar at the bottom left and the vertical one at the top right. On a canvas of
// 800 by 600 with a thickness of 16 they start at (0, 584) and (784, 0). The positions are
// absolute, so this has to run again when the canvas changes size.
void DrawWindow::PlaceScrollBars() {
  if (scroll1_ == nullptr) return;
  const int length = session_.ds.area.Full() ? 41 : 97;
  // The height of the horizontal bar serves as the thickness of both.
  const int thick = scroll1_->sizeHint().height();
  const QWidget* canvas = Canvas();
  scroll1_->setGeometry(0, canvas->height() - thick, length, thick);
  scroll2_->setGeometry(canvas->width() - thick, 0, thick, length);
}

// Handles a single printable character typed without Ctrl. Everything else goes to the base class,
// so that keys such as the arrows keep their usual handling.
void DrawWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() != 1 || !text.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  // toLatin1 gives 0 for a character outside Latin-1, so DrawWindowKey can receive 0.
  RunEvent([&] { DrawWindowKey(session_, static_cast<char>(text.at(0).toLatin1())); });
}

void DrawWindow::ApplyRealProportions() {
  // A named object, so it lives until the method returns and spans the resize and the layout
  // below.
  const MemoryCapLifted lifted;
  if (!session_.o.RealProportions1) return;
  const VisibleArea& a = session_.ds.area;
  const double w = a.XMax - a.XMin, h = a.YMax - a.YMin;
  // Written as a negation so that a NaN also ends here, as does an area of no width or height, by
  // which the lines below would divide.
  if (!(w > 0 && h > 0)) return;
  // The longer side of the area keeps its client size and the other follows. With a client of 800
  // by 600, an area 0.5 wide and 1 high gives a width of 600 * 0.5 / 1 = 300; one 1 wide and 0.5
  // high gives a height of 400.
  int cw = ClientWidth(), ch = ClientHeight();
  if (h >= w) cw = static_cast<int>(std::lround(ch * w / h));
  else ch = static_cast<int>(std::lround(cw * h / w));
  if (cw == ClientWidth() && ch == ClientHeight()) return;
  // ClientWidth and ClientHeight are not the window's own size, so the difference is added to
  // that: going from 800 to 300 takes 500 off the width, and what surrounds the client area keeps
  // its share.
  resize(width() + cw - ClientWidth(), height() + ch - ClientHeight());
  // Places the children now and not at a later event, so the client size is current when the
  // method returns.
  if (layout()) layout()->activate();
}

// Passes the request on to the owner's callback; without one nothing happens.
void DrawWindow::ShowColourTable(int table) {
  const MemoryCapLifted lifted;
  if (onColourTable) onColourTable(table);
}

}  // namespace vexal
