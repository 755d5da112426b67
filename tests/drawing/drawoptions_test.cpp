// The option commands of the drawing window, run as its menu items run them:
// what the picture then paints, which settings lines they make the settings
// file hold, their questions and refusals, and the transforms against
// coordinates computed by hand.
#include "drawing/drawoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/test_folder.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/colors.h"
#include "drawing/components_layout.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// A view that keeps what it was given and can save a bitmap file.
class FakeView : public DrawingView {
 public:
  int ClientWidth() const override { return 400; }
  int ClientHeight() const override { return 300; }
  void Present(const DisplayList&, bool, const std::string&) override { ++presents; }
  bool SaveBitmap(const std::string& fileName, std::string&) override {
    std::ofstream(fileName, std::ios::binary) << "BM";
    return true;
  }
  void ApplyRealProportions() override { ++proportions; }
  void ShowColourTable(int table) override { tables.push_back(table); }
  int presents = 0, proportions = 0;
  std::vector<int> tables;
};

class DrawOptions : public test::FolderTest {
 public:  // the rows of the tables reach the fixture from lambdas
  using FolderTest::dir;
  using FolderTest::p;
  using FolderTest::st;

  void SetUp() override {
    session.view = &view;
    // alpha (0.2, 0.2) - beta (0.8, 0.2): edge of value 3, relation 1, label e12;
    // beta -> gamma (0.5, 0.8): arc of value -2, relation 2, label a23;
    // gamma -> alpha: arc of value 1, relation 1.
    net = st.NewEmptyNetwork(3, 0);
    net->vd[1].id = "alpha", net->vd[2].id = "beta", net->vd[3].id = "gamma";
    ResetLayout();
    AddLine(*net, 1, 2, 1, 1, 3.0, true, " l e12", 0);
    AddLine(*net, 2, 3, 1, 2, -2.0, false, " l a23", 0);
    AddLine(*net, 3, 1, 1, 1, 1.0, false, {}, 0);
  }
  void ResetLayout() {
    const double xy[4][2] = {{0, 0}, {0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}};
    for (int v = 1; v <= 3; ++v) net->vd[v].x = xy[v][0], net->vd[v].y = xy[v][1], net->vd[v].z = 0.5;
  }

  // Runs a menu item; paints as the window does when the item asks for it.
  bool Run(const char* name) {
    bool repaint = false;
    EXPECT_TRUE(RunDrawOptionItem(session, name, repaint)) << name;
    if (repaint) session.DrawNetwork(ws.draw.MarkMode, true);
    return repaint;
  }
  const DisplayList& List() const { return session.list; }
  std::vector<std::string> Texts() const { return List().texts; }
  bool HasText(const std::string& t) const {
    const auto& ts = List().texts;
    return std::find(ts.begin(), ts.end(), t) != ts.end();
  }
  std::vector<const PictureItem*> Items(PictureKind kind) const {
    std::vector<const PictureItem*> out;
    for (const PictureItem& it : List().items)
      if (it.kind == kind) out.push_back(&it);
    return out;
  }

  WindowSettings ws;
  DrawingSession session{st, ws.draw};
  FakeView view;
  net1* net = nullptr;
};

// ---- What the picture paints after an option ----

