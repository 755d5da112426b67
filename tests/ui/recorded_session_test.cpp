// A session done with the main window's menus, a few of its commands ending
// with a message and making nothing, replays from its own session log with
// File > Repeat Session on other data of the same shape: every line runs and
// the replay logs the same command lines, so no object number drifted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/program.h"
#include "common/object_numbers.h"
#include "common/test_folder.h"
#include "core/state.h"
#include "platform/scripted.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// The program's own platform, its modal dialogs answered from the queue of a
// ScriptedPlatform, which also records what was shown and asked.
class SessionPlatform : public QtPlatform {
 public:
  ScriptedPlatform script;
  Button Message(const MessageRequest& r) override { return script.Message(r); }
  std::optional<std::string> InputQuery(const InputRequest& r) override {
    return script.InputQuery(r);
  }
  std::optional<FileAnswer> OpenFile(const FileRequest& r) override { return script.OpenFile(r); }
  std::optional<FileAnswer> SaveFile(const FileRequest& r) override { return script.SaveFile(r); }
  std::optional<std::string> SelectDirectory(const std::string& caption,
                                             const std::string& start) override {
    return script.SelectDirectory(caption, start);
  }
  std::optional<std::uint32_t> ChooseColour(std::uint32_t c) override { return script.ChooseColour(c); }
  std::optional<FontSpec> ChooseFont(const FontSpec& f) override { return script.ChooseFont(f); }
  void Terminate() override {}
};

// The data of one run: a directed network whose every vertex lies on a
// cycle and has at most one line to each neighbour (no loops, one value of
// 25 or more), a 2-mode network, a partition and a vector of the first
// network's size. `n` vertices (at least 6), `rows` x `cols` for the 2-mode
// network.
void WriteData(const fs::path& dir, int n, int rows, int cols) {
  std::string net = "*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v)
    net += std::to_string(v) + " \"v" + std::to_string(v) + "\" 0." + std::to_string(v) + " 0.5 0.5\r\n";
  net += "*Arcs\r\n";
  for (int v = 1; v <= n; ++v)
    net += std::to_string(v) + " " + std::to_string(v % n + 1) + " " + std::to_string(v) + "\r\n";
  net += "1 3 30\r\n2 5 2\r\n4 " + std::to_string(n) + " 3\r\n";
  test::WriteFile(dir / "a.net", net);

  std::string two = "*Vertices " + std::to_string(rows + cols) + " " + std::to_string(rows) + "\r\n*Edges\r\n";
  for (int r = 1; r <= rows; ++r) {
    two += std::to_string(r) + " " + std::to_string(rows + r) + " 1\r\n";
    two += std::to_string(r) + " " + std::to_string(rows + (r % cols) + 1) + " 2\r\n";
  }
  test::WriteFile(dir / "b.net", two);

  std::string clu = "*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) clu += std::to_string(v % 3 + 1) + "\r\n";
  test::WriteFile(dir / "c.clu", clu);

  std::string vec = "*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) vec += std::to_string(v % 4 - 1) + ".5\r\n";
  test::WriteFile(dir / "v.vec", vec);
}

// One program over a folder of its own.
struct ProgramRun {
  explicit ProgramRun(const fs::path& folder) : dir(folder) {
    st = std::make_unique<State>(platform);
    program = std::make_unique<Program>(*st, std::vector<std::string>{}, dir.string());
    ok = program->Create();
    if (ok) main = program->Main();
  }

