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
#include "core/intlists.h"
#include "files/timeevents.h"
#include "objects/clusters.h"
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
  // The log has to be open before the file is read, and logStart is taken last, so that whatever
  // the set-up logs stays out of NewLines().
  explicit Session(std::string_view tag) : folder(tag) {
    st.WorkingDirectory = folder.path().string();
    st.Net_Dir = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(st, folder.path().string()));
    // HV 3 at time 3 ends c at 2 and HV 2 at time 4 ends b at 3; vertex 1 is never hidden, so its
    // interval stays open.
    test::WriteFile(folder / "t.tim",
                    "*Vertices 3\nTI 1\nAV 1 a\nAV 3 c\nAA 1 3 2\nTI 2\nAV 2 b\nAE 1 2\n"
                    "TI 3\nHV 3\nTI 4\nHV 2\n");
    EXPECT_TRUE(ReadTimeEventsFile(st, Path("t.tim")));
    RefreshObjectCombos(st);
    logStart = CommandLines().size();
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // The log's head ends at its first empty line, and what follows counts as commands except the
  // "Msg " lines. The carriage return goes first, since a line holding just "\r" would otherwise
  // not pass as empty. A log without an empty line gives no commands.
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
  // Needs a log that has not become shorter than it was when logStart was taken; otherwise the
  // first iterator would lie past the end.
  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = CommandLines();
    return {all.begin() + static_cast<std::ptrdiff_t>(logStart), all.end()};
  }
  // One text line for each network: its title, then the end points of its lines as "i-j". Weights
  // and time intervals are not in it, so networks that differ only there compare equal.
  std::string Networks() const {
    std::string s;
    for (const auto& n : st.Networks) {
      s += n->vsebina + ":";
      ForEachLine(*n, [&](linesp x) { s += " " + std::to_string(n->L(x).i()) + "-" + std::to_string(n->L(x).j()); });
      s += "\n";
    }
    return s;
  }

  // The order of these members matters: st is built from platform, so platform must stand above
  // it, and the folder, declared first, outlives the session that writes into it.
  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
  std::size_t logStart = 0;
};

// Queues the answers in the order in which the item will ask. What follows "file:" is passed on as
// it stands, so the caller must already have put the folder in front. The word "cancel" cannot be
// given as a typed text.
void Answer(ScriptedPlatform& p, const std::vector<std::string>& answers) {
  for (const std::string& a : answers) {
    if (a == "cancel") p.AnswerCancel();
    else if (a.rfind("file:", 0) == 0) p.AnswerFile(a.substr(5));
    else p.AnswerText(a);
  }
}

// prepare runs on the menu session and again on the replay session, so it must make the same
// objects in the same order both times; otherwise the logged lines would meet different objects.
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
         // Values count from vertex 1; the 0 in front fills the unused place 0, so three vertices
         // need four entries.
         c->p = {0, 5, 6, 7};
         vec* v = NewVector(s.st, 3);
         v->p = {0, 0.5, 1.5, 2.5};
         RefreshObjectCombos(s.st);
       }},
      {"TimeintervalsdetermindebyPartitions1", {},
       [](Session& s) {
         // A network without times is needed here: on the temporal one of the set-up the item
         // refuses with "There are already time records in the network!".
         s.st.NewEmptyNetwork(3, 0);
         clu1* a = NewPartition(s.st, 3, true);
         a->p = {0, 1, 2, 3};
         clu1* b = NewPartition(s.st, 3, true);
         b->p = {0, 4, 4, 4};
         s.st.CurrentPartition = a;
         RefreshObjectCombos(s.st);
         // The first partition is the current one, the second is found by the title in this
         // selector. It is set after the refresh so that the refresh cannot replace it.
         s.st.selectors.Drugipart.SetText(b->vsebina);
       }},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.item);
    Session menu("menu");
    if (c.prepare) c.prepare(menu);
    std::vector<std::string> answers;
    // The table holds bare file names because the folder exists only once the session does; here
    // "file:t.tim" becomes "file:" and the full path.
    for (const std::string& a : c.answers)
      answers.push_back(a.rfind("file:", 0) == 0 ? "file:" + menu.Path(a.substr(5)) : a);
    Answer(menu.platform, answers);
    MainWindowModel model(menu.st);
    model.RunMenuItem(c.item);
    // An answer left over would mean that the item asked fewer questions than the script expects.
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u);
    EXPECT_TRUE(menu.platform.messages.empty()) << ::testing::PrintToString(menu.platform.MessageTexts());
    EXPECT_EQ(menu.st.selectors.Relations.text, menu.st.CurrentNetwork->vsebina);
    const std::vector<std::string> lines = menu.NewLines();
    // A failed ASSERT leaves the whole test, so the cases after this one would not run; the EXPECT
    // checks let them go on.
    ASSERT_FALSE(lines.empty());

    Session replay("replay");
    if (c.prepare) c.prepare(replay);
    // One run takes all lines of the case, so a later line works on what the earlier ones left.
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
    // Titles may hold a path, and the two sessions have different folders, so both folders become
    // "<dir>" in both texts. The inner loop ends because the replacement does not contain the
    // folder it searches for.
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
         // Leaves one partition of the right size but no second one selected, which is enough for
         // the refusal.
         s.st.selectors.Drugipart.SetText("");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Session s("refused");
    if (c.prepare) c.prepare(s);
    // Counted after prepare, which may add a network itself; what is checked is that the item adds
    // none.
    const std::size_t networks = s.st.Networks.size();
    Answer(s.platform, c.answers);
    MainWindowModel model(s.st);
    model.RunMenuItem(c.item);
    // The whole list is compared, so an empty one demands that the item stops without a word, as
    // after a cancelled question.
    EXPECT_EQ(s.platform.MessageTexts(), c.messages);
    EXPECT_EQ(s.st.Networks.size(), networks);
    EXPECT_TRUE(s.NewLines().empty());
    EXPECT_FALSE(s.platform.busy);
  }
}

