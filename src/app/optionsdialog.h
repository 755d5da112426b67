// The Options dialog ("Form9"): one non-modal window with eight panels at
// the same place, of which each opening shows exactly one. Every control
// writes its option into State::options at once; the commands read the
// options there, never from the widgets.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/settings.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vexal {

class State;

enum class OptionsPanel {
  ReadSave,     // "Read / Save Options" (GroupBox1)
  Connection,   // "Type of Connection" (RadioGroup1)
  Fragment,     // "Type of Fragment" (GroupBox2)
  Colors,       // the 40 colour panels (GroupBox3)
  Clustering,   // "Hierarchical Clustering" (Panel32a)
  Constraint,   // "Clustering wih Constraint" (relconst)
  Signed,       // "Partitioning Signed Graphs" (SignedOptions)
  Repeat,       // fixed objects and "Repeat Last Command" (Panel40)
};

// Which colour order table the colour panels edit.
enum class ColorTable { Vertex = 1, Font = 2, Relation = 0 };

class OptionsDialog : public QDialog {
 public:
  // Shows the current options. The settings file is not read here: the
  // caller runs ReadOptionsDialogSettings first (or ReadSettingsAtCreation).
  explicit OptionsDialog(State& st, QWidget* parent = nullptr);

  // Reads "<WorkingDirectory>/vexal.ini" when present into the options and
  // `place`, then shows the values and moves the window there.
  void ReadSettingsAtCreation(WindowPlace& place);

  // Shows the dialog with only this panel visible.
  void ShowPanel(OptionsPanel panel);
  OptionsPanel VisiblePanel() const { return visible_; }
  // The drawing window's colour items: the colour panels for one table.
  void ShowColorPanels(ColorTable table);
  ColorTable EditedColorTable() const { return colorTable_; }

  // Shows every option again from State (after a settings file was loaded).
  void SyncFromState();

  // Position and size for the settings file; the place read from it.
  WindowPlace Place() const;
  void ApplyPlace(const WindowPlace& place);

  // What the buttons "RUN" and "Repeat Last Command" run.
  void SetBalanceHandler(std::function<void()> handler) { balance_ = std::move(handler); }
  void SetRepeatHandler(std::function<void()> handler) { repeat_ = std::move(handler); }

  // Paints the 40 colour panels from the table being edited.
  void ShowPartitionColorPanels();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildReadSave();
  QWidget* BuildConnection();
  QWidget* BuildFragment();
  QWidget* BuildColors();
  QWidget* BuildClustering();
  QWidget* BuildConstraint();
  QWidget* BuildSigned();
  QWidget* BuildRepeat();

  QCheckBox* AddCheck(QWidget* parent, const char* name, const char* caption, bool* option);
  QLineEdit* AddField(const char* name, std::function<void()> onClick);

  std::array<std::uint8_t, 40>& Table();
  void PaintColorPanel(int k);
  void ColorPanelClick(int k);
  bool SwapPanelColor(int k);

  void UpdateFragmentVisibility();
  void UpdateSignedVisibility();
  void SizePrespecifiedModelGrid();
  void GridCellEdited(int row, int column);
  void ClusteringIntegerField(QLineEdit* field, const char* caption, const char* prompt,
                              std::string* text, const char* zeroText);
  void ClusteringRealField(QLineEdit* field, const char* caption, const char* prompt,
                           std::string* text);

  State& st_;
  OptionsPanel visible_ = OptionsPanel::ReadSave;
  ColorTable colorTable_ = ColorTable::Vertex;
  std::array<QWidget*, 8> panels_{};
  std::function<void()> balance_, repeat_;
  bool syncing_ = false;
  bool everShown_ = false;
  WindowPlace lastPlace_;

  // Controls that change with the options or with each other.
  QLineEdit *maskEdit1_, *maskEdit2_, *maskEdit3_, *edit1_, *edit2_;
  QLineEdit *edit3_, *edit4_, *edit5_, *edit6_, *edit7_, *edit8_, *edit9_, *edit15_;
  QLineEdit *edit10_, *alpha_, *edit11_, *edit12_, *edit13_, *edit14_;
  QLabel *label11_, *label12_, *label13_, *label14_;
  QCheckBox *checkBox1_, *checkBox12_, *checkBox14_, *checkBox13_, *prodHier_;
  QCheckBox *relaxedBalance_, *checkBox18_, *relPrespec_;
  QGroupBox* radioGroup2_;
  QFormLayout* signedForm_ = nullptr;
  QTableWidget* stringGrid1_;
  QListWidget* checkListBox1_;
  QButtonGroup *connection_, *method3_, *method_, *strategy_, *nullLocation_;
  std::array<QPushButton*, 40> colorPanels_{};
  QPushButton *button1_, *button5_;
  std::vector<std::pair<QCheckBox*, bool*>> boundChecks_;
};

}  // namespace vexal
