// The object windows: partitions, permutations, vectors, clusters and
// hierarchies. Each has a listing mode (read-only text, menu "File" with
// "Append to Report" and "Save As") and an editing mode (menu "Redisplay").
// The editing views are Qt model/view over the object itself, so objects of
// millions of elements open at once; every edit goes through
// objects/objectedit.h, which applies it and writes its session-log line.
//
// A window keeps a pointer to the object it shows and checks, before every
// use, that the object is still in its list: an object disposed while its
// window is open is never touched.
#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/objects.h"

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace vexal {

class State;
struct net1;
struct vozel;

// ---- Models ----

// How many rows of a grid or list of `count` rows fit into the window's
// memory room (the views keep a few words a row): all of them, or fewer.
int RowsThatFit(State& st, int count);

// The grid of a partition or a vector: columns "Vertex", "Val" and (with a
// label network) "Label". Values and labels are editable; the value column is
// as wide as the widest value text. Short of memory the grid shows the
// first values only (RowsThatFit at the reset).
class ValueGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  net1* Labels() const;
  int ValueWidth() const { return width_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 protected:
  // emptyWidth: the value width without an object; vertexEditText: the
  // vertex column also answers the edit role.
  ValueGridModel(State& st, int emptyWidth, bool vertexEditText, QObject* parent);
  // Model reset around the derived class's new object, then the labels and
  // the value width.
  template <class SetObject>
  void ResetWith(net1* labels, SetObject setObject) {
    beginResetModel();
    setObject();
    labels_ = labels;
    width_ = HasObjectSet() ? ObjectWidth() : emptyWidth_;
    rowCap_ = RowsThatFit(st_, LiveCount());
    endResetModel();
  }

  State& st_;

 private:
  // The object set by the last reset (alive or not).
  virtual bool HasObjectSet() const = 0;
  // The value count of the object while it is alive, -1 when it is gone.
  virtual int LiveCount() const = 0;
  // The value width of the object set.
  virtual int ObjectWidth() const = 0;
  // The value column's text of vertex v (display or edit role).
  virtual QVariant ValueData(int v, bool edit) const = 0;
  // Stores the text as the value of vertex v: false when it is no value;
  // `stored` when the object took it.
  virtual bool StoreValue(int v, const std::string& text, bool& stored) = 0;

  net1* labels_ = nullptr;
  int width_;
  const int emptyWidth_;
  const bool vertexEditText_;
  int rowCap_ = 0;
};

class PartitionGridModel : public ValueGridModel {
  Q_OBJECT
 public:
  PartitionGridModel(State& st, QObject* parent = nullptr);
  void Reset(clu1* partition, net1* labels);
  clu1* Object() const;

 private:
  bool HasObjectSet() const override { return object_ != nullptr; }
  int LiveCount() const override;
  int ObjectWidth() const override;
  QVariant ValueData(int v, bool edit) const override;
  bool StoreValue(int v, const std::string& text, bool& stored) override;
  clu1* object_ = nullptr;
};

class VectorGridModel : public ValueGridModel {
  Q_OBJECT
 public:
  VectorGridModel(State& st, QObject* parent = nullptr);
  void Reset(vec* v, net1* labels);
  vec* Object() const;

 private:
  bool HasObjectSet() const override { return object_ != nullptr; }
  int LiveCount() const override;
  int ObjectWidth() const override;
  QVariant ValueData(int v, bool edit) const override;
  bool StoreValue(int v, const std::string& text, bool& stored) override;
  vec* object_ = nullptr;
};

// Permutation list: "<i>.<P(i)> - <label>".
class PermutationListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  PermutationListModel(State& st, QObject* parent = nullptr);
  void Reset(clu1* perm, net1* labels);
  clu1* Object() const;
  void RowChanged(int row);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  State& st_;
  clu1* object_ = nullptr;
  net1* labels_ = nullptr;
  int rowCap_ = 0;
};

// Cluster member list: one line per member and the last line
// "  Add new vertex". Short of memory it lists the first members only (the
// last line stays); false from Reset when not even the members could be
// collected.
class ClusterListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  ClusterListModel(State& st, QObject* parent = nullptr);
  bool Reset(skupina* c);
  skupina* Object() const;
  const std::vector<std::int32_t>& Members() const { return members_; }
  // The members listed: the first ShownMembers() of Members().
  int ShownMembers() const { return shown_; }
  void Added(std::int32_t v);
  void Removed(int row);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  State& st_;
  skupina* object_ = nullptr;
  std::vector<std::int32_t> members_;
  int shown_ = 0;
};

// ---- Windows ----

class ObjectWindow : public QMainWindow {
  Q_OBJECT
 public:
  ObjectWindow(State& st, const QString& designCaption, QWidget* parent = nullptr);

  // Listing mode: the caption and the lines in the read-only text area,
  // the first of them within the bounds of a window's text and the memory
  // room; the window keeps every line for "Append to Report" and "Save As".
  void ShowListing(const std::string& caption, std::vector<std::string> lines);
  bool Editing() const;
  QPlainTextEdit* Listing() const { return memo_; }
  // The line under the contents that says what the window leaves out.
  QLabel* Note() const { return note_; }
  QAction* AppendToReportAction() const { return appendAction_; }
  QAction* SaveAsAction() const { return saveAsAction_; }
  QAction* RedisplayAction() const { return redisplayAction_; }
  // "Append to Report" / "Save As" (the latter asks the file).
  void AppendToReport();
  void SaveAs();
  // Called when the window becomes active: fonts, and an editing view that
  // no longer matches the current object is rebuilt.
  virtual void Refresh();
  virtual void Redisplay() = 0;
  // The lines that "Append to Report" and "Save As" take.
  virtual std::vector<std::string> WindowLines() const;

