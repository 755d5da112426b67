// A menu command answered "Make new Network?" No, on a network whose change
// does not fit in the memory left: the warning says so, the network is as
// it was, and it is written again.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/mainmodel.h"
#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netwrite.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

class InPlaceMemoryMenus : public test::FolderTest {};

// The report's case: Net > Transform > Edges->Arcs in place, the arcs it
// adds needing a block of lines more than the limit leaves.
TEST_F(InPlaceMemoryMenus, EdgesToArcsThatDoNotFitLeaveTheNetworkAsItWas) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  net1* net = st.NewEmptyNetwork(1000, 0);
  net->vsebina = "1. edges (1000)";
  for (std::size_t k = 0; k + 100 < LinePool::kBlock; ++k)
    AddLine(*net, static_cast<int>(k % 1000) + 1, static_cast<int>(k * 7 % 997) + 1, 1, 1,
            static_cast<double>(k % 13), true, {}, 0);
  RefreshObjectCombos(st);
  const std::string before = (folder / "before.net").string(), after = (folder / "after.net").string();
  ASSERT_TRUE(WriteNetworkFile(st, *net, before, 0));
  const std::size_t logged = test::LogCommandLines(st.log.FileName()).size();
  const test::ChildEnd end = test::RunInChild([] { return 0; }, [&] {
    MainWindowModel model(st);
    p.Answer(Button::No);
    const std::uint64_t held = test::StatusBytes("VmData:");
    if (!test::SetSoftDataLimit(held + (std::uint64_t{1} << 20))) return 125;
    model.RunMenuItemGuarded("EdgesArcs1");
    const std::vector<std::string> shown = p.MessageTexts();
    if (std::none_of(shown.begin(), shown.end(), [](const std::string& m) {
          return m.find("Not enough memory to run") != std::string::npos;
        }))
      return 1;
    if (test::LogCommandLines(st.log.FileName()).size() != logged) return 2;
    // The lines as they were, and no room of a block more kept.
    if (net->LineCount() + 100 != LinePool::kBlock || net->pool.BytesReserved() > LinePool::kBlock * 40)
      return 3;
    if (!test::SetSoftDataLimit(held + (std::uint64_t{16} << 20)) || !WriteNetworkFile(st, *net, after, 0))
      return 4;
    return test::ReadFile(after) == test::ReadFile(before) ? 0 : 5;
  });
  ASSERT_TRUE(end.exited) << end.Text();
  EXPECT_EQ(end.status, 0) << "1 no memory warning, 2 a line logged, 3 lines added or their room kept, "
                              "4 not written again, 5 written differently";
}

}  // namespace
}  // namespace vexal
