// The GEDCOM extract: individuals of chosen classes, the families they name,
// every other record, and the checks made before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "files/gedcom_extract.h"
#include "files/netread.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

using V = std::vector<std::string>;

// Two linked families: @I3@ is a child in @F1@ and the wife in @F2@. The individuals stand in the
// order @I1@ to @I4@, and reading makes them vertices 1 to 4, so class lists below are given in
// that order. The first 13 lines end just before @I4@; a case below cuts the file there.
const V kSource = {
    "0 HEAD", "1 CHAR UTF-8", "0 @N1@ NOTE shared note", "0 @I1@ INDI", "1 NAME John /Smith/",
    "1 FAMS @F1@", "0 @I2@ INDI", "1 NAME Mary \"Polly\" /Brown/", "1 FAMS @F1@", "0 @I3@ INDI",
    "1 NAME Ann /Smith/", "1 FAMC @F1@", "1 FAMS @F2@", "0 @I4@ INDI", "1 NAME Tom /Green/",
    "1 FAMS @F2@", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I3@", "0 @F2@ FAM",
    "1 HUSB @I4@", "1 WIFE @I3@", "0 @S1@ SOUR", "1 TITL Parish book", "0 TRLR"};

class GedcomExtract : public test::FolderTest {
 protected:
  // Ends lines with a bare LF, so the source has Unix line ends whatever the extract itself is
  // written with.
  void Write(const std::string& name, const V& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    test::WriteFile(Path(name), text);
  }
  // Reads the source as an Ore graph with classes of the individuals.
  void ReadSource(const std::vector<std::int32_t>& classes) {
    // The file must stay on disk after the reading: extraction opens it again by the name the
    // network was read from.
    Write("tree.ged", kSource);
    st.options.GedcomPgraph = false;
    ASSERT_TRUE(ReadGedcomFile(st, Path("tree.ged"), GedcomGraph::Ore)) << Messages();
    clu1* c = NewPartition(st, static_cast<int>(classes.size()), true);
    // Partition entries count from 1 and the vector from 0. With {1, 1, 2, 3}, p[3] = 2 puts @I3@
    // in class 2.
    for (std::size_t v = 0; v < classes.size(); ++v) c->p[v + 1] = classes[v];
  }
  // Splits at LF and drops one CR before it, so expected lines are written without line ends. Text
  // after the last LF is not returned.
  V Lines(const std::string& name) const {
    V out;
    const std::string text = test::ReadFile(Path(name));
    std::size_t start = 0;
    // For "0 HEAD\r\n" the LF is at 7, so 7 - 0 - 1 = 6 characters are taken. The test end > start
    // keeps an empty line from looking at the character before it.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r')));
    return out;
  }
  std::string Messages() const {
    std::string all;
    for (const std::string& m : p.MessageTexts()) all += m + "\n";
    return all;
  }
};

// A family is kept when a chosen individual names it, and its record is copied whole: list [1]
// keeps "1 CHIL @I3@" although @I3@ itself is left out. List [7-9] matches nobody, which is no
// error: the header, the note and the source remain.
TEST_F(GedcomExtract, KeepsSelectedIndividualsTheirFamiliesAndOtherRecords) {
  struct Case {
    const char* list;
    V lines;
  };
  const V header = {"0 HEAD", "1 CHAR UTF-8", "0 @N1@ NOTE shared note"};
  const V source = {"0 @S1@ SOUR", "1 TITL Parish book", "0 TRLR"};
  auto join = [&](V middle) {
    V all = header;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), source.begin(), source.end());
    return all;
  };
  const Case cases[] = {
      {"[1]", join({"0 @I1@ INDI", "1 NAME John /Smith/", "1 FAMS @F1@", "0 @I2@ INDI",
                    "1 NAME Mary \"Polly\" /Brown/", "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@",
                    "1 WIFE @I2@", "1 CHIL @I3@"})},
      {"[2]", join({"0 @I3@ INDI", "1 NAME Ann /Smith/", "1 FAMC @F1@", "1 FAMS @F2@", "0 @F1@ FAM",
                    "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I3@", "0 @F2@ FAM", "1 HUSB @I4@",
                    "1 WIFE @I3@"})},
      {"[7-9]", join({})},
  };
  // One reading serves the three extractions, so an extraction must leave the network and
  // partition usable, and must replace the out.ged of the case before.
  ReadSource({1, 1, 2, 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ASSERT_TRUE(ExtractGedcomByPartition(st, Path("out.ged"), c.list)) << Messages();
    EXPECT_EQ(Lines("out.ged"), c.lines);
  }
}

