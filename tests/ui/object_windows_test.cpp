// The object editor windows and the File menu's object commands, driven
// offscreen: open, edit a cell, save, check the object, the file and the
// session-log line.
#include "objects/ui/object_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/mainmodel.h"
#include "app/menu_file.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/vectors.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

class ObjectWindows : public test::FolderTest {
 protected:
  void SetUp() override {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "object_windows_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }

  bool Logged(const std::string& line) const {
    return Log().find(line + "\r\n") != std::string::npos;
  }

  net1* Network(int n) {
    net1* net = st.NewEmptyNetwork(n, 0);
    net->vsebina = "1. net (" + std::to_string(n) + ")";
    return net;
  }

  // Types `text` into the editor of the cell and commits it with Return.
  static void TypeInto(QTableView* grid, const QModelIndex& index, const QString& text) {
    grid->setCurrentIndex(index);
    grid->edit(index);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor == nullptr) editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }

  ScriptedPlatform& platform = p;
};

TEST_F(ObjectWindows, PartitionGridEditsLogsAndSaves) {
  Network(5)->vd[3].id = "third";
  clu1* p = NewPartition(st, 5, true);
  p->p = {0, 1, 2, 9, 1, 2};
  SetObjectTitle(*p, "classes");
  PublishPartition(st, *p);

  MainWindowModel model(st);
  model.RunMenuItem("Edit2");
  PartitionWindow* w = nullptr;
  for (QWidget* x : QApplication::topLevelWidgets())
    if (x->objectName() == "Form3" && x->isVisible()) w = qobject_cast<PartitionWindow*>(x);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle().toStdString(), "Editing Partition: 1. classes (5)");
  QTableView* grid = w->Grid();
  ASSERT_EQ(grid->model()->columnCount(), 3);
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Label");
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 2)).toString(), "third");
  // Largest value 9: values in 2 characters.
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), " 9");
  // Nothing is cut: each column is at least as wide as its text.
  const QFontMetrics fm(grid->font());
  EXPECT_GE(grid->columnWidth(0), fm.horizontalAdvance(QString(11, '0')));
  EXPECT_GE(grid->columnWidth(1), fm.horizontalAdvance(QStringLiteral("Val")));

  TypeInto(grid, grid->model()->index(1, 1), "7");
  EXPECT_EQ(p->p[2], 7);
  EXPECT_TRUE(Logged("C 1 PUT 2 7")) << Log();
  // The same value again, and a text that is no number: nothing changes.
  TypeInto(grid, grid->model()->index(1, 1), "7");
  TypeInto(grid, grid->model()->index(3, 1), "x1");
  EXPECT_EQ(p->p[4], 1);
  const std::string log = Log();
  EXPECT_EQ(log.find("C 1 PUT 2 7"), log.rfind("C 1 PUT 2 7"));
  EXPECT_EQ(log.find("C 1 PUT 4"), std::string::npos);
  // A label edit changes the network and logs nothing.
  TypeInto(grid, grid->model()->index(0, 2), "first");
  EXPECT_EQ(st.CurrentNetwork->vd[1].id, "first");

  platform.AnswerFile((dir / "saved").string());
  model.RunMenuItem("Save3");
  EXPECT_EQ(ReadFile(dir / "saved.clu"), "*Vertices 5\r\n1\r\n7\r\n9\r\n1\r\n2\r\n");
  EXPECT_TRUE(Logged("C 1 WC \"" + (dir / "saved.clu").string() + "\" (5)")) << Log();

  // Disposed while shown: the window never touches it again.
  platform.Answer(Button::Yes);
  model.RunMenuItem("Dispose2");
  EXPECT_TRUE(st.Partitions.empty());
  EXPECT_EQ(st.selectors.Clustering.text, "");
  w->Refresh();
  EXPECT_EQ(grid->model()->rowCount(), 0);
  grid->repaint();
  w->close();
}

