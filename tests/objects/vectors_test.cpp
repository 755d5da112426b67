/*
 * Checks how vectors are read from and written to files, and how they are listed and disposed of.
 * Most tests write exact bytes to a temporary file, read them into a State, and compare values,
 * titles, messages and log lines, or go the other way and compare the bytes written. One column of
 * a file becomes one vector, and a read that succeeds makes its first column the current vector.
 * The vector counter is shared by all of this: it holds the next number to hand out, so titles
 * depend on what the state has made before.
 */
#include "objects/vectors.h"

#include <limits>

#include "object_fixture.h"

namespace vexal::objtest {
namespace {

using Reals = std::vector<double>;

class VectorFileTest : public ObjectTest {};

// Each layout is read into a new State, so that column k gets number k. Places for which the file
// gives no value stay 0, and an empty line ends the values: in "1, empty, 3" the 3 is not stored
// and the result is {1, 0, 0}.
TEST_F(VectorFileTest, ReadsTheLayoutsOfTheFormat) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Reals> vectors;  // one per column
    // The part of the title after the file name: the dimension alone for a single column, or the
    // column number before it when there are several.
    std::vector<std::string> titleTails;
  } cases[] = {
      {"one column, negative and real values", "*Vertices 3\r\n1\r\n2.5\r\n-4\r\n",
       {{1, 2.5, -4}}, {" (3)"}},
      {"two columns", "*Vertices 2\n1 10\n2 20\n", {{1, 2}, {10, 20}},
       {" : 1 (2)", " : 2 (2)"}},
      {"no header: n is the number of lines", "7\n8\n-9", {{7, 8, -9}}, {" (3)"}},
      {"an empty line ends the values", "*Vertices 3\n1\n\n3\n", {{1, 0, 0}}, {" (3)"}},
      {"a short row leaves the other columns 0", "*Vertices 2\n1 10\n2\n", {{1, 2}, {10, 0}},
       {" : 1 (2)", " : 2 (2)"}},
      {"the only value line is stored even when it is the last", "*Vertices 3\n5", {{5, 0, 0}},
       {" (3)"}},
      {"header lines before *Vertices are skipped", "*Vector x\n*vertices 2   1  2\n3\n4\n",
       {{3, 4}}, {" (2)"}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF*Vertices 2\r\n0.5\r\n1e3\r\n", {{0.5, 1000}},
       {" (2)"}},
      // Tabs stand between words as blanks do (spreadsheets and scripts
      // write them).
      {"values after a tab", "*Vertices 3\n\t1.5\n\t2\n\t-3\n", {{1.5, 2, -3}}, {" (3)"}},
      {"columns between tabs", "*Vertices 2\r\n1\t10\t\r\n \t2 \t-Inf\r\n",
       {{1, 2}, {10, -std::numeric_limits<double>::infinity()}}, {" : 1 (2)", " : 2 (2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State fresh(platform);
    fresh.WorkingDirectory = st.WorkingDirectory;
    fresh.log.Assign(st.log.FileName());
    const std::string file = Write("v.vec", c.bytes);
    ASSERT_TRUE(ReadVectorFile(fresh, file, true));
    ASSERT_EQ(fresh.Vectors.size(), c.vectors.size());
    for (std::size_t k = 0; k < c.vectors.size(); ++k) {
      const vec& v = *fresh.Vectors[k];
      EXPECT_EQ(ValuesOf(v.p, v.dimen), c.vectors[k]);
      EXPECT_EQ(v.vsebina, std::to_string(k + 1) + ". " + file + c.titleTails[k]);
    }
    // With several columns the first one becomes current, not the last one made.
    EXPECT_EQ(fresh.CurrentVector, fresh.Vectors.front().get());
  }
}

TEST_F(VectorFileTest, TitlesAndLogCarryTheNameAsGiven) {
  Write("data.vec", "*Vertices 2\n1 10\n2 20\n");
  // The reader finds data.vec, yet title and log keep the shorter name that was passed in.
  const std::string given = File("data");  // without the extension
  ASSERT_TRUE(ReadVectorFile(st, given, true));
  ASSERT_EQ(st.Vectors.size(), 2u);
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. " + given + " : 1 (2)");
  EXPECT_EQ(st.Vectors[1]->vsebina, "2. " + given + " : 2 (2)");
  EXPECT_EQ(st.CurrentVector, st.Vectors[0].get());
  // One read gives one log line however many columns it has, and it carries the number of the
  // first vector.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"V 1 RDV \"" + given + "\" (2)"}));

  // While a macro is recorded, a question mark replaces the file name in the log. The number is 3
  // because the first read used 1 and 2.
  st.RecordingMacro = true;
  ASSERT_TRUE(ReadVectorFile(st, given, true));
  EXPECT_EQ(Logged().back(), "V 3 RDV \"?\" (2)");
}

TEST_F(VectorFileTest, CommentsBeforeTheHeaderGoToTheReport) {
  const std::string file = Write("c.vec", "%first &#233;\n% second\n*Vertices 1\n4\n");
  ASSERT_TRUE(ReadVectorFile(st, file, true));
  const auto& lines = st.report.Lines();
  // The percent sign gives way to two blanks and the rest of the line is kept, so the blank in "%
  // second" makes a third one below. The entity &#233; arrives as the UTF-8 bytes of the accented
  // letter.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  first \xC3\xA9"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   second"), lines.end());
}

// A failing read must leave the state as it found it: the same vectors, current vector and
// counter, no log line, and the busy sign switched off.
TEST_F(VectorFileTest, AFailedReadRemovesWhatItMadeAndSaysWhere) {
  vec* before = MakeVec({1, 2});
  struct Case {
    const char* what;
    std::string bytes;
    // " F!" marks where the path of the file belongs, which is known only at run time; the loop
    // puts it in.
    std::vector<std::string> messages;
  } cases[] = {
      {"a word in a later line", "*Vertices 3\n1 2\n3 x\n5 6\n",
       {"Error reading file!", "Error in line: 3 x"}},
      {"a comment among the values", "*Vertices 2\n1\n% note\n",
       {"Error reading file!", "Error in line: % note"}},
      {"a word in the first value line", "*Vertices 2\nabc\n2\n",
       {"Error reading file!", "Error in line: abc"}},
      {"a dimension that is not a number", "*Vertices many\n1\n",
       {"Error reading file!", "Error in line: *Vertices many"}},
      {"a header without values", "*Vertices 2\n", {"No values in vector file F!"}},
      {"no vertices", "*Vertices 0\n", {"No vector found in F!"}},
      {"an empty file", "", {"No vector found in F!"}},
      {"blank lines only", "\n  \n", {"No values in vector file F!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The messages are compared as a complete list, so those of the previous case have to go.
    platform.messages.clear();
    const std::string file = Write("bad.vec", c.bytes);
    EXPECT_FALSE(ReadVectorFile(st, file, true));
    std::vector<std::string> expected = c.messages;
    for (std::string& m : expected)
      if (m.find(" F!") != std::string::npos) m.replace(m.find(" F!"), 3, " " + file + "!");
    EXPECT_EQ(Messages(), expected);
    ASSERT_EQ(st.Vectors.size(), 1u);
    EXPECT_EQ(st.CurrentVector, before);
    // The vector made before the loop is V1, so the next free number must be 2 again after each
    // failure.
    EXPECT_EQ(st.VectorCounter, 2);  // the numbers were given back
    EXPECT_FALSE(platform.busy);
  }
  EXPECT_TRUE(Logged().empty());

  platform.messages.clear();
  // The extension is added before opening, so the message names missing.vec.
  EXPECT_FALSE(ReadVectorFile(st, File("missing"), true));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot open file " + File("missing.vec")}));
}

TEST_F(VectorFileTest, ValuesBeyondTheStatedSizeAreReportedAndNotStored) {
  // The first value line has two entries, which fixes two columns. The 7 is therefore a surplus
  // entry, and the lines "3 8" and "4 9" lie beyond the stated 2 vertices; the read succeeds and
  // reports both.
  const std::string file = Write("long.vec", "*Vertices 2\n1 5\n2 6 7\n3 8\n4 9\n");
  ASSERT_TRUE(ReadVectorFile(st, file, true));
  ASSERT_EQ(st.Vectors.size(), 2u);
  EXPECT_EQ(ValuesOf(st.Vectors[0]->p, 2), (Reals{1, 2}));
  EXPECT_EQ(ValuesOf(st.Vectors[1]->p, 2), (Reals{5, 6}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            file + " holds 2 value lines beyond its 2 values: they were not read.",
                            file + ", value line 2: more values than the 2 of the first value "
                                   "line; the surplus was not read."}));
}

// One value decides the form of the whole file: {1, 2, -3} goes out as whole numbers, but a single
// 2.5 gives every line seven decimals. A value counts as whole if its seven decimals lie within
// 1e-6 of a whole number, so 1.00000103, written as 1.0000010, passes and 1.0000016 does not. A
// small negative such as -0.0000004 is written as 0 without a sign.
TEST_F(VectorFileTest, WritesIntegerAndRealModesExactly) {
  struct Case {
    Reals values;
    bool unicode;
    std::string bytes;
  } cases[] = {
      {{1, 2, -3, 999999998}, false, "*Vertices 4\r\n1\r\n2\r\n-3\r\n999999998\r\n"},
      {{1, 2.5, 3}, false, "*Vertices 3\r\n1.0000000\r\n2.5000000\r\n3.0000000\r\n"},
      {{2.0000005, -0.0000004}, true, "\xEF\xBB\xBF*Vertices 2\r\n2\r\n0\r\n"},
      {{-0.25, 1e15}, false, "*Vertices 2\r\n-0.2500000\r\n1000000000000000.0000000\r\n"},
      {{1e15, -7}, false, "*Vertices 2\r\n1000000000000000\r\n-7\r\n"},
      // Values whose 7 decimals are whole when read back, or within 1e-6 of
      // whole: written as the whole numbers shown, so that the file written
      // again is the same.
      {{0.99999996, -2.99999999, 2.0000005}, false, "*Vertices 3\r\n1\r\n-3\r\n2\r\n"},
      {{1.00000103, -400, 0}, false, "*Vertices 3\r\n1\r\n-400\r\n0\r\n"},
      {{1.0000016, 2}, false, "*Vertices 2\r\n1.0000016\r\n2.0000000\r\n"},
      {{0.99999996, 0.5}, false, "*Vertices 2\r\n1.0000000\r\n0.5000000\r\n"},
  };
  for (const Case& c : cases) {
    vec* v = MakeVec(c.values);
    st.options.SaveUnicode = c.unicode;
    // The 0 asks for this one vector instead of the columns of a cluster.
    ASSERT_TRUE(WriteVectorFile(st, v, File("out"), 0, true));
    EXPECT_EQ(ReadBytes(File("out.vec")), c.bytes);
    // Unlike reading, writing logs the completed name with its extension.
    EXPECT_EQ(Logged().back(), "V " + std::to_string(v->oznaka_tabele) + " WV \"" +
                                   File("out.vec") + "\" 0 (" + std::to_string(v->dimen) + ")");
  }
}

TEST_F(VectorFileTest, WrittenAndReadBackInBothEncodings) {
  // Includes numbers next to the missing value mark and a tiny one, all of which must survive as
  // ordinary values.
  const Reals values{-1.5, 0.1234567, 999999999, -999999998, 42, 1e-9};
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode);
    vec* v = MakeVec(values);
    st.options.SaveUnicode = unicode;
    ASSERT_TRUE(WriteVectorFile(st, v, File("round.vec"), 0, true));
    ASSERT_TRUE(ReadVectorFile(st, File("round.vec"), true));
    const vec* r = st.CurrentVector;
    ASSERT_EQ(r->dimen, v->dimen);
    // 5e-8 is half a unit of the seventh decimal, the most that rounding to seven decimals can
    // shift a value.
    for (int i = 1; i <= r->dimen; ++i) EXPECT_NEAR(r->p[i], v->p[i], 5e-8) << i;
  }
}

// A value that the 7 decimals would write as 0 keeps its shortest exact form,
// alone and in columns, and reads back exactly; every other value is written
// with its 7 decimals.
TEST_F(VectorFileTest, ValuesTooSmallForTheDecimalsAreNotWrittenAsZero) {
  // The border is where seven decimals round to 0: 4e-8 would, so it keeps its exact form, while
  // 6e-8 rounds up to 0.0000001. A true 0 is still written as 0.0000000.
  vec* v = MakeVec({0.5, 1e-10, -3e-9, 4e-8, 6e-8, 0, -2.5e-300});
  ASSERT_TRUE(WriteVectorFile(st, v, File("tiny.vec"), 0, true));
  EXPECT_EQ(ReadBytes(File("tiny.vec")),
            "*Vertices 7\r\n0.5000000\r\n1e-10\r\n-3e-09\r\n4e-08\r\n0.0000001\r\n0.0000000\r\n"
            "-2.5e-300\r\n");
  vec* w = MakeVec({1, 2, 3, 4, 5, 6, 7});
  // The cluster holds vector numbers and thereby chooses the columns; the 7 in the next call is
  // the dimension these vectors must have.
  MakeCluster({v->oznaka_tabele, w->oznaka_tabele});
  ASSERT_TRUE(WriteVectorFile(st, v, File("cols.vec"), 7, true));
  // The short form is padded to the same width of 30 as the seven decimals beside it, so the
  // columns stay aligned.
  EXPECT_NE(ReadBytes(File("cols.vec")).find("                         1e-10                     2.0000000\r\n"),
            std::string::npos);
  for (const char* name : {"tiny.vec", "cols.vec"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ReadVectorFile(st, File(name), true));
    const vec* r = st.CurrentVector;
    ASSERT_EQ(r->dimen, 7);
    // Only 6e-8 comes back changed, as 1e-7. The same list fits both files because the current
    // vector is the first column, which is v in each.
    EXPECT_EQ(ValuesOf(r->p, 7), (Reals{0.5, 1e-10, -3e-9, 4e-8, 1e-7, 0, -2.5e-300}));
  }
}

// Each value as a text that tells NaN apart and equals only for equal values.
std::vector<std::string> Exact(const Reals& values) {
  std::vector<std::string> out;
  for (double x : values) out.push_back(std::isnan(x) ? "NaN" : RealToStr(0, 17, x));
  return out;
}

// A vector holding an infinity or NaN was written as "+Inf", "-Inf" or "Nan",
// and its own reader refused that ("Error in line: +Inf"), also in a project.
// Written alone or in columns, in both encodings, such values now read back
// as themselves; the reader takes the other usual spellings too, and still
// refuses what is no number.
TEST_F(VectorFileTest, InfinitiesAndNanReadBackAsThemselves) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The -0.5 makes the file use decimals, which is why the 2 is expected as 2.0000000 beside the
  // words for the infinities and NaN.
  const Reals values{inf, -inf, nan, 2, 1e308, -0.5};
  vec* v = MakeVec(values);
  vec* whole = MakeVec({1, inf, nan, -3, 1e308, 0});
  MakeCluster({v->oznaka_tabele, whole->oznaka_tabele});
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode);
    st.options.SaveUnicode = unicode;
    ASSERT_TRUE(WriteVectorFile(st, v, File("one.vec"), 0, true));
    const std::string bytes = ReadBytes(File("one.vec"));
    const std::string head = "*Vertices 6\r\n+Inf\r\n-Inf\r\nNan\r\n2.0000000\r\n";
    // The encoding mark takes 3 bytes at the front, which are skipped for the comparison.
    EXPECT_EQ(bytes.substr(unicode ? 3 : 0, head.size()), head);
    ASSERT_TRUE(WriteVectorFile(st, v, File("cols.vec"), 6, true));
    for (const char* name : {"one.vec", "cols.vec"}) {
      SCOPED_TRACE(name);
      // Vectors read are appended, so this count is the index of the first new one, and the next
      // index holds the second column.
      const std::size_t before = st.Vectors.size();
      ASSERT_TRUE(ReadVectorFile(st, File(name), true)) << testing::PrintToString(Messages());
      EXPECT_EQ(Exact(ValuesOf(st.Vectors[before]->p, 6)), Exact(values));
      if (std::string(name) == "cols.vec") {
        EXPECT_EQ(Exact(ValuesOf(st.Vectors[before + 1]->p, 6)), Exact(ValuesOf(whole->p, 6)));
      }
    }
  }

  struct Case {
    const char* text;
    double value;
  } spellings[] = {{"+Inf", inf},  {"-Inf", -inf},      {"Nan", nan},  {"inf", inf},
                   {"INF", inf},   {"-infinity", -inf}, {"Infinity", inf}, {"NaN", nan},
                   {"-nan", nan},  {"+nan", nan},       {"+1e3", 1000}, {"-.5", -0.5}};
  // The header is computed from the table, since lines beyond a stated size would not be read.
  std::string file = "*Vertices " + std::to_string(std::size(spellings)) + "\n";
  Reals expected;
  for (const Case& c : spellings) {
    file += std::string(c.text) + "\n";
    expected.push_back(c.value);
  }
  ASSERT_TRUE(ReadVectorFile(st, Write("spelt.vec", file), true));
  // Compared as text because NaN is unequal to itself; the text is the same for every NaN, so
  // "-nan" matches the plain one.
  EXPECT_EQ(Exact(ValuesOf(st.CurrentVector->p, st.CurrentVector->dimen)), Exact(expected));

  // Near misses of accepted spellings: a cut word, a trailing character, a doubled or detached
  // sign, hexadecimal digits, and 1e400, which exceeds the range of a double.
  for (const char* word : {"infinit", "nan(1)", "1e400", "+-1", "--1", "+ 1", "0x10", "Inf."}) {
    SCOPED_TRACE(word);
    platform.messages.clear();
    EXPECT_FALSE(ReadVectorFile(st, Write("bad.vec", std::string("*Vertices 2\n1\n") + word + "\n"), true));
    EXPECT_EQ(Messages().back(), "Error in line: " + std::string(word));
  }
}