TEST_F(GedcomExtract, ReadBackHoldsTheSelectedIndividuals) {
  // Class 1 holds @I2@ and @I4@, which become vertices 1 and 2 when the extract is read.
  ReadSource({2, 1, 2, 1});
  net1* source = st.CurrentNetwork;
  ASSERT_TRUE(ExtractGedcomByPartition(st, Path("part.ged"), "[1]"));
  ASSERT_TRUE(ReadGedcomFile(st, Path("part.ged"), GedcomGraph::Ore)) << Messages();
  const net1& back = *st.CurrentNetwork;
  ASSERT_NE(&back, source);
  ASSERT_EQ(back.dimen, 2);
  // Reading turns the double quotes inside a name into hyphens.
  EXPECT_EQ(back.vd[1].id, "Mary -Polly- /Brown/");
  EXPECT_EQ(back.vd[2].id, "Tom /Green/");
}

TEST_F(GedcomExtract, RefusesBeforeWritingAnything) {
  ReadSource({1, 1, 1, 1});
  net1& g = *st.CurrentNetwork;
  const std::string target = Path("never.ged");
  struct Case {
    const char* name;
    // Breaks one precondition, then restores it, so that the next case can fail only for its own
    // reason.
    std::function<void()> spoil, mend;
    std::string message;
  };
  // Copied before any case runs, since the label is overwritten by the first one and the title is
  // part of an expected message.
  const std::string title = g.vsebina, label = g.vd[3].id;
  const Case cases[] = {
      {"an edited label", [&] { g.vd[3].id = "Someone"; }, [&] { g.vd[3].id = label; },
       "Cannot extract: individual 3 of " + Path("tree.ged") +
           " is \"Ann /Smith/\" but vertex 3 of the network is \"Someone\" (the network was "
           "changed or read from another file)!"},
      {"no header", [&] { Write("tree.ged", V{"0 @I1@ INDI"}); }, [&] { Write("tree.ged", kSource); },
       "First line in GEDCOM file must be: 0 HEAD!"},
      {"missing source", [&] { std::filesystem::remove(Path("tree.ged")); },
       [&] { Write("tree.ged", kSource); }, "Cannot open the GEDCOM file " + Path("tree.ged") + "!"},
      {"fewer individuals", [&] { Write("tree.ged", V(kSource.begin(), kSource.begin() + 13)); },
       [&] { Write("tree.ged", kSource); },
       "Cannot extract: " + Path("tree.ged") + " holds 3 individuals but the network has 4 vertices!"},
      {"not an Ore graph", [&] { g.mulnet.clear(); }, [&] { g.mulnet = "*1* Parent *3* Spouse"; },
       "Network " + title + " was not read from a GEDCOM file as an Ore graph!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    EXPECT_FALSE(ExtractGedcomByPartition(st, target, "[1]"));
    EXPECT_FALSE(std::filesystem::exists(target));
    // Only the last message is compared; earlier ones may remain from the cases before.
    EXPECT_EQ(p.MessageTexts().back(), c.message);
    c.mend();
  }
  // With everything mended the same call succeeds, so the refusals above came from the spoiled
  // parts alone.
  EXPECT_TRUE(ExtractGedcomByPartition(st, target, "[1]")) << Messages();
}

// A target that cannot be replaced (its folder is read-only) keeps its
// bytes, and the warning says which file and why.
TEST_F(GedcomExtract, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  ReadSource({1, 1, 1, 1});
  const std::filesystem::path folder = dir / "locked";
  std::filesystem::create_directory(folder);
  const std::string target = (folder / "old.ged").string();
  test::WriteFile(target, "0 HEAD\r\n0 TRLR\r\n");
  namespace fs = std::filesystem;
  // The write permission is taken from the folder, not the file: making or renaming an entry
  // depends on the folder's permission.
  fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The result is kept and checked later, so that the folder is writable again before any check;
  // entries of a read-only folder could not be deleted.
  const bool ok = ExtractGedcomByPartition(st, target, "[1]");
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(ok);
  EXPECT_EQ(test::ReadFile(target), "0 HEAD\r\n0 TRLR\r\n");
  // The old file must be the only entry: no temporary file is left behind.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder), fs::directory_iterator()),
            std::vector<fs::path>{target});
  const std::string said = p.MessageTexts().back();
  // rfind with position 0 matches only at the start, so the message may go on with further detail.
  EXPECT_EQ(said.rfind("It is not possible to write to file " + target +
                           ": no temporary file can be made in the read-only folder",
                       0),
            0u)
      << said;
}

}  // namespace
}  // namespace vexal
