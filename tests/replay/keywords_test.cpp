// The keywords that workers write to the session log, against the rows that
// replay them.
//
// tests/common/logged_keywords.h lists every keyword some worker logs (each
// test program checks that while its tests run). The ratchet file
// tests/replay/data/unreplayed-keywords.txt holds, one "<kind> <KEYWORD>" a
// line in byte order, those of them that no row replays yet. It only shrinks:
// whoever builds a row removes its keyword there in the same commit. When the
// test below fails it prints the exact content the file must have; copy it
// over the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/logged_keywords.h"
#include "common/test_folder.h"
#include "replay/interpreter.h"

namespace vexal {
namespace {

using test::kLoggedKeywords;

struct Keyword {
  char kind;
  std::string word;
};

Keyword Split(std::string_view entry) {
  return {entry.empty() ? '\0' : entry[0], std::string(entry.size() > 2 ? entry.substr(2) : "")};
}

TEST(LoggedKeywords, ListIsWellFormedSortedAndUnique) {
  for (std::string_view k : kLoggedKeywords) {
    const Keyword s = Split(k);
    EXPECT_TRUE(k.size() > 2 && k[1] == ' ' &&
                std::string_view("NCPSHVE").find(s.kind) != std::string_view::npos &&
                s.word.find(' ') == std::string::npos)
        << "malformed entry \"" << k << "\": \"<kind letter> <KEYWORD>\"";
  }
  EXPECT_TRUE(std::is_sorted(std::begin(kLoggedKeywords), std::end(kLoggedKeywords)))
      << "keep kLoggedKeywords in byte order";
  EXPECT_EQ(std::adjacent_find(std::begin(kLoggedKeywords), std::end(kLoggedKeywords)),
            std::end(kLoggedKeywords))
      << "an entry of kLoggedKeywords is repeated";
}

TEST(LoggedKeywords, UnreplayedListIsUpToDate) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  std::string expected;
  for (std::string_view k : kLoggedKeywords) {
    const Keyword s = Split(k);
    if (!rows.Knows(s.kind, s.word)) expected.append(k).append("\n");
  }
  std::string got = test::ReadFile(VEXAL_TEST_DATA "/unreplayed-keywords.txt");
  got.erase(std::remove(got.begin(), got.end(), '\r'), got.end());
  EXPECT_EQ(got, expected)
      << "tests/replay/data/unreplayed-keywords.txt is out of date: it lists the logged keywords "
         "(tests/common/logged_keywords.h) that no replay row knows. Its content must be "
         "exactly (between the lines):\n-----\n"
      << expected << "-----";
}

}  // namespace
}  // namespace vexal
