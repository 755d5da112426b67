// The object windows.
#include "objects/ui/object_windows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cctype>
#include <climits>
#include <new>
#include <utility>

#include "objects/clusters.h"
#include "core/dialogs.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "core/ui/window_memory.h"
#include "core/ui/window_place.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// Shows and edits partitions, vectors, permutations, clusters and hierarchies in windows with two
// kinds of page: a read-only text listing and an editor view. The grid and list models keep a
// plain pointer to their object and look it up in the session's lists before reading it, so an
// object disposed of elsewhere shows as empty. Edits go from a view through its model or window
// into the object, and the views are told afterwards. When a window becomes active it refreshes
// itself: it compares its caption with the title of the current object and refills the editor when
// they differ. That makes the caption part of the logic, not mere decoration.
QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Compares addresses and does not follow p, so it may be asked about a pointer whose object is
// already gone.
template <class T, class List>
bool InList(const List& list, const T* p) {
  if (p == nullptr) return false;
  for (const auto& x : list)
    if (x.get() == p) return true;
  return false;
}

QFont MonospacedFont(const State& st) {
  QFont f(Q(st.options.FontMonospacedName));
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  if (st.options.FontSize > 0) f.setPointSize(st.options.FontSize);
  // The named font may not be installed, and Qt then picks a substitute. QFontInfo describes the
  // font really used; if that is not fixed pitch, the system's fixed font takes its place at the
  // same size, since padded columns line up in no other kind.
  if (!QFontInfo(f).fixedPitch()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(f.pointSize());
    return fixed;
  }
  return f;
}

// What a row of a grid or list view keeps (its header section, its place
// in the layout), with room to spare, and what an item of the hierarchy's
// tree takes with its text and the view's record of it.
constexpr std::uint64_t kBytesPerViewRow = 32;
constexpr std::uint64_t kBytesPerTreeItem = 1024;

constexpr int kDefaultColumnWidth = 80;
// The rows whose texts set a list's or a column's width: enough for a
// window's first screenful and more, few enough for objects of millions.
constexpr int kMeasuredRows = 200;

// Column widths after the grid's font: wide enough for the texts they hold,
// the labels as wide as the longest of the first rows.
void SizeGrid(QTableView* grid, int valueChars) {
  const QFontMetrics fm(grid->font());
  const int digit = fm.horizontalAdvance(QLatin1Char('0'));
  grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
  grid->setColumnWidth(0, digit * (VertexNumberWidth + 1) + 14);
  const int header = fm.horizontalAdvance(QStringLiteral("Val")) + 18;
  // With digits 8 pixels wide and 8 characters this is 78 pixels, or the width of the heading
  // where that is more.
  grid->setColumnWidth(1, std::max(digit * valueChars + 14, header));
  const QAbstractItemModel* model = grid->model();
  // The label column exists when the model was given a label network; without it there is nothing
  // more to size.
  if (model->columnCount() < 3) return;
  // The floor is 240 pixels or 24 digits, whichever is wider: with 8-pixel digits 24 of them take
  // 192, so 240 holds.
  int labels = std::max(3 * kDefaultColumnWidth, 24 * digit);
  for (int r = 0; r < std::min(model->rowCount(), kMeasuredRows); ++r)
    labels = std::max(labels, fm.horizontalAdvance(model->index(r, 2).data().toString()) + 14);
  grid->setColumnWidth(2, labels);
}

// The width, or more where the window's caption needs it: the caption names
// the object shown, and a title bar cut short hides which one it is. Title
// bars mostly write larger and in bold, and the frame's buttons take some
// room beside.
int WidthForCaption(const QWidget* w, int width) {
  QFont title = w->font();
  title.setBold(true);
  // A font set in pixels reports no positive point size. It is then enlarged by the same fifth in
  // whole pixels, 20 becoming 24.
  if (title.pointSizeF() > 0) title.setPointSizeF(title.pointSizeF() * 1.2);
  else title.setPixelSize(title.pixelSize() * 6 / 5);
  return std::max(width, QFontMetrics(title).horizontalAdvance(w->windowTitle()) + 90);
}

// A window size that shows the whole width of the grid and up to 25 rows.
void FitWindowToGrid(QMainWindow* w, QTableView* grid, int rows) {
  int width = grid->frameWidth() * 2 + grid->verticalScrollBar()->sizeHint().width() + 4;
  for (int c = 0; c < grid->model()->columnCount(); ++c) width += grid->columnWidth(c);
  width = WidthForCaption(w, width);
  // An object without rows still gets the height of one, and longer ones scroll beyond 25.
  const int shown = std::clamp(rows, 1, 25);
  int height = grid->horizontalHeader()->sizeHint().height() +
               shown * grid->verticalHeader()->defaultSectionSize() + grid->frameWidth() * 2 + 4;
  height += w->menuBar()->sizeHint().height();
  if (const QScreen* screen = w->screen()) {
    const QRect avail = screen->availableGeometry();
    width = std::min(width, avail.width() - 40);
    height = std::min(height, avail.height() - 80);
  }
  // The minimum is applied after the screen limit and so wins over it on a very small screen.
  w->resize(std::max(width, 260), std::max(height, 160));
  KeepOnScreen(*w);
}

// A list window's size: the text width and 4 to 25 rows.
void FitWindowToList(QMainWindow* w, const QFontMetrics& fm, int textWidth, int rows) {
  // Four rows at least, so that a list of one or two lines does not open as a sliver.
  const int height = std::clamp(rows, 4, 25) * (fm.height() + 2) + w->menuBar()->sizeHint().height() + 20;
  // A text 100 pixels wide would give 180, so the floor of 320 applies; the caption can widen it
  // further.
  w->resize(WidthForCaption(w, std::max(textWidth + 80, 320)), height);
  KeepOnScreen(*w);
}

}  // namespace