TEST_F(ObjectWindows, VectorGridLogsWithSixDecimals) {
  vec* v = NewVector(st, 8);
  for (int i = 1; i <= 8; ++i) v->p[i] = i * 10.5;
  v->vsebina = "1. values (8)";
  VectorWindow w(st);
  w.EditVector();
  EXPECT_EQ(w.windowTitle().toStdString(), "Editing Vector: 1. values (8)");
  EXPECT_EQ(w.Model()->ValueWidth(), 12);  // 84: two digits
  EXPECT_EQ(w.Grid()->model()->columnCount(), 2);
  TypeInto(w.Grid(), w.Grid()->model()->index(6, 1), "2.5");
  EXPECT_EQ(v->p[7], 2.5);
  EXPECT_TRUE(Logged("V 1 PUT 7 " + std::string(22, ' ') + "2.500000")) << Log();
  TypeInto(w.Grid(), w.Grid()->model()->index(6, 1), "abc");
  EXPECT_EQ(v->p[7], 2.5);
  // The grid's window shows the whole width of the grid.
  int columns = 0;
  for (int c = 0; c < 2; ++c) columns += w.Grid()->columnWidth(c);
  EXPECT_GE(w.width(), columns);
}

TEST_F(ObjectWindows, PermutationExchangeWritesTwoLines) {
  clu1* p = NewPartition(st, 5, false);
  p->p = {0, 1, 2, 3, 4, 5};
  SetObjectTitle(*p, "identity");
  PermutationWindow w(st);
  w.EditPermutation();
  EXPECT_EQ(w.List()->model()->data(w.List()->model()->index(2, 0)).toString().toStdString(),
            "         3.         3");
  platform.AnswerText("5");
  w.ExchangeAt(2);
  EXPECT_EQ(p->p, (std::vector<std::int32_t>{0, 1, 2, 5, 4, 3}));
  const std::string log = Log();
  const std::size_t a = log.find("P 1 PUT 5 3\r\n"), b = log.find("P 1 PUT 3 5\r\n");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  // Another permutation made current is shown when the window is activated.
  clu1* q = NewPartition(st, 2, false);
  q->p = {0, 2, 1};
  SetObjectTitle(*q, "other");
  w.Refresh();
  EXPECT_EQ(w.windowTitle().toStdString(), "Editing Permutation: 2. other (2)");
}

TEST_F(ObjectWindows, ClusterEditorAddsDeletesAndRenamesInSelector) {
  skupina* c = CreateCompleteCluster(st, 3);
  FillClusterCombo(st, st.CurrentCluster, st.selectors.Cluster);
  ClusterWindow w(st);
  w.EditCluster();
  QAbstractItemModel* m = w.List()->model();
  ASSERT_EQ(m->rowCount(), 4);
  EXPECT_EQ(m->data(m->index(3, 0)).toString(), "  Add new vertex");
  platform.AnswerText("7");
  w.ActivateRow(3);
  EXPECT_EQ(c->dimen, 4);
  EXPECT_TRUE(Logged("S 1 ADDCLS 7"));
  platform.Answer(Button::Yes);
  w.ActivateRow(0);
  EXPECT_EQ(ClusterMembers(*c), (std::vector<std::int32_t>{2, 3, 7}));
  EXPECT_TRUE(Logged("S 1 DELCLS 1"));
  EXPECT_EQ(m->data(m->index(0, 0)).toString().toStdString(), "         1.         2");
  EXPECT_EQ(st.selectors.Cluster.text, c->vsebina);
  EXPECT_EQ(st.selectors.Cluster.items.front(), c->vsebina);
  EXPECT_NE(c->vsebina.find("(3)"), std::string::npos);
  // A vertex already present changes nothing.
  platform.AnswerText("2");
  w.ActivateRow(3);
  EXPECT_EQ(c->dimen, 3);
}