  // Chooses a menu item as the user does.
  void Item(const char* name) {
    QAction* a = main->Action(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    QApplication::processEvents();
  }
  // Chooses object `number` in a selector, as the user does from its list.
  void Choose(const char* combo, int number) {
    QComboBox* c = main->Combo(combo);
    ASSERT_NE(c, nullptr) << combo;
    c->showPopup();  // the second selectors fill their list as it opens
    c->hidePopup();
    const QString prefix = QString::number(number) + ". ";
    for (int i = 0; i < c->count(); ++i)
      if (c->itemText(i).startsWith(prefix)) {
        emit c->activated(i);
        return;
      }
    FAIL() << combo << " lists no object " << number;
  }
  ScriptedPlatform& Answers() { return platform.script; }
  std::string Path(const char* name) const { return (dir / name).string(); }

  fs::path dir;
  SessionPlatform platform;
  std::unique_ptr<State> st;
  std::unique_ptr<Program> program;
  MainWindow* main = nullptr;
  bool ok = false;
};

// The command lines of a log with the folder of its data and the dimensions
// "(<n>)" left out. The "Msg" titles are left out too: a command that ended
// with a message logged its title but no line, so nothing replays it.
std::vector<std::string> Normalised(const std::string& log, const fs::path& dataDir) {
  std::vector<std::string> out;
  const std::regex dimension(R"(\(\d+\))");
  for (std::string line : test::LogCommandLines(log)) {
    for (std::size_t p; (p = line.find(dataDir.string())) != std::string::npos;)
      line.replace(p, dataDir.string().size(), "<data>");
    out.push_back(std::regex_replace(line, dimension, "(n)"));
  }
  return out;
}

// The titles of all objects with the folder of the data and the dimensions
// "(<n>" left out.
std::string Titles(const State& st, const fs::path& dataDir) {
  std::string out;
  const std::regex dimension(R"(\(\d+)");
  auto add = [&](const auto& list) {
    for (const auto& o : list) {
      std::string title = o->vsebina;
      for (std::size_t p; (p = title.find(dataDir.string())) != std::string::npos;)
        title.replace(p, dataDir.string().size(), "<data>");
      out += std::regex_replace(title, dimension, "(n") + "\n";
    }
    out += "--\n";
  };
  add(st.Networks);
  add(st.Partitions);
  add(st.Permutations);
  add(st.Clusters);
  add(st.Hierarchies);
  add(st.Vectors);
  return out;
}

class RecordedSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "recorded_session_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }
  void SetUp() override { oldCwd = fs::current_path(); }
  void TearDown() override { fs::current_path(oldCwd); }

  test::TempFolder first{"recorded"}, second{"replayed"};
  fs::path oldCwd;
};