// Returns a cap for rowCount. When the rows fit, or there are none, it is INT_MAX, so taking the
// minimum with the real count changes nothing. With 1000000 rows and room for 600000, it is
// 600000.
int RowsThatFit(State& st, int count) {
  if (count <= 0) return INT_MAX;
  const std::size_t fit = ItemsThatFit(st, static_cast<std::size_t>(count), kBytesPerViewRow);
  return fit < static_cast<std::size_t>(count) ? static_cast<int>(fit) : INT_MAX;
}

// ---- ValueGridModel ----

ValueGridModel::ValueGridModel(State& st, int emptyWidth, bool vertexEditText, QObject* parent)
    : QAbstractTableModel(parent),
      st_(st),
      width_(emptyWidth),
      emptyWidth_(emptyWidth),
      vertexEditText_(vertexEditText) {}

// The network may have been disposed of since the last reset, so it is looked up before each use.
net1* ValueGridModel::Labels() const {
  return InList(st_.Networks, labels_) ? labels_ : nullptr;
}

// LiveCount is -1 when the object is gone, which shows as no rows. A valid parent also has none,
// as the table is flat.
int ValueGridModel::rowCount(const QModelIndex& parent) const {
  const int count = LiveCount();
  return parent.isValid() || count < 0 ? 0 : std::min(count, rowCap_);
}
// Tests the stored pointer, not Labels(): the number of columns must not change between resets, so
// after the network is gone the column stays, with empty cells, until the window refills the grid.
int ValueGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : (labels_ != nullptr ? 3 : 2);
}

QVariant ValueGridModel::data(const QModelIndex& index, int role) const {
  // This test has to come first, because ValueData reads the object without checking it again.
  if (LiveCount() < 0 || !index.isValid()) return {};
  // Rows count from 0 and vertices from 1.
  const int v = index.row() + 1;
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    const bool edit = role == Qt::EditRole;
    switch (index.column()) {
      case 0:
        // Whether the vertex cell offers an edit text is chosen by the constructor: the partition
        // grid gives none, the vector grid does.
        if (edit && !vertexEditText_) return {};
        return Q(VertexCellText(v));
      case 1: return ValueData(v, edit);
      case 2:
        if (const net1* net = Labels()) return Q(net->vd[static_cast<std::size_t>(v)].id);
        return {};
    }
  } else if (role == Qt::TextAlignmentRole && index.column() < 2) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  return {};
}

QVariant ValueGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  static const char* kHeads[] = {"Vertex", "Val", "Label"};
  return section >= 0 && section < 3 ? QString::fromLatin1(kHeads[section]) : QVariant();
}

// The vertex number can be selected but not edited; values and labels can.
Qt::ItemFlags ValueGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() >= 1) f |= Qt::ItemIsEditable;
  return f;
}

bool ValueGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  if (LiveCount() < 0) return false;
  const int v = index.row() + 1;
  if (index.column() == 1) {
    bool stored = false;
    // False means the text is no valid value, and the edit is refused. A valid text with stored
    // still false returns true without any signal, since no cell has to be redrawn.
    if (!StoreValue(v, S(value.toString()), stored)) return false;
    if (stored) {
      const int w = ObjectWidth();
      // Value texts are made to a common width. When an edit changes that width, say from 8 to 10,
      // the text of the whole column changes and not just the edited cell.
      if (w != width_) {
        width_ = w;
        emit dataChanged(this->index(0, 1), this->index(rowCount() - 1, 1));
      } else {
        emit dataChanged(index, index);
      }
    }
    return true;
  }
  if (index.column() == 2) {
    net1* net = Labels();
    // Without a living label network the edit is refused, as is one that SetVertexLabel turns
    // down.
    if (net == nullptr || !SetVertexLabel(*net, v, S(value.toString()))) return false;
    emit dataChanged(index, index);
    return true;
  }
  return false;
}

// ---- PartitionGridModel ----

PartitionGridModel::PartitionGridModel(State& st, QObject* parent)
    : ValueGridModel(st, 8, false, parent) {}

void PartitionGridModel::Reset(clu1* partition, net1* labels) {
  ResetWith(labels, [&] { object_ = partition; });
}

clu1* PartitionGridModel::Object() const {
  return InList(st_.Partitions, object_) ? object_ : nullptr;
}

// -1 stands for a missing object, so that it differs from an existing one of dimension 0.
int PartitionGridModel::LiveCount() const {
  const clu1* p = Object();
  return p == nullptr ? -1 : p->dimen;
}

// Reads the object unchecked; the caller must have found it alive through LiveCount.
int PartitionGridModel::ObjectWidth() const { return PartitionValueWidth(*object_); }

QVariant PartitionGridModel::ValueData(int v, bool edit) const {
  const std::int32_t x = object_->p[v];
  // The editor gets the bare number, while the cell shows it formatted to the column's common
  // width.
  return edit ? QVariant(QString::number(x)) : QVariant(Q(PartitionValueText(x, ValueWidth())));
}

// The return value says whether the text was a number, and stored whether the partition took it;
// stored is left alone when the text is refused.
bool PartitionGridModel::StoreValue(int v, const std::string& text, bool& stored) {
  std::int32_t x = 0;
  if (!PartitionValueFromText(text, x)) return false;
  stored = SetPartitionValue(st_, *object_, v, x);
  return true;
}

// ---- VectorGridModel ----

VectorGridModel::VectorGridModel(State& st, QObject* parent)
    : ValueGridModel(st, 11, true, parent) {}

void VectorGridModel::Reset(vec* v, net1* labels) {
  ResetWith(labels, [&] { object_ = v; });
}

vec* VectorGridModel::Object() const { return InList(st_.Vectors, object_) ? object_ : nullptr; }

int VectorGridModel::LiveCount() const {
  const vec* v = Object();
  return v == nullptr ? -1 : v->dimen;
}

