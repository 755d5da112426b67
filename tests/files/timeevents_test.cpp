// Time events files and the networks in time cut from them.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "files/files_fixture.h"
#include "files/netintime.h"
#include "files/timeevents.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using test::LineList;

class TimeEvents : public test::FilesTest {
 protected:
  bool ReadEvents(const std::string& text, const std::string& name = "t.tim") {
    test::WriteFile(dir / name, text);
    return ReadTimeEventsFile(st, Path(name));
  }
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> d;
    const net1& g = *st.CurrentNetwork;
    for (int v = 1; v <= g.dimen; ++v) d.push_back(g.VertexDescription(v));
    return d;
  }
};

// The Part's cases of reading, as events after "*Vertices 3" and the records
// and lines they give.
TEST_F(TimeEvents, EventsGiveTheirRecords) {
  struct Case {
    std::string events;
    std::vector<std::string> vertices;  // descriptions of vertices 1..3
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"TI 1\nAV 1 a\nAV 2 b\nAV 3 c\n", {" [1-*]", " [1-*]", " [1-*]"}, {}},
      {"TI 1\nAV 1 a\nTI 3\nHV 1\n", {" [1-2]", "", ""}, {}},
      {"TI 1\nAV 1 a\nTE 3\nHV 1\n", {" [1-3]", "", ""}, {}},
      {"TI 1\nAV 1 a box\nTI 3\nHV 1\nHV 1\nTI 4\nSV 1\nSV 1\n", {" box [1-2,4-*]", "", ""}, {}},
      {"TI 1\nAV 1 a\nTI 2\nDV 1\nSV 1\n", {" [1-1]", "", ""}, {}},
      // DE ends a line: a later AE adds a new one, SE finds none to show.
      {"TI 1\nAV 1 a\nAV 2 b\nAE 1 2\nTI 2\nDE 1 2\nTI 3\nAE 1 2 2 friends\nSE 1 2\n",
       {" [1-*]", " [1-*]", ""},
       {"1-2 1.00 r1 ' [1-1]'", "1-2 2.00 r1 ' friends [3-*]'"}},
      // CE: the old value ends, the new one starts; without a value it is 1.
      {"TI 1\nAE 1 2 5\nAA 2 3 4\nTI 3\nCE 1 2 7\nCA 2 3\n", {"", "", ""},
       {"1-2 5.00 r1 ' [1-2]'", "2>3 4.00 r1 ' [1-2]'", "1-2 7.00 r1 ' [3-*]'",
        "2>3 1.00 r1 ' [3-*]'"}},
      // CT given the larger number first: an arc from the smaller.
      {"TI 1\nAE 1 2 3 x\nTE 2\nCT 2 1\n", {"", "", ""},
       {"1-2 3.00 r1 ' x [1-2]'", "1>2 3.00 r1 ' x [3-*]'"}},
      {"TI 1\nAA 1 2 3\nTI 2\nCD 1 2\n", {"", "", ""},
       {"1>2 3.00 r1 ' [1-1]'", "2>1 3.00 r1 ' [2-*]'"}},
      // Relations: HE without the relation finds nothing.
      {"TI 1\nAE:3 1 2\nTI 2\nHE 1 2\nTI 3\nHE:3 1 2\n", {"", "", ""},
       {"1-2 1.00 r3 ' [1-2]'"}},
      {"TI 1\nAP 1 2 2 p\nTI 2\nPE 1 2\nTI 3\nEP 1 2 4\nTI 4\nDP 1 2\n", {"", "", ""},
       {"1>2 2.00 r1 ' p [1-1]'", "2>1 2.00 r1 ' p [1-1]'", "1-2 2.00 r1 ' p [2-2]'",
        "1>2 4.00 r1 ' p [3-3]'", "2>1 4.00 r1 ' p [3-3]'"}},
      // A value 0 under the threshold 0 is no line; events outside 1..3 are skipped.
      {"TI 1\nAE 1 2 0\nAE 1 9\nAV 0 x\nHE 1 2\n", {"", "", ""}, {}},
      {"TI 1\nAV 1 \"a b\" 0.25 -0.5 ellipse\n", {" ellipse [1-*]", "", ""}, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadEvents("*Vertices 3\n*Events\n" + c.events)) << c.events << Messages();
    EXPECT_EQ(Descriptions(), c.vertices) << c.events;
    EXPECT_EQ(LineList(*st.CurrentNetwork), c.lines) << c.events;
  }
  EXPECT_DOUBLE_EQ(st.CurrentNetwork->vd[1].x, 0.25);
  EXPECT_DOUBLE_EQ(st.CurrentNetwork->vd[1].y, -0.5);
  EXPECT_EQ(st.CurrentNetwork->vd[1].id, "a b");
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

