/*
 * Tests how a program start settles on a folder it can write to, opens its log and report there
 * and picks the file to load first. The fixture gives each test a fresh temporary tree and a
 * scripted platform that can call folders write protected and queue answers for the chooser. Tests
 * then compare the State, the recorded messages and choosers, and the files on disk. Settling also
 * moves the current directory of the whole process, so the fixture saves and restores it.
 */
#include "core/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/test_folder.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;

// Folders are write protected by name (the tests run as any user, and root
// writes everywhere); the chooser's start folders are recorded.
class ProtectingPlatform : public ScriptedPlatform {
 public:
  std::set<std::string> protectedFolders;
  std::vector<std::string> chooserStarts;
  bool IsFolderWritable(const std::string& folder) override {
    // The asked name is normalized but the set's entries are not, so entries must already be in
    // normal form. A folder that does not exist counts as not writable.
    return protectedFolders.count(fs::path(folder).lexically_normal().string()) == 0 &&
           fs::is_directory(folder);
  }
  std::optional<std::string> SelectDirectory(const std::string& caption,
                                             const std::string& start) override {
    // Recorded before the scripted answer is taken, so a cancelled chooser leaves its start folder
    // here too.
    chooserStarts.push_back(start);
    return ScriptedPlatform::SelectDirectory(caption, start);
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexal-start-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the name is read back from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = fs::path(pattern).lexically_normal();
    oldCwd = fs::current_path();
    for (const char* d : {"start", "other", "third", "home"}) fs::create_directory(root / d);
  }
  void TearDown() override {
    // Leave the tree before removing it; a process standing in a deleted folder would fail at the
    // next current_path().
    fs::current_path(oldCwd);
    fs::remove_all(root);
  }
  std::string Dir(const char* name) const { return (root / name).string(); }
  // Only the platform's answer changes, not the rights on disk, so tests can still put a
  // "vexal.dir" into a protected folder.
  void Protect(const char* name) { platform.protectedFolders.insert(Dir(name)); }

  fs::path root, oldCwd;
  ProtectingPlatform platform;
  // Declared after platform because it is built on it and must be destroyed first.
  State st{platform};
};

TEST_F(StartupTest, WritableStartDirectoryIsKeptAndReceivesLogAndReport) {
  ASSERT_TRUE(SettleWorkingDirectory(st, Dir("start"), Dir("home")));
  EXPECT_EQ(st.WorkingDirectory, Dir("start"));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.chooserStarts.empty());

  WriteFile(root / "start" / "log1.log", "old");  // the first free number is taken
  InitializeProgramState(st);
  EXPECT_EQ(st.log.FileName(), (root / "start" / "log2.log").string());
  EXPECT_EQ(ReadAll(root / "start" / "log2.log"),
            "NETBEGIN 1\r\nCLUBEGIN 1\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\n"
            "VECBEGIN 1\r\n\r\n");
  // Reports are numbered apart from logs: log1.log was taken, yet the report still gets number 1.
  EXPECT_TRUE(fs::exists(root / "start" / "rep1.rep"));
  EXPECT_EQ(fs::file_size(root / "start" / "rep1.rep"), 0u);
  for (const std::string* d : {&st.Net_Dir, &st.Export_Dir, &st.Macro_Dir, &st.Model_Dir})
    EXPECT_EQ(*d, Dir("start"));
  EXPECT_EQ(st.NetworkCounter, 1);
  EXPECT_EQ(st.options.LargeNetworkLimit, 100000);
  EXPECT_EQ(st.options.MaxDrawVertices, 10000);
}

TEST_F(StartupTest, DirectoryFileLeadsToAWritableDirectoryWithoutAsking) {
  Protect("start");
  // A relative name counts from the folder that holds the file; the line end
  // and blanks around the name are not part of it.
  WriteFile(root / "start" / "vexal.dir", "  ../other  \r\nignored\r\n");
  ASSERT_TRUE(SettleWorkingDirectory(st, Dir("start"), Dir("home")));
  // start joined with ../other must come out normalized, without the dots.
  EXPECT_EQ(st.WorkingDirectory, Dir("other"));
  EXPECT_EQ(fs::current_path(), fs::path(Dir("other")));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.chooserStarts.empty());
}