int VectorGridModel::ObjectWidth() const { return VectorValueWidth(*object_); }

QVariant VectorGridModel::ValueData(int v, bool edit) const {
  // For editing, width 0 is passed in place of the common column width.
  return Q(VectorValueText(object_->p[v], edit ? 0 : ValueWidth()));
}

bool VectorGridModel::StoreValue(int v, const std::string& text, bool& stored) {
  double x = 0;
  if (!VectorValueFromText(text, x)) return false;
  stored = SetVectorValue(st_, *object_, v, x);
  return true;
}

// ---- PermutationListModel ----

PermutationListModel::PermutationListModel(State& st, QObject* parent)
    : QAbstractListModel(parent), st_(st) {}

// The row cap is worked out between the begin and end of the reset, so the view sees the new
// object and its cap together. Without a permutation the list is empty.
void PermutationListModel::Reset(clu1* perm, net1* labels) {
  beginResetModel();
  object_ = perm;
  labels_ = labels;
  rowCap_ = RowsThatFit(st_, perm != nullptr ? perm->dimen : 0);
  endResetModel();
}

clu1* PermutationListModel::Object() const {
  return InList(st_.Permutations, object_) ? object_ : nullptr;
}

void PermutationListModel::RowChanged(int row) {
  const QModelIndex i = index(row);
  emit dataChanged(i, i);
}

int PermutationListModel::rowCount(const QModelIndex& parent) const {
  const clu1* p = Object();
  return parent.isValid() || p == nullptr ? 0 : std::min(p->dimen, rowCap_);
}

QVariant PermutationListModel::data(const QModelIndex& index, int role) const {
  const clu1* p = Object();
  if (p == nullptr || !index.isValid() || role != Qt::DisplayRole) return {};
  // The label network is checked again for each text; once it is gone, the items are written
  // without it.
  const net1* net = InList(st_.Networks, labels_) ? labels_ : nullptr;
  return Q(PermutationItemText(*p, index.row() + 1, net));
}

// ---- ClusterListModel ----

ClusterListModel::ClusterListModel(State& st, QObject* parent)
    : QAbstractListModel(parent), st_(st) {}

// Copies the cluster's members into a vector, which Added and Removed must then keep in step with
// the cluster. False means that there was no memory for the copy; the caller tells the user.
bool ClusterListModel::Reset(skupina* c) {
  beginResetModel();
  object_ = c;
  members_.clear();
  bool whole = true;
  try {
    if (c != nullptr) members_ = ClusterMembers(*c);
  } catch (const std::bad_alloc&) {
    whole = false;  // listed empty; the cluster itself is untouched
  }
  const int count = static_cast<int>(members_.size());
  // shown_ may be smaller than the number of members. The two are equal when the list is whole,
  // and Added and Removed rely on that to tell the cases apart.
  shown_ = std::min(count, RowsThatFit(st_, count));
  endResetModel();
  return whole;
}

skupina* ClusterListModel::Object() const {
  return InList(st_.Clusters, object_) ? object_ : nullptr;
}

// To be called after the cluster has taken the vertex. With 3 members listed, row 3 is the line
// for adding a vertex; the new member is inserted at row 3 and that line moves to row 4.
void ClusterListModel::Added(std::int32_t v) {
  // A list cut short for want of memory does not show the new last member.
  const bool listed = shown_ == static_cast<int>(members_.size());
  if (listed) beginInsertRows({}, shown_, shown_);
  members_.push_back(v);
  if (listed) {
    ++shown_;
    endInsertRows();
  }
}

void ClusterListModel::Removed(int row) {
  // In a list cut short the number of rows stays the same. With 10 members, 6 of them shown,
  // removing row 2 changes the contents of rows 2 to 5 and leaves 9 members.
  if (shown_ < static_cast<int>(members_.size())) {
    // A member not listed before moves up into the list.
    members_.erase(members_.begin() + row);
    emit dataChanged(index(row), index(shown_ - 1));
    return;
  }
  // Qt has to hear of the removal before the data changes and again after it, so the erasure and
  // the new count stand between the two calls.
  beginRemoveRows({}, row, row);
  members_.erase(members_.begin() + row);
  --shown_;
  endRemoveRows();
  // The positions of the following lines changed.
  if (row < shown_) emit dataChanged(index(row), index(shown_ - 1));
}

int ClusterListModel::rowCount(const QModelIndex& parent) const {
  // The extra row is the line for adding a vertex, present even in an empty cluster.
  return parent.isValid() || Object() == nullptr ? 0 : shown_ + 1;
}

QVariant ClusterListModel::data(const QModelIndex& index, int role) const {
  if (Object() == nullptr || !index.isValid() || role != Qt::DisplayRole) return {};
  const int row = index.row();
  // The row after the last shown member, not after the last member: in a list cut short it follows
  // the cut.
  if (row >= shown_) return Q(std::string(kAddNewVertexLine));
  return Q(ClusterMemberText(st_, row + 1, members_[static_cast<std::size_t>(row)]));
}

// ---- ObjectWindow ----

ObjectWindow::ObjectWindow(State& st, const QString& designCaption, QWidget* parent)
    : QMainWindow(parent), st_(st) {
  setWindowTitle(designCaption);
  fileMenu_ = menuBar()->addMenu(QStringLiteral("File"));
  fileMenuAction_ = fileMenu_->menuAction();
  appendAction_ = fileMenu_->addAction(QStringLiteral("Append to Report"));
  saveAsAction_ = fileMenu_->addAction(QStringLiteral("Save As"));
  redisplayAction_ = menuBar()->addAction(QStringLiteral("Redisplay"));
  connect(appendAction_, &QAction::triggered, this, [this] { AppendToReport(); });
  connect(saveAsAction_, &QAction::triggered, this, [this] { SaveAs(); });
  connect(redisplayAction_, &QAction::triggered, this, [this] { Redisplay(); });

  stack_ = new QStackedWidget(this);
  memo_ = new QPlainTextEdit(stack_);
  memo_->setReadOnly(true);
  // Wrapped lines would break the columns of a listing.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QPalette pal = memo_->palette();
  pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));  // 14811135: light yellow
  pal.setColor(QPalette::Text, Qt::black);
  memo_->setPalette(pal);
  stack_->addWidget(memo_);
  note_ = SetContentsWithNote(*this, stack_);
  // Hidden at the start, since the window opens on the listing page; ShowEditor brings it back.
  redisplayAction_->setVisible(false);
  ApplyFonts(memo_);
  resize(560, 420);
}