// Of lines in parallel, an event acts on the oldest (hiding on the oldest
// shown one, showing on the oldest hidden one), whichever way it names the
// ends of an edge or from which end of an arc it is found, and whatever line
// a vertex had last.
TEST_F(TimeEvents, EventsOnParallelLinesActOnTheOldest) {
  struct Case {
    std::string events;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"AA 1 2 1\nAA 1 2 2\nTE 1\nHA 1 2\n",
       {"1>2 1.00 r1 ' [1-1]'", "1>2 2.00 r1 ' [1-*]'"}},
      {"AA 1 2 1\nAA 1 2 2\nAA 2 1 3\nTE 1\nHA 1 2\n",
       {"1>2 1.00 r1 ' [1-1]'", "1>2 2.00 r1 ' [1-*]'", "2>1 3.00 r1 ' [1-*]'"}},
      // Two pairs: hiding 1 to 2 and 2 to 1 hides the arcs of the first pair.
      {"AP 1 2\nAP 1 2 4\nTE 1\nHA 1 2\nHA 2 1\n",
       {"1>2 1.00 r1 ' [1-1]'", "2>1 1.00 r1 ' [1-1]'", "1>2 4.00 r1 ' [1-*]'",
        "2>1 4.00 r1 ' [1-*]'"}},
      {"AE 1 2 1\nAE 2 1 2\nTE 1\nHE 2 1\n",
       {"1-2 1.00 r1 ' [1-1]'", "1-2 2.00 r1 ' [1-*]'"}},
      {"AE 2 1 1\nAE 1 2 2\nAA 3 1 5\nTE 1\nHE 1 2\n",
       {"1-2 1.00 r1 ' [1-1]'", "1-2 2.00 r1 ' [1-*]'", "3>1 5.00 r1 ' [1-*]'"}},
      // Shown again: the oldest hidden one.
      {"AA 1 2 1\nAA 1 2 2\nAA 1 2 3\nTE 1\nHA 1 2\nHA 1 2\nTI 3\nSA 1 2\n",
       {"1>2 1.00 r1 ' [1-1,3-*]'", "1>2 2.00 r1 ' [1-1]'", "1>2 3.00 r1 ' [1-*]'"}},
      {"AA 1 2 1\nAA 1 2 2\nTI 2\nDA 1 2\nCA 1 2 5\n",
       {"1>2 1.00 r1 ' [1-1]'", "1>2 2.00 r1 ' [1-1]'", "1>2 5.00 r1 ' [2-*]'"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadEvents("*Vertices 3\n*Events\nTI 1\n" + c.events)) << c.events << Messages();
    EXPECT_EQ(LineList(*st.CurrentNetwork), c.lines) << c.events;
  }
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

// Coordinates are read only when the text after the label begins with a
// digit, and only words that are numbers: other text stays in the
// description (numbers after a sign too); written and read again, the vertex
// keeps it.
TEST_F(TimeEvents, VertexTextThatIsNoCoordinatesIsKept) {
  struct Case {
    std::string event;
    double x, y, z;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"AV 1 \"a\" 3rd floor", 0, 0, 0.5, " 3rd floor [1-*]"},
      {"AV 1 a 4x4 0.5 grid", 0, 0, 0.5, " 4x4 0.5 grid [1-*]"},
      {"AV 1 a 0.25 0.75 0.1 box", 0.25, 0.75, 0.1, " box [1-*]"},
      {"AV 1 a 1 -2 7 dwarves", 1, -2, 7, " dwarves [1-*]"},
      {"AV 1 \"a\" -0.5 0.5 desc", 0, 0, 0.5, " -0.5 0.5 desc [1-*]"},
      {"AV 1 a .5 0.5", 0, 0, 0.5, " .5 0.5 [1-*]"},
      {"AV 1 a 0.5\t+.25", 0.5, 0.25, 0.5, " [1-*]"},
      // A second word that is no number ends the coordinates there.
      {"AV 1 a 0.3 high", 0.3, 0, 0.5, " high [1-*]"},
      // A copy keeps the coordinates of its vertex.
      {"AV 1 a 0.2 0.4 0.6\nTI 2\nCV 1 2nd copy", 0.2, 0.4, 0.6, " 2nd copy [2-*]"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadEvents("*Vertices 1\nTI 1\n" + c.event + "\n")) << c.event << Messages();
    for (int pass = 0; pass < 2; ++pass) {
      const net1& g = *st.CurrentNetwork;
      const int v = g.dimen;
      EXPECT_DOUBLE_EQ(g.vd[v].x, c.x) << c.event << " pass " << pass;
      EXPECT_DOUBLE_EQ(g.vd[v].y, c.y) << c.event << " pass " << pass;
      EXPECT_DOUBLE_EQ(g.vd[v].z, c.z) << c.event << " pass " << pass;
      EXPECT_EQ(g.VertexDescription(v), c.description) << c.event << " pass " << pass;
      if (pass == 0) {
        ASSERT_TRUE(WriteTimeEventsFile(st, Path("kept")));
        ASSERT_TRUE(ReadTimeEventsFile(st, Path("kept.tim"))) << c.event;
      }
    }
  }
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

// An added vertex's label is a word that ends at a blank or a tab, like the
// operands before it; a quoted label keeps its inner blanks and tabs. Written
// and read again, the vertex keeps label, coordinates and description.
TEST_F(TimeEvents, AddedVertexLabelEndsAtATab) {
  struct Case {
    std::string event, label;
    double x, y;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"AV 1 a\t0.25 0.75 box", "a", 0.25, 0.75, " box [1-*]"},
      {"AV 1 a\tbox", "a", 0, 0, "\tbox [1-*]"},
      {"AV 1\tab\t\t0.5 0.5", "ab", 0.5, 0.5, " [1-*]"},
      {"AV 1 \"a\tb c\"\t0.1 0.2", "a\tb c", 0.1, 0.2, " [1-*]"},
      {"AV 1 'x y'\tc", "x y", 0, 0, "\tc [1-*]"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadEvents("*Vertices 1\nTI 1\n" + c.event + "\n")) << c.event << Messages();
    for (int pass = 0; pass < 2; ++pass) {
      const net1& g = *st.CurrentNetwork;
      EXPECT_EQ(g.vd[1].id, c.label) << c.event << " pass " << pass;
      EXPECT_DOUBLE_EQ(g.vd[1].x, c.x) << c.event << " pass " << pass;
      EXPECT_DOUBLE_EQ(g.vd[1].y, c.y) << c.event << " pass " << pass;
      EXPECT_EQ(g.VertexDescription(1), c.description) << c.event << " pass " << pass;
      if (pass == 0) {
        ASSERT_TRUE(WriteTimeEventsFile(st, Path("kept")));
        ASSERT_TRUE(ReadTimeEventsFile(st, Path("kept.tim"))) << c.event;
      }
    }
  }
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

TEST_F(TimeEvents, CopiedVertexTakesItsOpenLines) {
  ASSERT_TRUE(ReadEvents("*Vertices 2\nTI 1\nAV 1 a 0.1 0.2 0.7\nAV 2 b 0.3 0.4 0.6 box\n"
                         "AE 1 2 1\nAA 2 2 5\nTI 4\nCV 2 0.8 0.9\nAE 1 2 3\n"))
      << Messages();
  const net1& g = *st.CurrentNetwork;
  ASSERT_EQ(g.dimen, 3);
  EXPECT_EQ(g.vd[3].id, "b");
  EXPECT_DOUBLE_EQ(g.vd[3].x, 0.8);
  EXPECT_DOUBLE_EQ(g.vd[3].y, 0.9);
  EXPECT_DOUBLE_EQ(g.vd[3].z, 0.6);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{" [1-*]", " box [1-3]", " [4-*]"}));
  // The copies in the walk of vertex 2's ring: the newest line first.
  EXPECT_EQ(LineList(g), (std::vector<std::string>{"1-2 1.00 r1 ' [1-3]'", "2>2 5.00 r1 ' [1-3]'",
                                                     "3>3 5.00 r1 ' [4-*]'", "1-3 1.00 r1 ' [4-*]'",
                                                     "1-3 3.00 r1 ' [4-*]'"}));
}