TEST_F(StartupTest, ChainOfDirectoryFilesIsFollowed) {
  Protect("start");
  Protect("other");
  // start leads to other, which is protected as well, so its own file is read and leads to third.
  // The second name ends without a line end.
  WriteFile(root / "start" / "vexal.dir", Dir("other") + "\n");
  WriteFile(root / "other" / "vexal.dir", Dir("third"));
  ASSERT_TRUE(SettleWorkingDirectory(st, Dir("start"), Dir("home")));
  EXPECT_EQ(st.WorkingDirectory, Dir("third"));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(StartupTest, ProtectedDirectoryAsksOnceThenFromTheLastChoice) {
  Protect("start");
  Protect("other");
  platform.AnswerText(Dir("other")).AnswerText(Dir("third"));
  ASSERT_TRUE(SettleWorkingDirectory(st, Dir("start"), Dir("home")));
  EXPECT_EQ(st.WorkingDirectory, Dir("third"));
  // The chooser opens twice but the message comes once.
  EXPECT_EQ(platform.MessageTexts(),
            std::vector<std::string>{"Disk is write protected. Select another directory for "
                                     "writing logs, reports and ini file!"});
  // The first chooser opens at home, the second at the choice just refused.
  EXPECT_EQ(platform.chooserStarts, (std::vector<std::string>{Dir("home"), Dir("other")}));
  EXPECT_EQ(fs::current_path(), fs::path(Dir("third")));
}

TEST_F(StartupTest, CancellingTheChooserEndsTheStartWithNothingWritten) {
  Protect("start");
  platform.AnswerCancel();
  EXPECT_FALSE(SettleWorkingDirectory(st, Dir("start"), Dir("home")));
  EXPECT_TRUE(fs::is_empty(root / "start"));
}

// "vexal.dir" files that cannot lead anywhere are reported and the user
// chooses instead of the start looping or ending.
TEST_F(StartupTest, BadDirectoryFilesAreReportedAndTheUserChooses) {
  struct Case {
    const char* what;
    std::string content;
    const char* message;
  };
  const Case cases[] = {
      {"missing folder", Dir("nowhere"), "does not exist"},
      {"empty line", "\r\n", "names no directory"},
      {"loop back", Dir("start"), "was tried before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages and answers pile up in a platform, so each case gets its own; the message indexes
    // below rely on it.
    ProtectingPlatform p;
    p.protectedFolders.insert(Dir("start"));
    State s(p);
    WriteFile(root / "start" / "vexal.dir", c.content);
    p.AnswerText(Dir("third"));
    ASSERT_TRUE(SettleWorkingDirectory(s, Dir("start"), Dir("home")));
    EXPECT_EQ(s.WorkingDirectory, Dir("third"));
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0].kind, MessageKind::Warning);
    EXPECT_NE(p.messages[0].text.find(c.message), std::string::npos) << p.messages[0].text;
    // rfind from position 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(p.messages[1].text.rfind("Disk is write protected.", 0), 0u);
  }
}

TEST(StartupFileNames, ProjectFilesAreToldByTheirLastThreeLettersInAnyCase) {
  // The dot is not needed: "vxp" alone counts, while "a.vxpx" ends in "xpx" and does not.
  const std::pair<const char*, bool> cases[] = {
      {"a.vxp", true},     {"A.VxP", true},  {"x/y z.VXP", true}, {"vxp", true},
      {"a.vxpx", false},   {"a.net", false}, {"xp", false},       {"", false},
  };
  for (const auto& [name, project] : cases) EXPECT_EQ(IsProjectFileName(name), project) << name;
  EXPECT_EQ(JoinCommandLine({"my", "network.net"}), "my network.net");
  EXPECT_EQ(JoinCommandLine({}), "");
}

TEST_F(StartupTest, StartupFileIsTheMacroFirstThenTheCommandLine) {
  // Differs from the start folder so that the results show which of the two a name was resolved
  // against.
  st.WorkingDirectory = Dir("other");
  // A relative name counts from where the program started.
  StartupFile f = ChooseStartupFile(st, {"my", "net.net"}, Dir("start"));
  EXPECT_EQ(f.kind, StartupFileKind::Network);
  // This file is never created: the choice goes by the name without looking for the file.
  EXPECT_EQ(f.name, (root / "start" / "my net.net").string());
  f = ChooseStartupFile(st, {"/abs/all.VXP"}, Dir("start"));
  EXPECT_EQ(f.kind, StartupFileKind::Project);
  EXPECT_EQ(f.name, "/abs/all.VXP");
  EXPECT_EQ(ChooseStartupFile(st, {}, Dir("start")).kind, StartupFileKind::None);

  // Written only now, because its presence in the working directory overrides any command line.
  WriteFile(root / "other" / "vexal.log", "NETBEGIN 1\r\n");
  f = ChooseStartupFile(st, {"net.net"}, Dir("start"));
  EXPECT_EQ(f.kind, StartupFileKind::Macro);
  EXPECT_EQ(f.name, (root / "other" / "vexal.log").string());
}

}  // namespace
}  // namespace vexal