TEST_F(VectorFileTest, WritesTheVectorsOfTheClusterAsColumns) {
  MakeVec({1, 2});
  vec* b = MakeVec({3, 4});
  MakeVec({5, 6});
  // Listed as 3, 2 but written as 2, 3: the columns follow the vector numbers, not the order given
  // to the cluster, and the header line shows those numbers.
  MakeCluster({3, 2});
  ASSERT_TRUE(WriteVectorFile(st, b, File("cols.vec"), 2, true));
  EXPECT_EQ(ReadBytes(File("cols.vec")),
            "*Vertices 2                  2         3\r\n"
            "                             3         5\r\n"
            "                             4         6\r\n");
  // One fraction in V3 also changes the column of V2, whose 3 becomes 3.0000000.
  st.CurrentVector->p[1] = 5.5;
  ASSERT_TRUE(WriteVectorFile(st, b, File("cols.vec"), 2, true));
  const std::string real = ReadBytes(File("cols.vec"));
  // With decimals the first column ends at 50 and the second, 30 wide, at 80; the line end brings
  // the length to 82.
  EXPECT_EQ(real.substr(0, 82), "*Vertices 2                                      2                             3\r\n");
  EXPECT_NE(real.find("                     3.0000000                     5.5000000\r\n"),
            std::string::npos);

  // A vector of another dimension among them: refused, nothing written.
  MakeVec({1, 2, 3});
  // V4 has 3 values where 2 are required. The check comes before the file is created, so no
  // partial file is left.
  MakeCluster({1, 4});
  platform.messages.clear();
  EXPECT_FALSE(WriteVectorFile(st, b, File("none.vec"), 2, true));
  EXPECT_FALSE(fs::exists(File("none.vec")));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"All vectors determined by the cluster must have dimension 2!"}));
}