TEST_F(RecordedSession, ReplaysOnOtherDataWithTheSameNumbers) {
  WriteData(first.path(), 8, 3, 4);
  WriteData(second.path(), 11, 4, 5);

  std::vector<std::string> refusals;
  int commands = 0;
  std::string log;
  std::string titles;
  std::array<std::int32_t, 6> counters{};
  {
    ProgramRun run(first.path());
    ASSERT_TRUE(run.ok);
    ScriptedPlatform& a = run.Answers();
    // Each command with its answers; those that end with a message and make
    // nothing say which message.
    auto command = [&](const char* item, std::vector<std::string> answers = {},
                       const char* refusal = nullptr) {
      SCOPED_TRACE(item);
      for (const std::string& s : answers) {
        if (s == "Y") a.Answer(Button::Yes);
        else if (s == "N") a.Answer(Button::No);
        else if (s == "OK") a.Answer(Button::Ok);
        else if (s.rfind("file:", 0) == 0) a.AnswerFile(run.Path(s.c_str() + 5));
        else a.AnswerText(s);
      }
      const std::size_t shown = a.messages.size();
      run.Item(item);
      ++commands;
      EXPECT_EQ(a.PendingAnswers(), 0u) << "questions not asked";
      std::vector<std::string> texts;
      for (std::size_t i = shown; i < a.messages.size(); ++i)
        if (a.messages[i].text.empty() || a.messages[i].text.back() != '?')
          texts.push_back(a.messages[i].text);
      if (refusal != nullptr) {
        EXPECT_EQ(texts, std::vector<std::string>{refusal});
        refusals.push_back(refusal);
      } else {
        EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
      }
    };

    command("Read1", {"file:a.net"});                        // N1
    command("Read1", {"file:b.net"});                        // N2, 2-mode
    command("Read2", {"file:c.clu"});                        // C1
    command("Read6", {"file:v.vec"});                        // V1
    run.Choose("Relations", 1);
    command("Loops1", {"Y"}, "No loops!");
    command("Addsourcesink1", {"1"}, "Network is not acyclic!");
    command("SumValues1", {"Y"}, "No multiple lines!");
    command("Exp2", {}, "Line values must be smaller than 25!");
    command("Strong1", {"1"});                               // C2
    command("All1");                                         // C3, V2: degrees
    command("MakePermutation1");                             // P1 from C3
    command("MakeCluster1", {"1"});                          // S1
    command("MakeHierarchy1", {"Y", "Y", "N"});              // H1
    command("MakeVector1");                                  // V3
    command("All21");                                        // V4: closeness
    command("N1Mode2", {"Y"});                               // N3: transposed
    run.Choose("Relations", 1);
    command("Acyclic1", {}, "Network is not acyclic!");
    run.Choose("Clustering", 1);
    command("Partition2", {"1-2"});                          // N4, C4: extracted
    run.Choose("Relations", 2);
    command("Rows1");                                        // N5: 2-mode to 1-mode
    run.Choose("Clustering", 1);
    command("Binarize1", {"1"});                             // C5
    command("CanonPartition1", {"Y"});                       // C6
    command("ChangeName2", {"canonical"});
    run.Choose("Vector", 1);
    command("Multiplyby1", {"2"});                           // V5
    run.Choose("Drugivekt", 3);
    command("AddVectors1");                                  // V6
    command("Ln1", {}, "Non positive number in vector exists!");
    command("Inverse1");                                     // P2
    command("MakePartition3", {"2"});                        // C7
    command("MakePartition3", {"0"}, "Number of clusters must be at least 1!");
    command("CreateCompleteCluster1", {"8"});                // S2
    command("MakePartition1", {"8"});                        // C8
    command("MakePermutation3");                             // P3 from H1
    command("MakePartition2");                               // C9 from H1
    command("Dispose2", {"Y"});                              // C9 disposed
    command("CreateNullPartition1", {"8", "0"});             // C10
    command("Identity1", {"8"});                             // P4
    command("ExtractCluster1", {"99"}, "Cluster 99 not found!");
    command("CreateNullVector1", {"8", "1"});                // V7
    run.Choose("Relations", 1);
    command("Weak1", {"1"});                                 // C11
    // Macro > Repeat Last Command: the weak components of networks 2 and 3,
    // C12 and C13, and their three result vectors V8 to V10.
    command("RepeatLastCommandComplete1");
    a.AnswerText("2").Answer(Button::No);
    run.program->Window("Form9")->findChild<QPushButton*>("Button4")->click();
    QApplication::processEvents();
    EXPECT_EQ(a.PendingAnswers(), 0u);
    command("Strong4");                                      // P5: depth first
    command("CreateEmptyCluster1");                          // S3
    command("Mirror1");                                      // P6
    command("CopyEnlarge1", {"2"});                          // N6
    command("Loops1", {"Y"}, "No loops!");
    command("N1Mode2", {"Y"});                               // N7
    command("MakeVector2");                                  // V11 from P6
    command("General1", {"3"});
    EXPECT_GE(commands, 40);
    EXPECT_GE(refusals.size(), 5u);

    log = run.st->log.FileName();
    titles = Titles(*run.st, first.path());
    // Each kind numbered up to its last object, the disposed partition 9
    // included: no refusal used up a number.
    EXPECT_EQ(run.st->NetworkCounter, 8);
    EXPECT_EQ(run.st->PartitionCounter, 14);
    EXPECT_EQ(run.st->PermutationCounter, 7);
    EXPECT_EQ(run.st->ClusterCounter, 4);
    EXPECT_EQ(run.st->HierarchyCounter, 2);
    EXPECT_EQ(run.st->VectorCounter, 12);
    counters = test::Counters(*run.st);
  }
  const std::vector<std::string> recorded = Normalised(log, first.path());

  // The log on the other data: the user points its file lines there.
  std::string text = test::ReadFile(log);
  for (std::size_t p; (p = text.find(first.path().string())) != std::string::npos;)
    text.replace(p, first.path().string().size(), second.path().string());
  test::WriteFile(second / "recorded.log", text);

  ProgramRun replay(second.path());
  ASSERT_TRUE(replay.ok);
  replay.Answers().AnswerFile((second / "recorded.log").string());
  replay.Item("Repeat1");
  EXPECT_EQ(replay.Answers().PendingAnswers(), 0u);
  EXPECT_TRUE(replay.Answers().MessageTexts().empty())
      << ::testing::PrintToString(replay.Answers().MessageTexts());
  EXPECT_EQ(Normalised(replay.st->log.FileName(), second.path()), recorded);
  EXPECT_EQ(Titles(*replay.st, second.path()), titles);
  EXPECT_EQ(test::Counters(*replay.st), counters);
}

}  // namespace
}  // namespace vexal
