// The two blockmodeling windows.
#include "blockmodel/ui/blockmodel_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"

namespace vexal {

namespace {

// Builds the controls of a blockmodeling window and keeps them equal to a BlockmodelWindowModel,
// which holds the state. BuildWindow connects the controls to handlers that hand the action to
// Run; Run calls the model, reports an exception, and then calls Sync, which writes the model's
// captions, lists, grid and visibility back into the widgets. Because Sync changes the same
// widgets the user does, the syncing_ flag and signal blockers keep its changes from coming back
// as user actions. The constructor needs its order: build the controls, measure them all, and only
// then let Sync hide some.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Gives the widget the object name by which Component finds it, and returns the same pointer so
// that creation and naming fit in one expression.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Rebuilds the list only when the number of items differs. Otherwise it rewrites just the texts
// that changed, so the items themselves and their selection survive a refresh.
void FillList(QListWidget* list, const std::vector<std::string>& items) {
  if (list->count() != static_cast<int>(items.size())) {
    list->clear();
    for (const std::string& i : items) list->addItem(Q(i));
    return;
  }
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() != Q(items[static_cast<std::size_t>(i)])) list->item(i)->setText(Q(items[static_cast<std::size_t>(i)]));
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& items, const std::string& text) {
  QStringList list;
  for (const std::string& i : items) list << Q(i);
  QStringList now;
  for (int i = 0; i < combo->count(); ++i) now << combo->itemText(i);
  // An unchanged list is left alone, so a refresh after some unrelated action does not rebuild the
  // combo.
  if (now != list) {
    combo->clear();
    combo->addItems(list);
  }
  // indexOf gives -1 for a text that is not among the items, which leaves no item current. The
  // edit text has to be set after this call, because a change of index replaces it.
  combo->setCurrentIndex(static_cast<int>(list.indexOf(Q(text))));
  combo->setEditText(Q(text));
  // With the cursor at the start, a text wider than the field shows its beginning and not its end.
  if (combo->lineEdit() != nullptr) combo->lineEdit()->setCursorPosition(0);
}

// A list in a fixed-width font (its items are aligned with blanks), tall
// enough for all its rows.
void FitList(QListWidget* list, int rows) {
  // The font must be set before the row is measured, since the row height depends on it.
  list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The list is still empty here, so a throwaway item supplies a row to measure. takeItem hands
  // its ownership back, hence the delete.
  list->addItem("0");
  const int row = list->sizeHintForRow(0);
  delete list->takeItem(0);
  // With 9 rows of 17 pixels and a frame of 1 the height is 9 * 17 + 2 + 2 = 157. As the scroll
  // bar is switched off below, rows beyond this count would be out of sight.
  list->setFixedHeight(rows * row + 2 * list->frameWidth() + 2);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace

BlockmodelWindow::BlockmodelWindow(State& st, bool twoMode, BlockmodelWindowSettings& settings,
                                   QWidget* parent)
    : QWidget(parent), st_(st), model_(st, twoMode), settings_(settings) {
  setObjectName(twoMode ? "Form2m" : "Form1m");
  setWindowTitle(twoMode ? "2-Mode BlockModeling" : "1-Mode BlockModeling");
  // The stored option goes into the engine first, so that the Sync at the end shows it in the
  // check box.
  model_.twoModeEngine.ignoreDiagonal = settings.IgnoreDiagonal;
  BuildWindow();
  // The window is not shown yet, so the layout is made to compute its sizes now. This must come
  // before Sync, which hides the controls the model has switched off and would make the measured
  // size too small.
  layout()->activate();
  fullSize_ = QSize(minimumSizeHint().width(), sizeHint().height());
  const std::optional<int> w = twoMode ? settings.Form2mWidth : settings.Form1mWidth;
  const std::optional<int> h = twoMode ? settings.Form2mHeight : settings.Form1mHeight;
  // A missing width counts as 820 and a missing height as 0; expandedTo then takes the larger
  // value in each direction. A stored 600 x 700 with a full size of 650 x 500 opens as 650 x 700.
  resize(QSize(w.value_or(820), h.value_or(0)).expandedTo(fullSize_));
  Sync();
}

void BlockmodelWindow::BuildWindow() {
  const bool two = model_.twoMode;
  auto* main = new QVBoxLayout(this);

  // The selector, the cluster and repetition buttons, RUN.
  auto* top = new QHBoxLayout;
  modelBox_ = Named(new QComboBox(this), "ComboBox1");
  for (const std::string& item : BlockmodelWindowModel::ModelItems()) modelBox_->addItem(Q(item));
  modelBox_->setMinimumWidth(190);
  // activated is emitted for a choice by the user, not for the setCurrentIndex call in Sync.
  connect(modelBox_, &QComboBox::activated, this, [this](int i) { Run([this, i] { model_.ModelChosen(i); }); });
  top->addWidget(modelBox_);
  clusters_ = Named(new QPushButton(this), "Button4");
  if (two) clusters_->setToolTip("2");
  connect(clusters_, &QPushButton::clicked, this, [this] { Run([this] { model_.ClustersClick(); }); });
  top->addWidget(clusters_);
  if (two) {
    columns_ = Named(new QPushButton(this), "Button1");
    connect(columns_, &QPushButton::clicked, this, [this] { Run([this] { model_.ColumnClustersClick(); }); });
    top->addWidget(columns_);
  }
  repetitions_ = Named(new QPushButton(this), "Button3");
  connect(repetitions_, &QPushButton::clicked, this, [this] { Run([this] { model_.RepetitionsClick(); }); });
  top->addWidget(repetitions_);
  top->addStretch(1);
  run_ = Named(new QPushButton("RUN", this), "RUN");
  QFont bold = run_->font();
  bold.setBold(true);
  run_->setFont(bold);
  run_->setMinimumWidth(170);
  connect(run_, &QPushButton::clicked, this, [this] { Run([this] { model_.RunClick(); }); });
  top->addWidget(run_);
  main->addLayout(top);

  auto* body = new QHBoxLayout;
  main->addLayout(body, 1);

  // The parameters that Restricted Options hides.
  advanced_ = new QWidget(this);
  auto* left = new QVBoxLayout(advanced_);
  left->setContentsMargins(0, 0, 0, 0);
  auto* lists = new QGridLayout;
  lists->addWidget(Named(new QLabel("Weights", advanced_), "Label1"), 0, 0);
  lists->addWidget(Named(new QLabel("Prio.", advanced_), "Priorities"), 0, 1);
  weights_ = Named(new QListWidget(advanced_), "ListBox1");
  weights_->setToolTip("Double-click to change Weights");
  FitList(weights_, model_.TypeCount());
  // The minimum width is measured from a sample line in the list's fixed-width font, so FitList
  // has to run first.
  weights_->setMinimumWidth(weights_->fontMetrics().horizontalAdvance(" 1.000 density [0.75 0.50]") + 16);
  connect(weights_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The row number is read before Run and captured by value, because the Sync at the end of Run
    // may rebuild the list and delete the item.
    const int row = weights_->row(item);
    Run([this, row] { model_.WeightDoubleClick(row); });
  });
  priorities_ = Named(new QListWidget(advanced_), "ListBox2");
  priorities_->setToolTip("Double-click to change Priorities");
  FitList(priorities_, model_.TypeCount());
  priorities_->setFixedWidth(priorities_->fontMetrics().horizontalAdvance("000") + 16);
  connect(priorities_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = priorities_->row(item);
    Run([this, row] { model_.PriorityDoubleClick(row); });
  });
  lists->addWidget(weights_, 1, 0);
  lists->addWidget(priorities_, 1, 1);
  left->addLayout(lists);
  minSize_ = Named(new QPushButton(advanced_), "MinDomFunReg");
  connect(minSize_, &QPushButton::clicked, this, [this] { Run([this] { model_.MinSizeClick(); }); });
  left->addWidget(minSize_);
  // Makes a box with two buttons and stores them in the given member array, index 0 for caption a
  // and 1 for caption b. Sharing the box as parent makes the buttons exclusive. The click function
  // is copied into each connection, as this lambda and its arguments are gone once BuildWindow
  // returns.
  auto radioGroup = [&](const char* name, const char* caption, const char* a, const char* b,
                        QRadioButton** buttons, std::function<void(int)> click) {
    auto* box = Named(new QGroupBox(caption, advanced_), name);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < 2; ++i) {
      buttons[i] = new QRadioButton(i == 0 ? a : b, box);
      row->addWidget(buttons[i]);
      connect(buttons[i], &QRadioButton::toggled, this, [this, i, click](bool on) {
        // A change of choice toggles both buttons, one off and one on; testing `on` makes it a
        // single call with the index of the new choice. The syncing_ test is needed because Sync
        // does not block the signals of these buttons.
        if (on && !syncing_) Run([i, click] { click(i); });
      });
    }
    left->addWidget(box);
  };
  radioGroup("RadioGroup1", "Error Type", "Constant", "Size", errorKind_,
             [this](int i) { model_.ErrorKindClick(i); });
  radioGroup("RadioGroup2", "Values", "Without", "Averages", averaging_,
             [this](int i) { model_.AveragingClick(i); });
  trace_ = Named(new QCheckBox("Trace", advanced_), "CheckBox1");
  connect(trace_, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) Run([this, on] { model_.TraceClick(on); });
  });
  left->addWidget(trace_);
  left->addStretch(1);
  body->addWidget(advanced_);

  // The model grid, the editor of its selected cell, Save and the constraints.
  auto* right = new QVBoxLayout;
  auto* gridRow = new QHBoxLayout;
  grid_ = Named(new QTableWidget(this), "StringGrid1");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Both grid signals are needed: a click on the cell that is already current emits only
  // cellClicked, and a move by keyboard only currentCellChanged. A click on another cell emits
  // both and selects the same cell twice. The widget counts cells from 0, the model from 1.
  connect(grid_, &QTableWidget::cellClicked, this,
          [this](int r, int c) { Run([this, r, c] { model_.SelectCell(r + 1, c + 1); }); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // Row and column are -1 when the grid loses its current cell.
    if (!syncing_ && r >= 0 && c >= 0) Run([this, r, c] { model_.SelectCell(r + 1, c + 1); });
  });
  gridRow->addWidget(grid_, 0, Qt::AlignTop);
  cellEditor_ = Named(new QFrame(this), "Panel2");
  cellEditor_->setFrameShape(QFrame::StyledPanel);
  auto* editor = new QVBoxLayout(cellEditor_);
  types_ = Named(new QListWidget(cellEditor_), "ListBox3");
  types_->setSelectionMode(QAbstractItemView::MultiSelection);
  types_->setMinimumWidth(150);
  FitList(types_, model_.TypeCount());
  connect(types_, &QListWidget::itemSelectionChanged, this, [this] {
    if (syncing_) return;
    // Item i of the list stands for bit i of the set: with items 0 and 2 selected the set is 1 + 4
    // = 5. Sync reads the set back in the same order through TypeAllowed.
    BlockTypeSet set = 0;
    for (int i = 0; i < types_->count(); ++i)
      if (types_->item(i)->isSelected()) set = static_cast<BlockTypeSet>(set | (1u << i));
    Run([this, set] { model_.CellTypesChosen(set); });
  });
  editor->addWidget(types_);
  editor->addWidget(Named(new QLabel("Penalty", cellEditor_), "Label3"));
  penalty_ = Named(new QPushButton("1", cellEditor_), "Panel1");
  penalty_->setToolTip("Click to change penalty");
  connect(penalty_, &QPushButton::clicked, this, [this] { Run([this] { model_.PenaltyClick(); }); });
  editor->addWidget(penalty_);
  gridRow->addWidget(cellEditor_, 0, Qt::AlignTop);
  gridRow->addStretch(1);
  right->addLayout(gridRow);
  save_ = Named(new QPushButton("Save as MDL File", this), "Button2");
  connect(save_, &QPushButton::clicked, this, [this] { Run([this] { model_.SaveModelClick(); }); });
  right->addWidget(save_, 0, Qt::AlignLeft);

  constraints_ = Named(new QGroupBox("Constraints", this), "Constraints");
  auto* c = new QGridLayout(constraints_);
  c->addWidget(Named(new QLabel("In Model", constraints_), "Label4"), 0, 0);
  c->addWidget(Named(new QLabel("Available", constraints_), "Label5"), 1, 0);
  inModel_ = Named(new QComboBox(constraints_), "MConstraints");
  available_ = Named(new QComboBox(constraints_), "AConstraints");
  inModel_->setToolTip("Double-click to remove selected Constraint");
  available_->setToolTip("Double-click to add Constraint");
  // The boxes are editable only to have a line edit, which can show a text that is not an item and
  // can receive double-clicks. Read-only keeps the user from typing in it, and the event filter
  // passes its double-clicks to eventFilter.
  for (QComboBox* box : {inModel_, available_}) {
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->lineEdit()->installEventFilter(this);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  connect(inModel_, &QComboBox::activated, this, [this](int i) {
    // The text is copied before Run, since the refresh at its end may refill the box and make the
    // index stand for another item.
    const std::string text = inModel_->itemText(i).toStdString();
    Run([this, text] { model_.ConstraintChosen(text); });
  });
  connect(available_, &QComboBox::activated, this, [this](int i) {
    const std::string text = available_->itemText(i).toStdString();
    Run([this, text] { model_.AvailableChosen(text); });
  });
  c->addWidget(inModel_, 0, 1);
  c->addWidget(available_, 1, 1);
  c->setColumnStretch(1, 1);
  right->addWidget(constraints_);
  if (two) {
    ignoreDiagonal_ = Named(new QCheckBox("2-Mode network from 1-Mode (ignore diagonal)", this), "IgnoreDiagonal");
    connect(ignoreDiagonal_, &QCheckBox::toggled, this, [this](bool on) {
      // Sync sets this box without blocking its signal, so the flag is what keeps a refresh from
      // running the handler.
      if (syncing_) return;
      settings_.IgnoreDiagonal = on;
      Run([this, on] { model_.IgnoreDiagonalClick(on); });
    });
    right->addWidget(ignoreDiagonal_);
  }
  right->addStretch(1);
  body->addLayout(right, 1);
}