TEST_F(DrawOptions, EachOptionChangesWhatThePicturePaints) {
  struct Row {
    const char* item;
    std::function<void(DrawOptions&)> before;  // answers and objects
    std::function<void(DrawOptions&)> check;   // on the picture painted after the item
  };
  const Colour edgeRelationColour = ClusterColorValue(1, st.options.RelationColors);
  const std::vector<Row> rows = {
      {"Number1", nullptr,
       [](DrawOptions& t) {
         EXPECT_TRUE(t.HasText("1") && t.HasText("2") && t.HasText("3"));
         EXPECT_FALSE(t.HasText("alpha"));
       }},
      {"No1", nullptr, [](DrawOptions& t) { EXPECT_TRUE(t.Texts().empty()); }},
      {"NoLabelsnoArrows1", nullptr,
       [](DrawOptions& t) {
         EXPECT_TRUE(t.Texts().empty());
         EXPECT_TRUE(t.Items(PictureKind::Polygon).empty());  // no arrow heads
       }},
      {"withValues1", nullptr,
       [](DrawOptions& t) { EXPECT_TRUE(t.HasText("3") && t.HasText("-2") && t.HasText("1")); }},
      {"withLabels1", nullptr, [](DrawOptions& t) { EXPECT_TRUE(t.HasText("e12") && t.HasText("a23")); }},
      {"Edges2", nullptr, [](DrawOptions& t) { EXPECT_EQ(t.Items(PictureKind::Line).size(), 2u); }},
      {"Arcs1", nullptr,
       [](DrawOptions& t) {
         EXPECT_EQ(t.Items(PictureKind::Line).size(), 1u);
         EXPECT_TRUE(t.Items(PictureKind::Polygon).empty());
       }},
      {"Relations2", [](DrawOptions& t) { t.p.AnswerText("2"); },
       [](DrawOptions& t) {
         ASSERT_EQ(t.Items(PictureKind::Line).size(), 1u);
         EXPECT_TRUE(t.Items(PictureKind::Line)[0]->dotted);  // the arc of value -2
       }},
      {"DifferentWidths2", nullptr,
       [](DrawOptions& t) {
         std::vector<float> widths;
         for (const PictureItem* it : t.Items(PictureKind::Line)) widths.push_back(it->penWidth);
         EXPECT_EQ(widths, (std::vector<float>{3, 2, 1}));
       }},
      {"ofLines1", [](DrawOptions& t) { t.p.AnswerText("3"); },
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Line)) EXPECT_EQ(it->penWidth, 3);
       }},
      {"Greyscale1", nullptr,
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Line)) {
           EXPECT_EQ(RedOf(it->pen), GreenOf(it->pen));
           EXPECT_EQ(GreenOf(it->pen), BlueOf(it->pen));
         }
         EXPECT_NE(t.Items(PictureKind::Line)[0]->pen, t.Items(PictureKind::Line)[2]->pen);  // 3 and 1
       }},
      {"RelationNumber1", nullptr,
       [edgeRelationColour](DrawOptions& t) { EXPECT_EQ(t.Items(PictureKind::Line)[0]->pen, edgeRelationColour); }},
      {"ofVertices1", [](DrawOptions& t) { t.p.AnswerText("10"); },
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Ellipse))
           EXPECT_FLOAT_EQ(t.List().points[it->first + 1].x, 10);
       }},
      {"ofVerticesBorder1", [](DrawOptions& t) { t.p.AnswerText("2"); },
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Ellipse)) EXPECT_EQ(it->penWidth, 2);
       }},
      {"Drawvertex1", [](DrawOptions& t) { t.ws.draw.VertexSize = 0; },
       [](DrawOptions& t) {
         EXPECT_TRUE(t.Items(PictureKind::Ellipse).empty());
         EXPECT_TRUE(t.Texts().empty());
         EXPECT_EQ(t.Items(PictureKind::Line).size(), 3u);
       }},
      {"Dreaattachedlines1", [](DrawOptions& t) { t.ws.draw.VertexSize = 0; },
       [](DrawOptions& t) { EXPECT_TRUE(t.Items(PictureKind::Line).empty()); }},
      {"Fixedsizes1", [](DrawOptions& t) { t.net->vd[1].z = 0.2; },
       [](DrawOptions& t) {  // without perspective a vertex at z 0.2 keeps the size 4
         for (const PictureItem* it : t.Items(PictureKind::Ellipse))
           EXPECT_FLOAT_EQ(t.List().points[it->first + 1].x, 4);
       }},
      {"ShowSubLabel1", [](DrawOptions& t) { t.p.AnswerText("2").AnswerText("3"); },
       [](DrawOptions& t) { EXPECT_TRUE(t.HasText("lp") && t.HasText("et") && t.HasText("am")); }},
      {"PartitionClasses1",
       [](DrawOptions& t) {
         clu1* c = NewPartition(t.st, 3, true);
         c->p[1] = 7;
       },
       [](DrawOptions& t) { EXPECT_TRUE(t.HasText("(7) alpha")); }},
      {"VectorValues1",
       [](DrawOptions& t) {
         vec* v = NewVector(t.st, 3);
         v->p[1] = 1.5;
       },
       [](DrawOptions& t) { EXPECT_TRUE(t.HasText("[1.50] alpha")); }},
      {"DecimalPlaces1",
       [](DrawOptions& t) {
         vec* v = NewVector(t.st, 3);
         v->p[1] = 1.75;
         t.ws.draw.VectorValues1 = true;
         t.p.AnswerText("1");
       },
       [](DrawOptions& t) { EXPECT_TRUE(t.HasText("[1.8] alpha") || t.HasText("[1.7] alpha")); }},
      {"SelectedGroup1",
       [](DrawOptions& t) {
         NewCluster(t.st);
         AddVertexToCurrentCluster(t.st, 2);
       },
       [](DrawOptions& t) { EXPECT_EQ(t.Texts(), std::vector<std::string>{"beta"}); }},
      {"UseThirdPartitionforFontSize1",
       [](DrawOptions& t) {
         clu1* c = NewPartition(t.st, 3, true);
         c->p[1] = 0, c->p[2] = 2, c->p[3] = 3;
         c->vsebina = "9. Font sizes (3)";
         t.st.selectors.TretjiPart.text = c->vsebina;
       },
       [](DrawOptions& t) {
         EXPECT_FALSE(t.HasText("alpha"));
         std::vector<float> sizes;
         for (const PictureItem* it : t.Items(PictureKind::Text)) sizes.push_back(it->fontSize);
         EXPECT_EQ(sizes, (std::vector<float>{10, 11}));
       }},
      {"Select6", [](DrawOptions& t) { t.p.AnswerText("12"); },
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Text)) EXPECT_EQ(it->fontSize, 12);
       }},
      {"Select1", [](DrawOptions& t) { t.p.AnswerColour(0x00FF00); },
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Ellipse)) EXPECT_EQ(it->brush, 0x00FF00u);
       }},
      {"Select5", [](DrawOptions& t) { t.p.AnswerColour(0x0000FF); },
       [](DrawOptions& t) {
         for (const PictureItem* it : t.Items(PictureKind::Text)) EXPECT_EQ(it->pen, 0x0000FFu);
       }},
      {"BackGround1", [](DrawOptions& t) { t.p.AnswerColour(0x112233); },
       [](DrawOptions& t) { EXPECT_EQ(t.List().background, 0x112233u); }},
      {"Default2", [](DrawOptions& t) { t.ws.draw.EdgeColor = 0x00FF00; },
       [](DrawOptions& t) {
         EXPECT_EQ(t.List().background, 0xC0C0C0u);
         EXPECT_EQ(t.Items(PictureKind::Line)[0]->pen, 0xFF0000u);
       }},
      {"Edit1",  // GraphOnly on a zoomed picture with values and prefixes
       [](DrawOptions& t) {
         t.session.ds.area = VisibleArea{0.1, 0.1, 0.6, 0.6};
         t.ws.draw.LineMarks = 2;
         t.ws.draw.PartitionClasses1 = true;
       },
       [](DrawOptions& t) {
         EXPECT_TRUE(t.session.ds.area.Full());
         EXPECT_TRUE(t.Texts().empty());
         EXPECT_TRUE(t.Items(PictureKind::Polygon).empty());
         EXPECT_EQ(t.ws.draw.MarkMode, 4);
         EXPECT_FALSE(t.ws.draw.PartitionClasses1);
         EXPECT_EQ(t.view.proportions, 1);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    // Each row starts from the options at start and the fixture's objects.
    ws = WindowSettings{};
    session.ds = DrawingState{};
    st.options.DecimalPlaces = 2;
    st.CurrentPartition = nullptr, st.CurrentVector = nullptr, st.CurrentCluster = nullptr;
    for (int v = 1; v <= 3; ++v) net->vd[v].z = 0.5;
    if (row.before) row.before(*this);
    const int presents = view.presents;
    ASSERT_TRUE(Run(row.item));
    EXPECT_EQ(view.presents, presents + 1);  // painted at once
    EXPECT_EQ(p.PendingAnswers(), 0u);
    row.check(*this);
  }
}

