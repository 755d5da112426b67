// The menu items of time events networks, networks in time and the Tools
// menu: each through its item (questions answered from a script), and its
// log replayed on the same objects in a fresh session.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/mainmodel.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/timeevents.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// A session over a folder of its own, with a temporal network read from a
// time events file (N1: 3 vertices, a: [1-*], b: [2-3], c: [1-2]).
struct Session {
  explicit Session(std::string_view tag) : folder(tag) {
    st.WorkingDirectory = folder.path().string();
    st.Net_Dir = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(st, folder.path().string()));
    test::WriteFile(folder / "t.tim",
                    "*Vertices 3\nTI 1\nAV 1 a\nAV 3 c\nAA 1 3 2\nTI 2\nAV 2 b\nAE 1 2\n"
                    "TI 3\nHV 3\nTI 4\nHV 2\n");
    EXPECT_TRUE(ReadTimeEventsFile(st, Path("t.tim")));
    RefreshObjectCombos(st);
    logStart = CommandLines().size();
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::vector<std::string> CommandLines() const {
    std::vector<std::string> out;
    std::istringstream in(test::ReadFile(st.log.FileName()));
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) body = true;
      else if (body && line.rfind("Msg ", 0) != 0) out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = CommandLines();
    return {all.begin() + static_cast<std::ptrdiff_t>(logStart), all.end()};
  }
  std::string Networks() const {
    std::string s;
    for (const auto& n : st.Networks) {
      s += n->vsebina + ":";
      ForEachLine(*n, [&](linesp x) { s += " " + std::to_string(n->L(x).i()) + "-" + std::to_string(n->L(x).j()); });
      s += "\n";
    }
    return s;
  }

  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
  std::size_t logStart = 0;
};

void Answer(ScriptedPlatform& p, const std::vector<std::string>& answers) {
  for (const std::string& a : answers) {
    if (a == "cancel") p.AnswerCancel();
    else if (a.rfind("file:", 0) == 0) p.AnswerFile(a.substr(5));
    else p.AnswerText(a);
  }
}

struct MenuCase {
  const char* item;
  std::vector<std::string> answers;  // "file:<name>" answers a file dialog in the folder
  std::function<void(Session&)> prepare = nullptr;
};

TEST(ExchangeMenus, TimeItemsPublishAndTheirLogReplays) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  const std::vector<MenuCase> cases = {
      {"ReadTimeEvents1", {"file:t.tim"}},
      {"Save7", {"file:out"}},
      {"All17", {"1", "4", "2"}},
      {"OnlyDifferent1", {"1", "4", "1"}},
      {"Interval1", {"2", "3"},
       [](Session& s) {
         clu1* c = NewPartition(s.st, 3, true);
         c->p = {0, 5, 6, 7};
         vec* v = NewVector(s.st, 3);
         v->p = {0, 0.5, 1.5, 2.5};
         RefreshObjectCombos(s.st);
       }},
      {"TimeintervalsdetermindebyPartitions1", {},
       [](Session& s) {
         s.st.NewEmptyNetwork(3, 0);
         clu1* a = NewPartition(s.st, 3, true);
         a->p = {0, 1, 2, 3};
         clu1* b = NewPartition(s.st, 3, true);
         b->p = {0, 4, 4, 4};
         s.st.CurrentPartition = a;
         RefreshObjectCombos(s.st);
         s.st.selectors.Drugipart.SetText(b->vsebina);
       }},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.item);
    Session menu("menu");
    if (c.prepare) c.prepare(menu);
    std::vector<std::string> answers;
    for (const std::string& a : c.answers)
      answers.push_back(a.rfind("file:", 0) == 0 ? "file:" + menu.Path(a.substr(5)) : a);
    Answer(menu.platform, answers);
    MainWindowModel model(menu.st);
    model.RunMenuItem(c.item);
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u);
    EXPECT_TRUE(menu.platform.messages.empty()) << ::testing::PrintToString(menu.platform.MessageTexts());
    EXPECT_EQ(menu.st.selectors.Relations.text, menu.st.CurrentNetwork->vsebina);
    const std::vector<std::string> lines = menu.NewLines();
    ASSERT_FALSE(lines.empty());

    Session replay("replay");
    if (c.prepare) c.prepare(replay);
    MacroRun run(replay.st, rows);
    for (std::string line : lines) {
      // The replay writes where its own session is.
      const std::size_t at = line.find(menu.folder.path().string());
      if (at != std::string::npos)
        line.replace(at, menu.folder.path().string().size(), replay.folder.path().string());
      EXPECT_TRUE(RunCommandLine(run, line)) << line;
    }
    EXPECT_TRUE(replay.platform.messages.empty());
    EXPECT_EQ(replay.NewLines().size(), lines.size());
    std::string want = menu.Networks(), got = replay.Networks();
    for (std::string* s : {&want, &got})
      for (const auto& f : {menu.folder.path().string(), replay.folder.path().string()})
        for (std::size_t at; (at = s->find(f)) != std::string::npos;) s->replace(at, f.size(), "<dir>");
    EXPECT_EQ(got, want);
  }
}

TEST(ExchangeMenus, TimeItemsRefuseWhatTheyCannotUse) {
  struct Case {
    const char* item;
    std::vector<std::string> answers;
    std::vector<std::string> messages;
    std::function<void(Session&)> prepare;
  };
  const std::vector<Case> cases = {
      {"All17", {"cancel"}, {}, nullptr},
      {"Interval1", {"2", "cancel"}, {}, nullptr},
      {"Save7", {}, {"Vertex 1 does not have valid time record!"},
       [](Session& s) { s.st.NewEmptyNetwork(2, 0); }},
      {"OnlyDifferent1", {}, {}, [](Session& s) { s.st.CurrentNetwork = nullptr; }},
      {"TimeintervalsdetermindebyPartitions1", {}, {"There are already time records in the network!"},
       nullptr},
      {"TimeintervalsdetermindebyPartitions1", {},
       {"Select Network and two Partitions of same dimensions first!"},
       [](Session& s) {
         s.st.NewEmptyNetwork(3, 0);
         NewPartition(s.st, 3, true);
         s.st.selectors.Drugipart.SetText("");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Session s("refused");
    if (c.prepare) c.prepare(s);
    const std::size_t networks = s.st.Networks.size();
    Answer(s.platform, c.answers);
    MainWindowModel model(s.st);
    model.RunMenuItem(c.item);
    EXPECT_EQ(s.platform.MessageTexts(), c.messages);
    EXPECT_EQ(s.st.Networks.size(), networks);
    EXPECT_TRUE(s.NewLines().empty());
    EXPECT_FALSE(s.platform.busy);
  }
}

}  // namespace
}  // namespace vexal