TEST_F(TimeEvents, ReportLogAndRefusals) {
  const std::string text = "*Vertices 3\nTI 1\nAV 1 a\nAE 1 7\nAV 4 d\n";
  ASSERT_TRUE(ReadEvents(text, "r.tim"));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "1. " + Path("r.tim") + " (3)");
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{" [1-*]", "", ""}));  // 2, 3 never added
  EXPECT_TRUE(ReportHas(" 2 events named a vertex outside 1..3 and were skipped."));
  EXPECT_TRUE(ReportHas("5 lines read."));
  EXPECT_NE(Log().find("N 1 RDTIM \"" + Path("r.tim") + "\" (3)"), std::string::npos);
  // The name without extension is read as ".tim".
  ASSERT_TRUE(ReadTimeEventsFile(st, Path("r")));

  const std::size_t before = st.Networks.size();
  struct Case {
    std::string text;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"TI 1\nAV 1 a\n", "Line \"*Vertices <n>\" missing in file " + Path("x.tim") + "!"},
           {"", "Line \"*Vertices <n>\" missing in file " + Path("x.tim") + "!"}}) {
    p.messages.clear();
    EXPECT_FALSE(ReadEvents(c.text, "x.tim"));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(st.Networks.size(), before);
    EXPECT_FALSE(p.busy);
  }
  p.messages.clear();
  EXPECT_FALSE(ReadTimeEventsFile(st, Path("none.tim")));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Cannot open file " + Path("none.tim")});
  p.memory.availPhys = 1 << 20;
  p.messages.clear();
  EXPECT_FALSE(ReadEvents("*Vertices 2000000000\n", "big.tim"));
  EXPECT_EQ(p.MessageTexts().front().rfind("The network does not fit in memory", 0), 0u);
  EXPECT_EQ(st.Networks.size(), before);
}

TEST_F(TimeEvents, WrittenAndReadAgainKeepsEveryRecord) {
  const std::string events =
      "*Vertices 4\nTI 1\nAV 1 \"a\" 0.2500 -0.5000 0.5000 box\nAV 2 b\nAV 3 c\n"
      "AE 1 2 1.5 friends\nAA:2 3 1 2\nTI 2\nAV 4 \"d'\"\nHE 1 2\nTI 4\nSE 1 2\nHV 3\n"
      "TE 5\nHA:2 3 1\nTI 6\nSV 3\n";
  ASSERT_TRUE(ReadEvents(events)) << Messages();
  const net1& first = *st.CurrentNetwork;
  ASSERT_TRUE(CheckTimeRecords(st));
  ASSERT_TRUE(WriteTimeEventsFile(st, Path("back")));
  const std::string written = test::ReadFile(dir / "back.tim");
  EXPECT_EQ(written,
            "*Vertices 4\r\n*Events\r\nTI 1\r\n"
            "AV 1 \"a\"     0.2500   -0.5000    0.5000 box\r\n"
            "AV 2 \"b\"     0.0000    0.0000    0.5000\r\n"
            "AV 3 \"c\"     0.0000    0.0000    0.5000\r\n"
            "AE 1 2 1.5000 friends\r\nAA:2 3 1 2.0000\r\nTE 1\r\nHE 1 2\r\n"
            "TI 2\r\nAV 4 \"d&#39;\"     0.0000    0.0000    0.5000\r\n"
            "TE 3\r\nHV 3\r\nTI 4\r\nSE 1 2\r\nTE 5\r\nHA:2 3 1\r\n"
            "TI 6\r\nSV 3\r\n");
  EXPECT_NE(Log().find("N 1 WTIM \"" + Path("back.tim") + "\" (4)"), std::string::npos);
  ASSERT_TRUE(ReadTimeEventsFile(st, Path("back.tim")));
  const net1& again = *st.CurrentNetwork;
  EXPECT_EQ(LineList(again), LineList(first));
  for (int v = 1; v <= 4; ++v) {
    EXPECT_EQ(again.VertexDescription(v), first.VertexDescription(v)) << v;
    EXPECT_EQ(again.vd[v].id, first.vd[v].id) << v;
    EXPECT_DOUBLE_EQ(again.vd[v].x, first.vd[v].x) << v;
  }
}