// ---- Settings lines ----

TEST_F(DrawOptions, MenuItemsWriteTheirSettingsLines) {
  struct Row {
    const char* item;
    std::vector<std::string> answers;
    std::string line;  // a line of the settings file afterwards
  };
  const std::vector<Row> rows = {
      {"Arrowsinthemiddle1", {}, "Arrowsinthemiddle1"},
      {"Redrawduringmoving1", {}, "Redrawduringmoving1"},
      {"aftermoving1", {}, "Redrawaftermoving1"},
      {"onpaint1", {}, "Redrawonpaint1"},
      {"RealProportions1", {}, "RealProportions1"},
      {"ofVertices1", {"0"}, "ofVertices1"},
      {"Drawvertex1", {}, "Drawvertex1"},
      {"Dreaattachedlines1", {}, "Drawattachedlines1"},
      {"Number1", {}, "Form8.MarkVerticesUsing 2"},
      {"withLabels1", {}, "Form8.withLabels1"},
      {"withValues1", {}, "Form8.withValues1"},
      {"DefinedonInputFile1", {}, "Form8.DefinedonInputFile1"},
      {"AsDefinedonInputFile1", {}, "Form8.AsDefinedonInputFile1"},
      {"RelationNumber1", {}, "Form8.Edges1.Tag 3"},
      {"DefinedonInputFile2", {}, "Form8.Lines1.Tag 2"},
      {"Stopafterfirstinterrupt1", {}, "Form8.Stopafterfirstinterrupt1"},
      {"Circular1", {}, "Form8.Circular1"},
      {"Given1", {}, "Form8.Given1"},
      {"Givenz1", {}, "Form8.Givenz1"},
      {"Dissimilarities1", {}, "Form8.Dissimilarities1"},
      {"Realsizes1", {}, "Form8.realsizes1"},
      {"VectorValues1", {}, "MarkUsingVector"},
      {"PartitionClasses1", {}, "MarkUsingPartition"},
      {"DecimalPlaces1", {"4"}, "DecimalPlaces 4"},
      {"UseColors1", {}, "UseColors1"},
      {"UseGrayScale1", {}, "UseGrayScale1"},
      {"DifferentWidths1", {}, "DifferentWidths1"},
      {"Greyscale1", {}, "Greyscale1"},
      {"DifferentWidths2", {}, "Form8.DifferentWidths2"},
      {"SecondPartitionforFont1", {}, "Form8.SecondPartitionforFont1"},
      {"UseThirdPartitionforFontSize1", {}, "Form8.UseThirdPartitionforFontSize1"},
      {"SelectedGroup1", {}, "Form8.SelectedGroup1"},
      {"Stopevery30sek1", {"45"}, "Every 45 seconds"},
      {"Factor1", {"2.5"}, "FruchtFaktor 2.50"},
      {"ofLines1", {"3"}, "Form8.SizeofLines 3.0000000000"},
      {"ofArrows2", {"9"}, "Form8.SizeofArrows 9.0000000000"},
      {"ShowSubLabel1", {"2", "5"}, "Form8.LabelStop 5"},
  };
  auto lines = [this]() {
    std::vector<std::string> out;
    std::istringstream in(SettingsFileText(st, ws));
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
    return out;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    for (const std::string& a : row.answers) p.AnswerText(a);
    const auto was = lines();
    EXPECT_EQ(std::count(was.begin(), was.end(), row.line), 0);
    Run(row.item);
    const auto now = lines();
    EXPECT_EQ(std::count(now.begin(), now.end(), row.line), 1);
  }
  // Everything the items changed comes back from the file they make.
  const std::string file = (dir / "vexal.ini").string();
  ASSERT_TRUE(WriteSettingsFile(st, file, ws));
  DrawWindowSettings read;
  State other{p};
  ASSERT_TRUE(ReadDrawWindowSettings(other, file, read));
  read.place = ws.draw.place;
  EXPECT_EQ(read, ws.draw);
  EXPECT_EQ(other.options.FruchtFaktor, 2.5);
  EXPECT_EQ(other.options.DecimalPlaces, 4);
}

