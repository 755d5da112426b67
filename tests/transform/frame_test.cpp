// The line adder of the result networks: into a network that never had a
// line it writes the records and links the rings at once; the network must
// be record for record what AddLine gives, and a Flush in the middle must
// leave every line added so far in place for the adds that follow.
#include <random>

#include "common/line_records.h"
#include "core/state.h"
#include "transform/frame.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Frame = TransformTest;

TEST_F(Frame, LineAdderGivesWhatAddLineGives) {
  constexpr int kN = 25;
  struct Line {
    int from, to, k, nnum;
    double val;
    bool edge;
    kazlinelab node;
  };
  std::mt19937 rng(5);
  std::vector<Line> input;
  net1& scratch = Net(1);
  const kazlinelab label = InternLineDescription(scratch, " c Blue");
  for (int e = 0; e < 600; ++e) {
    const int a = 1 + static_cast<int>(rng() % kN);
    const int b = rng() % 7 == 0 ? a : 1 + static_cast<int>(rng() % kN);  // loops too
    input.push_back({a, b, static_cast<int>(rng() % 5) - 2, 1 + static_cast<int>(rng() % 3),
                     static_cast<double>(rng() % 9), rng() % 3 == 0, rng() % 4 == 0 ? label : 0});
  }
  net1& want = Net(kN);
  for (const Line& l : input) AddLine(want, l.from, l.to, l.k, l.nnum, l.val, l.edge, {}, l.node);

  for (std::size_t flushAt : {input.size(), std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
    SCOPED_TRACE(flushAt);
    net1& got = Net(kN);
    {
      LineAdder add(got);
      for (std::size_t e = 0; e < input.size(); ++e) {
        if (e == flushAt) add.Flush();
        const Line& l = input[e];
        add.Add(l.from, l.to, l.k, l.nnum, l.val, l.edge, l.node);
      }
    }
    test::ExpectSameLineRecords(got, want);
  }
}

}  // namespace
}  // namespace vexal
