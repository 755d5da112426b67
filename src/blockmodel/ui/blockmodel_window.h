// The two blockmodeling windows: "1-Mode BlockModeling" ("Form1m") and
// "2-Mode BlockModeling" ("Form2m"). Each shows its BlockmodelWindowModel
// and hands every user action to it; the components carry the names the
// model's handlers are named after (ComboBox1, Button3, StringGrid1, ...).
#pragma once

#include <QSize>
#include <QWidget>
#include <functional>
#include <string>

#include "blockmodel/blockmodel_window_model.h"
#include "core/settings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vexal {

class State;

class BlockmodelWindow : public QWidget {
 public:
  // `settings` (the window's keys of the settings file) outlives the window.
  BlockmodelWindow(State& st, bool twoMode, BlockmodelWindowSettings& settings,
                   QWidget* parent = nullptr);

  BlockmodelWindowModel& Model() { return model_; }
  // Prepares and shows the window (the menu items Random Start and Optimize
  // Partition).
  void OpenWindow(bool random);
  // Shows what the model holds.
  void Sync();
  // The size for the settings file.
  void CollectSettings();

  // A component by its name, for tests.
  QWidget* Component(const std::string& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(class QCloseEvent* event) override;

 private:
  // Runs a handler; an error is shown and a command left open is closed.
  void Run(const std::function<void()>& handler);
  void BuildWindow();
  void SyncGrid();

  State& st_;
  BlockmodelWindowModel model_;
  BlockmodelWindowSettings& settings_;
  int shownRevision_ = -1;
  // The size that shows every control the options can show (weights,
  // priorities, error kind, constraints): the window opens at least this
  // large and keeps at least this size in the settings file, so that no
  // option switched on later finds it a strip.
  QSize fullSize_;
  bool syncing_ = false;

  QComboBox* modelBox_ = nullptr;       // ComboBox1
  QPushButton* repetitions_ = nullptr;  // Button3
  QPushButton* clusters_ = nullptr;     // Button4
  QPushButton* columns_ = nullptr;      // Button1 (2-mode)
  QPushButton* run_ = nullptr;          // RUN
  QPushButton* save_ = nullptr;         // Button2
  QGroupBox* constraints_ = nullptr;    // Constraints
  QComboBox* inModel_ = nullptr;        // MConstraints
  QComboBox* available_ = nullptr;      // AConstraints
  QTableWidget* grid_ = nullptr;        // StringGrid1
  QFrame* cellEditor_ = nullptr;        // Panel2
  QListWidget* types_ = nullptr;        // ListBox3
  QPushButton* penalty_ = nullptr;      // Panel1
  QWidget* advanced_ = nullptr;         // the controls Restricted Options hides
  QListWidget* weights_ = nullptr;      // ListBox1
  QListWidget* priorities_ = nullptr;   // ListBox2
  QPushButton* minSize_ = nullptr;      // MinDomFunReg
  QRadioButton* errorKind_[2] = {};     // RadioGroup1
  QRadioButton* averaging_[2] = {};     // RadioGroup2
  QCheckBox* trace_ = nullptr;          // CheckBox1
  QCheckBox* ignoreDiagonal_ = nullptr; // IgnoreDiagonal (2-mode)
};

}  // namespace vexal
