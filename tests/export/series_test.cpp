// "Current and all Subsequent": a numbered series of pictures over the
// networks and partitions that follow the current ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "objects/partitions.h"
#include "core/settings.h"
#include "drawing/session.h"
#include "export/series.h"
#include "svg_fixture.h"

namespace vexal {
namespace {

using testing::ReadWholeFile;

// Fixture with three networks and three partitions, so that a series has objects to step to. The
// base class is built first, then o, then s, which is constructed from st and o, so the members
// must keep this order.
struct Series : testing::SvgFixture {
  DrawWindowSettings o;
  DrawingSession s{st, o};
  explicit Series(const std::string& tag) : SvgFixture(tag) {
    for (int k = 0; k < 3; ++k) {
      net1* n = MakeNetwork();
      n->vsebina = "net " + std::to_string(k + 1);
      clu1* p = NewPartition(st, 3, true);
      // Vertex entries start at index 1; the three partitions are 1 2 1, then 1 2 2, then 1 2 3.
      p->p[1] = 1, p->p[2] = 2, p->p[3] = k + 1;
      p->vsebina = "part " + std::to_string(k + 1);
    }
    // A series starts at the current objects, so both are set back to the first, which leaves
    // three of each to export.
    st.CurrentNetwork = st.Networks.front().get();
    st.CurrentPartition = st.Partitions.front().get();
    s.ds.DrawPartition = true;
    o.Network1 = true;
    o.Partition1 = true;
  }
  ExportInputs First(const std::string& name, int kind) {
    ExportInputs x = DrawingExportInputs(st, o, s.ds, ExportDialogSettings{}, Path(name).string(),
                                         1, 400, 400);
    x.req.SvgKind = kind;
    return x;
  }
};

TEST(ExportSeries, ThreeNetworksGiveThreeLinkedPages) {
  Series f("series");
  EXPECT_EQ(ExportSeries(f.s, f.First("pic.svg", 3)), 3);
  for (int i = 1; i <= 3; ++i)
    for (const char* ext : {".svg", ".htm"})
      EXPECT_TRUE(std::filesystem::exists(f.Path("pic00" + std::to_string(i) + ext))) << i << ext;
  EXPECT_FALSE(std::filesystem::exists(f.Path("pic004.svg")));
  const std::string p1 = ReadWholeFile(f.Path("pic001.htm"));
  const std::string p2 = ReadWholeFile(f.Path("pic002.htm"));
  const std::string p3 = ReadWholeFile(f.Path("pic003.htm"));
  EXPECT_EQ(p1.find(">Previous<"), std::string::npos);
  EXPECT_NE(p1.find("href=\"pic002.htm\">Next"), std::string::npos);
  EXPECT_NE(p2.find("href=\"pic001.htm\">Previous"), std::string::npos);
  EXPECT_NE(p2.find("href=\"pic003.htm\">Next"), std::string::npos);
  EXPECT_NE(p3.find("href=\"pic002.htm\">Previous"), std::string::npos);
  EXPECT_EQ(p3.find(">Next<"), std::string::npos);
  EXPECT_NE(p2.find("net 2"), std::string::npos);
  // The series moves the current network and partition along together and leaves them at the last
  // pair, not at the pair it started from.
  EXPECT_EQ(f.st.CurrentNetwork, f.st.Networks.back().get());
  EXPECT_EQ(f.st.CurrentPartition, f.st.Partitions.back().get());
  // One log line per picture, each naming its own network and partition.
  std::string log;
  for (const auto& e : std::filesystem::directory_iterator(f.dir))
    if (e.path().extension() == ".log") log += ReadWholeFile(e.path());
  EXPECT_EQ(testing::CountOf(log, " SVG "), 3u) << log;

  // The checks that need no outside program come first, so they have run even where xmllint is
  // missing.
  if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
  for (int i = 1; i <= 3; ++i)
    for (const char* ext : {".svg", ".htm"}) {
      // The page is HTML (parsed as such), the picture XML.
      const std::string cmd = std::string("xmllint ") + (ext[1] == 'h' ? "--html " : "") + "--noout '" + f.Path("pic00" + std::to_string(i) + ext).string() + "'";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
}

TEST(ExportSeries, EpsSeriesAndTheLastObjectEndIt) {
  Series f("series_eps");
  f.st.CurrentNetwork = f.st.Networks[1].get();
  f.st.CurrentPartition = f.st.Partitions[1].get();
  // Starting at the second of three objects leaves two pictures, and the file numbers begin at 001
  // whatever the position of the first object.
  EXPECT_EQ(ExportSeries(f.s, f.First("pic", 0)), 2);
  EXPECT_TRUE(std::filesystem::exists(f.Path("pic001.eps")));
  EXPECT_TRUE(std::filesystem::exists(f.Path("pic002.eps")));
  EXPECT_FALSE(std::filesystem::exists(f.Path("pic003.eps")));
  // The extension is replaced and the number padded to three digits. In the second name the dot
  // belongs to the folder, so nothing is cut off.
  EXPECT_EQ(SeriesFileName("dir/pic.htm", 7, 1, 1), "dir/pic007.svg");
  EXPECT_EQ(SeriesFileName("a.b/pic", 12, 0, 4), "a.b/pic012.ps");
}

}  // namespace
}  // namespace vexal
