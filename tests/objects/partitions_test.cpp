/*
 * Checks how partitions and permutations, both held as clu1 objects, are created, disposed of,
 * written, read back, listed and checked for faults. The fixture tests share the state st, which
 * holds the object lists, number counters and options, and a scripted platform that records
 * messages and hands out queued answers. An answer must therefore be queued before the call that
 * asks, and old messages cleared before new ones are counted. Input files are mostly written byte
 * by byte, and results are compared as values, titles, messages and command log lines. Arrays and
 * counters are 1-based, so the first object of a kind is number 1.
 */
#include "objects/partitions.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text.h"
#include "partition_fixture.h"

namespace vexal {
namespace {

using namespace testing_partitions;

// These three bytes open a UTF-8 file. The writer puts them first when SaveUnicode is set, and
// their presence in an input file changes how the reader treats entities.
const std::string kBom = "\xEF\xBB\xBF";

TEST_F(PartitionTest, ConstructionNumbersListsAndDisposal) {
  // The last argument picks the kind: true makes a partition, false a permutation, each with its
  // own list, counter and current pointer.
  clu1* a = NewPartition(st, 3, true);
  clu1* b = NewPartition(st, 3, true);
  clu1* p = NewPartition(st, 2, false);
  EXPECT_EQ(a->oznaka_tabele, 1);
  EXPECT_EQ(b->oznaka_tabele, 2);
  EXPECT_EQ(p->oznaka_tabele, 1);  // its own counter
  EXPECT_EQ(a->vsebina, std::string(12, ' '));
  EXPECT_EQ(Values(*b), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(st.CurrentPartition, b);
  EXPECT_EQ(st.CurrentPermutation, p);

  // Giving back an older number would let two objects share one: refused.
  st.SecondPartition = a;
  // The pointer is passed through a variable because the call changes it: after the disposal it
  // holds the partition that remains, here b. The second reference to a, in SecondPartition, has
  // to become null or it would point to a disposed object.
  clu1* var = a;
  DisposePartition(st, var, true, true, true);
  EXPECT_EQ(var, b);
  EXPECT_EQ(st.SecondPartition, nullptr);
  EXPECT_EQ(st.CurrentPartition, b);
  // The counter holds the next number to hand out. Numbers 1 and 2 are taken, so it is 3, and
  // disposing of number 1 while number 2 lives must leave it there.
  EXPECT_EQ(st.PartitionCounter, 3);
  // The newest number is given back and taken again.
  DisposePartition(st, st.CurrentPartition, true, true, true);
  EXPECT_EQ(st.CurrentPartition, nullptr);
  EXPECT_TRUE(st.Partitions.empty());
  // Disposing of number 2 took the counter from 3 back to 2, so the next partition is number 2
  // again. Number 1 stays unused although the list was empty.
  EXPECT_EQ(NewPartition(st, 1, true)->oznaka_tabele, 2);
  DisposePartition(st, st.CurrentPermutation, false, false, true);
  EXPECT_EQ(st.CurrentPermutation, nullptr);
  // With these flags the number is not given back: permutation 1 is gone, yet the counter remains
  // 2.
  EXPECT_EQ(st.PermutationCounter, 2);
  EXPECT_EQ(CommandLogLines(),
            (std::vector<std::string>{"C 1 DC1  (3)", "C 2 DC1  (3)", "P 1 DP  (2)"}));
}

TEST_F(PartitionTest, ConfirmDisposeAsksFirst) {
  clu1* c = Make({1, 2});
  // Answers are used in the order they are queued: the first call gets No, the second Yes.
  platform.Answer(Button::No).Answer(Button::Yes);
  EXPECT_FALSE(ConfirmDisposePartition(st, st.CurrentPartition, true));
  EXPECT_EQ(st.CurrentPartition, c);
  EXPECT_TRUE(ConfirmDisposePartition(st, st.CurrentPartition, true));
  EXPECT_TRUE(st.Partitions.empty());
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text, "Dispose partition 1. test partition (2) ?");
  EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
  // The refused call logs nothing, so two questions leave one line. Its command is DC, where the
  // direct disposals in the test above log DC1.
  EXPECT_EQ(CommandLogLines(), (std::vector<std::string>{"C 1 DC  (2)"}));
}

// Writing and reading back keeps every value, negative ones with their sign,
// in both encodings; the file name gets its extension, the title and the
// RDC line do not.
TEST_F(PartitionTest, WriteAndReadBackInBothEncodings) {
  // Both ends of the 32-bit range are included. The smallest value is written as a subtraction
  // because 2147483648 does not fit an int, so it cannot simply be negated as one.
  const std::vector<std::int32_t> values = {1, -5, 0, 2147483647, -2147483647 - 1, 999999998, 7};
  for (const bool utf8 : {false, true}) {
    for (const bool partition : {true, false}) {
      SCOPED_TRACE(std::string(utf8 ? "utf8 " : "8-bit ") + (partition ? "partition" : "permutation"));
      st.options.SaveUnicode = utf8;
      clu1* c = Make(values, partition);
      // The base name has no extension and is the same for both kinds; .clu and .per keep the two
      // files apart.
      const std::string base = Path(std::string("round") + (utf8 ? "u" : "a"));
      ASSERT_TRUE(WritePartitionFile(st, *c, base, partition));
      const std::string file = base + (partition ? ".clu" : ".per");
      std::string expected = "*Vertices 7\r\n1\r\n-5\r\n0\r\n2147483647\r\n-2147483648\r\n999999998\r\n7\r\n";
      // The numbers are plain ASCII, so the leading mark is the only difference between the two
      // encodings here.
      if (utf8) expected = kBom + expected;
      EXPECT_EQ(ReadBytes(file), expected);

      // Taken before the read, so that the check below proves the read itself added at least two
      // lines, the last of them the RDC or RDP line.
      const std::size_t before = NewLogLines().size();
      // Old messages go, so that the fault found further down can only come from this read.
      if (!partition) platform.messages.clear();
      ASSERT_TRUE(ReadPartitionFile(st, base, partition));
      clu1* r = partition ? st.CurrentPartition : st.CurrentPermutation;
      EXPECT_EQ(Values(*r), values);
      // The title is built from the new object's number, the name exactly as it was passed in and
      // the dimension, as in "2. <base> (7)" for the second partition.
      EXPECT_EQ(r->vsebina, std::to_string(r->oznaka_tabele) + ". " + base + " (7)");
      const std::vector<std::string> log = NewLogLines();
      ASSERT_GE(log.size(), before + 2);
      const std::string letter = partition ? "C " : "P ";
      EXPECT_EQ(log[log.size() - 1], letter + std::to_string(r->oznaka_tabele) +
                                         (partition ? " RDC \"" : " RDP \"") + base + "\" (7)");
      if (!partition) {
        // Not a permutation: said so, but the object is kept.
        ASSERT_FALSE(platform.messages.empty());
        // Position 1 holds 1, which is in range, so -5 at position 2 is the first fault although
        // later values are out of range too.
        EXPECT_NE(platform.messages.back().text.find("is not a permutation of 1..7: value -5 at position 2"),
                  std::string::npos);
      }
    }
  }
  // The WC line names the file written, with its extension.
  bool found = false;
  for (const std::string& l : CommandLogLines())
    if (l == "C 1 WC \"" + Path("rounda") + ".clu\" (7)") found = true;
  EXPECT_TRUE(found);
}

TEST_F(PartitionTest, ReaderAcceptsTheLooseSyntax) {
  // One row gives the bytes of a file, the values they must yield and whether a warning about
  // missing values is due.
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::int32_t> values;
    bool tooFewWarning;
  };
  // Brackets, commas, slashes, bars and blanks all separate values, and a sign belongs to the
  // number after it: "(1,-2)/[3]|+4 -0" gives 1, -2, 3, 4, 0. In "*Vertices 2 9" the first number
  // is the dimension and the 9 has no effect. Leading zeros are dropped, so 0000000012 is 12.
  const Case cases[] = {
      {"several values per line", "*Vertices 3\n1 2\n3\n", {1, 2, 3}, false},
      {"delimiters and signs", "*vertices 5\r\n(1,-2)/[3]|+4 -0\r\n", {1, -2, 3, 4, 0}, false},
      {"no final line end", "*Vertices 2\n5\n6", {5, 6}, false},
      {"header lines skipped", "*Partition x\nsome words\n*Vertices 2 9\n8\n9\n", {8, 9}, false},
      {"empty line ends the values", "*Vertices 4\n1\n2\n\n3\n", {1, 2, 0, 0}, true},
      {"section header ends the values", "*Vertices 3\n1\n*Vector v\n2\n", {1, 0, 0}, true},
      {"no *Vertices line: the lines are the values", "% made by hand\n4\n5 6\n", {4, 5, 6}, false},
      {"long numbers", "*Vertices 3\n0000000012\n1234567890\n999999999\n", {12, 1234567890, 999999999},
       false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    // A file of its own for each case, loose1.clu, loose2.clu and so on. The name already carries
    // its extension and is used as it stands.
    const std::string file = Path("loose" + std::to_string(++k) + ".clu");
    WriteBytes(file, c.content);
    ASSERT_TRUE(ReadPartitionFile(st, file, true));
    // Positions without a value are 0. With dimension 4 and an empty line after 1 and 2 the result
    // is 1, 2, 0, 0; the 3 after the empty line is not taken.
    EXPECT_EQ(Values(*st.CurrentPartition), c.values);
    // The count works both ways: a short file gives exactly one warning, and the other cases must
    // be silent.
    EXPECT_EQ(platform.messages.size(), c.tooFewWarning ? 1u : 0u);
    if (c.tooFewWarning && !platform.messages.empty()) {
      EXPECT_NE(platform.messages[0].text.find("the other positions are 0"), std::string::npos);
    }
  }
}

// A read that fails tells why, shows the line, leaves nothing behind (the
// number is free again, the previous partition current) and logs nothing.
TEST_F(PartitionTest, ReadErrorsLeaveNothingBehind) {
  struct Case {
    const char* content;
    const char* warning;  // beginning of the warning
    const char* line;     // the line shown
  };
  // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits, so it has to be
  // refused. Neither a tab nor a minus sign inside a word separates values, which makes "1-2" an
  // error. Once values have begun a comment line is an error too. 3000000000 exceeds the largest
  // 32-bit dimension, 2147483647.
  const Case cases[] = {
      {"*Vertices 3\n1\nx\n3\n", "Error reading file!", "x"},
      {"*Vertices 3\n1\n4294967297\n", "Error reading file! The value 4294967297 does not fit in 32 bits.",
       "4294967297"},
      {"*Vertices 2\n1 2\n3\n", "Error reading file! It holds more than the 2 values", "3"},
      {"*Vertices 2\n1\n% late comment\n", "Error reading file!", "% late comment"},
      {"*Vertices 2\n1-2\n", "Error reading file!", "1-2"},
      {"*Vertices 3\n1\t2\n", "Error reading file!", "1\t2"},
      {"*Vertices 3000000000\n1\n", "Error reading file! The dimension is too large.",
       "*Vertices 3000000000"},
      {"*Vertices -3\n1\n", "Error reading file! The dimension is negative.", "*Vertices -3"},
      {"no vertices line\n1 2\n", "Error reading file! It has no \"*Vertices\" line",
       "no vertices line"},
  };
  // This partition takes number 1, so the counter is 2 before each case. A failed read that kept
  // its number would push it to 3.
  clu1* keep = Make({1, 1});
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    platform.messages.clear();
    const std::string file = Path("bad" + std::to_string(++k) + ".clu");
    WriteBytes(file, c.content);
    const std::size_t logBefore = CommandLogLines().size();
    EXPECT_FALSE(ReadPartitionFile(st, file, true));
    // Two messages in a fixed order: first the cause, then the line it was found in.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The full text is printed when it fails.
    EXPECT_EQ(platform.messages[0].text.rfind(c.warning, 0), 0u) << platform.messages[0].text;
    EXPECT_EQ(platform.messages[1].text, std::string("Error in line: ") + c.line);
    EXPECT_EQ(st.Partitions.size(), 1u);
    EXPECT_EQ(st.CurrentPartition, keep);
    EXPECT_EQ(st.PartitionCounter, 2);
    EXPECT_EQ(CommandLogLines().size(), logBefore);
    // The busy state has to end on the failing path as well.
    EXPECT_FALSE(platform.busy);
  }
}

TEST_F(PartitionTest, MissingEmptyAndUnreadableFiles) {
  // With false the missing extension becomes .per, as the message shows.
  EXPECT_FALSE(ReadPartitionFile(st, Path("nothere"), false));
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"Cannot open file " + Path("nothere") + ".per"}));
  // Four ways to hold no vertices: no bytes at all, comments only, dimension 0 and a *Vertices
  // line without a number. Each gives the same single message and leaves no object.
  for (const char* content : {"", "% only a comment\n\n", "*Vertices 0\n", "*Vertices\n"}) {
    platform.messages.clear();
    WriteBytes(Path("empty.clu"), content);
    EXPECT_FALSE(ReadPartitionFile(st, Path("empty.clu"), true)) << content;
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"No partition found in " + Path("empty.clu") + "!"}));
    EXPECT_TRUE(st.Partitions.empty());
  }
  EXPECT_FALSE(platform.busy);
  EXPECT_TRUE(CommandLogLines().empty());
}

