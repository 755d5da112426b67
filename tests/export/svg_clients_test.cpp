// The SVG files and HTML pages checked by real clients: xmllint parses every
// kind in both forms, rsvg-convert renders the picture (pixels where the
// vertices and lines are), headless Chromium shows the page and hides a
// group when its check box is switched off.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/html.h"
#include "svg_fixture.h"

namespace vexal {
namespace {

using testing::ReadWholeFile;
using testing::SvgFixture;

bool HaveProgram(const char* name) {
  const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs a command; its exit status and what it wrote to stdout and stderr.
int RunCommand(const std::string& cmd, std::string* output = nullptr) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  if (output) *output = out;
  return rc;
}

std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// An RGB picture read from a binary PPM that ImageMagick's convert wrote.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::filesystem::path& png) {
    const std::filesystem::path ppm = png.string() + ".ppm";
    if (RunCommand("convert " + Quote(png) + " -background white -flatten -depth 8 " + Quote(ppm)) != 0)
      return false;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxv = 0;
    in >> magic >> w >> h >> maxv;
    in.get();
    if (magic != "P6" || maxv != 255 || w <= 0 || h <= 0) return false;
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(in);
  }
  void At(int x, int y, int& r, int& g, int& b) const {
    const std::size_t k = (static_cast<std::size_t>(y) * w + x) * 3;
    r = rgb[k], g = rgb[k + 1], b = rgb[k + 2];
  }
  // Pixels near a colour, anywhere.
  long Count(int r0, int g0, int b0) const {
    long n = 0;
    for (std::size_t k = 0; k + 2 < rgb.size(); k += 3)
      if (std::abs(rgb[k] - r0) < 40 && std::abs(rgb[k + 1] - g0) < 40 && std::abs(rgb[k + 2] - b0) < 40)
        ++n;
    return n;
  }
};

TEST(SvgClients, XmllintAcceptsEveryKindInBothForms) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed: apt-get install libxml2-utils";
  SvgFixture f("xmllint");
  f.MakeNetwork();
  clu1 part;
  part.dimen = 3;
  part.p = {0, 1, 1, 999999998};
  f.in.req.ClusterPartition = &part;
  f.in.draw.PartitionClasses1 = true;
  f.extras.askDividingValues = [](std::vector<double>& t) {
    t = {1.5};
    return true;
  };
  f.in.defaults.effect3d = true;
  f.in.defaults.Gradients = 2;
  f.in.defaults.bck_col1 = "Blue";
  f.in.defaults.bck_col2 = "RGB(1,0.5,0)";
  for (int form = 1; form <= 2; ++form) {
    for (int kind = 1; kind <= 8; ++kind) {
      f.in.draw.SVG1Tag = form;
      const std::string name = "k" + std::to_string(kind) + "f" + std::to_string(form) + ".svg";
      ASSERT_TRUE(f.Export(kind, name, kind >= 6 ? 5 : 0)) << name;
      std::string out;
      EXPECT_EQ(RunCommand("xmllint --noout " + Quote(f.Path(name)), &out), 0) << name << "\n" << out;
      EXPECT_EQ(out, "") << name;
      const auto page = f.Path(HtmlPageFileName(name));
      EXPECT_EQ(RunCommand("xmllint --html --noout " + Quote(page), &out), 0) << page << "\n" << out;
      EXPECT_EQ(out, "") << page;
    }
  }
}

// A label is text: one that holds the text of a reference ("&#39;") was
// written as it stood and shown as the character; a line break, which one
// text element cannot hold, is shown as a blank.
TEST(SvgClients, XmllintReadsEveryLabelAsItIs) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed: apt-get install libxml2-utils";
  SvgFixture f("labels");
  f.MakeNetwork();
  f.net->vd[1].id = "a\nb";
  f.net->vd[2].id = "x&#39;y";
  f.net->vd[3].id = "p&#233;q <&> \xC3\xA9";
  f.in.req.LineLabelMode = 0;
  ASSERT_TRUE(f.Export(1, "labels.svg"));
  const std::string labels[] = {"a b", "x&#39;y", "p&#233;q <&> \xC3\xA9"};
  for (int k = 1; k <= 3; ++k) {
    std::string out;
    EXPECT_EQ(RunCommand("xmllint --xpath \"string((//*[local-name()='text'])[" + std::to_string(k) +
                             "])\" " + Quote(f.Path("labels.svg")),
                         &out),
              0)
        << out;
    EXPECT_EQ(out, labels[k - 1] + "\n") << k;
  }
}