// Each page other than the text memo counts as an editor, which holds as long as views join the
// stack through AddToEditPages.
bool ObjectWindow::Editing() const { return stack_->currentWidget() != memo_; }

void ObjectWindow::ApplyFonts(QWidget* view) { view->setFont(MonospacedFont(st_)); }

void ObjectWindow::AddToEditPages(QWidget* view) { stack_->addWidget(view); }

QListView* ObjectWindow::AddListPage(QAbstractItemModel* model, std::function<void(int)> activate) {
  auto* list = new QListView(this);
  list->setModel(model);
  // Lets the view measure one item for all, which keeps long lists quick to lay out.
  list->setUniformItemSizes(true);
  // Texts are not edited in place; a double click hands the row number to the window, which asks
  // the user.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(list, &QListView::doubleClicked, this,
          [activate = std::move(activate)](const QModelIndex& i) { activate(i.row()); });
  AddToEditPages(list);
  return list;
}

void ObjectWindow::Present() {
  show();
  raise();
  // Shown again at a new size, a window near the screen's edge would run
  // off it.
  KeepOnScreen(*this);
}

void ObjectWindow::ShowListing(const std::string& caption, std::vector<std::string> lines) {
  setWindowTitle(Q(caption));
  fileMenuAction_->setVisible(true);
  redisplayAction_->setVisible(false);
  ApplyFonts(memo_);
  // The complete listing is kept apart from the memo, which may show fewer lines, so that reports
  // and saved files get the whole of it.
  listing_ = std::move(lines);
  std::string note;
  const std::size_t shown = ShowFirstLines(st_, *memo_, listing_, note);
  SetWindowNote(*note_, note);
  stack_->setCurrentWidget(memo_);
  // Wide enough for the longest of the first lines.
  const QFontMetrics fm(memo_->font());
  int width = 200;
  for (std::size_t i = 0; i < shown && i < static_cast<std::size_t>(kMeasuredRows); ++i)
    width = std::max(width, fm.horizontalAdvance(Q(listing_[i])));
  // Ten lines give a height of 13 text rows, and a hundred give the limit of 30.
  const int height =
      std::clamp(static_cast<int>(listing_.size()) + 3, 8, 30) * fm.height() + menuBar()->sizeHint().height() + 20;
  // The text can widen the window to 1000 pixels at most; a long caption may still go beyond that.
  resize(WidthForCaption(this, std::min(width + 60, 1000)), height);
  Present();
}

// Clears the old listing and the note. A caller with a note to show, such as NoteLeftOutRows, must
// therefore set it after this call.
void ObjectWindow::ShowEditor(const std::string& caption, QWidget* view) {
  setWindowTitle(Q(caption));
  fileMenuAction_->setVisible(false);
  redisplayAction_->setVisible(true);
  memo_->clear();
  listing_.clear();
  SetWindowNote(*note_, std::string());
  stack_->setCurrentWidget(view);
  Present();
}

void ObjectWindow::NoteLeftOutRows(std::size_t shown, std::size_t count, const std::string& rows,
                                   const std::string& kind) {
  std::string note;
  // With 5 of 9 vertices shown, the note names vertices 6 to 9; when a single one is missing, the
  // "to" part is dropped. When nothing is left out, an empty note replaces any earlier one.
  if (shown < count) {
    std::string object = kind;
    // The cast is needed because tolower is undefined for negative character values.
    for (char& c : object) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    note = "Not enough memory to show all " + std::to_string(count) + " " + rows + " here: " + rows + " " +
           std::to_string(shown + 1) + (shown + 1 < count ? " to " + std::to_string(count) : std::string()) +
           " are left out. The " + object + " keeps them: File > " + kind + " > Save writes them all.";
  }
  SetWindowNote(*note_, note);
}

std::vector<std::string> ObjectWindow::WindowLines() const {
  // An empty listing is one empty line, as its text reads.
  if (listing_.empty()) return {std::string()};
  return listing_;
}

void ObjectWindow::AppendToReport() {
  AppendLinesToReport(st_, S(windowTitle()), WindowLines(), std::string(), false);
}

void ObjectWindow::SaveAs() {
  FileRequest request;
  request.defaultExt = "rep";
  request.fileName = "*.rep";
  request.filter = "Report files (*.rep)|*.rep|All files (*.*)|*.*";
  const std::optional<FileAnswer> answer = st_.platform.SaveFile(request);
  // A cancelled dialog or an answer without a file name leaves everything as it was.
  if (!answer || answer->files.empty()) return;
  AppendLinesToReport(st_, S(windowTitle()), WindowLines(), answer->files.front(), false);
}

void ObjectWindow::Refresh() {
  ApplyFonts(memo_);
  QFont f = memo_->font();
  if (st_.options.FontSize > 0) f.setPointSize(st_.options.FontSize);
  memo_->setFont(f);
}

void ObjectWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // The event comes when the window loses activation as well; the second test limits the refresh
  // to gaining it, when the user may have changed objects elsewhere.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Refresh();
}

// ---- ValueGridWindow ----

