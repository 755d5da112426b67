// Linked into every test program: watches the session log while the tests
// run and fails the program when a worker wrote a keyword that the list of
// logged keywords (logged_keywords.h) does not hold, so that no command can
// log a line that nobody replays or tests unnoticed.
//
// VEXAL_LOGGED_KEYWORDS_OUT=<file> appends every keyword seen to that file
// (one "<kind> <KEYWORD>" a line, unsorted, repeated), for a whole-suite
// survey when the list is brought up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "common/logged_keywords.h"
#include "core/sessionlog.h"
#include "core/text.h"

namespace vexal::test {

namespace {

std::set<std::string>& Seen() {
  static std::set<std::string> seen;
  return seen;
}

// "<kind> <KEYWORD>" of a command line; empty for the other lines ("Msg",
// control words, header lines).
std::string KeywordOf(std::string_view line) {
  std::size_t pos = 0;
  const std::string kind = NextToken(line, pos);
  if (kind.size() != 1 || std::string_view("NCPSHVE").find(kind[0]) == std::string_view::npos)
    return {};
  NextToken(line, pos);  // the object number
  const std::string keyword = NextToken(line, pos);
  if (keyword.empty()) return {};
  return kind + " " + keyword;
}

void Observe(std::string_view line) {
  std::string k = KeywordOf(line);
  if (!k.empty()) Seen().insert(std::move(k));
}

class LoggedKeywordsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { SetSessionLogObserver(&Observe); }
  void TearDown() override {
    SetSessionLogObserver(nullptr);
    if (const char* out = std::getenv("VEXAL_LOGGED_KEYWORDS_OUT")) {
      std::ofstream f(out, std::ios::app);
      for (const std::string& k : Seen()) f << k << '\n';
    }
    std::string missing;
    for (const std::string& k : Seen())
      if (std::find(std::begin(kLoggedKeywords), std::end(kLoggedKeywords), k) ==
          std::end(kLoggedKeywords))
        missing += "  \"" + k + "\",\n";
    if (!missing.empty())
      ADD_FAILURE() << "A worker wrote session-log keywords that tests/common/logged_keywords.h "
                       "does not list. Add these entries to kLoggedKeywords (sorted), give each "
                       "its replay row in src/replay/ and its case in "
                       "tests/replay/keywords_test.cpp:\n"
                    << missing;
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new LoggedKeywordsEnvironment);

}  // namespace

}  // namespace vexal::test