// ---- Questions and refusals ----

TEST_F(DrawOptions, SizesColoursAndListsAskAsTheyShould) {
  const DrawMenuItem* sizes = FindDrawOptionItem("ofVertices1");
  ASSERT_NE(sizes, nullptr);
  // AutoSize: 0 checks the item and marks its caption; 5 undoes both.
  p.AnswerText("0");
  Run("ofVertices1");
  EXPECT_TRUE(ws.draw.ofVertices1);
  EXPECT_EQ(sizes->dynamicCaption(session), "of Vertices (AutoSize)");
  p.AnswerText("5");
  Run("ofVertices1");
  EXPECT_FALSE(ws.draw.ofVertices1);
  EXPECT_EQ(sizes->dynamicCaption(session), "of Vertices");
  // A negative or absurd size is refused and asked again; Cancel keeps the size.
  p.AnswerText("-3").AnswerText("1e9").AnswerCancel();
  EXPECT_FALSE(Run("ofVertices1"));
  EXPECT_EQ(ws.draw.VertexSize, 5);
  EXPECT_EQ(p.messages.size(), 2u);
  // Switching Different Widths off after a width of 3 gives widths 1 and 7.
  ws.draw.DifferentWidths2 = true;
  ws.draw.LineWidth = 3, ws.draw.ArrowSize = 20;
  Run("DifferentWidths2");
  EXPECT_EQ(ws.draw.LineWidth, 1);
  EXPECT_EQ(ws.draw.ArrowSize, 7);
  // Relations: a list keeps only its relations, an empty answer removes the
  // filter, and a text that is no list is told and asked again.
  p.AnswerText("1-3,6");
  Run("Relations2");
  EXPECT_TRUE(session.ds.relations.Passes(2) && session.ds.relations.Passes(6));
  EXPECT_FALSE(session.ds.relations.Passes(4) || session.ds.relations.Passes(7));
  p.AnswerText("one").AnswerText("");
  Run("Relations2");
  EXPECT_FALSE(session.ds.relations.present);
  EXPECT_EQ(p.queries.back().text, "one");  // the typed text proposed again
  EXPECT_EQ(p.queries[p.queries.size() - 2].text, "1-3,6");  // the last list proposed
  // Cancel in a colour dialog changes nothing and paints nothing.
  const int presents = view.presents;
  p.AnswerCancel();
  EXPECT_FALSE(Run("Select2"));
  EXPECT_EQ(view.presents, presents);
  // The sublabel refuses a start of 0 and an end before the start.
  p.AnswerText("0").AnswerText("3").AnswerText("2").AnswerText("4");
  Run("ShowSubLabel1");
  EXPECT_EQ(ws.draw.LabelStart, 3);
  EXPECT_EQ(ws.draw.LabelStop, 4);
  // Cancelling Decimal Places sets the decimal places to 0.
  st.options.DecimalPlaces = 3;
  p.AnswerCancel();
  Run("DecimalPlaces1");
  EXPECT_EQ(st.options.DecimalPlaces, 0);
  // The colour views open the Options dialog's panels on their tables.
  Run("Vertices2"), Run("Font2"), Run("RelationColors1");
  EXPECT_EQ(view.tables, (std::vector<int>{1, 2, 0}));
}