ValueGridWindow::ValueGridWindow(State& st, const QString& designCaption, ValueGridModel* model,
                                 const char* kind, QWidget* parent)
    : ObjectWindow(st, designCaption, parent), model_(model), kind_(kind) {
  // The derived windows create the model without a parent; from here on this window owns it and
  // deletes it.
  model_->setParent(this);
  grid_ = new QTableView(this);
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  // Row heights come from the default section size that SizeGrid sets, so no row is measured by
  // its contents.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setWordWrap(false);
  AddToEditPages(grid_);
}

// The order matters: the model is reset first because SizeGrid reads its columns, value width and
// label texts; the note follows ShowEditor, which clears it; the window is fitted last, from the
// column widths. Without a current object nothing changes.
void ValueGridWindow::FillGrid(bool withLabels) {
  int count = 0;
  std::string caption;
  if (!CurrentObject(count, caption)) return;
  net1* labels = withLabels ? LabelNetworkFor(st_, count) : nullptr;
  ApplyFonts(grid_);
  ResetModel(true, labels);
  SizeGrid(grid_, model_->ValueWidth());
  ShowEditor(caption, grid_);
  NoteLeftOutRows(static_cast<std::size_t>(model_->rowCount()), static_cast<std::size_t>(count), "vertices",
                  kind_);
  FitWindowToGrid(this, grid_, count);
}

void ValueGridWindow::Refresh() {
  ObjectWindow::Refresh();
  if (!Editing()) return;
  // Three columns mean that the grid was filled with labels. If their network is gone or is no
  // longer the current one, the grid is refilled without them.
  if (model_->columnCount() == 3 &&
      (st_.CurrentNetwork == nullptr || model_->Labels() != st_.CurrentNetwork)) {
    FillGrid(false);
  }
  int count = 0;
  std::string caption;
  // With no current object the model is emptied, so the grid holds no pointer to the old one.
  if (!CurrentObject(count, caption)) {
    ResetModel(false, nullptr);
    return;
  }
  // A different title means that another object is current or that this one was renamed. After the
  // refill above the captions agree, so the grid is not filled twice.
  if (S(windowTitle()) != caption) FillGrid(true);
}

// ---- PartitionWindow ----

PartitionWindow::PartitionWindow(State& st, QWidget* parent)
    : ValueGridWindow(st, QStringLiteral("Zara Varuvavi - Clusterings"),
                      new PartitionGridModel(st), "Partition", parent) {
  setObjectName(QStringLiteral("Form3"));
}

// The caption made here is both shown and compared in Refresh, so it must come out the same while
// the object and its title stay the same.
bool PartitionWindow::CurrentObject(int& count, std::string& caption) const {
  const clu1* p = st_.CurrentPartition;
  if (p == nullptr) return false;
  count = p->dimen;
  caption = "Editing Partition: " + p->vsebina;
  return true;
}

void PartitionWindow::ResetModel(bool current, net1* labels) {
  Model()->Reset(current ? st_.CurrentPartition : nullptr, labels);
}

void PartitionWindow::EditPartition() { FillGrid(true); }

void PartitionWindow::ViewPartition(clu1& partition) {
  // The qualifier picks the free function that makes the listing; the plain name would find the
  // window's own method.
  ObjectListing l = vexal::ViewPartition(st_, partition);
  ShowListing(l.caption, std::move(l.lines));
}

void PartitionWindow::Refresh() {
  ValueGridWindow::Refresh();
  // Without a partition the editor falls back to its design caption.
  if (Editing() && st_.CurrentPartition == nullptr)
    setWindowTitle(QStringLiteral("Zara Varuvavi - Clusterings"));
}

// ---- PermutationWindow ----

PermutationWindow::PermutationWindow(State& st, QWidget* parent)
    : ObjectWindow(st, QStringLiteral("Permutations"), parent) {
  setObjectName(QStringLiteral("Form5"));
  model_ = new PermutationListModel(st, this);
  list_ = AddListPage(model_, [this](int row) { ExchangeAt(row); });
}

void PermutationWindow::EditPermutation() {
  clu1* p = st_.CurrentPermutation;
  if (p == nullptr) return;
  ApplyFonts(list_);
  // The label network is chosen by the permutation's dimension.
  model_->Reset(p, LabelNetworkFor(st_, p->dimen));
  ShowEditor("Editing Permutation: " + p->vsebina, list_);
  NoteLeftOutRows(static_cast<std::size_t>(model_->rowCount()), static_cast<std::size_t>(std::max(p->dimen, 0)),
                  "positions", "Permutation");
  const QFontMetrics fm(list_->font());
  // Room for two vertex numbers and a blank, widened if the first item's text, which may carry a
  // label, is longer.
  int width = fm.horizontalAdvance(QString(2 * VertexNumberWidth + 1, QLatin1Char('0')));
  if (model_->rowCount() > 0)
    width = std::max(width, fm.horizontalAdvance(model_->data(model_->index(0), Qt::DisplayRole).toString()));
  FitWindowToList(this, fm, width, p->dimen);
}

void PermutationWindow::ViewPermutation(clu1& perm) {
  ObjectListing l = vexal::ViewPermutation(st_, perm);
  ShowListing(l.caption, std::move(l.lines));
}

void PermutationWindow::Refresh() {
  ObjectWindow::Refresh();
  if (!Editing()) return;
  // The list is emptied while the window stays open on its editor page.
  if (st_.CurrentPermutation == nullptr) {
    model_->Reset(nullptr, nullptr);
    return;
  }
  if (S(windowTitle()) != "Editing Permutation: " + st_.CurrentPermutation->vsebina)
    EditPermutation();
}

