// The object editor windows and the File menu's object commands, driven
// offscreen: open, edit a cell, save, check the object, the file and the
// session-log line.
#include "objects/ui/object_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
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
#include "core/text.h"
#include "core/ui/window_memory.h"
#include "objects/vectors.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Fixture for the object windows. The state `st`, the scripted platform `p`, the folder `dir` and
// the log text come from the base class. A window asks its questions through the platform, so a
// test queues the answers before the command that asks, in the order in which they will be asked.
class ObjectWindows : public test::FolderTest {
 protected:
  void SetUp() override {
    if (QApplication::instance() == nullptr) {
      // QApplication keeps references to argc and argv for its whole life, so both must be static
      // and not locals of SetUp.
      static int argc = 1;
      static char name[] = "object_windows_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }

  // The line end is part of the search, so "C 1 PUT 2 7" does not match a logged "C 1 PUT 2 70".
  // The start is not anchored: whatever stands before the text on its line is ignored.
  bool Logged(const std::string& line) const {
    return Log().find(line + "\r\n") != std::string::npos;
  }

  // Gives the new network a title with the fixed number 1, so it suits a test that makes a single
  // network.
  net1* Network(int n) {
    net1* net = st.NewEmptyNetwork(n, 0);
    net->vsebina = "1. net (" + std::to_string(n) + ")";
    return net;
  }

  // Types `text` into the editor of the cell and commits it with Return.
  static void TypeInto(QTableView* grid, const QModelIndex& index, const QString& text) {
    grid->setCurrentIndex(index);
    grid->edit(index);
    // The editor gets its focus through events, so they are run before it is looked for. If the
    // focus did not arrive, the editor is still found as a child of the grid's viewport.
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor == nullptr) editor = grid->viewport()->findChild<QLineEdit*>();
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_NE(editor, nullptr);
    // The editor opens with the old value in it; selecting everything makes the typed text replace
    // it and not extend it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }

  // Second name for the base's `p`, for tests where a local partition `p` hides the member.
  ScriptedPlatform& platform = p;
};

TEST_F(ObjectWindows, PartitionGridEditsLogsAndSaves) {
  Network(5)->vd[3].id = "third";
  clu1* p = NewPartition(st, 5, true);
  // Element 0 is a filler. The value of vertex v is p[v], and grid row r shows vertex r + 1, so
  // the 9 of vertex 3 is in row 2.
  p->p = {0, 1, 2, 9, 1, 2};
  SetObjectTitle(*p, "classes");
  PublishPartition(st, *p);

  MainWindowModel model(st);
  model.RunMenuItem("Edit2");
  PartitionWindow* w = nullptr;
  // The menu command hands back no window, so it is picked out of the application's top-level
  // widgets by object name. The visibility test skips a window of that name that is not open.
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

  // Row 1 is vertex 2, whose value goes from 2 to 7. The log line names partition 1, vertex 2 and
  // the new value.
  TypeInto(grid, grid->model()->index(1, 1), "7");
  EXPECT_EQ(p->p[2], 7);
  EXPECT_TRUE(Logged("C 1 PUT 2 7")) << Log();
  // The same value again, and a text that is no number: nothing changes.
  TypeInto(grid, grid->model()->index(1, 1), "7");
  TypeInto(grid, grid->model()->index(3, 1), "x1");
  EXPECT_EQ(p->p[4], 1);
  const std::string log = Log();
  // The first and the last occurrence are at the same place, so typing 7 a second time wrote no
  // second line.
  EXPECT_EQ(log.find("C 1 PUT 2 7"), log.rfind("C 1 PUT 2 7"));
  EXPECT_EQ(log.find("C 1 PUT 4"), std::string::npos);
  // A label edit changes the network and logs nothing.
  TypeInto(grid, grid->model()->index(0, 2), "first");
  EXPECT_EQ(st.CurrentNetwork->vd[1].id, "first");

  // The answer has no extension; the file checked below is saved.clu, so the command adds it.
  platform.AnswerFile((dir / "saved").string());
  model.RunMenuItem("Save3");
  // The five values are those of vertices 1 to 5 with the edit in place; the filler p[0] is not
  // written.
  EXPECT_EQ(ReadFile(dir / "saved.clu"), "*Vertices 5\r\n1\r\n7\r\n9\r\n1\r\n2\r\n");
  EXPECT_TRUE(Logged("C 1 WC \"" + (dir / "saved.clu").string() + "\" (5)")) << Log();

  // Disposed while shown: the window never touches it again.
  platform.Answer(Button::Yes);
  // The command asks for confirmation, hence the queued Yes. Afterwards the local `p` points to a
  // partition that is gone and must not be used, while the window is still open and has to cope
  // with that in Refresh and repaint.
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
  // Row 6 is element 7, which held 73.5.
  TypeInto(w.Grid(), w.Grid()->model()->index(6, 1), "2.5");
  EXPECT_EQ(v->p[7], 2.5);
  // The logged number is right-aligned: 22 blanks and the 8 characters of 2.500000 make a field of
  // 30, not the 12 used in the grid.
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
  // Position and value are each right-aligned in ten characters, with a dot after the position.
  // Row 2 is position 3.
  EXPECT_EQ(w.List()->model()->data(w.List()->model()->index(2, 0)).toString().toStdString(),
            "         3.         3");
  platform.AnswerText("5");
  // Starting from the identity, row 2 with the answer 5 swaps the values at positions 3 and 5, so
  // the result is still a permutation. Each changed position gets its own log line, position 5
  // before position 3.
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
  // Called directly in place of a window activation. The title must now carry number 2, as `q` is
  // the second permutation made.
  w.Refresh();
  EXPECT_EQ(w.windowTitle().toStdString(), "Editing Permutation: 2. other (2)");
}

TEST_F(ObjectWindows, ClusterEditorAddsDeletesAndRenamesInSelector) {
  skupina* c = CreateCompleteCluster(st, 3);
  // The selector has to hold the cluster before the edits, since the test later checks that both
  // its text and its list entry follow the changed title.
  FillClusterCombo(st, st.CurrentCluster, st.selectors.Cluster);
  ClusterWindow w(st);
  w.EditCluster();
  QAbstractItemModel* m = w.List()->model();
  // Three members and the closing row that adds a vertex.
  ASSERT_EQ(m->rowCount(), 4);
  EXPECT_EQ(m->data(m->index(3, 0)).toString(), "  Add new vertex");
  platform.AnswerText("7");
  // The last row asks for a vertex number and adds it; a member's row asks whether to delete that
  // member. After adding 7 and deleting 1 there are three members again, so the add row is back at
  // row 3 for the last step.
  w.ActivateRow(3);
  EXPECT_EQ(c->dimen, 4);
  EXPECT_TRUE(Logged("S 1 ADDCLS 7"));
  platform.Answer(Button::Yes);
  w.ActivateRow(0);
  EXPECT_EQ(ClusterMembers(*c), (std::vector<std::int32_t>{2, 3, 7}));
  EXPECT_TRUE(Logged("S 1 DELCLS 1"));
  // The rows are numbered by place in the list, so after vertex 1 has gone the first row reads
  // place 1, vertex 2.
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
  // Putting a vertex into the ring does not by itself update the counts shown in the tree; this
  // call raises them from A upward, which gives " A (1)" below.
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
  // Four changes take the node from Plain through types 1, 2 and 3 back to 0. The loop below
  // checks that each was logged, but not in which order.
  for (int i = 0; i < 4; ++i) w.ChangeType();
  const std::string log = Log();
  for (int type : {1, 2, 3, 0})
    EXPECT_NE(log.find("H 1 CHTYPE [A," + std::to_string(type) + "] (5)"), std::string::npos);
  platform.AnswerText("O'Hara");
  w.ChangeName();
  // In the log the apostrophe is written as a character reference, while the tree shows the name
  // as typed.
  EXPECT_TRUE(Logged("H 1 CHNAME [A,O&#39;Hara] (5)"));
  w.Push(false);  // A below B
  EXPECT_EQ(t->topLevelItem(0)->child(1)->text(0).toStdString(), " O'Hara (1)");
  // The moved node has to stay current, because the next Push acts on the current item.
  EXPECT_EQ(t->currentItem(), t->topLevelItem(0)->child(1));
  w.Push(false);  // already last: nothing
  EXPECT_EQ(t->topLevelItem(0)->child(1)->text(0).toStdString(), " O'Hara (1)");
  // The root cannot be renamed; listing its subtree shows vertex 5.
  t->setCurrentItem(t->topLevelItem(0));
  // No answer is queued here, as the root's name must stay without the user being asked for a new
  // one.
  w.ChangeName();
  w.ListSelectedNode();
  // The subtree's vertices are listed in the cluster window that was given to the hierarchy
  // window's constructor, not in the hierarchy window itself.
  EXPECT_NE(list.Listing()->toPlainText().toStdString().find("         5"), std::string::npos);
  EXPECT_EQ(w.TreeLines().size(), 3u);
  // One line per node: the root, then its two children, each level indented by a tab.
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
  // Jumping to the end makes the grid ask for its last rows, which the first screenful never
  // needs.
  pw.Grid()->scrollToBottom();
  QApplication::processEvents();
}

TEST_F(ObjectWindows, ListingAsksBeforeLongListsAndCopiesToReport) {
  clu1* p = NewPartition(st, 1500, true);
  SetObjectTitle(*p, "long");
  PartitionWindow w(st);
  // The question comes when 1000 lines are listed and more follow; No stops there, so exactly 1000
  // of the 1500 lines are shown.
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

// Short of memory each editor lists the first values only, says which are
// left out and where the whole object goes; with room again it lists all.
TEST_F(ObjectWindows, EditorsShortOfMemoryListTheFirstValuesAndSayWhereTheRestIs) {
  constexpr int n = 100000;
  clu1* part = NewPartition(st, n, true);
  SetObjectTitle(*part, "part");
  vec* v = NewVector(st, n);
  v->vsebina = "1. vec (100000)";
  clu1* perm = NewPartition(st, n, false);
  for (int i = 1; i <= n; ++i) perm->p[i] = i;
  SetObjectTitle(*perm, "perm");
  CreateCompleteCluster(st, n);
  PartitionWindow pw(st);
  VectorWindow vw(st);
  PermutationWindow mw(st);
  ClusterWindow cw(st);
  struct Case {
    ObjectWindow* window;
    // A function and not a pointer, so each check reads the model that the view has at that
    // moment, also after Redisplay.
    std::function<QAbstractItemModel*()> model;
    int extraRows;  // the cluster's "Add new vertex"
    std::string rows, kind;
  };
  const std::vector<Case> cases = {
      {&pw, [&] { return pw.Grid()->model(); }, 0, "vertices", "Partition"},
      {&vw, [&] { return vw.Grid()->model(); }, 0, "vertices", "Vector"},
      {&mw, [&] { return mw.List()->model(); }, 0, "positions", "Permutation"},
      {&cw, [&] { return cw.List()->model(); }, 1, "members", "Cluster"},
  };
  // Leaves 65536 bytes above the reserve: enough for some rows, but less than one byte for each of
  // the 100000 elements, so no editor can list them all.
  p.memory.availProcess = kWindowMemoryReserve + (std::uint64_t{64} << 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    c.window->Redisplay();
    const int shown = c.model()->rowCount() - c.extraRows;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, n);
    std::string object = c.kind;
    // The kind opens the menu path with a capital but stands inside a sentence as the object's
    // name, so "Partition" also becomes "partition".
    object[0] = static_cast<char>(std::tolower(object[0]));
    EXPECT_FALSE(c.window->Note()->isHidden());
    // With 500 rows shown the note would say that 501 to 100000 are left out; the add row of the
    // cluster is not counted.
    EXPECT_EQ(c.window->Note()->text().toStdString(),
              "Not enough memory to show all 100000 " + c.rows + " here: " + c.rows + " " +
                  std::to_string(shown + 1) + " to 100000 are left out. The " + object +
                  " keeps them: File > " + c.kind + " > Save writes them all.");
  }
  EXPECT_EQ(cw.List()->model()->data(cw.List()->model()->index(cw.List()->model()->rowCount() - 1, 0)).toString(),
            "  Add new vertex");
  // Deleting a listed member brings the next one into the list.
  const int listed = cw.List()->model()->rowCount();
  p.Answer(Button::Yes);
  cw.ActivateRow(0);
  // The count stays the same because a further member moves up into the freed room.
  EXPECT_EQ(cw.List()->model()->rowCount(), listed);
  // The add row is last, so the last member is in row listed - 2 at place listed - 1. With vertex
  // 1 deleted each place holds the vertex one higher: for listed = 501, row 499 reads place 500,
  // vertex 501.
  EXPECT_EQ(cw.List()->model()->data(cw.List()->model()->index(listed - 2, 0)).toString().toStdString(),
            IntToStrWidth(listed - 1, VertexNumberWidth) + "." + IntToStrWidth(listed, VertexNumberWidth));

  p.memory.availProcess = ~std::uint64_t{0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    c.window->Redisplay();
    // One vertex was deleted from the cluster above, so its full list is one shorter than the
    // others.
    EXPECT_EQ(c.model()->rowCount() - c.extraRows, c.kind == "Cluster" ? n - 1 : n);
    EXPECT_TRUE(c.window->Note()->isHidden());
  }
}

// A listing longer than the window's text, or than the memory has room for:
// the window shows its first lines and the rest goes whole to the report
// and to the file.
TEST_F(ObjectWindows, ListingsKeepEveryLineForTheReportAndTheFile) {
  constexpr int n = 150000;
  clu1* part = NewPartition(st, n, true);
  SetObjectTitle(*part, "long");
  PartitionWindow w(st);
  p.Answer(Button::Yes).Answer(Button::Yes);  // at the 1001st and 10001st line
  w.ViewPartition(*part);
  EXPECT_EQ(static_cast<std::size_t>(w.Listing()->blockCount()), kShownTextLines);
  const std::string every = " File > Save As and Append to Report take every line.";
  EXPECT_EQ(w.Note()->text().toStdString(),
            "Lines " + std::to_string(kShownTextLines + 1) + " to 150000 of the listing are not shown in "
            "this window, which keeps only the first lines." + every);
  p.AnswerFile(Path("listing.rep"));
  w.SaveAs();
  // The partition was never filled, so each vertex has value 0, and the last line is that of
  // vertex 150000.
  const std::string last = IntToStrWidth(n, VertexNumberWidth) + ". " + IntToStrWidth(0, VertexNumberWidth);
  const std::string saved = ReadFile(dir / "listing.rep");
  // One line end per vertex: the saved file holds the lines beyond those shown and no caption.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), n);
  EXPECT_NE(saved.find("\r\n" + last + "\r\n"), std::string::npos);

  p.memory.availProcess = kWindowMemoryReserve + (std::uint64_t{1} << 20);
  // Both questions come again, although far fewer than 10000 lines fit in the window: they go by
  // the length of the listing, not by what is shown.
  p.Answer(Button::Yes).Answer(Button::Yes);
  w.ViewPartition(*part);
  const int shown = w.Listing()->blockCount();
  EXPECT_GT(shown, 1);
  EXPECT_LT(shown, 10000);
  EXPECT_EQ(w.Note()->text().toStdString(), "Not enough memory to show lines " + std::to_string(shown + 1) +
                                                " to 150000 of the listing in this window." + every);
  const std::size_t before = st.report.size();
  w.AppendToReport();
  EXPECT_GE(st.report.size(), before + n);
  // After the block's empty line, dashes, caption and dashes.
  EXPECT_EQ(st.report.Lines()[before + 4 + n - 1], last);
  // An editor shown afterwards has no note of the listing.
  p.memory.availProcess = ~std::uint64_t{0};
  w.EditPartition();
  EXPECT_TRUE(w.Note()->isHidden());
}

// A hierarchy whose tree the memory has no room for: the tree shows its
// first nodes, and the File menu's lines are those of the whole hierarchy.
TEST_F(ObjectWindows, HierarchyTreeShortOfMemoryShowsPartButCopiesAll) {
  hier* h = NewHierarchy(st);
  for (int a = 0; a < 30; ++a) {
    vozel* top = AddHierarchyChild(h->k, "g" + std::to_string(a), "", 0, Plain, 1, 2 + a);
    // 30 groups of 100 nodes, the groups themselves and the root make 3031 nodes.
    for (int b = 0; b < 100; ++b) AddHierarchyChild(top, "v" + std::to_string(a * 100 + b), "", 0, Plain, 0, 40 + a * 100 + b);
  }
  h->vsebina = "1. tree (3031)";
  ClusterWindow list(st);
  HierarchyWindow w(st, list);
  p.Answer(Button::Yes);  // above 1000 nodes
  ASSERT_TRUE(w.ViewHierarchy());
  // Taken while there is memory for the whole tree, as the reference for the lines read again when
  // it is cut short.
  const std::vector<std::string> whole = w.TreeLines();
  ASSERT_EQ(whole.size(), 3031u);
  EXPECT_TRUE(w.Note()->isHidden());

  p.memory.availProcess = kWindowMemoryReserve + (std::uint64_t{1} << 20);
  p.Answer(Button::Yes);
  ASSERT_TRUE(w.ViewHierarchy());
  int items = 0;
  // The iterator walks through nested items too, so the count includes the root, the groups and
  // their children.
  for (QTreeWidgetItemIterator it(w.Tree()); *it; ++it) ++items;
  EXPECT_GT(items, 1);
  EXPECT_LT(items, 3031);
  EXPECT_EQ(w.Note()->text().toStdString(),
            "Not enough memory to show all 3031 nodes here: " + std::to_string(3031 - items) +
                " nodes are left out. File > Save As and Append to Report take the whole hierarchy.");
  // The lines must come from the hierarchy and not from the tree widget, which now lacks some of
  // the nodes.
  EXPECT_EQ(w.TreeLines(), whole);
}

TEST_F(ObjectWindows, ChangeLabelLogsEncodedNameAndKeepsCurrent) {
  clu1* a = NewPartition(st, 2, true);
  SetObjectTitle(*a, "a");
  clu1* b = NewPartition(st, 2, true);
  SetObjectTitle(*b, "b");
  FillPartitionCombo(st, st.CurrentPartition, st.selectors.Clustering, true);
  // Makes the first partition current although `b` was made last, so a rename that switched to
  // another partition would show.
  st.CurrentPartition = a;
  MainWindowModel model(st);
  // The two bytes are the UTF-8 form of character 381. The title keeps them as they are, with its
  // number and size around the new name, while the log writes &#381;.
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
