// Starting programs: success only for a program that runs a moment later or
// has ended well by then.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/platform.h"

namespace vexal {
namespace {

TEST(SystemStartProcess, SuccessOnlyWhenTheProgramRunsOrEndsWell) {
  const std::vector<std::pair<std::string, std::string>> none;
  EXPECT_TRUE(SystemStartProcess("/bin/true", {}, none, "", 2000));
  EXPECT_FALSE(SystemStartProcess("/bin/false", {}, none, "", 2000));
  EXPECT_FALSE(SystemStartProcess("/no/such/program", {}, none, "", 2000));
  // Still running when the moment is over: started, and not waited for.
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(SystemStartProcess("/bin/sleep", {"3"}, none, "", 200));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
  // The environment additions, the working folder and an empty input.
  EXPECT_TRUE(SystemStartProcess("/bin/sh", {"-c", "test \"$VEXAL_X\" = 'a b'"},
                                 {{"VEXAL_X", "a b"}}, "", 2000));
  EXPECT_FALSE(SystemStartProcess("/bin/sh", {"-c", "test \"$VEXAL_X\" = 'a b'"},
                                  {{"VEXAL_X", "c"}}, "", 2000));
  EXPECT_TRUE(SystemStartProcess("/bin/sh", {"-c", "test \"$(pwd)\" = / && ! read x"}, none, "/",
                                 2000));
}

}  // namespace
}  // namespace vexal