void PermutationWindow::ExchangeAt(int row) {
  clu1* p = model_->Object();
  if (p == nullptr || row < 0 || row >= p->dimen) return;
  const int s = row + 1;
  const std::int32_t b = p->p[s];
  // The dialog starts with the vertex that stands at the chosen position.
  std::int32_t d = b;
  const std::string caption = "Interchanging two vertices in permutation ";
  bool ok;
  // A current network of the same size allows the vertex to be asked for as one of its vertices;
  // otherwise a plain number is requested.
  if (st_.CurrentNetwork != nullptr && st_.CurrentNetwork->dimen == p->dimen)
    ok = InputVertex(st_, d, caption);
  else
    ok = InputInteger(st_, caption, "Interchange vertices " + std::to_string(b) + " and ", d);
  // The permutation is looked up again, because it may have been replaced or disposed of while the
  // dialog was open.
  if (!ok || model_->Object() != p) return;
  int other = 0;
  if (!ExchangePermutationVertices(st_, *p, s, d, other)) return;
  // Two positions change, so two rows are redrawn. In 3, 1, 2, choosing row 0 and entering 2 swaps
  // positions 1 and 3; other is 3, and rows 2 and 0 are renewed.
  model_->RowChanged(other - 1);
  model_->RowChanged(row);
  list_->setCurrentIndex(model_->index(row));
}

// ---- VectorWindow ----

VectorWindow::VectorWindow(State& st, QWidget* parent)
    : ValueGridWindow(st, QStringLiteral("Vectors"), new VectorGridModel(st), "Vector", parent) {
  setObjectName(QStringLiteral("Form12"));
}

bool VectorWindow::CurrentObject(int& count, std::string& caption) const {
  const vec* v = st_.CurrentVector;
  if (v == nullptr) return false;
  count = v->dimen;
  caption = "Editing Vector: " + v->vsebina;
  return true;
}

void VectorWindow::ResetModel(bool current, net1* labels) {
  Model()->Reset(current ? st_.CurrentVector : nullptr, labels);
}

void VectorWindow::EditVector() { FillGrid(true); }

void VectorWindow::ViewVector(vec& v) {
  std::vector<std::string> lines;
  vexal::ViewVector(st_, v, lines);
  ShowListing(ViewVectorCaption(v), std::move(lines));
}

// ---- ClusterWindow ----

ClusterWindow::ClusterWindow(State& st, QWidget* parent)
    : ObjectWindow(st, QStringLiteral("Form6"), parent) {
  setObjectName(QStringLiteral("Form6"));
  model_ = new ClusterListModel(st, this);
  list_ = AddListPage(model_, [this](int row) { ActivateRow(row); });
}

void ClusterWindow::EditCluster() {
  skupina* c = st_.CurrentCluster;
  if (c == nullptr) return;
  ApplyFonts(list_);
  const bool whole = model_->Reset(c);
  ShowEditor("Editing Cluster: " + c->vsebina, list_);
  // A failed copy and a list cut short get different notes, since after a failed copy the model
  // does not know how many members there are.
  if (!whole)
    SetWindowNote(*note_, "Not enough memory to list the members of the cluster here. The cluster keeps "
                          "them: File > Cluster > Save writes them all.");
  else
    NoteLeftOutRows(static_cast<std::size_t>(model_->ShownMembers()), model_->Members().size(), "members",
                    "Cluster");
  const QFontMetrics fm(list_->font());
  int width = fm.horizontalAdvance(QString(21, QLatin1Char('0')));
  for (int r = 0; r < std::min(model_->rowCount(), kMeasuredRows); ++r)
    width = std::max(width, fm.horizontalAdvance(model_->data(model_->index(r), Qt::DisplayRole).toString()));
  // The row count includes the line for adding a vertex, so that it fits in the window too.
  FitWindowToList(this, fm, width, model_->rowCount());
}

void ClusterWindow::ViewCluster(skupina& c) {
  std::vector<std::string> lines;
  vexal::ViewCluster(st_, c, lines);
  ShowVertexList(std::move(lines), c.vsebina);
}

void ClusterWindow::ShowVertexList(std::vector<std::string> lines, const std::string& text) {
  ShowListing(VertexListCaption(text), std::move(lines));
}

void ClusterWindow::Refresh() {
  ObjectWindow::Refresh();
  if (!Editing()) return;
  if (st_.CurrentCluster == nullptr) {
    model_->Reset(nullptr);
    return;
  }
  if (S(windowTitle()) != "Editing Cluster: " + st_.CurrentCluster->vsebina) EditCluster();
}

void ClusterWindow::ActivateRow(int row) {
  skupina* c = model_->Object();
  // Adding and removing work on the current cluster, so a row of another cluster must not lead
  // there. The editor is refilled instead and the click has no other effect.
  if (c == nullptr || c != st_.CurrentCluster) {
    EditCluster();  // the editor follows the current cluster
    return;
  }
  // Kept from before the change, because AfterChange finds the selector's entry by this title.
  const std::string oldTitle = c->vsebina;
  const int members = model_->ShownMembers();
  if (row >= members) {
    std::int32_t v = 0;
    // The list changes when the cluster has really taken the vertex; a cancelled dialog, a number
    // below 1 or a refusal leaves both as they were.
    if (InputInteger(st_, "Adding new vertex", "Input vertex number", v) && v > 0 &&
        AddVertexToCurrentCluster(st_, v)) {
      model_->Added(v);
      // Selects the last member shown, which is the new one unless the list was cut short.
      list_->setCurrentIndex(model_->index(model_->ShownMembers() - 1));
    }
  } else if (row >= 0) {
    const std::int32_t v = model_->Members()[static_cast<std::size_t>(row)];
    if (AskYesNo(st_, "Delete vertex " + std::to_string(v) + "?") &&
        RemoveVertexFromCurrentCluster(st_, v)) {
      model_->Removed(row);
      // The same row now holds the following member, or the line for adding a vertex if the last
      // one was removed.
      list_->setCurrentIndex(model_->index(row));
    }
  }
  AfterChange(oldTitle);
}