TEST_F(VectorFileTest, OpenFileModeReadsOneSectionOfAProject) {
  const std::string file = Write("p.vxp",
                                 "*Vector first\n*Vertices 2\n1.5\n-2\n*Vector second\n*Vertices "
                                 "1\n7\n");
  TextReader in;
  ASSERT_TRUE(in.Open(file));
  // The caller reads the first header line of the section; the reader then starts from CurrentLine
  // and not from the stream.
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));
  ASSERT_TRUE(ReadVectorFile(st, "p.vxp", false, &in));
  // The read stops at the next header and leaves it in CurrentLine, so the following section can
  // be read at once. At the end of the file the line is empty.
  EXPECT_EQ(st.CurrentLine, "*Vector second");
  ASSERT_TRUE(ReadVectorFile(st, "p.vxp", false, &in));
  EXPECT_EQ(st.CurrentLine, "");
  ASSERT_EQ(st.Vectors.size(), 2u);
  EXPECT_EQ(ValuesOf(st.Vectors[0]->p, 2), (Reals{1.5, -2}));
  EXPECT_EQ(ValuesOf(st.Vectors[1]->p, 1), (Reals{7}));
  EXPECT_TRUE(Logged().empty());  // the project file logs for itself

  TextWriter out;
  ASSERT_TRUE(out.Create(File("w.vxp"), false));
  // Writing a section drops the number and the dimension from the title and keeps the name between
  // them, with the apostrophe written as an entity.
  st.Vectors[0]->vsebina = "1. it's (2)";
  ASSERT_TRUE(WriteVectorFile(st, st.Vectors[0].get(), "w.vxp", 0, false, &out));
  // The bytes are compared next, so the output has to be closed first.
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadBytes(File("w.vxp")), "*Vector it&#39;s\r\n*Vertices 2\r\n1.5000000\r\n-2.0000000\r\n");
  EXPECT_TRUE(Logged().empty());
}

