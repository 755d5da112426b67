// Model files: the writer's format, byte-identical round trips, the reader's
// group lines, empty files, the constraint part, and what it refuses.
#include <gtest/gtest.h>

#include "blockmodel/model_file.h"
#include "common/test_folder.h"

namespace vexal {
namespace {

// Checks the model file writer and reader against real files in the test's own folder. Read writes
// a text to m.mdl, parses it as 1-mode or 2-mode, and leaves the outcome in data and message. Both
// members are shared by all calls within a test, so expectations must directly follow the read
// they concern. The tests compare whole texts byte for byte, CR LF included, because the layout
// itself is part of what is checked.
class ModelFile : public test::FolderTest {
 protected:
  ModelFile() : test::FolderTest("mdl") {}
  ModelFileStatus Read(const std::string& text, bool twoMode = false) {
    test::WriteFile(dir / "m.mdl", text);
    return ReadModelFile(Path("m.mdl"), twoMode, data, message);
  }
  ModelFileData data;
  std::string message;
};

TEST_F(ModelFile, WriterFormatAndRoundTrips) {
  BlockModelTable model;
  model.Fill(kStructuralEquivalenceSet, 1);
  // The set is a bit mask, so the order of the terms doesn't matter: the writer lists reg, one and
  // sym in ascending number, as "4 11 12".
  model.Allowed(1, 2) = (1u << kBlockReg) | (1u << kBlockSym) | (1u << kBlockOne);
  model.Penalty(1, 2) = 250;
  // A cell that allows nothing still gets its line, ending after the penalty, so the reader can
  // tell it from a cell that was never mentioned.
  model.Allowed(2, 1) = 0;
  // The fields are kind, penalty, then the two operands: {6, 5, 4, 1} limits cluster 1 to at most
  // 4 vertices at penalty 5.
  const std::vector<BlockConstraint> constraints{{1, 100, 3, 2}, {6, 5, 4, 1}};
  const std::string text = ModelFileText(model, 2, 2, false, constraints);
  EXPECT_EQ(text,
            "*MODEL UserDefined\r\n"
            " 2\r\n"
            "  1  1         1 0 1\r\n"
            "  1  2       250 4 11 12\r\n"
            "  2  1         1\r\n"
            "  2  2         1 0 1\r\n"
            "*CONSTRAINTS\r\n"
            " 1 100 3 2 \r\n"
            " 6 5 4 1 \r\n"
            "*EOM\r\n");
  ASSERT_TRUE(WriteModelFile(st, Path("one.mdl"), text));
  ASSERT_EQ(ReadModelFile(Path("one.mdl"), false, data, message), ModelFileStatus::Read);
  EXPECT_EQ(data.clusters, 2);
  EXPECT_EQ(data.modelSize, 2);
  EXPECT_EQ(data.constraints, constraints);
  EXPECT_EQ(ModelFileText(data.model, 2, 2, false, data.constraints), text);
  EXPECT_EQ(test::ReadFile(dir / "one.mdl"), text);

  // 2-mode: kr x kc, types 0..11 only, no constraint part without constraints.
  model.Allowed(1, 3) = 0x1FFF;
  // 0x1FFF sets bits 0 to 12, and the 2-mode writer drops bit 12, so the list ends at 11.
  const std::string two = ModelFileText(model, 2, 3, true, {});
  EXPECT_NE(two.find(" 2 3\r\n"), std::string::npos);
  EXPECT_NE(two.find("  1  3         1 0 1 2 3 4 5 6 7 8 9 10 11\r\n"), std::string::npos);
  EXPECT_EQ(two.find("*CONSTRAINTS"), std::string::npos);
  ASSERT_EQ(Read(two, true), ModelFileStatus::Read);
  EXPECT_EQ(data.clusters, 2);
  EXPECT_EQ(data.columnClusters, 3);
  EXPECT_FALSE(data.constraintsFound);
  EXPECT_EQ(ModelFileText(data.model, 2, 3, true, {}), two);

  // The extension is added only to a name that has none; another one, such as ".txt", is kept.
  EXPECT_EQ(ModelFileName("model"), "model.mdl");
  EXPECT_EQ(ModelFileName("model.mdl"), "model.mdl");
  EXPECT_EQ(ModelFileName("model.txt"), "model.txt");
  p.messages.clear();
  EXPECT_FALSE(WriteModelFile(st, Path("no/such/folder/x.mdl"), text));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"File not written!\nIt is not possible to write to file " +
                                                       Path("no/such/folder/x.mdl")});
}