void ClusterWindow::AfterChange(const std::string& oldTitle) {
  skupina* c = st_.CurrentCluster;
  if (c == nullptr) return;
  // The title contains the member count, so it must be renewed before it is copied to the selector
  // and the caption.
  RenewClusterCountInTitle(*c);
  Selector& sel = st_.selectors.Cluster;
  for (std::string& item : sel.items)
    if (item == oldTitle) {
      item = c->vsebina;
      break;
    }
  sel.SetText(c->vsebina);
  // Keeps the caption equal to what Refresh expects; otherwise the next activation would rebuild
  // the whole list.
  setWindowTitle(Q("Editing Cluster: " + c->vsebina));
}

// ---- HierarchyWindow ----

HierarchyWindow::HierarchyWindow(State& st, ClusterWindow& vertexList, QWidget* parent)
    : ObjectWindow(st, QStringLiteral("Hierarchy"), parent), vertexList_(vertexList) {
  setObjectName(QStringLiteral("Form7"));
  // The tree window keeps its File menu in both modes and has an Edit menu.
  editMenu_ = menuBar()->addMenu(QStringLiteral("Edit"));
  QAction* changeType = editMenu_->addAction(QStringLiteral("Change Type"));
  changeType->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
  QAction* changeName = editMenu_->addAction(QStringLiteral("Change Name"));
  changeName->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  showSubtree_ = editMenu_->addAction(QStringLiteral("Show Subtree"));
  showSubtree_->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  showSubtree_->setCheckable(true);
  showSubtree_->setChecked(true);
  QAction* up = editMenu_->addAction(QStringLiteral("Push Up"));
  up->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
  QAction* down = editMenu_->addAction(QStringLiteral("Push Down"));
  down->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  connect(changeType, &QAction::triggered, this, [this] { ChangeType(); });
  connect(changeName, &QAction::triggered, this, [this] { ChangeName(); });
  connect(up, &QAction::triggered, this, [this] { Push(true); });
  connect(down, &QAction::triggered, this, [this] { Push(false); });
  redisplayAction_->setVisible(false);

  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setIndentation(19);
  tree_->setUniformRowHeights(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { ListSelectedNode(); });
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click selects the node under the pointer first; on empty ground the earlier
    // selection is listed.
    if (QTreeWidgetItem* item = tree_->itemAt(at)) tree_->setCurrentItem(item);
    ListSelectedNode();
  });
  AddToEditPages(tree_);
}

hier* HierarchyWindow::Alive() const { return InList(st_.Hierarchies, shown_) ? shown_ : nullptr; }

bool HierarchyWindow::ViewHierarchy() {
  hier* h = st_.CurrentHierarchy;
  if (h == nullptr || h->k == nullptr) return false;
  // Counted before the old tree is cleared, so that declining the question from 1001 nodes on
  // leaves the window as it was.
  const std::int64_t count = CountHierarchyNodes(h->k);
  if (count >= 1001 &&
      !AskYesNo(st_, "Hierarchy has " + std::to_string(count) +
                         " nodes. It will take some time to build the tree. Do you still want "
                         "to see it?"))
    return false;
  tree_->clear();
  shown_ = h;
  tree_->setFont(QFont(Q(st_.options.FontName), st_.options.FontSize > 0 ? st_.options.FontSize : 10));
  // As many items as the memory has room for: a tree item with its text
  // takes a good kilobyte, and a hierarchy of millions of nodes would take
  // more than the hierarchy itself.
  const std::int64_t room = static_cast<std::int64_t>(
      std::min<std::uint64_t>(ItemsThatFit(st_, static_cast<std::size_t>(count), kBytesPerTreeItem),
                              static_cast<std::uint64_t>(count)));
  std::int64_t made = 0;
  // Built without recursion: a chain of nested nodes may be very deep.
  auto makeItem = [&made](const vozel* n) {
    auto* item = new QTreeWidgetItem(QStringList{Q(HierarchyNodeCaption(*n))});
    // The item carries the address of its node, which SelectedNode and ItemOf read back. It is
    // valid as long as the hierarchy lives, hence the checks with Alive.
    item->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(n)));
    ++made;
    return item;
  };
  // The root is made even when there is room for nothing, so the tree has at least one item.
  QTreeWidgetItem* root = makeItem(h->k);
  tree_->addTopLevelItem(root);
  // Holds the first child of each node whose children are still to be made, with the item they
  // belong under.
  std::vector<std::pair<const vozel*, QTreeWidgetItem*>> todo;
  if (ChildLinkOk(h->k, h->k->naprej)) todo.emplace_back(h->k->naprej, root);
  while (!todo.empty() && made < room) {
    auto [node, parentItem] = todo.back();
    todo.pop_back();
    // Makes one chain of siblings and puts their children aside. For a root with children A and B,
    // and C under A, the order of making is root, A, B, C; since items are appended to their own
    // parent, the tree still reads root, A, C, B.
    for (const vozel* n = node; made < room;) {
      QTreeWidgetItem* item = makeItem(n);
      parentItem->addChild(item);
      if (ChildLinkOk(n, n->naprej)) todo.emplace_back(n->naprej, item);
      if (!SiblingLinkOk(n, n->desno)) break;
      n = n->desno;
    }
  }
  // Remembered for TreeLines, which must then take its lines from the hierarchy instead of the
  // tree.
  partial_ = made < count;
  root->setExpanded(true);
  tree_->expandAll();
  ShowEditor("Viewing Hierarchy: " + h->vsebina, tree_);
  // ShowEditor has just hidden the File menu and shown Redisplay; the tree window wants the
  // opposite, so both are set back after it.
  fileMenuAction_->setVisible(true);
  redisplayAction_->setVisible(false);
  if (partial_)
    SetWindowNote(*note_, "Not enough memory to show all " + std::to_string(count) + " nodes here: " +
                              std::to_string(count - made) +
                              " nodes are left out. File > Save As and Append to Report take the whole "
                              "hierarchy.");
  tree_->resizeColumnToContents(0);
  const QFontMetrics fm(tree_->font());
  const int width = WidthForCaption(this, std::clamp(tree_->columnWidth(0) + 60, 320, 900));
  const int rows = static_cast<int>(std::min<std::int64_t>(count, 30));
  resize(width, std::max(rows, 6) * (fm.height() + 4) + menuBar()->sizeHint().height() + 20);
  KeepOnScreen(*this);
  if (st_.options.AutoReport)
    AppendLinesToReport(st_, S(windowTitle()), TreeLines(), std::string(), false);
  return true;
}

