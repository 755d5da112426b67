// The object windows: partitions, permutations, vectors, clusters and
// hierarchies. Each has a listing mode (read-only text, menu "File" with
// "Append to Report" and "Save As") and an editing mode (menu "Redisplay").
// The editing views are Qt model/view over the object itself, so objects of
// millions of elements open at once; every edit goes through
// core/objectedit.h, which applies it and writes its session-log line.
//
// A window keeps a pointer to the object it shows and checks, before every
// use, that the object is still in its list: an object disposed while its
// window is open is never touched.
#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QMainWindow>
#include <cstdint>
#include <string>
#include <vector>

#include "core/objects.h"

class QAction;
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

// Partition grid: columns "Vertex", "Val" and (with a label network) "Label".
class PartitionGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  PartitionGridModel(State& st, QObject* parent = nullptr);
  void Reset(clu1* partition, net1* labels);
  clu1* Object() const;
  net1* Labels() const;
  int ValueWidth() const { return width_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  State& st_;
  clu1* object_ = nullptr;
  net1* labels_ = nullptr;
  int width_ = 8;
};

// Vector grid: columns "Vertex", "Val" and (with a label network) "Label".
class VectorGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  VectorGridModel(State& st, QObject* parent = nullptr);
  void Reset(vec* v, net1* labels);
  vec* Object() const;
  net1* Labels() const;
  int ValueWidth() const { return width_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  State& st_;
  vec* object_ = nullptr;
  net1* labels_ = nullptr;
  int width_ = 11;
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
};

// Cluster member list: one line per member and the last line
// "  Add new vertex".
class ClusterListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  ClusterListModel(State& st, QObject* parent = nullptr);
  void Reset(skupina* c);
  skupina* Object() const;
  const std::vector<std::int32_t>& Members() const { return members_; }
  void Added(std::int32_t v);
  void Removed(int row);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  State& st_;
  skupina* object_ = nullptr;
  std::vector<std::int32_t> members_;
};

// ---- Windows ----

class ObjectWindow : public QMainWindow {
  Q_OBJECT
 public:
  ObjectWindow(State& st, const QString& designCaption, QWidget* parent = nullptr);

  // Listing mode: the caption and the lines in the read-only text area.
  void ShowListing(const std::string& caption, const std::vector<std::string>& lines);
  bool Editing() const;
  QPlainTextEdit* Listing() const { return memo_; }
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
  void ShowEditor(const std::string& caption, QWidget* view);
  void AddToEditPages(QWidget* view);
  void ApplyFonts(QWidget* view);
  void changeEvent(QEvent* e) override;
  void Present();

  State& st_;
  QStackedWidget* stack_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* appendAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* redisplayAction_ = nullptr;
  QAction* fileMenuAction_ = nullptr;
};

class PartitionWindow : public ObjectWindow {
  Q_OBJECT
 public:
  explicit PartitionWindow(State& st, QWidget* parent = nullptr);
  // EditPartition: the grid of the current partition, with labels.
  void EditPartition();
  void ViewPartition(clu1& partition);
  void Redisplay() override { EditPartition(); }
  void Refresh() override;
  QTableView* Grid() const { return grid_; }
  PartitionGridModel* Model() const { return model_; }

 private:
  void FillGrid(bool withLabels);
  QTableView* grid_ = nullptr;
  PartitionGridModel* model_ = nullptr;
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

class VectorWindow : public ObjectWindow {
  Q_OBJECT
 public:
  explicit VectorWindow(State& st, QWidget* parent = nullptr);
  void EditVector();
  void ViewVector(vec& v);
  void Redisplay() override { EditVector(); }
  void Refresh() override;
  QTableView* Grid() const { return grid_; }
  VectorGridModel* Model() const { return model_; }

 private:
  void FillGrid(bool withLabels);
  QTableView* grid_ = nullptr;
  VectorGridModel* model_ = nullptr;
};

class ClusterWindow : public ObjectWindow {
  Q_OBJECT
 public:
  explicit ClusterWindow(State& st, QWidget* parent = nullptr);
  void EditCluster();
  void ViewCluster(skupina& c);
  // ShowVertexList: a ring listed under "Viewing Cluster   ---    <text>".
  void ShowVertexList(const std::vector<std::string>& lines, const std::string& text);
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
};

}  // namespace vexal
