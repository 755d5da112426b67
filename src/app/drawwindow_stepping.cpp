// Previous and Next of the drawing window with their options, and the
// "Current and all Subsequent" switch of the SVG export.
#include <QAction>
#include <memory>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "core/dialogs.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/text.h"
#include "drawing/stepping.h"
#include "app/drawwindow.h"

namespace vexal {

// Builds the Wait, Previous and Next items of the bar, the "Previous/Next" submenu and the series
// switch of the SVG menu. The handlers hold a reference to session_.o, so that object must stay in
// place while the window lives. The helpers find actions by name and skip absent ones, hence the
// first synchronising at the very end.
void DrawWindow::BuildStepMenus(QMenu* options, QMenu* svgMenu) {
  DrawWindowSettings& o = session_.o;
  // Also makes the action checkable, so no separate set-up is needed.
  auto check = [this](const char* name, bool on) {
    if (QAction* a = findChild<QAction*>(name)) a->setCheckable(true), a->setChecked(on);
  };
  QAction* waitItem = menuBar_->addAction("Wait");
  waitItem->setObjectName("Wait2");
  waitItem->setVisible(false);
  // The captions are where the numbers are kept: a count of 5 read back from Maxnumber1Caption
  // gives "Next(5)" and "Previous(5)", while 1 gives the plain words.
  auto stepCaptions = [this, &o]() {
    const int m = MaxNumberFromCaption(o.Maxnumber1Caption);
    o.Next1Caption = m >= 2 ? "Next(" + std::to_string(m) + ")" : "Next";
    o.Previous1Caption = m >= 2 ? "Previous(" + std::to_string(m) + ")" : "Previous";
    if (QAction* a = findChild<QAction*>("Next1")) a->setText(QString::fromStdString(o.Next1Caption));
    if (QAction* a = findChild<QAction*>("Previous1")) a->setText(QString::fromStdString(o.Previous1Caption));
    if (QAction* a = findChild<QAction*>("Maxnumber1")) a->setText(QString::fromStdString(o.Maxnumber1Caption));
    if (QAction* a = findChild<QAction*>("Wait1")) a->setText(QString::fromStdString(o.Wait1Caption));
  };
  // The "Wait" item shows the steps still to come while a run goes on;
  // choosing it stops the run (the waits keep the window responding).
  auto stopRequested = std::make_shared<bool>(false);
  // The flag is shared because the click handler and the stored run commands outlive this method.
  connect(waitItem, &QAction::triggered, this, [stopRequested]() { *stopRequested = true; });
  // The flag is cleared at the start of each run; otherwise an earlier stop would end the next run
  // at once.
  auto run = [this, waitItem, stopRequested](bool next) {
    *stopRequested = false;
    StepRunHooks hooks;
    hooks.stop = [stopRequested]() { return *stopRequested; };
    // A count of 0 or more is shown as the caption, and a negative one hides the item again.
    hooks.waitCaption = WithoutMemoryCap([waitItem](int left) {
      waitItem->setVisible(left >= 0);
      if (left >= 0) waitItem->setText(QString::number(left));
    });
    hooks.afterStep = WithoutMemoryCap([this]() { setWindowTitle(QString::fromStdString(session_.Caption())); });
    StepObjects(session_, next, hooks);
  };
  for (auto [name, caption, next] : {std::tuple{"Previous1", "Previous", false},
                                     std::tuple{"Next1", "Next", true}}) {
    QAction* a = menuBar_->addAction(caption);
    a->setObjectName(name);
    // A structured binding is copied into a capture of its own here, since capturing it directly
    // is not allowed before C++20.
    items_[name] = [run, next = next]() { run(next); };
    connect(a, &QAction::triggered, this, [this, n = std::string(name)]() { RunItem(n); });
  }

  QMenu* step = AddMenu(options, "Previous/Next");
  AddItem(step, "Maxnumber1", "Max. number: 1", [this, &o, stepCaptions]() {
    // The prompt starts from at least 1, the lower limit it accepts; a cancelled prompt falls back
    // to this number.
    std::int32_t m = std::max(1, MaxNumberFromCaption(o.Maxnumber1Caption));
    const std::int32_t old = m;
    if (!InputIntegerInRange(st_, "Maximum next/previous networks to show", "Input number of networks",
                             m, 1, 999999999))
      m = old;
    o.Maxnumber1Caption = "Max. number: " + std::to_string(m);
    stepCaptions();
  });
  AddItem(step, "Wait1", "Seconds to wait: 0", [this, &o, stepCaptions]() {
    const double old = WaitSecondsFromCaption(o.Wait1Caption);
    double s = old;
    bool ok = true;
    // Asks again after a negative number: -2 brings the prompt back, 1.5 or a cancel ends the
    // loop. A NaN also ends it, and the test below then restores the old value.
    do ok = InputReal(st_, "Seconds to wait among layouts", "Input number of seconds", s);
    while (ok && s < 0);
    if (!ok || !(s >= 0)) s = old;
    o.Wait1Caption = "Seconds to wait: " + RealToStr(0, 2, s);
    stepCaptions();
  });
  QMenu* optimise = AddMenu(step, "Optimize Layouts");
  // The position in these arrays is the number stored in OptimizeLayouts, 0 to 3, so both must
  // keep the same order.
  const char* layoutItems[4] = {"KamadaKawai1", "FruchtRein2D1", "FruchtRein3D1", "No2"};
  const char* layoutCaptions[4] = {"Kamada-Kawai", "2D Frucht. Rein.", "3D Frucht. Rein.", "No"};
  // Setting all four marks makes the items exclusive without an action group.
  auto syncLayouts = [check, &o, layoutItems]() {
    for (int k = 0; k < 4; ++k) check(layoutItems[k], o.OptimizeLayouts == k);
  };
  for (int k = 0; k < 4; ++k)
    AddItem(optimise, layoutItems[k], layoutCaptions[k], [&o, k, syncLayouts]() {
      o.OptimizeLayouts = k;
      syncLayouts();
    });
  QMenu* apply = AddMenu(step, "Apply to");
  // The three may be on together. Clicking Network while it is the only one on turns it off, and
  // this turns it on again at once.
  auto syncApply = [check, &o]() {
    // At least one of the three is always on: Network when nothing else is.
    if (!o.Partition1 && !o.Both1) o.Network1 = true;
    check("Network1", o.Network1), check("Partition1", o.Partition1), check("Both1", o.Both1);
  };
  for (auto [name, caption, flag] :
       {std::tuple{"Network1", "Network", &DrawWindowSettings::Network1},
        std::tuple{"Partition1", "Partition", &DrawWindowSettings::Partition1},
        std::tuple{"Both1", "Vector", &DrawWindowSettings::Both1}})
    AddItem(apply, name, caption, [&o, flag = flag, syncApply]() {
      // The member pointer lets one handler serve all three switches.
      o.*flag = !(o.*flag);
      syncApply();
    });

  AddItem(svgMenu, "All1", "Current and all Subsequent", [this, check]() {
    seriesAll_ = !seriesAll_;
    check("All1", seriesAll_);
    if (seriesAll_)
      ShowWarning(st_, "Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
  });
  // Shows the switch as off without reading seriesAll_, which must therefore start as false.
  check("All1", false);
  syncLayouts();
  syncApply();
  stepCaptions();
}

}  // namespace vexal