TEST_F(PartitionTest, CommentsGoToTheReportDecoded) {
  // 8-bit: the byte E9 is "é", entities are decoded; UTF-8: entities stay.
  WriteBytes(Path("c8.clu"), "%caf\xE9 &#38; tea\n*Vertices 1\n1\n");
  WriteBytes(Path("cu.clu"), kBom + "%caf\xC3\xA9 &#38; tea\n*Vertices 1\n1\n");
  ASSERT_TRUE(ReadPartitionFile(st, Path("c8.clu"), true));
  ASSERT_TRUE(ReadPartitionFile(st, Path("cu.clu"), true));
  std::vector<std::string> comments;
  // Reading also writes other lines to the report; the prefix keeps just the two comments, in the
  // order the files were read.
  for (const std::string& l : st.report.Lines())
    if (l.rfind("  caf", 0) == 0) comments.push_back(l);
  // Both comments come out as UTF-8, so the single byte E9 has become C3 A9. Entity 38 is the
  // ampersand, decoded only for the 8-bit file.
  EXPECT_EQ(comments, (std::vector<std::string>{"  caf\xC3\xA9 & tea", "  caf\xC3\xA9 &#38; tea"}));
}

// The open-file mode of the project file: a section after its header line,
// the line that ended it left current, and the writer's header line.
TEST_F(PartitionTest, OpenFileModeReadsAndWritesSections) {
  clu1* c = Make({3, -1, 2});
  // The section header takes the title without its number and size: "1. café it's (3)" becomes
  // "café it's", with é and the apostrophe written as entities.
  c->vsebina = "1. caf\xC3\xA9 it's (3)";
  clu1* p = Make({2, 3, 1}, false);
  {
    TextWriter out;
    ASSERT_TRUE(out.Create(Path("project.vxp"), false));
    out.WriteOutputLine("*Network n");
    ASSERT_TRUE(WritePartitionFile(st, *c, out, Path("project.vxp"), true));
    ASSERT_TRUE(WritePartitionFile(st, *p, out, Path("project.vxp"), false));
    out.WriteOutputLine("*Vector v");
    // The file must be closed before its bytes are compared and before it is opened for reading.
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(ReadBytes(Path("project.vxp")),
            "*Network n\r\n*Partition caf&#233; it&#39;s\r\n*Vertices 3\r\n3\r\n-1\r\n2\r\n"
            "*Permutation test permutation\r\n*Vertices 3\r\n2\r\n3\r\n1\r\n*Vector v\r\n");
  EXPECT_TRUE(CommandLogLines().empty());

  TextReader in;
  ASSERT_TRUE(in.Open(Path("project.vxp")));
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));  // the "*Partition" header
  // The reader starts after the header line, so the caller has to consume that line first. The
  // title comes from the argument, and number 2 follows because c is partition 1.
  ASSERT_TRUE(ReadPartitionFile(st, in, "caf\xC3\xA9 it's", true));
  EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{3, -1, 2}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. caf\xC3\xA9 it's (3)");
  EXPECT_EQ(st.CurrentLine, "*Permutation test permutation");
  // No ReadLine is needed in between: the header of this section is already the current line, left
  // there by the read before.
  ASSERT_TRUE(ReadPartitionFile(st, in, "b", false));
  EXPECT_EQ(Values(*st.CurrentPermutation), (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_EQ(st.CurrentLine, "*Vector v");
  EXPECT_TRUE(CommandLogLines().empty());
}

TEST_F(PartitionTest, ReadDialogPublishesAndKeepsTheFolder) {
  fs::create_directory(dir / "sub");
  WriteBytes(dir / "sub" / "a.clu", "*Vertices 2\n1\n2\n");
  // Queued first, since the dialog takes its file name from the scripted platform.
  platform.AnswerFile((dir / "sub" / "a.clu").string());
  ASSERT_TRUE(OpenPartitionDialog(st));
  EXPECT_EQ(platform.fileDialogs.back().filter, "Vexal partitions (*.clu)|*.clu");
  EXPECT_EQ(st.selectors.Clustering.items, (std::vector<std::string>{st.CurrentPartition->vsebina}));
  EXPECT_EQ(st.selectors.Clustering.text, st.CurrentPartition->vsebina);
  // The folder of the chosen file is kept in Net_Dir. The permutation dialog below starts there,
  // so both kinds share it.
  EXPECT_EQ(st.Net_Dir, (dir / "sub").string());

  platform.AnswerCancel();
  EXPECT_FALSE(OpenPermutationDialog(st));
  EXPECT_EQ(platform.fileDialogs.back().filter, "Vexal permutations (*.per)|*.per");
  EXPECT_EQ(platform.fileDialogs.back().initialDir, (dir / "sub").string());
}

TEST_F(PartitionTest, ListingAsksAtThousandsAndUsesLabels) {
  st.NewEmptyNetwork(3, 0);
  clu1* p = Make({3, 1, 2}, false);
  ObjectListing l = ViewPermutation(st, *p);
  EXPECT_EQ(l.caption, "Viewing Permutation ---    1. test permutation (3)");
  // The label belongs to the value, not the position: position 1 holds vertex 3 and therefore
  // shows v3.
  EXPECT_EQ(l.lines, (std::vector<std::string>{"         1.          3 - v3", "         2.          1 - v1",
                                                "         3.          2 - v2"}));
  clu1* c = Make({5, 6});  // dimension differs from the network: no labels
  // With this option on the listing also goes to the report, which is searched below for one of
  // its lines. It is switched off again before the long listings.
  st.options.AutoReport = true;
  l = ViewPartition(st, *c);
  EXPECT_EQ(l.caption, "Viewing Partition   ---    1. test partition (2)");
  EXPECT_EQ(l.lines[1], "         2.          6");
  EXPECT_TRUE(l.complete);
  EXPECT_NE(std::find(st.report.Lines().begin(), st.report.Lines().end(), "         2.          6"),
            st.report.Lines().end());
  st.options.AutoReport = false;

  clu1* big = Make(std::vector<std::int32_t>(20000, 1));
  // Yes to the first question carries on, No to the second stops after 10000 of the 20000 lines.
  // No pending answers means that both questions were really asked.
  platform.Answer(Button::Yes).Answer(Button::No);
  l = ViewPartition(st, *big);
  EXPECT_FALSE(l.complete);
  EXPECT_EQ(l.lines.size(), 10000u);
  EXPECT_EQ(platform.PendingAnswers(), 0u);
  ASSERT_GE(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages.back().text, "Still want to continue?");
  clu1* mid = Make(std::vector<std::int32_t>(1500, 1));
  platform.Answer(Button::Yes);
  // One Yes is enough for 1500 lines, and the listing is then complete.
  EXPECT_EQ(ViewPartition(st, *mid).lines.size(), 1500u);
}

// A large file crosses the reader's blocks with every kind of line; the
// values must come out exactly.
TEST_F(PartitionTest, LargeFilesReadExactlyAcrossBlocks) {
  // A fixed seed gives the same file on every run.
  std::mt19937 rng(7);
  const int n = 1500000;
  std::vector<std::int32_t> values(n);
  std::string text = "*Vertices " + std::to_string(n) + "\r\n";
  for (int i = 0; i < n;) {
    const int kind = static_cast<int>(rng() % 10);
    // Values run from 0 to 1999999999, or from -1000000000 to 999999999 for kind 1, so they fit in
    // 32 bits.
    const auto v = static_cast<std::int32_t>(rng() % 2000000000) - (kind == 1 ? 1000000000 : 0);
    values[static_cast<std::size_t>(i++)] = v;
    text += std::to_string(v);
    // The check on i stops a second value from being added after the last position, which would
    // exceed the dimension.
    if (kind == 2 && i < n) {  // two values on a line
      values[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i);
      // The second value is its own zero-based index. With i at 5, values[5] is 5 and " 5" is
      // written before i moves on.
      text += " " + std::to_string(i++);
    }
    // Kind 3 ends its line with a bare line feed, so both line endings are mixed in one file.
    text += kind == 3 ? "\n" : "\r\n";
  }
  WriteBytes(Path("large.clu"), text);
  ASSERT_TRUE(ReadPartitionFile(st, Path("large.clu"), true));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(Values(*st.CurrentPartition) == values);
}

TEST(PermutationProblem, NamesTheFirstFault) {
  clu1 c;
  const auto check = [&](std::vector<std::int32_t> v) {
    // Element 0 is a filler, because positions count from 1. The dimension is set along with the
    // values so that the two agree.
    c.p = {0};
    c.p.insert(c.p.end(), v.begin(), v.end());
    c.dimen = static_cast<std::int32_t>(v.size());
    return PermutationProblem(c);
  };
  EXPECT_EQ(check({2, 3, 1}), "");
  EXPECT_EQ(check({2, 0, 1}), "value 0 at position 2 is outside 1..3");
  EXPECT_EQ(check({2, 4, 1}), "value 4 at position 2 is outside 1..3");
  // An empty text means a valid permutation. Here every value lies in 1..3, but 2 stands at
  // positions 1 and 3, and both positions are named.
  EXPECT_EQ(check({2, 1, 2}), "vertex 2 appears twice (positions 1 and 3)");
}

}  // namespace
}  // namespace vexal