TEST_F(ObjectWindows, HierarchyTreeTypesNamesAndPushes) {
  hier* h = NewHierarchy(st);
  vozel* a = AddHierarchyChild(h->k, "A", "", 0, Plain, 1, 2);
  AddHierarchyChild(h->k, "B", "", 0, Plain, 1, 3);
  AddToRing(a->cluster, 5);
  IncrementCountsUpward(a);
  h->vsebina = "1. tree (5)";
  h->dimen = 5;
  ClusterWindow list(st);
  HierarchyWindow w(st, list);
  ASSERT_TRUE(w.ViewHierarchy());
  QTreeWidget* t = w.Tree();
  ASSERT_EQ(t->topLevelItemCount(), 1);
  QTreeWidgetItem* itemA = t->topLevelItem(0)->child(0);
  EXPECT_EQ(itemA->text(0).toStdString(), " A (1)");
  t->setCurrentItem(itemA);
  for (int i = 0; i < 4; ++i) w.ChangeType();
  const std::string log = Log();
  for (int type : {1, 2, 3, 0})
    EXPECT_NE(log.find("H 1 CHTYPE [A," + std::to_string(type) + "] (5)"), std::string::npos);
  platform.AnswerText("O'Hara");
  w.ChangeName();
  EXPECT_TRUE(Logged("H 1 CHNAME [A,O&#39;Hara] (5)"));
  w.Push(false);  // A below B
  EXPECT_EQ(t->topLevelItem(0)->child(1)->text(0).toStdString(), " O'Hara (1)");
  EXPECT_EQ(t->currentItem(), t->topLevelItem(0)->child(1));
  w.Push(false);  // already last: nothing
  EXPECT_EQ(t->topLevelItem(0)->child(1)->text(0).toStdString(), " O'Hara (1)");
  // The root cannot be renamed; listing its subtree shows vertex 5.
  t->setCurrentItem(t->topLevelItem(0));
  w.ChangeName();
  w.ListSelectedNode();
  EXPECT_NE(list.Listing()->toPlainText().toStdString().find("         5"), std::string::npos);
  EXPECT_EQ(w.TreeLines().size(), 3u);
  EXPECT_EQ(w.TreeLines()[1].front(), '\t');
}

TEST_F(ObjectWindows, MillionElementsOpenAtOnce) {
  clu1* p = NewPartition(st, 1000000, true);
  for (int i = 1; i <= 1000000; ++i) p->p[i] = i % 7;
  SetObjectTitle(*p, "big");
  vec* v = NewVector(st, 1000000);
  v->vsebina = "1. big (1000000)";
  PartitionWindow pw(st);
  VectorWindow vw(st);
  pw.EditPartition();
  vw.EditVector();
  QApplication::processEvents();
  EXPECT_EQ(pw.Grid()->model()->rowCount(), 1000000);
  pw.Grid()->scrollToBottom();
  QApplication::processEvents();
}

TEST_F(ObjectWindows, ListingAsksBeforeLongListsAndCopiesToReport) {
  clu1* p = NewPartition(st, 1500, true);
  SetObjectTitle(*p, "long");
  PartitionWindow w(st);
  platform.Answer(Button::No);
  w.ViewPartition(*p);
  EXPECT_FALSE(w.Editing());
  EXPECT_EQ(w.Listing()->blockCount(), 1000);
  EXPECT_FALSE(w.RedisplayAction()->isVisible());
  w.AppendToReport();
  bool found = false;
  for (const std::string& line : st.report.Lines())
    if (line.find("Viewing Partition") != std::string::npos) found = true;
  EXPECT_TRUE(found);
}

TEST_F(ObjectWindows, ChangeLabelLogsEncodedNameAndKeepsCurrent) {
  clu1* a = NewPartition(st, 2, true);
  SetObjectTitle(*a, "a");
  clu1* b = NewPartition(st, 2, true);
  SetObjectTitle(*b, "b");
  FillPartitionCombo(st, st.CurrentPartition, st.selectors.Clustering, true);
  st.CurrentPartition = a;
  MainWindowModel model(st);
  platform.AnswerText("O'Neil \xC5\xBD");
  model.RunMenuItem("ChangeName2");
  EXPECT_EQ(a->vsebina, "1. O'Neil \xC5\xBD (2)");
  EXPECT_EQ(st.CurrentPartition, a);
  EXPECT_EQ(st.selectors.Clustering.text, a->vsebina);
  EXPECT_TRUE(Logged("C 1 CLUNAME O&#39;Neil &#381;")) << Log();
  platform.AnswerCancel();
  model.RunMenuItem("ChangeName2");
  EXPECT_EQ(a->vsebina, "1. O'Neil \xC5\xBD (2)");
}

}  // namespace
}  // namespace vexal