 protected:
  // The note after a view that shows `shown` of `count` rows: none when it
  // shows all; otherwise which `rows` ("vertices", "members") are left out,
  // and that the object of the `kind` ("Partition") keeps them, saved by
  // File > <kind> > Save.
  void NoteLeftOutRows(std::size_t shown, std::size_t count, const std::string& rows,
                       const std::string& kind);
  void ShowEditor(const std::string& caption, QWidget* view);
  void AddToEditPages(QWidget* view);
  // A list page of the editing mode: uniform rows, no editing in place; a
  // double click on a row calls activate(row).
  QListView* AddListPage(QAbstractItemModel* model, std::function<void(int)> activate);
  void ApplyFonts(QWidget* view);
  void changeEvent(QEvent* e) override;
  void Present();

  State& st_;
  QStackedWidget* stack_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QLabel* note_ = nullptr;
  // The lines of the listing, all of them, as given.
  std::vector<std::string> listing_;
  QMenu* fileMenu_ = nullptr;
  QAction* appendAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* redisplayAction_ = nullptr;
  QAction* fileMenuAction_ = nullptr;
};

// The editing mode of partitions and vectors: the grid of the current
// object, labelled by the current network when it has as many vertices.
class ValueGridWindow : public ObjectWindow {
  Q_OBJECT
 public:
  void Refresh() override;
  QTableView* Grid() const { return grid_; }

 protected:
  // The window takes the model as its child; `kind` names the objects it
  // edits as the File menu does ("Partition").
  ValueGridWindow(State& st, const QString& designCaption, ValueGridModel* model,
                  const char* kind, QWidget* parent);
  // The grid of the current object, with labels when asked; nothing without
  // a current object.
  void FillGrid(bool withLabels);
  ValueGridModel* GridModel() const { return model_; }

 private:
  // The current object: its value count and the editor's caption; false when
  // there is none.
  virtual bool CurrentObject(int& count, std::string& caption) const = 0;
  // Points the model at the current object, or at none.
  virtual void ResetModel(bool current, net1* labels) = 0;

  QTableView* grid_ = nullptr;
  ValueGridModel* model_ = nullptr;
  const char* kind_;
};

class PartitionWindow : public ValueGridWindow {
  Q_OBJECT
 public:
  explicit PartitionWindow(State& st, QWidget* parent = nullptr);
  // EditPartition: the grid of the current partition, with labels.
  void EditPartition();
  void ViewPartition(clu1& partition);
  void Redisplay() override { EditPartition(); }
  void Refresh() override;
  PartitionGridModel* Model() const { return static_cast<PartitionGridModel*>(GridModel()); }

 private:
  bool CurrentObject(int& count, std::string& caption) const override;
  void ResetModel(bool current, net1* labels) override;
};

class PermutationWindow : public ObjectWindow {
  Q_OBJECT
 public:
  explicit PermutationWindow(State& st, QWidget* parent = nullptr);
  void EditPermutation();
  void ViewPermutation(clu1& perm);
  void Redisplay() override { EditPermutation(); }
  void Refresh() override;
  // The exchange behind a double click on a row (asks the other vertex).
  void ExchangeAt(int row);
  QListView* List() const { return list_; }

 private:
  QListView* list_ = nullptr;
  PermutationListModel* model_ = nullptr;
};

class VectorWindow : public ValueGridWindow {
  Q_OBJECT
 public:
  explicit VectorWindow(State& st, QWidget* parent = nullptr);
  void EditVector();
  void ViewVector(vec& v);
  void Redisplay() override { EditVector(); }
  VectorGridModel* Model() const { return static_cast<VectorGridModel*>(GridModel()); }

 private:
  bool CurrentObject(int& count, std::string& caption) const override;
  void ResetModel(bool current, net1* labels) override;
};

class ClusterWindow : public ObjectWindow {
  Q_OBJECT
 public:
  explicit ClusterWindow(State& st, QWidget* parent = nullptr);
  void EditCluster();
  void ViewCluster(skupina& c);
  // ShowVertexList: a ring listed under "Viewing Cluster   ---    <text>".
  void ShowVertexList(std::vector<std::string> lines, const std::string& text);
  void Redisplay() override { EditCluster(); }
  void Refresh() override;
  // The action behind a double click on a row: add on the last line,
  // delete (after the question) on a member line.
  void ActivateRow(int row);
  QListView* List() const { return list_; }

 private:
  void AfterChange(const std::string& oldTitle);
  QListView* list_ = nullptr;
  ClusterListModel* model_ = nullptr;
};

class HierarchyWindow : public ObjectWindow {
  Q_OBJECT
 public:
  HierarchyWindow(State& st, ClusterWindow& vertexList, QWidget* parent = nullptr);
  // ViewHierarchy: builds the tree of the current hierarchy (asks first
  // above 1000 nodes). False when the user declined.
  bool ViewHierarchy();
  void Redisplay() override { ViewHierarchy(); }
  void Refresh() override;
  QTreeWidget* Tree() const { return tree_; }
  QAction* ShowSubtreeAction() const { return showSubtree_; }
  // The Edit menu and the listing of the selected node.
  void ChangeType();
  void ChangeName();
  void Push(bool up);
  void ListSelectedNode();
  std::vector<std::string> TreeLines() const;
  std::vector<std::string> WindowLines() const override { return TreeLines(); }

 private:
  hier* Alive() const;
  vozel* SelectedNode() const;
  QTreeWidgetItem* ItemOf(const vozel* node) const;
  ClusterWindow& vertexList_;
  QTreeWidget* tree_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QAction* showSubtree_ = nullptr;
  hier* shown_ = nullptr;
  // The tree holds only the first nodes: the memory had no room for all.
  bool partial_ = false;
};

}  // namespace vexal