// Searches all descendants for the name given through Named; the result is null when no widget has
// it, as for "IgnoreDiagonal" in the 1-mode window.
QWidget* BlockmodelWindow::Component(const std::string& name) const {
  return findChild<QWidget*>(Q(name));
}

// The common path of user actions: the handler changes the model, and the widgets are then
// refreshed and the window enlarged if needed. No exception of the handler gets out of here into
// Qt's event loop.
void BlockmodelWindow::Run(const std::function<void()>& handler) {
  std::string error;
  try {
    // The scope lasts for the handler alone and has ended before a catch block runs, and so before
    // the warning is shown.
    const NumberingScope numbers(st_);
    handler();
  } catch (const std::exception& e) {
    // The text is copied because the exception object does not outlive the catch block.
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  if (!error.empty()) {
    // A RUN that failed inside its bracket would leave every window disabled.
    if (st_.report.stopAndExitVisible) EndCommandNoTime(st_);
    ShowWarning(st_, "Blockmodeling stopped because of an error: " + error);
  }
  // The refresh also follows a failure, so the controls show whatever state the handler left in
  // the model.
  Sync();
  // A cell editor or a larger grid that appeared gets its room.
  layout()->activate();
  const QSize need = sizeHint();
  // The window only grows here: at 820 x 600 with a need of 900 x 500 it becomes 900 x 600. A size
  // the user has enlarged is kept.
  if (need.width() > width() || need.height() > height()) resize(size().expandedTo(need));
  // A handler can ask for the window by setting the model's visible flag; closeEvent clears that
  // flag so that a later action does not bring a closed window back.
  if (model_.visible && !isVisible()) show();
}

void BlockmodelWindow::OpenWindow(bool random) {
  Run([this, random] { model_.Open(random, false); });
  // Never smaller than what the opening shows; a grid shown before may
  // leave it larger.
  layout()->activate();
  resize(size().expandedTo(sizeHint()).expandedTo(fullSize_));
  show();
  // The window may already be open behind others, where show alone would change nothing.
  raise();
  activateWindow();
}

void BlockmodelWindow::SyncGrid() {
  const int rows = model_.gridRows, columns = model_.gridColumns;
  // Changing the counts keeps the cells that remain, so only new cells lack an item below; the
  // grid takes ownership of the items given to it.
  if (grid_->rowCount() != rows) grid_->setRowCount(rows);
  if (grid_->columnCount() != columns) grid_->setColumnCount(columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const QString text = Q(model_.CellText(r + 1, c + 1));
      QTableWidgetItem* item = grid_->item(r, c);
      if (item == nullptr) grid_->setItem(r, c, new QTableWidgetItem(text));
      else if (item->text() != text) item->setText(text);
    }
  // The column widths must be set before the fixed size is computed, because the header length
  // used there is their sum.
  for (int c = 0; c < columns; ++c) grid_->setColumnWidth(c, model_.columnWidth);
  const int rowHeight = grid_->fontMetrics().height() + 8;
  for (int r = 0; r < rows; ++r) grid_->setRowHeight(r, rowHeight);
  // As wide and as tall as its cells, at most as tall as 12 rows.
  const int frame = 2 * grid_->frameWidth();
  // With 15 rows of 24 pixels and a frame of 2 in total, the grid is 12 * 24 + 2 = 290 high and
  // gets extra width for the vertical scroll bar. With 12 rows or fewer no room is reserved.
  const int scrollBar = rows > 12 ? grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  grid_->setFixedSize(grid_->horizontalHeader()->length() + frame + scrollBar,
                      std::min(12, rows) * rowHeight + frame);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A highlighted cell stands for the one the cell editor shows; without the
  // editor (after an opening) no cell looks selected.
  if (model_.cellEditorVisible && model_.selectedRow >= 1 && model_.selectedRow <= rows &&
      model_.selectedColumn >= 1 && model_.selectedColumn <= columns) {
    // This does not lead back to SelectCell, as Sync holds the grid's signals blocked during the
    // call.
    grid_->setCurrentCell(model_.selectedRow - 1, model_.selectedColumn - 1);
  } else {
    grid_->clearSelection();
    // Clearing the selection leaves the current cell in place, so that is reset separately.
    grid_->setCurrentItem(nullptr);
  }
}

void BlockmodelWindow::Sync() {
  syncing_ = true;
  const BlockmodelWindowModel& m = model_;
  // These widgets are blocked outright. The radio buttons and check boxes still emit their
  // signals, and their handlers test syncing_ instead.
  const QSignalBlocker b1(modelBox_), b2(inModel_), b3(available_), b4(grid_), b5(types_);
  modelBox_->setCurrentIndex(m.modelIndex);
  clusters_->setText(Q(m.ClustersCaption()));
  clusters_->setVisible(m.clusterButtonsVisible);
  // The column button exists only in the 2-mode window; ignoreDiagonal_ further down is tested for
  // the same reason.
  if (columns_ != nullptr) {
    columns_->setText(Q(m.ColumnClustersCaption()));
    columns_->setToolTip(Q(m.columnHint));
    columns_->setVisible(m.clusterButtonsVisible);
  }
  repetitions_->setText(Q(m.RepetitionsCaption()));
  repetitions_->setVisible(m.repetitionsVisible);
  run_->setText(Q(m.RunCaption()));
  save_->setVisible(m.saveVisible);
  constraints_->setVisible(m.constraintsVisible);
  FillCombo(inModel_, m.constraintItems, m.constraintText);
  FillCombo(available_, m.AvailableItems(), m.availableText);
  grid_->setVisible(m.gridVisible);
  if (m.gridVisible) SyncGrid();
  cellEditor_->setVisible(m.cellEditorVisible && m.gridVisible);
  // The items must be filled before the selection is set, since a rebuild of the list drops it.
  FillList(types_, m.TypeItems());
  // Without a selected cell (row below 1) there is no block to ask the model about, and the
  // selection stays as it is.
  if (m.selectedRow >= 1) {
    const BlockTypeSet set = m.Engine().model.Allowed(m.selectedRow, m.selectedColumn);
    for (int i = 0; i < types_->count(); ++i) types_->item(i)->setSelected(TypeAllowed(set, i));
  }
  penalty_->setText(Q(m.PenaltyCaption()));
  advanced_->setVisible(m.advancedVisible);
  FillList(weights_, m.WeightItems());
  FillList(priorities_, m.PriorityItems());
  minSize_->setText(Q(m.MinSizeCaption()));
  // Checking one button unchecks the other of its group. An index other than 1 falls back to the
  // first button, which keeps the array access in range.
  errorKind_[m.ErrorKindIndex() == 1 ? 1 : 0]->setChecked(true);
  averaging_[m.AveragingIndex() == 1 ? 1 : 0]->setChecked(true);
  trace_->setChecked(m.trace);
  if (ignoreDiagonal_ != nullptr) ignoreDiagonal_->setChecked(m.IgnoreDiagonal());
  shownRevision_ = m.revision;
  syncing_ = false;
}

void BlockmodelWindow::CollectSettings() {
  const bool two = model_.twoMode;
  // A window the user made smaller is stored at its full size: 500 x 900 with a full size of 650 x
  // 500 is kept as 650 x 900.
  const QSize kept = size().expandedTo(fullSize_);
  (two ? settings_.Form2mWidth : settings_.Form1mWidth) = kept.width();
  (two ? settings_.Form2mHeight : settings_.Form1mHeight) = kept.height();
  // The 1-mode window leaves the option alone, as both windows' keys sit in the same settings
  // structure.
  if (two) settings_.IgnoreDiagonal = model_.IgnoreDiagonal();
}

bool BlockmodelWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == inModel_->lineEdit()) {
      Run([this] { model_.RemoveConstraintDoubleClick(); });
      // Returning true ends the event here, so the line edit does not also handle the double-click
      // by selecting a word.
      return true;
    }
    if (watched == available_->lineEdit()) {
      Run([this] { model_.AddConstraintDoubleClick(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void BlockmodelWindow::closeEvent(QCloseEvent* event) {
  // Without this the next Run would find the flag set and show the window again. Accepting the
  // event hides the window, and the object with its model stays for the next opening.
  model_.visible = false;
  event->accept();
}

}  // namespace vexal