// A label with a line break or the text of an entity: written raw, a line
// break ended the line, and read again the vertex lost its label and its
// coordinates ("&#39;" came back as an apostrophe). In 8-bit text each reads
// back as itself; in UTF-8 a line break is written as a blank, which the
// report names. Written again, what was read gives the same file.
TEST_F(TimeEvents, LabelsWithLineBreaksKeepTheirVertices) {
  ASSERT_TRUE(ReadEvents("*Vertices 3\nTI 1\nAV 1 \"a&#10;b\" 0.25 0.5 0.75 box\n"
                         "AV 2 \"c&#13;d\" 0.1 0.2 0.3\nAV 3 \"x&#38;#39;y\" 0.4 0.6 0.8\n"
                         "AA 1 2 1 l \"p&#38;#233;&#10;q\"\n"))
      << Messages();
  const std::vector<std::string> labels = {"a\nb", "c\rd", "x&#39;y"};
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "utf8" : "8-bit");
    st.options.SaveUnicode = unicode;
    st.report.Clear();
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("first")));
    ASSERT_TRUE(ReadTimeEventsFile(st, Path("first.tim")));
    const net1& g = *st.CurrentNetwork;
    for (int v = 1; v <= 3; ++v) {
      std::string label = labels[static_cast<std::size_t>(v) - 1];
      if (unicode) std::replace_if(label.begin(), label.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
      EXPECT_EQ(g.vd[v].id, label) << v;
    }
    EXPECT_DOUBLE_EQ(g.vd[1].x, 0.25);
    EXPECT_DOUBLE_EQ(g.vd[2].y, 0.2);
    EXPECT_DOUBLE_EQ(g.vd[3].z, 0.8);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{" box [1-*]", " [1-*]", " [1-*]"}));
    EXPECT_EQ(LineList(g), std::vector<std::string>{unicode ? "1>2 1.00 r1 ' l \"p&#233; q\" [1-*]'"
                                                            : "1>2 1.00 r1 ' l \"p&#233;\nq\" [1-*]'"});
    const std::vector<std::string>& report = st.report.Lines();
    EXPECT_EQ(std::count(report.begin(), report.end(),
                         " 3 labels, relation names or line descriptions hold line breaks, which a "
                         "UTF-8 file cannot hold: they were written as blanks. Save with \"Save Files "
                         "as Unicode UTF8 with BOM?\" off to keep them."),
              unicode ? 1 : 0);
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("second")));
    EXPECT_EQ(test::ReadFile(dir / "second.tim"), test::ReadFile(dir / "first.tim"));
  }
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

// A negative x cannot be written so that it reads back as a coordinate (a
// sign after the label starts the description): it is written as 0 with a
// warning, rather than come back as description text that grows with every
// writing. The network itself keeps its x.
TEST_F(TimeEvents, NegativeXIsWrittenAsZeroWithAWarning) {
  ASSERT_TRUE(ReadEvents("*Vertices 2\nTI 1\nAV 1 a 0.5 0.5 box\nAV 2 b 0.1 0.2 0.3\n"));
  st.CurrentNetwork->vd[2].x = -0.25;
  ASSERT_TRUE(WriteTimeEventsFile(st, Path("negative")));
  ASSERT_EQ(p.MessageTexts().size(), 1u);
  EXPECT_EQ(p.MessageTexts()[0],
            "Vertex 2 has a negative x coordinate, which a time events file cannot hold: "
            "written as 0.");
  EXPECT_DOUBLE_EQ(st.CurrentNetwork->vd[2].x, -0.25);
  const std::string first = test::ReadFile(dir / "negative.tim");
  EXPECT_NE(first.find("AV 2 \"b\"     0.0000    0.2000    0.3000\r\n"), std::string::npos) << first;
  ASSERT_TRUE(ReadTimeEventsFile(st, Path("negative.tim")));
  const net1& again = *st.CurrentNetwork;
  EXPECT_DOUBLE_EQ(again.vd[2].x, 0);
  EXPECT_DOUBLE_EQ(again.vd[2].y, 0.2);
  EXPECT_EQ(again.VertexDescription(2), " [1-*]");
  EXPECT_EQ(again.VertexDescription(1), " box [1-*]");
  ASSERT_TRUE(WriteTimeEventsFile(st, Path("again")));
  EXPECT_EQ(test::ReadFile(dir / "again.tim"), first);
  EXPECT_EQ(p.messages.size(), 1u) << Messages();
}

