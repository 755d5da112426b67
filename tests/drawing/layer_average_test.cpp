// Layers > Averaging against a direct reading of the rule (every layer in
// turn, every vertex of it in number order, each pass normalised), its log
// (the block's "Msg" line and one NORMLAYOUT1 line per pass, no line of its
// own), and the questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/layer_average.h"
#include "drawing/layouts.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

class LayerAverageTest : public test::FolderTest {
 protected:
  // 30 vertices in classes 1..5 (one without lines), random lines and places.
  net1* Layered() {
    Random rnd;
    rnd.Seed(5);
    net1* net = st.NewNetwork(30, 0);
    for (int k = 0; k < 60; ++k) {
      const int a = 1 + rnd.Below(29), b = 1 + rnd.Below(29);
      AddLine(*net, a, b, 1, 1, 1.0, rnd.Below(2) == 0, {}, 0);
    }
    for (int v = 1; v <= 30; ++v) net->vd[v].x = rnd.Uniform(), net->vd[v].y = rnd.Uniform();
    clu1* p = NewPartition(st, 30, true);
    for (int v = 1; v <= 30; ++v) p->p[v] = 1 + (v * 7) % 5;
    return net;
  }
  // The rule read directly: a scan of all vertices per layer.
  static void Reference(State& st, int mode, int first, int last, int from, int to) {
    net1& net = *st.CurrentNetwork;
    const auto& cls = st.CurrentPartition->p;
    for (int pass = 0; pass < kLayerAveragingPasses; ++pass) {
      for (int layer = mode > 0 ? first : last; layer >= first && layer <= last; layer += mode > 0 ? 1 : -1)
        for (int u = from; u <= to; ++u) {
          if (cls[u] != layer) continue;
          double sx = 0, sy = 0;
          int k = 0;
          ForEachLineAtVertex(net, u, ModeAll, [&](linesp x) {
            sx += net.vd[OtherEnd(net.L(x), u)].x;
            sy += net.vd[OtherEnd(net.L(x), u)].y;
            ++k;
          });
          if (k == 0) continue;
          net.vd[u].x = sx / k;
          if (mode == 2 || mode == -2) net.vd[u].y = sy / k;
        }
      NormalizeLayoutPerAxis(st, false);
    }
  }
};

TEST_F(LayerAverageTest, MatchesTheRuleAndLogsTheNormalisationOfEveryPass) {
  const struct {
    int mode, first, last, from, to;
  } cases[] = {{1, 1, 5, 1, 30}, {-1, 2, 4, 1, 30}, {2, 1, 5, 1, 30}, {-2, 1, 3, 1, 30}, {2, 3, 3, 7, 7}};
  for (const auto& c : cases) {
    net1* net = Layered();
    std::vector<datav> before = net->vd;
    ASSERT_TRUE(AverageLayers(st, c.mode, c.first, c.last, c.from, c.to));
    std::vector<datav> ours = net->vd;
    net->vd = before;
    Reference(st, c.mode, c.first, c.last, c.from, c.to);
    for (int v = 1; v <= 30; ++v) {
      EXPECT_NEAR(ours[v].x, net->vd[v].x, 1e-12) << "mode " << c.mode << " vertex " << v;
      EXPECT_NEAR(ours[v].y, net->vd[v].y, 1e-12) << "mode " << c.mode << " vertex " << v;
    }
  }
  // The last averaging's lines: its block's title, spelled as the program
  // always has, and the normalisation of each pass.
  const std::string log = Log();
  const std::string title = "Msg Drawing using averaging cooordinates according to neighbours ...\r\n";
  const std::size_t at = log.rfind(title);
  ASSERT_NE(at, std::string::npos) << log;
  std::string passes;
  for (int k = 0; k < kLayerAveragingPasses; ++k) passes += "E 5 NORMLAYOUT1\r\n";
  EXPECT_EQ(log.substr(at + title.size()), passes);
  EXPECT_EQ(log.find("AVERAGELAYERS"), std::string::npos);
}

TEST_F(LayerAverageTest, QuestionsAskTheRangeOrTheVertexAndCancelChangesNothing) {
  net1* net = Layered();
  const std::vector<datav> before = net->vd;
  p.AnswerCancel();
  EXPECT_FALSE(AverageLayerCoordinates(st, 1));
  p.AnswerText("2").AnswerCancel();
  EXPECT_FALSE(AverageLayerCoordinates(st, -2));
  p.AnswerCancel();
  EXPECT_FALSE(AverageLayerCoordinates(st, 20));
  for (int v = 1; v <= 30; ++v) EXPECT_EQ(net->vd[v].x, before[v].x);
  EXPECT_EQ(Log().find("averaging"), std::string::npos);
  EXPECT_EQ(Log().find("NORMLAYOUT1"), std::string::npos);
  EXPECT_EQ(p.queries[0].caption, "Select clusters from (1-5)");
  // The selected vertex alone moves (its neighbours' mean; all are normalised).
  p.AnswerText("9");
  const std::vector<datav> expected = net->vd;
  ASSERT_TRUE(AverageLayerCoordinates(st, 10));
  std::vector<datav> ours = net->vd;
  net->vd = expected;
  Reference(st, 1, st.CurrentPartition->p[9], st.CurrentPartition->p[9], 9, 9);
  for (int v = 1; v <= 30; ++v) EXPECT_NEAR(ours[v].x, net->vd[v].x, 1e-12) << v;
}

}  // namespace
}  // namespace vexal