TEST_F(VectorFileTest, OpenDialogPublishesWhatItRead) {
  st.Net_Dir = "/start";
  platform.AnswerFile(Write("one.vec", "*Vertices 1\n5\n"));
  ASSERT_TRUE(OpenVectorDialog(st));
  EXPECT_EQ(platform.fileDialogs.back().filter, "Vexal vectors (*.vec)|*.vec");
  EXPECT_EQ(platform.fileDialogs.back().initialDir, "/start");
  EXPECT_EQ(st.selectors.Vector.items, (std::vector<std::string>{st.Vectors[0]->vsebina}));
  // The folder of the chosen file replaces the starting folder for later dialogs.
  EXPECT_EQ(fs::path(st.Net_Dir), fs::path(File("one.vec")).parent_path());

  // One line with two entries makes two vectors of dimension 1.
  platform.AnswerFile(Write("two.vec", "*Vertices 1\n5 6\n"));
  ASSERT_TRUE(OpenVectorDialog(st));  // two vectors: the selector is refilled
  EXPECT_EQ(st.selectors.Vector.items.size(), 3u);
  // The selector shows the first of the two new vectors, in step with CurrentVector.
  EXPECT_EQ(st.selectors.Vector.text, st.Vectors[2]->vsebina);
  EXPECT_EQ(st.CurrentVector, st.Vectors[2].get());

  platform.AnswerCancel();
  EXPECT_FALSE(OpenVectorDialog(st));
  EXPECT_EQ(st.Vectors.size(), 3u);
}