// Records that events in time order do not give as they stand: ranges out of
// time order or overlapping (the file's time went back), empty ones (added and
// removed at one time point), a "[" in the text before the record, lines in
// parallel of which one is hidden. Written, they read back as the ranges they
// cover, and written again from what was read, the file is the same. Times
// that a record cannot hold are skipped.
TEST_F(TimeEvents, WrittenAgainFromWhatWasReadIsTheSameFile) {
  struct Case {
    std::string events;
    std::vector<std::string> vertices;  // descriptions read back from the first file written
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"TI 3\nAV 1 a\nAV 2 b\nAA 2 1 4\nHA 2 1\nTI 5\nHV 2\nAA 1 2\n",
       {" [3-*]", " [3-4]"},
       {"2>1 4.00 r1 ' [3-2]'", "1>2 1.00 r1 ' [5-*]'"}},
      {"TI 5\nAV 1 a\nTI 7\nHV 1\nTI 1\nSV 1\nTI 3\nHV 1\nTI 2\nAV 2 b\nTE 8\nHV 2\nTI 4\nSV 2\n",
       {" [1-2,5-6]", " [2-*]"},
       {}},
      {"TI 4\nAV 1 a\nHV 1\nAV 2 b foo[2\nAE 1 2 1 x[y\n",
       {" [4-3]", " foo[2 [4-*]"},
       {"1-2 1.00 r1 ' x[y [4-*]'"}},
      {"TI 2\nAV 1 a\nTI -3\nAV 2 b\nTI 6\nTI 5000000000\nTI 2147483646\nHV 1\n"
       "TE 2147483645\nHV 2\n",
       {" [2-5]", " [2-2147483645]"},
       {}},
      // Hiding an arc passes over a parallel one that is hidden already.
      {"TI 1\nAV 1 a\nAV 2 b\nAA 1 2 1\nAA 1 2 2 p\nAA 2 1 3\nTE 1\nHA 1 2\nTE 3\nHA 1 2\n",
       {" [1-*]", " [1-*]"},
       {"1>2 1.00 r1 ' [1-1]'", "1>2 2.00 r1 ' p [1-3]'", "2>1 3.00 r1 ' [1-*]'"}},
      // Two pairs of arcs, the arcs of the first pair hidden, named each way.
      {"TI 1\nAV 1 a\nAV 2 b\nAP 1 2\nAP 1 2 4\nTE 1\nHA 1 2\nHA 2 1\n",
       {" [1-*]", " [1-*]"},
       {"1>2 1.00 r1 ' [1-1]'", "2>1 1.00 r1 ' [1-1]'", "1>2 4.00 r1 ' [1-*]'",
        "2>1 4.00 r1 ' [1-*]'"}},
      // Parallel arcs handing over: the older one hides as the newer one opens.
      {"TI 1\nAV 1 a\nAV 2 b\nAA 1 2 1\nTI 2\nAA 1 2 2\nTE 3\nHA 1 2\nTI 4\nAA 1 2 3\n"
       "TE 4\nHA 1 2\n",
       {" [1-*]", " [1-*]"},
       {"1>2 1.00 r1 ' [1-3]'", "1>2 2.00 r1 ' [2-4]'", "1>2 3.00 r1 ' [4-*]'"}},
      // The arc added first opens later than the edge.
      {"TI 1\nAV 1 a\nAV 2 b\nTI 3\nAA 1 2 5\nTI 1\nAE 1 2 1\nTE 2\nHE 1 2\nTI 3\nSE 1 2\n",
       {" [1-*]", " [1-*]"},
       {"1-2 1.00 r1 ' [1-2,3-*]'", "1>2 5.00 r1 ' [3-*]'"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadEvents("*Vertices 2\n*Events\n" + c.events)) << c.events << Messages();
    ASSERT_TRUE(CheckTimeRecords(st));
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("first")));
    ASSERT_TRUE(ReadTimeEventsFile(st, Path("first.tim")));
    EXPECT_EQ(Descriptions(), c.vertices) << c.events;
    EXPECT_EQ(LineList(*st.CurrentNetwork), c.lines) << c.events;
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("second")));
    EXPECT_EQ(test::ReadFile(dir / "second.tim"), test::ReadFile(dir / "first.tim")) << c.events;
  }
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

// A reading hides the oldest shown line of lines in parallel, so records in
// which a newer one hides first (here from files whose time goes back)
// cannot be written as they are: the writer names them, and what the file
// written reads back as is written again without a warning, and the file
// then stays the same.
TEST_F(TimeEvents, ParallelLinesAFileCannotHoldAreNamed) {
  struct Case {
    std::string events;
    std::string warning;
    std::vector<std::string> lines;  // read back from the first file written
  };
  const std::string cannot =
      " are hidden and shown in an order that a time events file cannot hold: they read back "
      "with other time records.";
  const std::vector<Case> cases = {
      {"TI 1\nAA 1 2 1\nTI 2\nAA 1 2 2\nTE 5\nHA 1 2\nTE 3\nHA 1 2\n",
       "Parallel lines connecting vertices 1 and 2" + cannot,
       {"1>2 1.00 r1 ' [1-3]'", "1>2 2.00 r1 ' [2-5]'"}},
      {"TI 1\nAA:2 2 1 1\nAE 2 1 3\nTI 2\nAA:2 2 1 2\nAE 1 2 4\nTE 5\nHA:2 2 1\nHE 2 1\n"
       "TE 3\nHA:2 2 1\nHE 1 2\n",
       "Parallel lines connecting vertices 2 and 1" + cannot,
       {"2>1 1.00 r2 ' [1-3]'", "1-2 3.00 r1 ' [1-3]'", "2>1 2.00 r2 ' [2-5]'",
        "1-2 4.00 r1 ' [2-5]'"}},
      // Added and removed at once while an older line is shown.
      {"TI 3\nAA 1 2 1\nHA 1 2\nTI 1\nAA 1 2 2\n",
       "Parallel lines connecting vertices 1 and 2" + cannot,
       {"1>2 2.00 r1 ' [1-2]'", "1>2 1.00 r1 ' [3-*]'"}},
  };
  for (const Case& c : cases) {
    p.messages.clear();
    ASSERT_TRUE(ReadEvents("*Vertices 2\n*Events\nTI 1\nAV 1 a\nAV 2 b\n" + c.events))
        << c.events << Messages();
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("first")));
    ASSERT_EQ(p.MessageTexts(), std::vector<std::string>{c.warning}) << c.events;
    ASSERT_TRUE(ReadTimeEventsFile(st, Path("first.tim")));
    EXPECT_EQ(LineList(*st.CurrentNetwork), c.lines) << c.events;
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("second")));
    ASSERT_TRUE(ReadTimeEventsFile(st, Path("second.tim")));
    ASSERT_TRUE(WriteTimeEventsFile(st, Path("third")));
    EXPECT_EQ(test::ReadFile(dir / "third.tim"), test::ReadFile(dir / "second.tim")) << c.events;
    EXPECT_EQ(p.messages.size(), 1u) << c.events << Messages();
  }
}