void HierarchyWindow::Refresh() {
  ObjectWindow::Refresh();
  if (!Editing()) return;
  if (st_.CurrentHierarchy == nullptr) {
    tree_->clear();
    shown_ = nullptr;
    partial_ = false;
    SetWindowNote(*note_, std::string());
    return;
  }
  // The second test catches a hierarchy that was replaced by another with the same title.
  if (S(windowTitle()) != "Viewing Hierarchy: " + st_.CurrentHierarchy->vsebina || Alive() == nullptr)
    ViewHierarchy();
}

vozel* HierarchyWindow::SelectedNode() const {
  // The addresses in the items mean nothing once the hierarchy is gone, so this test comes before
  // they are read.
  if (Alive() == nullptr) return nullptr;
  QTreeWidgetItem* item = tree_->currentItem();
  if (item == nullptr) return nullptr;
  return reinterpret_cast<vozel*>(item->data(0, Qt::UserRole).value<quintptr>());
}

// Searches the items one by one. The result is nullptr for a node left out of a partial tree.
QTreeWidgetItem* HierarchyWindow::ItemOf(const vozel* node) const {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if (reinterpret_cast<const vozel*>((*it)->data(0, Qt::UserRole).value<quintptr>()) == node)
      return *it;
  return nullptr;
}

void HierarchyWindow::ChangeType() {
  hier* h = Alive();
  vozel* node = SelectedNode();
  // The root keeps its type, and ChangeName likewise leaves its name alone.
  if (h == nullptr || node == nullptr || node == h->k) return;
  // Only the item's text is renewed, as the shape of the tree is unchanged.
  if (CycleHierarchyNodeType(st_, *h, *node))
    tree_->currentItem()->setText(0, Q(HierarchyNodeCaption(*node)));
}

void HierarchyWindow::ChangeName() {
  hier* h = Alive();
  vozel* node = SelectedNode();
  if (h == nullptr || node == nullptr || node == h->k) return;
  InputRequest request;
  request.caption = "Editing Hierarchy " + h->vsebina;
  request.prompt = "Enter new label";
  request.text = node->ime;
  const std::optional<std::string> answer = st_.platform.InputQuery(request);
  if (!answer) return;
  if (RenameHierarchyNodeLogged(st_, *h, *node, *answer))
    tree_->currentItem()->setText(0, Q(HierarchyNodeCaption(*node)));
}

void HierarchyWindow::Push(bool up) {
  hier* h = Alive();
  vozel* node = SelectedNode();
  if (h == nullptr || node == nullptr || !PushHierarchyNode(*h, *node, up)) return;
  // ViewHierarchy shows the current hierarchy, so after a push in another one the tree is not
  // rebuilt.
  if (st_.CurrentHierarchy != h) return;
  if (ViewHierarchy())
    if (QTreeWidgetItem* item = ItemOf(node)) tree_->setCurrentItem(item);
}

void HierarchyWindow::ListSelectedNode() {
  vozel* node = SelectedNode();
  if (node == nullptr) return;
  const std::string caption = HierarchyNodeCaption(*node);
  std::vector<std::string> lines;
  if (showSubtree_->isChecked()) {
    // The ring is built for this listing and belongs to this method, so it is freed once the lines
    // are written. The node's own cluster in the other branch belongs to the node and is not
    // freed.
    stacktype* ring = nullptr;
    CollectSubtreeMembers(node, ring);
    const std::string text = "Subtree of " + caption;
    vexal::ShowVertexList(st_, ring, text, lines);
    FreeRing(ring);
    // The listing appears in the cluster window, which takes over the lines.
    vertexList_.ShowVertexList(std::move(lines), text);
  } else {
    vexal::ShowVertexList(st_, node->cluster, caption, lines);
    vertexList_.ShowVertexList(std::move(lines), caption);
  }
}

std::vector<std::string> HierarchyWindow::TreeLines() const {
  std::vector<std::string> lines;
  if (const hier* h = Alive(); partial_ && h != nullptr && h->k != nullptr) {
    // The tree shows only some nodes: the lines come from the hierarchy, in
    // the order and form the whole tree would give them.
    std::vector<std::pair<const vozel*, std::size_t>> todo{{h->k, 0}};
    while (!todo.empty()) {
      const auto [n, depth] = todo.back();
      todo.pop_back();
      lines.push_back(std::string(depth, '\t') + HierarchyNodeCaption(*n));
      // The sibling is put aside before the child, so the child is taken first. With A and B under
      // the root and C under A, the lines are root, A, C, B with 0, 1, 2 and 1 tabs. Siblings of
      // the root are skipped, as the tree does not show them either.
      if (n != h->k && SiblingLinkOk(n, n->desno)) todo.emplace_back(n->desno, depth);
      if (ChildLinkOk(n, n->naprej)) todo.emplace_back(n->naprej, depth + 1);
    }
    return lines;
  }
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    int depth = 0;
    // The depth is the number of ancestors, so a top-level item gets no tab.
    for (QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent()) ++depth;
    lines.push_back(std::string(static_cast<std::size_t>(depth), '\t') + S((*it)->text(0)));
  }
  return lines;
}

}  // namespace vexal
