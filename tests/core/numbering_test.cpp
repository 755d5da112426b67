// The numbering rule around one command: numbers are used up only by objects
// left in memory or named in the session log.
#include <gtest/gtest.h>

#include <memory>

#include "common/test_folder.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"

namespace vexal {
namespace {

class Numbering : public test::FolderTest {
 protected:
  net1* Network() { return st.NewEmptyNetwork(3, 0); }
  vec* Vector() {
    auto v = std::make_unique<vec>();
    v->oznaka_tabele = st.VectorCounter++;
    st.Vectors.push_back(std::move(v));
    return st.Vectors.back().get();
  }
};

TEST_F(Numbering, ACommandThatEndsWithAMessageGivesBackWhatItTook) {
  Network();
  {
    const NumberingScope command(st);
    DisposeNetwork(st, Network(), false, false);  // a scratch copy, dropped
    Vector();
    st.Vectors.pop_back();  // made, then refused
  }
  EXPECT_EQ(st.NetworkCounter, 2);
  EXPECT_EQ(st.VectorCounter, 1);
  EXPECT_EQ(Network()->oznaka_tabele, 2);
}

TEST_F(Numbering, KeptAndLoggedObjectsKeepTheirNumbers) {
  {
    const NumberingScope command(st);
    Network();                                    // N1 kept
    DisposeNetwork(st, Network(), false, false);  // N2 scratch after it
    Network();                                    // N3 kept: N2 stays a gap
    DisposeNetwork(st, Network(), false, false);  // N4 scratch, the newest
  }
  EXPECT_EQ(st.NetworkCounter, 4);
  {
    const NumberingScope command(st);
    Vector();
    Vector();
    LogLine(st, "V 1 CONSTANTVEC 0.0000 (3)");
    LogLine(st, "V 2 CONSTANTVEC 0.0000 (3)");  // named in the log: its replay makes it
    st.Vectors.clear();
  }
  EXPECT_EQ(st.VectorCounter, 3);
  EXPECT_NE(Log().find("V 2 CONSTANTVEC 0.0000 (3)"), std::string::npos);
}

TEST_F(Numbering, NumbersGivenBackStayGivenAndScopesNest) {
  Network();
  net1* newest = Network();
  {
    const NumberingScope command(st);
    DisposeNetwork(st, newest, true, true);  // DN1: the number is given back
  }
  EXPECT_EQ(st.NetworkCounter, 2);
  {
    const NumberingScope replay(st);  // a menu item that replays lines
    {
      const NumberingScope line(st);
      Network();
      LogLine(st, "N 2 NCOPY 1 [0]  (3)");
      DisposeNetwork(st, st.Networks.back().get(), false, false);
    }
    {
      const NumberingScope line(st);
      Network();  // refused
      st.Networks.pop_back();
    }
    EXPECT_EQ(st.NetworkCounter, 3);
  }
  // The outer scope sees what its lines named.
  EXPECT_EQ(st.NetworkCounter, 3);
}

}  // namespace
}  // namespace vexal
