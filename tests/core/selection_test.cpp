/*
 * Checks how text naming a selection, such as 1-3,6,10-15, becomes a list of ranges and how a
 * number is looked up in it. It also covers the dialog that asks for such text, the search for a
 * relation's label, and the refill of a selector from the networks held by the state. The parsing
 * tests go through the Parse helper, while the dialog and selector tests run on a scripted
 * platform that takes its answers beforehand and records what was asked.
 */
#include "core/selection.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

// ParseRangeList appends to the list it is given, so this starts from an empty one and returns
// just the ranges of this text.
RangeList Parse(std::string_view text) {
  RangeList list;
  ParseRangeList(text, list);
  return list;
}

// The end stored for "*". The membership test fixes it at 2147483647: that value is inside "[5-*]"
// and the next one is not.
constexpr std::int32_t kTop = kRangeOpenEnd;

// What cannot be read as a number in 32 bits counts as 0 and does not end the parse: "x" gives {0,
// 0} and "2147483648-3" gives {0, 3}. A missing end is 0 as well, so "5-" becomes {5, 0}, whose
// end lies below its start.
TEST(SelectionList, Parsing) {
  struct Case { const char* text; RangeList ranges; };
  const Case cases[] = {
      {"[1-3,6,10-15]", {{1, 3}, {6, 6}, {10, 15}}},
      {"[5-*]", {{5, kTop}}},
      {"[from-5]", {{5, kTop}}},
      {"[From-5]", {{5, kTop}}},
      {"[2/4]", {{2, 2}, {4, 4}}},
      {"[1,-,3]", {{1, 1}, {0, 0}, {3, 3}}},  // the dialog's "1 - 3"
      {"[x]", {{0, 0}}},
      {"[1 0, 2 - 3 ]", {{10, 10}, {2, 3}}},  // blanks are ignored
      {"C 3 EXTRACT [4-6] 7", {{4, 6}}},       // text before "[" and after "]"
      {"1,2", {{1, 1}, {2, 2}}},                 // no brackets
      {"[]", {}},
      {"[1,,2,]", {{1, 1}, {2, 2}}},             // empty elements give nothing
      {"[9-2]", {{9, 2}}},                       // kept as written: selects nothing
      {"[3-**]", {{3, kTop}}},
      {"[99999999999]", {{0, 0}}},
      // Single elements at the edges of the short way numbers are read.
      {"[123456789-*]", {{123456789, kTop}}},
      {"[2147483647]", {{2147483647, 2147483647}}},
      {"[2147483648-3]", {{0, 3}}},
      {"[007-08]", {{7, 8}}},
      {"[5-]", {{5, 0}}},
      {"[5-*x]", {{5, kTop}}},
      {"[4-6", {{4, 6}}},
      {"[4-6 ]", {{4, 6}}},
      // Lists of several ranges as time records hold them.
      {"[1-3,5-*,7]", {{1, 3}, {5, kTop}, {7, 7}}},
      {"[9-2,2-9]", {{9, 2}, {2, 9}}},
      {"[1-2,3", {{1, 2}, {3, 3}}},
      {"[1-2,]", {{1, 2}}},
      {"[1-2,x]", {{1, 2}, {0, 0}}},
      {"[1-*,2-**]", {{1, kTop}, {2, kTop}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.ranges) << c.text;

  RangeList list = Parse("[1]");
  ParseRangeList("[7-8]", list);  // appended at the tail
  EXPECT_EQ(list, (RangeList{{1, 1}, {7, 8}}));
  FreeRangeList(list);
  EXPECT_TRUE(list.empty());
}

// Lists written without blanks (as time records are) and the same lists
// with a blank after each comma read alike.
TEST(SelectionList, ListsWithAndWithoutBlanksReadAlike) {
  // The fixed seed gives the same lists in each run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    std::string tight = "[", loose = "[";
    for (int k = static_cast<int>(rng() % 5) + 1; k > 0; --k) {
      std::string e = std::to_string(rng() % 3000);
      // About a third of the elements get an open end, a third become a range and the rest stay
      // single numbers. The two ends are drawn independently, so reversed ranges such as 9-2 occur
      // too.
      if (rng() % 3 == 1) e += "-*";
      else if (rng() % 2 == 1) e += "-" + std::to_string(rng() % 3000);
      // k counts down to 1, so the last element gets the closing bracket in place of a comma.
      tight += e + (k > 1 ? "," : "]");
      loose += e + (k > 1 ? ", " : "]");
    }
    ASSERT_EQ(Parse(tight), Parse(loose)) << tight;
  }
}

TEST(SelectionList, Membership) {
  const RangeList list = Parse("[1-3,6,10-15]");
  for (int v : {1, 2, 3, 6, 10, 15}) EXPECT_TRUE(InRangeList(v, list)) << v;
  for (int v : {0, 4, 5, 9, 16, -1}) EXPECT_FALSE(InRangeList(v, list)) << v;

  const RangeList open = Parse("[5-*]");
  EXPECT_TRUE(InRangeList(5, open));
  EXPECT_TRUE(InRangeList(2147483647, open));
  EXPECT_FALSE(InRangeList(4, open));
  // The argument is wider than 32 bits so that a value just past the open end can be asked for.
  EXPECT_FALSE(InRangeList(2147483648LL, open));
  EXPECT_FALSE(InRangeList(0, RangeList{}));
  EXPECT_FALSE(InRangeList(9, Parse("[9-2]")));
}

TEST(SelectionList, AnyTextParsesSafely) {
  std::mt19937 rng(5);
  // Digits and separators mixed with a tab, a control character and the two bytes of an accented
  // letter. Picking byte by byte can tear that letter apart, so text that is not valid UTF-8 is
  // tried as well.
  const std::string alphabet = "0123456789-*,/[] from\t\x01\xC3\xA9";
  for (int round = 0; round < 500; ++round) {
    std::string text;
    for (int k = rng() % 60; k > 0; --k) text += alphabet[rng() % alphabet.size()];
    RangeList list;
    ParseRangeList(text, list);
    // A range needs at least one character of its own, so a longer list would mean that some text
    // was read twice.
    ASSERT_LE(list.size(), text.size());
  }
}

TEST(SelectionList, InputDialog) {
  ScriptedPlatform platform;
  State st(platform);
  std::string text = "1-3";
  platform.AnswerText("1 3");
  ASSERT_TRUE(InputRangeList(st, "Select", std::string(kRangeListPrompt), text));
  EXPECT_EQ(text, "1,3");
  ASSERT_EQ(platform.queries.size(), 1u);
  EXPECT_EQ(platform.queries[0].caption, "Select");
  EXPECT_EQ(platform.queries[0].prompt, "Example: 1-3,6,10-15");
  EXPECT_EQ(platform.queries[0].text, "1-3");  // the previous answer is proposed

  // Blanks turn into commas here, so the lone dash becomes an element of its own and reads as {0,
  // 0}: the answer selects 1 and 3 but not 2.
  platform.AnswerText("1 - 3");
  ASSERT_TRUE(InputRangeList(st, "Select", std::string(kRangeListPrompt), text));
  EXPECT_EQ(text, "1,-,3");
  EXPECT_EQ(Parse("[" + text + "]"), (RangeList{{1, 1}, {0, 0}, {3, 3}}));

  // Cancelling returns false and must leave the earlier answer in text. The query is still
  // recorded, as the third one.
  platform.AnswerCancel();
  EXPECT_FALSE(InputRangeList(st, "Select", std::string(kRelationListPrompt), text));
  EXPECT_EQ(text, "1,-,3");
  EXPECT_EQ(platform.queries[2].prompt, "Empty string or list of relations,\ne.g. 1-3,6,10-15");
}

// The number has to match between both asterisks, so 2 does not find the entry of 12. The label
// comes back with its quotes, which keeps an entry without a label (a pair of quotes) apart from a
// missing entry (an empty string).
TEST(SelectionList, RelationLabel) {
  const std::string mulnet = "*1* \"likes\" *2* \"helps a lot\" *12* \"x\" ";
  EXPECT_EQ(RelationLabel(2, mulnet), "\"helps a lot\"");
  EXPECT_EQ(RelationLabel(1, mulnet), "\"likes\"");
  EXPECT_EQ(RelationLabel(12, mulnet), "\"x\"");
  EXPECT_EQ(RelationLabel(3, mulnet), "");
  EXPECT_EQ(RelationLabel(1, "*11* \"x\" "), "");
  EXPECT_EQ(RelationLabel(4, "*4* \"new\" *4* \"old\" "), "\"new\"");  // the first entry counts
  EXPECT_EQ(RelationLabel(5, "*5*"), "\"\"");
  EXPECT_EQ(RelationLabel(1, ""), "");
}

// A selector refilled from its object list holds the titles in list order,
// shows and selects the newest, and makes that the current object; refilled
// after objects were renamed or removed it holds exactly the list again.
TEST(ObjectSelector, RefillFollowsTheList) {
  ScriptedPlatform platform;
  State st(platform);
  Selector& combo = st.selectors.Relations;
  for (const char* title : {"1. a rather long first title (3)", "2. b (3)", "3. c (3)"})
    st.NewEmptyNetwork(3, 0)->vsebina = title;
  net1* current = nullptr;
  FillNetworkCombo(st, current, combo);
  EXPECT_EQ(combo.items, (std::vector<std::string>{"1. a rather long first title (3)", "2. b (3)",
                                                   "3. c (3)"}));
  EXPECT_EQ(combo.text, "3. c (3)");
  EXPECT_EQ(combo.itemIndex, 2);
  EXPECT_EQ(current, st.Networks[2].get());

  // Kept to show that a refill changes the revision.
  const int revision = combo.revision;
  st.Networks[0]->vsebina = "1. a";
  // This drops the network that current points to, so the refill has to set the pointer anew, to
  // the last one left.
  st.Networks.pop_back();
  FillNetworkCombo(st, current, combo);
  EXPECT_EQ(combo.items, (std::vector<std::string>{"1. a", "2. b (3)"}));
  EXPECT_EQ(combo.text, "2. b (3)");
  EXPECT_EQ(combo.itemIndex, 1);
  EXPECT_EQ(current, st.Networks[1].get());
  EXPECT_NE(combo.revision, revision);  // the widget resyncs

  st.Networks.clear();
  FillNetworkCombo(st, current, combo);
  EXPECT_TRUE(combo.items.empty());
  EXPECT_EQ(combo.text, "");
  EXPECT_EQ(combo.itemIndex, -1);
  EXPECT_EQ(current, nullptr);
}

}  // namespace
}  // namespace vexal