TEST_F(DrawOptions, LayoutOptionsOfTheEnergyLayouts) {
  // The interrupt period: its caption shows the period in force, also after Cancel.
  session.ds.InterruptOn = false;
  p.AnswerText("-5").AnswerText("12");
  Run("Stopevery30sek1");
  EXPECT_TRUE(session.ds.InterruptOn);
  EXPECT_EQ(ws.draw.InterruptPeriod, 12);
  EXPECT_EQ(ws.draw.Stopevery30sek1Caption, "Every 12 seconds");
  p.AnswerCancel();
  Run("Stopevery30sek1");
  EXPECT_EQ(ws.draw.Stopevery30sek1Caption, "Every 12 seconds");
  Run("Donotstop1");
  EXPECT_FALSE(session.ds.InterruptOn);
  // The factor: negative asked again; 0 restores the factor it had.
  p.AnswerText("-1").AnswerText("2");
  Run("Factor1");
  EXPECT_EQ(st.options.FruchtFaktor, 2);
  p.AnswerText("0");
  Run("Factor1");
  EXPECT_EQ(st.options.FruchtFaktor, 2);
  EXPECT_EQ(p.queries.back().caption, "Optimal distance among vertices");
  // Given z reaches the layouts: a 2D layout never moves z, so the given
  // depths survive (rescaled); without it every vertex gets z 0.5.
  Run("Given1");
  for (bool given : {true, false}) {
    if (given != ws.draw.Givenz1) Run("Givenz1");
    ResetLayout();
    net->vd[2].z = 0.9;
    ASSERT_TRUE(EnergyLayout(session.Env(), 7));
    if (given) EXPECT_GT(net->vd[2].z, net->vd[1].z + 0.5);
    else EXPECT_DOUBLE_EQ(net->vd[2].z, net->vd[1].z);
  }
  EXPECT_EQ(ws.draw.StartingPositionMode, 'g');
}