TEST_F(VectorFileTest, DisposalGivesBackOnlyTheNewestNumber) {
  vec* a = MakeVec({1});
  vec* b = MakeVec({1, 2});
  vec* var = a;
  // var is passed by reference and moves on to a vector that still exists, here b, instead of
  // keeping the address of the one removed.
  DisposeVector(st, var, true, true);  // not the newest: the number stays used
  EXPECT_EQ(st.VectorCounter, 3);
  EXPECT_EQ(var, b);
  EXPECT_EQ(st.CurrentVector, b);
  // A second pointer to the same vector must be cleared as well when it is disposed of.
  st.SecondVector = b;
  DisposeVector(st, var, true, true);
  // Only V2, the newest, gives its number back. The number of V1 stays used although no vector is
  // left, so the next one made is V2 again.
  EXPECT_EQ(st.VectorCounter, 2);
  EXPECT_EQ(var, nullptr);
  EXPECT_EQ(st.CurrentVector, nullptr);
  EXPECT_EQ(st.SecondVector, nullptr);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"V 1 DV1  (1)", "V 2 DV1  (2)"}));
  EXPECT_EQ(MakeVec({0})->oznaka_tabele, 2);
}

TEST_F(VectorFileTest, ListingAsksBeforeTheThousandFirstLine) {
  vec* v = MakeVec(Reals(1500, 0.5));
  // The listing ends each line with a vertex label, which it takes from this network of matching
  // size.
  st.NewEmptyNetwork(1500, 0);
  std::vector<std::string> lines;
  platform.Answer(Button::No);
  EXPECT_FALSE(ViewVector(st, *v, lines));
  // Answering No returns false but keeps the 1000 lines already produced.
  EXPECT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[0], "         1.                       0.500000 - v1");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Still want to continue?"}));
  platform.Answer(Button::Yes);
  EXPECT_TRUE(ViewVector(st, *v, lines));
  // 1500 and not 2500: the second call starts the list anew instead of adding to the lines of the
  // first.
  EXPECT_EQ(lines.size(), 1500u);
}

}  // namespace
}  // namespace vexal::objtest