TEST_F(ModelFile, GroupLinesEmptyFilesAndSizes) {
  // All cells {null, com, reg}; then one cell of its own; a cell without types.
  ASSERT_EQ(Read("*MODEL\r\n 3\r\n  0  3         1 0 1 4\r\n  2  3         7 1\r\n  3  1 1\r\n*EOM\r\n"),
            ModelFileStatus::Read);
  EXPECT_EQ(data.modelSize, 3);
  EXPECT_EQ(data.model.Allowed(1, 1), kRegularEquivalenceSet);
  EXPECT_EQ(data.model.Allowed(2, 3), 1u << kBlockCom);
  EXPECT_EQ(data.model.Penalty(2, 3), 7);
  EXPECT_EQ(data.model.Allowed(3, 1), 0);
  // Cells beyond the file's 3 x 3 hold null alone, even though the group line named all cells.
  EXPECT_EQ(data.model.Allowed(4, 4), 1u << kBlockNull);  // outside the groups' size
  EXPECT_FALSE(data.constraintsFound);

  // Diagonal, upper and lower triangle.
  ASSERT_EQ(Read("x\r\n 3\r\n  0  0  2 1\r\n  0  1  3 4\r\n  0  2  4 10\r\n"), ModelFileStatus::Read);
  // In a group line the first number is 0 and the second picks the cells: 0 the diagonal, 1 above
  // it, 2 below it, 3 all. Penalty and types follow, so "0  0  2 1" gives the diagonal penalty 2
  // and type com.
  EXPECT_EQ(data.model.Allowed(2, 2), 1u << kBlockCom);
  EXPECT_EQ(data.model.Penalty(2, 2), 2);
  EXPECT_EQ(data.model.Allowed(1, 3), 1u << kBlockReg);
  EXPECT_EQ(data.model.Allowed(3, 2), 1u << kBlockDnc);

  // k = 25: the whole 20 x 20 table; k = 1 likewise.
  ASSERT_EQ(Read("x\r\n 25\r\n  0  3  1 0\r\n"), ModelFileStatus::Read);
  // clusters keeps the file's 25 while modelSize stops at 20, so a caller must limit the cluster
  // count itself.
  EXPECT_EQ(data.clusters, 25);
  EXPECT_EQ(data.modelSize, 20);
  EXPECT_EQ(data.model.Allowed(20, 20), 1u << kBlockNull);

  // An empty file: Regular Equivalence everywhere.
  ASSERT_EQ(Read(""), ModelFileStatus::Read);
  EXPECT_TRUE(data.empty);
  EXPECT_EQ(data.model.Allowed(20, 1), kRegularEquivalenceSet);

  // Types beyond the engine's are ignored, never used as indices.
  ASSERT_EQ(Read("x\r\n 2\r\n  1  1  1 0 13 15 255 -1 12\r\n  1  2  1 99999 11 12\r\n"),
            ModelFileStatus::Read);
  // Skipping an unknown number doesn't end the list: the 12 after -1 still counts.
  EXPECT_EQ(data.model.Allowed(1, 1), (1u << kBlockNull) | (1u << kBlockSym));
  // In 2-mode, type 12 is skipped as well, and a line for a cell outside the table, here 9 99,
  // doesn't refuse the file.
  ASSERT_EQ(Read("x\r\n 2 2\r\n  1  1  1 0 12\r\n  9 99  1 1\r\n", true), ModelFileStatus::Read);
  EXPECT_EQ(data.model.Allowed(1, 1), 1u << kBlockNull);

  EXPECT_EQ(ReadModelFile(Path("missing.mdl"), false, data, message), ModelFileStatus::CannotOpen);
}