// ---- Tools ----

// A session with a network N2 (after the temporal N1), a partition, a vector
// and the program paths set.
struct ToolsSession : Session {
  // The base constructor has run by now, so the temporal network is N1 and the one made here N2,
  // and it is also the current one for the items.
  ToolsSession() : Session("tools") {
    net1* g = st.NewEmptyNetwork(3, 0);
    g->vd[1].id = "a b";
    AddLine(*g, 1, 2, 1, 1, 2, false, {}, 0);
    clu1* c = NewPartition(st, 3, true);
    c->p = {0, 1, 2, 999999998};
    vec* v = NewVector(st, 3);
    v->p = {0, 0.5, 2, 3};
    RefreshObjectCombos(st);
    // The paths are put in two places, the items' hints and the settings, because the replay below
    // is handed the settings through its hooks and not the menu items.
    model.items.SetHint("LocateRGui1", "/usr/bin/R");
    model.items.SetHint("LocateSPSS1", "/opt/spss");
    model.settings.main.LocateRGui = "/usr/bin/R";
    model.settings.main.LocateSPSS = "/opt/spss";
    // Taken again, so that lines logged while these objects were made do not count as the item's
    // own.
    logStart = CommandLines().size();
  }
  // Belongs to the derived part, so it is built after the State it refers to and destroyed before
  // it.
  MainWindowModel model{st};
};

TEST(ExchangeMenus, ToolsSendAndExportItemsAndTheirLogReplays) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  struct Case {
    const char* item;
    std::vector<std::string> answers;  // "file:<name>[:<filter>]" answers a save dialog
    std::string made;                  // file in the folder ("" none)
    std::string started;               // the program started ("" none)
  };
  const std::vector<Case> cases = {
      {"CurrentNetwork1", {}, "VexalR.r", "/usr/bin/R"},
      {"AllNetworksandVectors1", {}, "VexalR.r", "/usr/bin/R"},
      {"CurrentNetwork2", {}, "VexalSPSS.sps", "/opt/spss"},
      {"AllPartitionsandVectors1", {}, "VexalSPSS.sps", "/opt/spss"},
      {"CurrentNetwork3", {"file:net"}, "net.txt", ""},
      {"CurrentPartition2", {"file:c.txt"}, "c.txt", ""},
      {"AllVectors2", {"file:v.txt:2"}, "v.txt", ""},
      {"AllPartitionsandVectors2", {"file:cv"}, "cv.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ToolsSession menu;
    for (const std::string& a : c.answers) {
      // Each answer of this table must begin with "file:", as five characters are cut unchecked.
      // "file:v.txt:2" gives the name v.txt and filter 2; "file:net" has no second colon, so the
      // whole rest is the name and the filter is 1.
      const std::string rest = a.substr(5);
      const std::size_t colon = rest.find(':');
      menu.platform.AnswerFile(menu.Path(rest.substr(0, colon)),
                               colon == std::string::npos ? 1 : std::stoi(rest.substr(colon + 1)));
    }
    menu.model.RunMenuItem(c.item);
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u);
    EXPECT_TRUE(menu.platform.messages.empty()) << ::testing::PrintToString(menu.platform.MessageTexts());
    EXPECT_TRUE(fs::exists(menu.folder / c.made));
    if (!c.started.empty()) {
      // R is started as a program with its profile; SPSS opens through the shell.
      ASSERT_EQ(menu.platform.executed.size() + menu.platform.started.size(), 1u);
      // An executed entry is one command line, so the program is compared with a blank behind it;
      // a started entry keeps the program apart.
      if (menu.platform.started.empty())
        EXPECT_EQ(menu.platform.executed[0].rfind(c.started + " ", 0), 0u);
      else
        EXPECT_EQ(menu.platform.started[0].program, c.started);
    }
    const std::vector<std::string> lines = menu.NewLines();
    ASSERT_EQ(lines.size(), 1u);

    // The replay makes the same file and the same line in its own folder.
    ToolsSession replay;
    replay.st.Net_Dir = replay.folder.path().string();
    MacroHooks hooks;
    // The run gets pointers to hooks and settings, so both must live until the line has been run.
    hooks.settings = &replay.model.settings;
    MacroRun run(replay.st, rows);
    run.hooks = &hooks;
    std::string line = lines[0];
    const std::size_t at = line.find(menu.folder.path().string());
    if (at != std::string::npos)
      line.replace(at, menu.folder.path().string().size(), replay.folder.path().string());
    EXPECT_TRUE(RunCommandLine(run, line)) << line;
    EXPECT_TRUE(replay.platform.messages.empty());
    // The replayed item must log the line it was given, with its own folder in it, and nothing
    // else.
    EXPECT_EQ(replay.NewLines(), std::vector<std::string>{line});
    // (An R script names the networks by their files' folders, and WRITER
    // sends all networks: only that it is made is compared.)
    EXPECT_TRUE(fs::exists(replay.folder / c.made));
    if (c.made != "VexalR.r") {
      EXPECT_EQ(test::ReadFile(replay.folder / c.made), test::ReadFile(menu.folder / c.made));
    }
  }
}