TEST(SvgClients, RsvgDrawsVerticesAndLinesWhereTheyAre) {
  if (!HaveProgram("rsvg-convert")) GTEST_SKIP() << "rsvg-convert not installed: apt-get install librsvg2-bin";
  if (!HaveProgram("convert")) GTEST_SKIP() << "convert not installed: apt-get install imagemagick";
  SvgFixture f("rsvg");
  f.MakeNetwork();
  f.in.req.MarkVerticesUsing = 0;
  f.in.defaults.linw = "4";
  f.in.defaults.arcw = "4";
  ASSERT_TRUE(f.Export(1, "p.svg"));
  const auto png = f.Path("p.png");
  std::string out;
  ASSERT_EQ(RunCommand("rsvg-convert -b white -o " + Quote(png) + " " + Quote(f.Path("p.svg")), &out), 0) << out;
  Picture pic;
  ASSERT_TRUE(pic.Load(png));
  ASSERT_EQ(pic.w, 400);
  ASSERT_EQ(pic.h, 400);
  int r, g, b;
  // Vertex 1 red at (100, 100); vertex 3 green at (200, 300); vertex 2 white
  // with a black border at (300, 100).
  pic.At(100, 100, r, g, b);
  EXPECT_TRUE(r > 200 && g < 60 && b < 60) << r << "," << g << "," << b;
  pic.At(200, 300, r, g, b);
  EXPECT_TRUE(r < 60 && g > 200 && b < 60) << r << "," << g << "," << b;
  // The blue edge 2-3 at its middle (250, 200).
  pic.At(250, 200, r, g, b);
  EXPECT_TRUE(b > 150 && r < 100) << r << "," << g << "," << b;
  // The black arc 1->2 at (200, 100), its head just before vertex 2.
  pic.At(200, 100, r, g, b);
  EXPECT_TRUE(r < 80 && g < 80 && b < 80) << r << "," << g << "," << b;
  // An empty corner stays white.
  pic.At(5, 395, r, g, b);
  EXPECT_TRUE(r > 240 && g > 240 && b > 240);
}

// Headless Chromium on a page; the screenshot as a picture.
bool Screenshot(const std::filesystem::path& page, const std::filesystem::path& png,
                const std::filesystem::path& profile, std::string& out) {
  const std::string cmd =
      "timeout 90 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--allow-file-access-from-files --virtual-time-budget=3000 --user-data-dir=" +
      Quote(profile) + " --screenshot=" + Quote(png) + " --window-size=800,600 " +
      Quote("file://" + page.string());
  RunCommand(cmd, &out);
  return std::filesystem::exists(png);
}

TEST(SvgClients, ChromiumShowsThePictureAndACheckBoxHidesItsGroup) {
  if (!HaveProgram("chromium")) GTEST_SKIP() << "chromium not installed: apt-get install chromium";
  if (!HaveProgram("convert")) GTEST_SKIP() << "convert not installed: apt-get install imagemagick";
  SvgFixture f("chromium");
  f.MakeNetwork();
  f.in.req.MarkVerticesUsing = 0;
  clu1 part;
  part.dimen = 3;
  part.p = {0, 1, 2, 2};  // red vertex 1 in class 1, green vertex 3 in class 2
  f.in.req.ClusterPartition = &part;
  ASSERT_TRUE(f.Export(4, "page.svg"));
  const std::string page = ReadWholeFile(f.Path("page.htm"));
  // A copy of the page whose first check box (class 1) is switched off the
  // way a user does it, once the picture has loaded.
  std::string copy = page;
  const std::string click =
      "<SCRIPT>window.addEventListener('load', function () {"
      " document.hilite_form.elements[0].click(); });</SCRIPT>\r\n</BODY>";
  const std::size_t body = copy.rfind("</BODY>");
  ASSERT_NE(body, std::string::npos);
  copy.replace(body, 7, click);
  std::ofstream(f.Path("off.htm"), std::ios::binary) << copy;

  std::string out;
  const auto shot = f.Path("on.png"), shotOff = f.Path("off.png");
  if (!Screenshot(f.Path("page.htm"), shot, f.Path("profile1"), out))
    GTEST_SKIP() << "chromium could not take a screenshot here: " << out.substr(0, 500);
  ASSERT_TRUE(Screenshot(f.Path("off.htm"), shotOff, f.Path("profile2"), out)) << out;
  Picture on, off;
  ASSERT_TRUE(on.Load(shot));
  ASSERT_TRUE(off.Load(shotOff));
  // The page itself is dark green; the picture brings red and green.
  EXPECT_GT(on.Count(255, 0, 0), 200) << "the red vertex of class 1 is drawn";
  EXPECT_GT(on.Count(0, 255, 0), 200) << "the green vertex of class 2 is drawn";
  EXPECT_LT(off.Count(255, 0, 0), 20) << "class 1 is hidden by its check box";
  EXPECT_GT(off.Count(0, 255, 0), 200) << "class 2 stays";
}

}  // namespace
}  // namespace vexal