TEST_F(ModelFile, ConstraintPart) {
  ASSERT_EQ(Read("*MODEL UserDefined\r\n 2\r\n  1  1  1 0\r\n*constraints\r\n 3 10 1 2 \r\n 5 4 3 1\r\n*EOM\r\n"),
            ModelFileStatus::Read);
  EXPECT_TRUE(data.constraintsFound);
  // The lower-case heading is accepted too, and the constraints keep their order in the file.
  EXPECT_EQ(data.constraints, (std::vector<BlockConstraint>{{3, 10, 1, 2}, {5, 4, 3, 1}}));
  // "*EOM" right after the cells: its second character is not "C".
  ASSERT_EQ(Read("*MODEL\r\n 2\r\n  1  1  1 0\r\n*EOM\r\n 1 1 1 1\r\n"), ModelFileStatus::Read);
  // The line after "*EOM" would be a valid constraint, so an empty list shows that reading stopped
  // there.
  EXPECT_TRUE(data.constraints.empty());

  // The store holds 1000 (2-mode 250): the rest is left out with a message.
  std::string many = "*MODEL\r\n 2 2\r\n*CONSTRAINTS\r\n";
  for (int i = 0; i < 260; ++i) many += " 1 1 1 1 \r\n";
  ASSERT_EQ(Read(many, true), ModelFileStatus::Read);
  EXPECT_EQ(data.constraints.size(), 250u);
  EXPECT_EQ(message, "At most 250 constraints are allowed: the constraints from line 254 on were left out.");
}

TEST_F(ModelFile, RefusedFiles) {
  struct Case {
    const char* text;
    bool twoMode;
    const char* message;
  } cases[] = {
      {"*MODEL\r\n three\r\n", false, "Error in line 2 of {}:  three"},
      {"*MODEL\r\n", false, "Error in line 2 of {}: "},
      {"*MODEL\r\n 2\r\n  1  1  x 0\r\n", false, "Error in line 3 of {}:   1  1  x 0"},
      {"*MODEL\r\n 2\r\n  1  1  1 0 com\r\n", false, "Error in line 3 of {}:   1  1  1 0 com"},
      {"*MODEL\r\n 2\r\n  1  1\r\n", false, "Error in line 3 of {}:   1  1"},
      {"*MODEL\r\n 21 3\r\n", true,
       "Error in line 2 of {}:  21 3\nNumbers of ROW and COL clusters must be between 1 and 20!"},
      {"*MODEL\r\n 3 0\r\n", true,
       "Error in line 2 of {}:  3 0\nNumbers of ROW and COL clusters must be between 1 and 20!"},
      {"*MODEL\r\n 2\r\n*C\r\n 7 1 1 1\r\n", false,
       "Error in line 4 of {}:  7 1 1 1\nConstraint kinds are 1 to 6, their vertices, clusters and sizes 0 to 255."},
      {"*MODEL\r\n 2\r\n*C\r\n 1 1 300 1\r\n", false,
       "Error in line 4 of {}:  1 1 300 1\nConstraint kinds are 1 to 6, their vertices, clusters and sizes 0 to 255."},
      {"*MODEL\r\n 2\r\n*C\r\n 1 1 1\r\n", false, "Error in line 4 of {}:  1 1 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.text, c.twoMode), ModelFileStatus::Refused) << c.text;
    std::string expected = c.message;
    // Each expected message must contain "{}": without it find returns npos and replace throws.
    expected.replace(expected.find("{}"), 2, Path("m.mdl"));
    EXPECT_EQ(message, expected);
  }
}

}  // namespace
}  // namespace vexal