// ---- Transforms against coordinates computed by hand ----

TEST_F(DrawOptions, TransformsMoveVerticesWhereTheyBelong) {
  struct Row {
    const char* item;
    std::vector<std::string> answers;
    VisibleArea area;
    double x, y, z;     // vertex 1 before
    double ex, ey, ez;  // and after
    const char* log;    // the log line, "" for none
  };
  const VisibleArea all{};
  const std::vector<Row> rows = {
      {"Translate1", {"0.1", "-0.2", "0.05"}, all, 0.2, 0.2, 0.5, 0.3, 0.0, 0.55,
       "E 1 TRANSLATELAYOUT 0.100 -0.200 0.050"},
      // Zoomed: only the vertices inside the area move.
      {"Translate1", {"0.1", "0", "0"}, {0.5, 0.5, 1, 1}, 0.2, 0.2, 0.5, 0.2, 0.2, 0.5,
       "E 1 TRANSLATELAYOUT 0.100 0.000 0.000"},
      // About the centre of the area (0.5, 0.5) and z about 0.5.
      {"Resize1", {"2", "0.5", "3"}, all, 0.2, 0.2, 0.6, -0.1, 0.35, 0.8,
       "E 1 RESIZELAYOUT 2.000 0.500 3.000"},
      // 90 typed turns by -90 degrees: (0.2, 0.2) is (-0.3, -0.3) from the centre.
      {"Rotate1", {"90"}, all, 0.2, 0.2, 0.5, 0.2, 0.8, 0.5, "E 1 ROTATELAYOUT -90.000"},
      {"Reflect1", {}, all, 0.2, 0.3, 0.5, 0.2, 0.7, 0.5, "E 1 REFLECTYAXIS"},
      // Focus (0.5, 0.5), k = 1: x = 0.5 + D (k+1) r / (k r + 1) with D = -0.5, r = 0.6.
      {"Cartesian1", {"1"}, all, 0.2, 0.5, 0.5, 0.5 - 0.5 * 2 * 0.6 / 1.6, 0.5, 0.5, ""},
      // Polar on the ray to the left: the boundary at x = 0, rho_B 0.5, r 0.6.
      {"Polar1", {"1"}, all, 0.2, 0.5, 0.5, 0.5 - 0.5 * 2 * 0.6 / 1.6, 0.5, 0.5, ""},
      {"Cartesian1", {"0"}, all, 0.2, 0.3, 0.5, 0.2, 0.3, 0.5, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    session.ds.area = row.area;
    ResetLayout();
    datav& d = net->vd[1];
    d.x = row.x, d.y = row.y, d.z = row.z;
    for (const std::string& a : row.answers) p.AnswerText(a);
    EXPECT_TRUE(Run(row.item));  // the transforms paint again
    EXPECT_NEAR(d.x, row.ex, 1e-12);
    EXPECT_NEAR(d.y, row.ey, 1e-12);
    EXPECT_NEAR(d.z, row.ez, 1e-12);
    if (*row.log) {
      EXPECT_NE(Log().find(std::string(row.log) + "\r\n"), std::string::npos);
    }
  }
  // Fit Area: per axis each coordinate goes to (c - lo) / (hi - lo) with the
  // range widened by 0.05 on both sides (x 0.2..0.8, y 0.2..0.8, one z).
  ResetLayout();
  session.ds.area = all;
  Run("maxxmaxymaxz1");
  EXPECT_NEAR(net->vd[1].x, 0.05 / 0.7, 1e-12);
  EXPECT_NEAR(net->vd[3].y, 0.65 / 0.7, 1e-12);
  EXPECT_NEAR(net->vd[1].z, 0.5, 1e-12);
}

TEST_F(DrawOptions, SpinKeysScrollBarsAndTheirRefusals) {
  // The spin step of 90 degrees, then the keys.
  p.AnswerText("90");
  Run("Stepindegrees21");
  EXPECT_EQ(FindDrawOptionItem("Stepindegrees21")->dynamicCaption(session), "Step in Degrees: 90.000");
  datav& d = net->vd[3];  // (0.5, 0.8, 0.5): 0.3 below the centre
  const int presents = view.presents;
  DrawWindowKey(session, 'x');  // about x: y - 0.5 goes to -(z - 0.5)
  EXPECT_NEAR(d.y, 0.5, 1e-12);
  EXPECT_NEAR(d.z, 0.2, 1e-12);
  DrawWindowKey(session, 'X');
  EXPECT_NEAR(d.y, 0.8, 1e-12);
  EXPECT_NEAR(d.z, 0.5, 1e-12);
  DrawWindowKey(session, 'q');  // any other key only paints
  EXPECT_EQ(view.presents, presents + 3);
  // The axis is typed with y upwards and stored with y downwards; the
  // question shows the stored axis, so answering it unchanged flips y.
  p.AnswerText("0 1 0");
  Run("Normal1");
  EXPECT_NEAR(session.ds.SpinNormal[1], -1, 1e-12);
  p.AnswerText("0.00 -1.00 0.00");
  Run("Normal1");
  EXPECT_EQ(p.queries.back().text, "0.00 -1.00 0.00");
  EXPECT_NEAR(session.ds.SpinNormal[1], 1, 1e-12);
  // The axis 0 0 0 is the axis out of the picture.
  const std::size_t messages = p.messages.size();
  p.AnswerText("0 0 0");
  Run("Normal1");
  EXPECT_EQ(p.messages.size(), messages);
  EXPECT_EQ(session.ds.SpinNormal, (std::array<double, 3>{0, 0, 1}));
  p.AnswerText("2 0 0");
  Run("Normal1");
  EXPECT_NEAR(session.ds.SpinNormal[0], 1, 1e-12);
  p.AnswerText("0").AnswerCancel();
  Run("Stepindegrees21");
  EXPECT_EQ(p.messages.back().text, "The step in degrees must not be 0!");
  EXPECT_EQ(session.ds.SpinStep, 90);
  // Spin around: -7 degrees by 2 is three steps of -2 and one of -1 about the axis x.
  session.ds.SpinStep = 2;
  d.x = 0.5, d.y = 0.8, d.z = 0.5;
  p.AnswerText("-7");
  const int before = view.presents;
  Run("N3DSpin1");
  EXPECT_EQ(view.presents, before + 4);
  EXPECT_NEAR(d.y, 0.5 + 0.3 * std::cos(7 * M_PI / 180), 1e-12);
  EXPECT_NEAR(d.z, 0.5 + 0.3 * std::sin(7 * M_PI / 180), 1e-12);
  EXPECT_NE(Log().find("E 1 ROT3D 1.000 0.000 0.000 -7 2.000\r\n"), std::string::npos);
  // Many small steps are all made and painted (the clock stands still: no
  // question whether to go on), the remainder of 0 degrees last.
  session.ds.SpinStep = 0.001;
  const std::size_t asked = p.messages.size();
  p.AnswerText("3");
  const int presented = view.presents;
  Run("N3DSpin1");
  EXPECT_EQ(p.messages.size(), asked);
  EXPECT_GE(view.presents - presented, 3000);
  EXPECT_NE(Log().find("E 1 ROT3D 1.000 0.000 0.000 3 0.001\r\n"), std::string::npos);
  // Scroll bars: on the whole layout an arrow turns about y (horizontal bar)...
  session.ds.SpinStep = 90;
  d.x = 0.8, d.y = 0.5, d.z = 0.5;
  NavigationScroll(session, true, 4900, 1);
  EXPECT_NEAR(d.x, 0.5, 1e-12);
  EXPECT_NEAR(d.z, 0.8, 1e-12);
  // ...and on a zoomed view the bar pans the area to its position.
  session.ds.area = VisibleArea{0.2, 0.1, 0.6, 0.5};
  NavigationScroll(session, true, 2500, 0);
  EXPECT_NEAR(session.ds.area.XMin, 0.15, 1e-12);
  EXPECT_NEAR(session.ds.area.XMax, 0.55, 1e-12);
  NavigationScroll(session, false, 10000, 0);
  EXPECT_NEAR(session.ds.area.YMin, 0.6, 1e-12);
  EXPECT_NEAR(session.ds.area.YMax, 1.0, 1e-12);
  EXPECT_NEAR(d.x, 0.5, 1e-12);  // panning turns nothing
}

TEST_F(DrawOptions, BitmapKeepsItsFolderAndTellsAFileItCannotWrite) {
  const fs::path pictures = dir / "pictures";
  fs::create_directories(pictures);
  p.AnswerFile((pictures / "net").string());
  ASSERT_TRUE(ExportBitmapDialog(session));
  EXPECT_EQ(p.fileDialogs.back().filter, "Windows bitmap (*.bmp)|*.bmp");
  EXPECT_EQ(st.Export_Dir, pictures.string());
  EXPECT_TRUE(fs::exists(pictures / "net.bmp"));
  EXPECT_NE(Log().find("E 1 BITMAP 0 0 0 0 0 \"" + (pictures / "net.bmp").string() + "\"\r\n"),
            std::string::npos);
  // The next dialog starts in that folder; a name it cannot write is told
  // and nothing is painted or logged.
  const std::string bad = (dir / "missing" / "net.bmp").string();
  p.AnswerFile(bad);
  const int presents = view.presents;
  EXPECT_FALSE(ExportBitmapDialog(session));
  EXPECT_EQ(p.fileDialogs.back().initialDir, pictures.string());
  EXPECT_EQ(p.messages.back().text, "It is not possible to write to file " + bad);
  EXPECT_EQ(view.presents, presents);
  EXPECT_EQ(Log().find(bad), std::string::npos);
  EXPECT_EQ(WithDefaultExtension("a.b", ".bmp"), "a.b");
  EXPECT_EQ(WithDefaultExtension("ab.cdef", ".bmp"), "ab.cdef.bmp");
}

}  // namespace
}  // namespace vexal