TEST(ExchangeMenus, ToolsItemsByClusterAndWithoutTheirObjects) {
  struct Case {
    const char* item;
    std::vector<std::string> messages;
    std::function<void(ToolsSession&)> prepare;
  };
  // The session holds no cluster, so the first three items have no numbers to go by and say so;
  // the others lack their current object and end silently.
  const std::vector<Case> cases = {
      {"NetworksselectedbyCluster1",
       {"Put sequential numbers of Networks that you want to export to Cluster first!"}, nullptr},
      {"PartitionsselectedbyCluster1",
       {"Put sequential numbers of Partitions that you want to export to Cluster first!"}, nullptr},
      {"VectorsselectedbyCluster2",
       {"Put sequential numbers of Vectors that you want to export to Cluster first!"}, nullptr},
      // With only vectors loaded the partition item does nothing.
      {"PartitionsselectedbyCluster2", {}, [](ToolsSession& s) { s.st.CurrentPartition = nullptr; }},
      {"CurrentNetwork1", {}, [](ToolsSession& s) { s.st.CurrentNetwork = nullptr; }},
      {"AllPartitionsandVectors1", {},
       [](ToolsSession& s) {
         s.st.CurrentPartition = nullptr;
         s.st.CurrentVector = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ToolsSession s;
    if (c.prepare) c.prepare(s);
    s.model.RunMenuItem(c.item);
    EXPECT_EQ(s.platform.MessageTexts(), c.messages);
    // The refusal must come before a file is asked for.
    EXPECT_TRUE(s.platform.fileDialogs.empty());
    EXPECT_TRUE(s.NewLines().empty());
  }
  // By cluster: the objects whose numbers are members.
  ToolsSession s;
  // Makes partition 2, and the cluster, created empty, then gets 2 as its one member. The 17
  // characters compared are the full header row, so a column for partition 1 would show as a
  // difference.
  NewPartition(s.st, 3, true);
  CreateCompleteCluster(s.st, 0);
  AddVertexToCurrentCluster(s.st, 2);
  s.platform.AnswerFile(s.Path("k.txt"), 1);
  s.model.RunMenuItem("PartitionsselectedbyCluster2");
  EXPECT_EQ(test::ReadFile(s.folder / "k.txt").substr(0, 17), "Number\tLabel\tC2\r\n");
}

TEST(ExchangeMenus, ProgramPathsAndUserPrograms) {
  ToolsSession s;
  ScriptedPlatform& p = s.platform;
  MenuItemMemory& items = s.model.items;
  // Locate: the dialog starts at the remembered program, the choice is kept.
  p.AnswerFile("/usr/lib/R/bin/R");
  s.model.RunMenuItem("LocateRGui1");
  EXPECT_EQ(items.Hint("LocateRGui1"), "/usr/lib/R/bin/R");
  EXPECT_EQ(p.fileDialogs.back().initialDir, "/usr/bin");
  EXPECT_EQ(p.fileDialogs.back().fileName, "R");
  p.AnswerFile("/usr/bin/firefox");
  s.model.RunMenuItem("WebBrowser1");  // the Windows path of the start: the home folder
  EXPECT_EQ(items.Hint("WebBrowser1"), "/usr/bin/firefox");
  EXPECT_EQ(p.fileDialogs.back().filter, "All files (*)|*");

  // Add three programs; cancelling the name leaves the slot free.
  auto add = [&](const std::string& path, const std::string& parameters, const std::string& name) {
    p.AnswerFile(path).AnswerText(parameters);
    if (name.empty()) p.AnswerCancel();
    else p.AnswerText(name);
    s.model.RunMenuItem("AddPro1");
  };
  add("/bin/echo", "-n hi", "");
  // Slot k is the item "EP", k, "1": EP11 is slot 1 and EP41 slot 4.
  EXPECT_FALSE(items.Item("EP11").Visible);
  add("/bin/echo", "-n hi", "Echo");
  add("/usr/bin/env", "", "Env");
  add("/bin/true", "x", "True");
  EXPECT_EQ(items.Caption("EP11"), "1. Echo");
  EXPECT_EQ(items.Caption("EP31"), "3. True");
  // A slot keeps path and parameters in one hint, the path padded to 100 characters and the
  // parameters behind it. That is why the path of 121 characters further down is refused.
  EXPECT_EQ(items.Hint("EP11"), PadRight("/bin/echo", 100) + "-n hi");
  // Each add asks two questions, so 0 and 1 belong to the cancelled one and 2 and 3 to Echo.
  EXPECT_EQ(p.queries[2].caption, "/bin/echo");
  EXPECT_EQ(p.queries[2].prompt, "Type input parameters for the program");
  EXPECT_EQ(p.queries[3].prompt, "Name of the option");
  EXPECT_EQ(p.queries[3].text, "/bin/echo");
  // A path longer than its field is refused.
  p.AnswerFile("/" + std::string(120, 'x'));
  s.model.RunMenuItem("AddPro1");
  EXPECT_EQ(p.MessageTexts().back().rfind("The path of the program is longer than 100 characters", 0), 0u);
  EXPECT_FALSE(items.Item("EP41").Visible);

  // Running a slot: its path, its parameters, the network folder.
  s.model.RunMenuItem("EP11");
  EXPECT_EQ(p.executed.back(), "/bin/echo -n hi");
  p.shellExecuteResult = false;
  s.model.RunMenuItem("EP21");
  EXPECT_EQ(p.MessageTexts().back(), "Cannot run the program!");
  // Set back, or every later run in this test would fail too.
  p.shellExecuteResult = true;

  // Remove slot 2 of 3: the next Add fills slot 2 again.
  s.model.RunMenuItem("RemoveProgram1");
  ProgramList& list = s.model.programList;
  ASSERT_TRUE(list.visible);
  EXPECT_EQ(list.hint, "Double click to remove");
  ASSERT_EQ(list.lines.size(), 3u);
  EXPECT_EQ(list.lines[0], PadRight("1. Echo ", 30) + PadRight("/bin/echo ", 60) + "-n hi");
  // Rows count from 0, so row 1 is slot 2, the program Env.
  list.clickedRow = 1;
  p.Answer(Button::Yes);
  s.model.RunMenuItem("ListBox1");
  EXPECT_FALSE(list.visible);
  EXPECT_FALSE(items.Item("EP21").Visible);
  // Removing does not move the later programs up: slot 3 stays where it is and leaves a gap at 2.
  EXPECT_TRUE(items.Item("EP31").Visible);
  add("/bin/ls", "-l", "List");
  EXPECT_EQ(items.Caption("EP21"), "2. List");

  // Edit: rename, then new parameters.
  s.model.RunMenuItem("EditProgram1");
  list.clickedRow = 0;
  p.AnswerText("Say").AnswerText("-e x");
  s.model.RunMenuItem("ListBox1");
  EXPECT_EQ(items.Caption("EP11"), "1. Say");
  EXPECT_EQ(items.Hint("EP11"), PadRight("/bin/echo", 100) + "-e x");
  // The second question, for the parameters, already carries the new name as its prompt.
  EXPECT_EQ(p.queries.back().prompt, "Say");

  // The programs go to the settings and come back.
  s.model.CollectMainWindowSettings();
  ASSERT_EQ(s.model.settings.main.UserPrograms.size(), 3u);
  EXPECT_EQ(s.model.settings.main.UserPrograms[0].name, "Say");
  EXPECT_EQ(s.model.settings.main.LocateRGui, "/usr/lib/R/bin/R");

  // All slots taken: the limit is told.
  for (int k = 4; k <= 25; ++k) add("/bin/true", "", "T" + std::to_string(k));
  // Earlier refusals are still in the list and would spoil the exact comparison below.
  p.messages.clear();
  s.model.RunMenuItem("AddPro1");
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Maximum 25 programs can be added"});
}

}  // namespace
}  // namespace vexal