// A large network is written by several threads, each collecting, grouping
// and formatting a share of it; the file and the warnings are those of one
// thread. The network has what the shares must hand on in order: records of
// several ranges, empty and overlapping ones, text before records, lines in
// parallel hidden in an order no file holds, removed lines, and vertices
// with a negative x.
TEST_F(TimeEvents, ThreadsWriteTheSameFile) {
  net1& g = *st.NewEmptyNetwork(300, 0);
  std::mt19937 rng(7);
  auto time = [&] { return std::to_string(1 + rng() % 30); };
  auto record = [&] {
    switch (rng() % 6) {
      case 0: return " [" + time() + "-*]";
      case 1: return " [" + time() + "]";
      case 2: return " [" + time() + "-" + time() + "," + time() + "-*]";
      case 3: return " text [" + time() + "-" + time() + "]";
      default: return " [" + time() + "-" + time() + "]";
    }
  };
  for (int v = 1; v <= g.dimen; ++v) {
    g.vd[v].opis = g.NewDescriptionCell(record());
    if (v % 37 == 0) g.vd[v].x = -0.5;
  }
  struct Made {
    int from, to, relation;
    double value;
    bool edge;
  };
  std::vector<Made> made;
  for (int k = 0; k < 6000; ++k) {
    const Made l{1 + static_cast<int>(rng() % 60), 1 + static_cast<int>(rng() % 300),
                 1 + static_cast<int>(rng() % 2), 0.5 * static_cast<double>(rng() % 5), rng() % 2 == 0};
    AddLine(g, l.from, l.to, 1, l.relation, l.value, l.edge, record(), 0);
    made.push_back(l);
  }
  for (std::size_t k = 0; k < made.size(); k += 97)
    DeleteLine(g, made[k].from, made[k].to, made[k].relation, made[k].edge, made[k].value);
  std::vector<std::string> files, warnings;
  for (const int threads : {1, 2, 5}) {
    p.messages.clear();
    const std::string name = "threads" + std::to_string(threads);
    ASSERT_TRUE(WriteTimeEventsFile(st, Path(name), threads));
    files.push_back(test::ReadFile(dir / (name + ".tim")));
    warnings.push_back(Messages());
  }
  EXPECT_NE(warnings[0].find("Parallel lines connecting vertices"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("has a negative x coordinate"), std::string::npos) << warnings[0];
  for (std::size_t k = 1; k < files.size(); ++k) {
    EXPECT_TRUE(files[k] == files[0]) << "threads " << k;
    EXPECT_EQ(warnings[k], warnings[0]);
  }
}

// Values are written with four decimals; one smaller than they show was
// written as 0, and a line of value 0 is not read.
TEST_F(TimeEvents, SmallLineValuesKeepTheirLinesWhenReadBack) {
  ASSERT_TRUE(ReadEvents("*Vertices 2\nTI 1\nAV 1 a\nAV 2 b\nAE 1 2 0.00002\nAA 2 1 -3e-9\n"
                         "AA 1 2 0.0001\n"))
      << Messages();
  ASSERT_TRUE(CheckTimeRecords(st));
  ASSERT_TRUE(WriteTimeEventsFile(st, Path("small")));
  const std::string written = test::ReadFile(dir / "small.tim");
  for (const char* line : {"AE 1 2 2e-05\r\n", "AA 2 1 -3e-09\r\n", "AA 1 2 0.0001\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
  const auto first = LineList(*st.CurrentNetwork);
  ASSERT_TRUE(ReadTimeEventsFile(st, Path("small.tim")));
  EXPECT_EQ(LineList(*st.CurrentNetwork), first);
}

// Line values that are infinities or NaN were written "+Inf", "-Inf" and
// "Nan", and read back as value 1 with the word in front of the label. They
// now read back as themselves (a NaN line is kept under the read threshold).
TEST_F(TimeEvents, InfiniteAndNanLineValuesReadBack) {
  st.options.LineReadThreshold = 0.5;
  ASSERT_TRUE(ReadEvents("*Vertices 2\nTI 1\nAV 1 a\nAV 2 b\nAE 1 2 +Inf x\nAA 2 1 Nan\n"
                         "AA 1 2 -infinity\nTI 2\nCA 2 1 NaN y\n"))
      << Messages();
  const std::vector<std::string> lines = {"1-2 +Inf r1 ' x [1-*]'", "2>1 Nan r1 ' [1-1]'",
                                          "1>2 -Inf r1 ' [1-*]'", "2>1 Nan r1 ' y [2-*]'"};
  EXPECT_EQ(LineList(*st.CurrentNetwork), lines);
  ASSERT_TRUE(CheckTimeRecords(st));
  ASSERT_TRUE(WriteTimeEventsFile(st, Path("inf")));
  const std::string written = test::ReadFile(dir / "inf.tim");
  for (const char* line : {"AE 1 2 +Inf x\r\n", "AA 2 1 Nan\r\n", "AA 1 2 -Inf\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
  ASSERT_TRUE(ReadTimeEventsFile(st, Path("inf.tim")));
  EXPECT_EQ(LineList(*st.CurrentNetwork), lines);
}

TEST_F(TimeEvents, CheckTimeRecordsNamesTheFirstOffender) {
  EXPECT_FALSE(CheckTimeRecords(st));  // no network: silent
  net1& g = *st.NewEmptyNetwork(2, 0);
  g.vd[1].opis = g.NewDescriptionCell(" [1-*]");
  g.vd[2].opis = g.vd[1].opis;
  AddLine(g, 1, 2, 1, 1, 1, true, " [1-3]", 0);
  EXPECT_TRUE(CheckTimeRecords(st));
  AddLine(g, 2, 1, 1, 1, 1, false, {}, 0);
  EXPECT_FALSE(CheckTimeRecords(st));
  g.vd[2].opis = g.NewDescriptionCell("box [2");
  EXPECT_FALSE(CheckTimeRecords(st));
  EXPECT_EQ(p.MessageTexts(),
            (std::vector<std::string>{"Line connecting vertices 1 and 2 does not have valid time "
                                      "record!",
                                      "Vertex 2 does not have valid time record!"}));
  EXPECT_TRUE(p.busy == false);
}

// ---- Networks in time ----

class NetworksInTime : public TimeEvents {
 protected:
  // Vertex 1 [1-*], 2 [2-3], 3 [1-1,4-5]; lines 1-2 [2-2], 1>3 [1-5].
  void Source() {
    ASSERT_TRUE(ReadEvents("*Vertices 3\nTI 1\nAV 1 a\nAV 3 c\nAA 1 3 2\nTI 2\nAV 2 b\n"
                           "AE 1 2\nHV 3\nTI 3\nHE 1 2\nTI 4\nHV 2\nSV 3\nTI 6\nHA 1 3\n"
                           "HV 3\n"));
  }
  std::vector<std::string> Titles(std::size_t from) const {
    std::vector<std::string> t;
    for (std::size_t k = from; k < st.Networks.size(); ++k) t.push_back(st.Networks[k]->vsebina);
    return t;
  }
};

TEST_F(NetworksInTime, TimePointsInBothDirectionsAndOnlyDifferent) {
  Source();
  net1* source = st.CurrentNetwork;
  struct Case {
    bool different;
    std::int32_t first, last, step;
    std::vector<std::string> times;  // "<t>:<n>"
  };
  const std::vector<Case> cases = {
      {false, 1, 5, 2, {"1:2", "3:2", "5:2"}},
      {false, 5, 1, 2, {"5:2", "3:2", "1:2"}},
      {false, 3, 3, 1, {"3:2"}},
      {true, 1, 6, 1, {"1:2", "2:2", "3:2", "4:2", "6:1"}},  // 5 equals 4
  };
  for (const Case& c : cases) {
    st.CurrentNetwork = source;
    const std::size_t before = st.Networks.size();
    ASSERT_TRUE(GenerateNetworksInTime(st, false, false, c.different, c.step, c.last, c.first,
                                       false));
    std::vector<std::string> got;
    for (std::size_t k = before; k < st.Networks.size(); ++k) {
      const std::string& title = st.Networks[k]->vsebina;
      const std::size_t at = title.find(" in time ") + 9;
      got.push_back(title.substr(at, title.find(' ', at) - at) + ":" +
                    std::to_string(st.Networks[k]->dimen));
    }
    EXPECT_EQ(got, c.times) << c.first << " " << c.last << " " << c.different;
  }
  // Time 2: all three vertices, the edge and the arc with their records.
  st.CurrentNetwork = source;
  ASSERT_TRUE(GenerateNetworksInTime(st, false, false, false, 1, 2, 2, false));
  EXPECT_EQ(st.CurrentNetwork->vsebina, std::to_string(st.CurrentNetwork->oznaka_tabele) +
                                            ". Network N1 in time 2 (2)");
  EXPECT_EQ(LineList(*st.CurrentNetwork), (std::vector<std::string>{"1-2 1.00 r1 ' [2-2]'"}));
  EXPECT_EQ(st.CurrentNetwork->vd[2].id, "b");
  EXPECT_EQ(st.CurrentNetwork->VertexDescription(2), " [2-3]");
}

// A range far beyond the records: only different time points end at once,
// all time points are asked about first.
TEST_F(NetworksInTime, LongRangesStayQuick) {
  Source();
  net1* source = st.CurrentNetwork;
  ASSERT_TRUE(GenerateNetworksInTime(st, false, false, true, 1, 2000000000, 1, false));
  EXPECT_EQ(st.Networks.size(), 6u);  // 1, 2, 3, 4, 6 as before
  st.CurrentNetwork = source;
  ASSERT_TRUE(GenerateNetworksInTime(st, false, false, true, 7, 1, 2000000000, false));
  EXPECT_EQ(st.Networks.size(), 8u);  // the top (settled: only a), then 5 (a and c) of 5, -2, ...
  st.CurrentNetwork = source;
  p.AnswerText("1").AnswerText("5000").AnswerText("1").Answer(Button::No);
  EXPECT_FALSE(GenerateNetworksInTimeDialog(st, false, false, false, false));
  EXPECT_EQ(p.MessageTexts().back(), "5000 networks will be generated. Continue?");
  EXPECT_EQ(st.Networks.size(), 8u);
  // All of a billion time points would fill any memory with networks: refused
  // before the first is made (from the question as from a log line).
  p.memory.totalPhys = std::uint64_t{8} << 30;
  p.memory.availPhys = std::uint64_t{4} << 30;
  st.CurrentNetwork = source;
  EXPECT_FALSE(GenerateNetworksInTime(st, false, false, false, 1, 1000000000, 1, false));
  EXPECT_EQ(p.MessageTexts().back().rfind("The networks do not fit in memory: 1000000000 networks need about ", 0), 0u)
      << p.MessageTexts().back();
  EXPECT_EQ(st.Networks.size(), 8u);
  EXPECT_FALSE(st.report.stopAndExitVisible);
  ASSERT_TRUE(GenerateNetworksInTime(st, false, false, false, 1, 3, 1, false));
  EXPECT_EQ(st.Networks.size(), 11u);
}

TEST_F(NetworksInTime, IntervalWithPartitionAndVectorAndTheLogLine) {
  Source();
  clu1* c = NewPartition(st, 3, true);
  c->p = {0, 7, 8, 9};
  vec* v = NewVector(st, 3);
  v->p = {0, 0.5, 1.5, 2.5};
  ASSERT_TRUE(GenerateNetworksInTime(st, true, true, false, 1, 3, 2, true));
  const net1& g = *st.CurrentNetwork;
  EXPECT_EQ(g.vsebina, "2. Network N1 in time interval [2-3] (2)");
  EXPECT_EQ(LineList(g), (std::vector<std::string>{"1-2 1.00 r1 ' [2-2]'"}));  // vertices 1, 2
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Partition C1 in time 2 (2)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 7, 8}));
  EXPECT_EQ(st.CurrentVector->vsebina, "2. Vector V1 in time 2 (2)");
  EXPECT_EQ(st.CurrentVector->p, (std::vector<double>{0, 0.5, 1.5}));
  EXPECT_NE(Log().find("N 2 TIMEINTPARVEC 1 1 1 [2,3,1] (2)"), std::string::npos);
  // An interval whose first point is after its last one selects nothing.
  st.CurrentNetwork = st.Networks[0].get();
  ASSERT_TRUE(GenerateNetworksInTime(st, false, false, false, 1, 1, 3, true));
  EXPECT_EQ(st.CurrentNetwork->dimen, 0);
  EXPECT_NE(Log().find("N 3 TIMEINTXXXXXX 1 [3,1,1] (0)"), std::string::npos);
}

// An element added and removed at one time point has the empty range [2-1]:
// it exists at no time point, so no interval and no time point has it.
TEST_F(NetworksInTime, ElementAddedAndRemovedAtOneTimeIsNowhere) {
  ASSERT_TRUE(ReadEvents("*Vertices 3\nTI 1\nAV 1 \"a\"\nAV 2 \"b\"\nTI 2\nAE 1 2\nDE 1 2\n"
                         "AV 3 \"c\"\nDV 3\n"));
  net1* source = st.CurrentNetwork;
  ASSERT_EQ(LineList(*source), (std::vector<std::string>{"1-2 1.00 r1 ' [2-1]'"}));
  ASSERT_EQ(source->VertexDescription(3), " [2-1]");
  const struct {
    bool interval;
    std::int32_t first, last;
  } cases[] = {{true, 1, 2}, {true, 2, 2}, {true, 1, 5}, {true, 2, 1}, {false, 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last) +
                 (c.interval ? " interval" : " time points"));
    const std::size_t before = st.Networks.size();
    st.CurrentNetwork = source;
    ASSERT_TRUE(GenerateNetworksInTime(st, false, false, false, 1, c.last, c.first, c.interval));
    for (std::size_t k = before; k < st.Networks.size(); ++k) {
      const net1& g = *st.Networks[k];
      EXPECT_EQ(g.LineCount(), 0u) << g.vsebina;
      EXPECT_LE(g.dimen, 2) << g.vsebina;
    }
  }
}

TEST_F(NetworksInTime, TwoModeSourceInTheSecondModeOnlyIsOneMode) {
  net1& g = *st.NewEmptyNetwork(4, 2);
  const std::uint32_t early = g.NewDescriptionCell(" [1-1]");
  const std::uint32_t late = g.NewDescriptionCell(" [2-*]");
  for (int v = 1; v <= 4; ++v) g.vd[v].opis = v <= 2 ? early : late;
  AddLine(g, 1, 3, 1, 1, 1, true, " [1-*]", 0);
  ASSERT_TRUE(GenerateNetworksInTime(st, false, false, false, 1, 2, 1, false));
  EXPECT_EQ(st.Networks[1]->dimen2, 0);  // time 1: only the first mode
  EXPECT_EQ(st.Networks[2]->dimen, 2);
  EXPECT_EQ(st.Networks[2]->dimen2, 0);  // time 2: only the second mode
}

TEST_F(NetworksInTime, TimeIntervalsFromTwoPartitions) {
  net1& g = *st.NewEmptyNetwork(3, 0);
  g.vd[1].opis = g.NewDescriptionCell(" box");
  AddLine(g, 1, 2, 1, 1, 1, false, " x", 0);
  AddLine(g, 2, 3, 1, 1, 1, true, {}, 0);
  clu1* start = NewPartition(st, 3, true);
  start->p = {0, 3, 1, 1};
  clu1* end = NewPartition(st, 3, true);
  end->p = {0, 7, 2, 2};
  st.CurrentPartition = start;
  ASSERT_TRUE(AddTimeIntervalsFromPartitions(st, *end));
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{" box [3-7]", " [1-2]", " [1-2]"}));
  EXPECT_EQ(g.vd[2].opis, g.vd[3].opis);
  EXPECT_EQ(LineList(g), (std::vector<std::string>{"1>2 1.00 r1 ' x [1-*]'", "2-3 1.00 r1 ' [1-*]'"}));
  EXPECT_EQ(g.vsebina, "1. Time intervals determined by C1 and C2 added to N1 (3)");
  EXPECT_NE(Log().find("N 1 ADDTIMEINT 1 1 2 (3)"), std::string::npos);
  EXPECT_TRUE(CheckTimeRecords(st));
}

}  // namespace
}  // namespace vexal
