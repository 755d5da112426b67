// The command skeleton, the menu memory and the main window's model, driven
// headless over a ScriptedPlatform.
#include "app/command_skeleton.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/mainmodel.h"
#include "app/menu_tree.h"
#include "core/bracket.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/vectors.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Googletest builds a new fixture object for each test, so folder, log, state and model start
// afresh every time. The member order matters: dir is read from folder, st takes platform and
// model takes st, and C++ initialises members in the order they are declared.
class ModelTest : public ::testing::Test {
 protected:
  // The log file is assigned without a header, so that a test sees only
  // the lines it caused.
  void SetUp() override {
    st.WorkingDirectory = dir.string();
    st.log.Assign((dir / "log1.log").string());
  }

  // The new network has n vertices and no lines and becomes the current one. The title is plain
  // text set afterwards: its number and size are not checked against the object, and the selectors
  // show it only after a refresh or a publish.
  net1* Network(const std::string& title, int n = 3) {
    net1* net = st.NewEmptyNetwork(n, 0);
    net->vsebina = title;
    return net;
  }
  clu1* Partition(const std::string& title, int n = 3) {
    clu1* p = NewPartition(st, n, true);
    p->vsebina = title;
    return p;
  }
  vec* Vector(const std::string& title, int n = 3) {
    vec* v = NewVector(st, n);
    v->vsebina = title;
    return v;
  }
  // Reads the log back from disk, so a line must have reached the file by the time of the call.
  // Lines end in CR LF, which the expected strings spell out.
  std::string Log() const { return ReadFile(dir / "log1.log"); }

  test::TempFolder folder;
  fs::path dir = folder.path();
  ScriptedPlatform platform;
  State st{platform};
  MainWindowModel model{st};
};

// ---- The menu table ----

TEST(MenuTable, NamesAreUniqueAndEveryReferencedItemExists) {
  std::set<std::string> names;
  std::size_t leaves = 0;
  ForEachMenuNode(MainMenuTree(), [&](const MenuNode& n, const std::string& path) {
    EXPECT_FALSE(n.name.empty()) << path;
    // insert returns false in second when the name is already in the set. Names must be unique
    // because the rest of the program finds an item by its name alone, as in
    // RunMenuItem("Strong1").
    EXPECT_TRUE(names.insert(n.name).second) << "duplicate " << n.name << " at " << path;
    if (!n.IsSubmenu()) ++leaves;
  });
  // A lower bound, so that items can be added without touching this test, while the loss of a
  // whole branch of the menu still shows. The list of disabled items below is held to its exact
  // length instead.
  EXPECT_GT(leaves, 550u);
  for (const char* item : MainWindowModel::VastroDisabledItems())
    EXPECT_TRUE(names.count(item)) << item;
  for (const SpeedButtonSpec& b : SpeedButtons()) EXPECT_TRUE(names.count(b.item)) << b.item;
  EXPECT_EQ(MainWindowModel::VastroDisabledItems().size(), 35u);
}

TEST(MenuTable, StartValuesOfTheRememberedAnswers) {
  // Built with no state and no settings, so these are the values written in the menu table itself.
  const MenuItemMemory m;
  EXPECT_EQ(m.Tag("Strong1"), 1);
  EXPECT_EQ(m.Tag("Bicomponents2"), 3);
  EXPECT_EQ(m.Tag("Input3"), 2);
  EXPECT_EQ(m.Tag("MaxInputOutput2"), 12);
  EXPECT_EQ(m.Hint("N2Mode6"), "1");
  EXPECT_EQ(m.Hint("Partition2"), "1-*");
  EXPECT_EQ(m.Tag("UpdatingClusterwithOriginalVertexNumbers1"), 2);
  EXPECT_TRUE(m.Checked("Free1"));
  EXPECT_TRUE(m.Checked("NormalizeFlow1"));
  EXPECT_TRUE(m.Checked("ShortReport1"));
  EXPECT_FALSE(m.Checked("IncludeLoops1"));
  EXPECT_FALSE(m.Find("EP11")->Visible);
  EXPECT_EQ(m.Caption("Diagonal1"), "Diagonal Value: 10000");
  // The path joins the captions from the menu bar down to the item. The same text names the
  // command in the messages to the user.
  EXPECT_EQ(m.Find("Strong1")->path, "Net > Components > Strong");
  // The two blanks belong to the caption, so reading the table must not fold runs of blanks inside
  // quotes.
  EXPECT_EQ(m.Find("Shrink1")->caption, "Shrink  Network");
}

// Two blanks of indent make one level. Three blanks fit no level, and four blanks under an item at
// level 0 would be level 2 with no level 1 above it. An unclosed quote and an unknown word after
// the caption are refused as well.
TEST(MenuTable, MalformedLinesAreRejected) {
  EXPECT_THROW(ParseMenuTable("A \"a\"\n   B \"b\""), std::invalid_argument);  // odd indent
  EXPECT_THROW(ParseMenuTable("A \"a\"\n    B \"b\""), std::invalid_argument);  // no parent
  EXPECT_THROW(ParseMenuTable("A \"a"), std::invalid_argument);
  EXPECT_THROW(ParseMenuTable("A \"a\" bogus"), std::invalid_argument);
  // One line with each kind of attribute. The separator counts as a child, so B is child 1 and not
  // child 0, and the line break at the end makes no further item.
  const auto t = ParseMenuTable("A \"a b\" key=Ctrl+T\n  -\n  B \"b\" tag=4 hint=\"x y\" checked\n");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].caption, "a b");
  EXPECT_EQ(t[0].shortcut, "Ctrl+T");
  ASSERT_EQ(t[0].children.size(), 2u);
  EXPECT_TRUE(t[0].children[0].separator);
  EXPECT_EQ(t[0].children[1].tag, 4);
  EXPECT_EQ(t[0].children[1].hint, "x y");
  EXPECT_TRUE(t[0].children[1].checked);
}

// ---- Option items and dispatch ----

TEST_F(ModelTest, ClicksOnOptionItemsFollowTheirKind) {
  MenuItemMemory& m = model.items;
  model.RunMenuItem("IncludeLoops1");  // plain check item: flips
  EXPECT_TRUE(m.Checked("IncludeLoops1"));
  model.RunMenuItem("IncludeLoops1");
  EXPECT_FALSE(m.Checked("IncludeLoops1"));

  model.RunMenuItem("NormalizeMax1");  // radio item: checks itself, clears the group
  EXPECT_TRUE(m.Checked("NormalizeMax1"));
  EXPECT_FALSE(m.Checked("NormalizeFlow1"));
  // A second click on a radio item leaves it on, unlike the check item above, so the group is not
  // left without a choice.
  model.RunMenuItem("NormalizeMax1");
  EXPECT_TRUE(m.Checked("NormalizeMax1"));

  model.RunMenuItem("ReportMatrix1");  // toggle group: at most one on
  model.RunMenuItem("UpperTriangleonly1");
  EXPECT_FALSE(m.Checked("ReportMatrix1"));
  EXPECT_TRUE(m.Checked("UpperTriangleonly1"));
  // In a toggle group a click on the checked item switches it off, so here the group may end with
  // nothing checked.
  model.RunMenuItem("UpperTriangleonly1");
  EXPECT_FALSE(m.Checked("UpperTriangleonly1"));

  // "Among all linked Vertices only" hides two options; checking another
  // option of the group leaves them hidden.
  model.RunMenuItem("amongconn1");
  EXPECT_FALSE(m.Find("ReportMatrix1")->Visible);
  model.RunMenuItem("Normalized4d51");
  EXPECT_FALSE(m.Checked("amongconn1"));
  EXPECT_FALSE(m.Find("UpperTriangleonly1")->Visible);
  // An item that nothing handles would leave a "not available yet" message, so an empty list shows
  // that all these clicks were taken as options.
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ModelTest, CommandsNotYetAvailableSaySoAndDisabledItemsDoNothing) {
  // An item whose command no handler serves (a fresh registry).
  model.commands = CommandRegistry();
  model.RunMenuItem("Strong1");
  EXPECT_EQ(platform.MessageTexts(),
            std::vector<std::string>{"Net > Components > Strong: this command is not available yet."});
  // Being disabled is tested before the command is looked up: the item still has no handler, yet
  // no second message appears.
  model.items.SetEnabled("Strong1", false);
  model.RunMenuItem("Strong1");
  EXPECT_EQ(platform.messages.size(), 1u);
}

// A worker that throws (here after it made a network and a partition) ends
// neither the program nor the session: what it made is undone, the current
// objects and the numbers come back, its bracket is closed so that the
// windows work, the error is said in the report and in a warning box, and
// the next command runs.
TEST_F(ModelTest, ErrorInAHandlerIsUndoneShownAndClosesItsBracket) {
  // Both objects exist before the command starts. Their addresses are kept so that the test can
  // tell that the very same objects are current again, not copies.
  net1* net = Network("1. n (3)");
  clu1* part = Partition("1. p (3)");
  // The handler opens a bracket with BeginCommand and leaves by the exception without closing it,
  // so the closing has to come from RunMenuItemGuarded.
  model.commands.Register("Strong1", [](CommandContext& c) {
    BeginCommand(c.st, "Strong Components");
    c.st.NewEmptyNetwork(4, 0);
    NewPartition(c.st, 4, true);
    throw std::runtime_error("TridiagEigen: eigen decomposition failed");
  });
  model.RunMenuItemGuarded("Strong1");
  EXPECT_FALSE(platform.busy);
  EXPECT_FALSE(st.report.stopAndExitVisible);
  const std::string message =
      "The command Net > Components > Strong stopped because of an error: TridiagEigen: eigen decomposition failed";
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(platform.messages[0].text, message);
  EXPECT_EQ(st.report.Lines().back(), message);
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(st.Partitions.size(), 1u);
  // The objects made by the handler had become current. If these pointers were not set back, they
  // would point at objects that the undo has removed.
  EXPECT_EQ(st.CurrentNetwork, net);
  EXPECT_EQ(st.CurrentPartition, part);
  // With one network kept the counter stands at 2, as before the command. Without the reset the
  // next network would skip a number.
  EXPECT_EQ(st.NetworkCounter, 2);
  EXPECT_EQ(st.PartitionCounter, 2);
  // The program goes on: the next command runs and makes its object.
  model.commands.Register("Weak1", [](CommandContext& c) { NewPartition(c.st, 3, true); });
  model.RunMenuItemGuarded("Weak1");
  EXPECT_EQ(st.Partitions.size(), 2u);
  // Still the one warning from the failed command: the second command ran without a message of its
  // own.
  EXPECT_EQ(platform.messages.size(), 1u);
}

// ---- The skeleton ----

TEST_F(ModelTest, GuardsWarnOrStaySilentAndAskNothing) {
  CommandRun run(st, model.items, "Test1");
  // Without a text the guard only returns false; with a text it also shows it. Hence one message
  // after these three calls.
  EXPECT_FALSE(run.NeedNetwork());
  EXPECT_FALSE(run.NeedNetwork("Network needed!"));
  EXPECT_FALSE(run.NeedTwoMode());  // silent without a network
  EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Network needed!"});

  Network("1. n (3)", 3);
  // The run was made before there was a network, so a guard looks at the current network when it
  // is called, not at what was current when the run began.
  EXPECT_TRUE(run.NeedNetwork());
  // The network has no lines, so this fails, and it does so silently: the message list below has
  // no entry for it.
  EXPECT_FALSE(run.NeedLines());
  EXPECT_TRUE(run.NeedVertexData());
  EXPECT_TRUE(run.NeedOneMode());
  EXPECT_FALSE(run.NeedTwoMode());
  // A missing partition gives the same warning as one of another size.
  EXPECT_FALSE(run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!"));
  // The newest partition becomes the current one, so now 4 elements stand against 3 vertices. The
  // next partition, with 3, passes.
  Partition("1. p (4)", 4);
  EXPECT_FALSE(run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!"));
  Partition("2. p (3)", 3);
  EXPECT_TRUE(run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!"));
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"Network needed!",
                                      "Selected network is not a 2-Mode network!",
                                      "Network and Partition of equal size needed!",
                                      "Network and Partition of equal size needed!"}));
  EXPECT_EQ(platform.PendingAnswers(), 0u);
  EXPECT_TRUE(platform.queries.empty());
}

TEST_F(ModelTest, MakeNewNetworkByItsTwoRules) {
  // With the limit at 5, a network of 5 vertices passes without a question and one of 6 is the
  // first to be asked about.
  st.options.LargeNetworkLimit = 5;
  CommandRun run(st, model.items, "Test1");
  Network("1. n (5)", 5);
  EXPECT_TRUE(run.MakeNewNetwork(NewNetworkRule::LimitBound));  // at the limit: no question
  EXPECT_TRUE(platform.messages.empty());
  Network("2. n (6)", 6);
  platform.Answer(Button::No);
  EXPECT_FALSE(run.MakeNewNetwork(NewNetworkRule::LimitBound));
  EXPECT_FALSE(run.newNetwork);
  // The scripted answers are used up in the order given: Yes goes to the Always call and No to the
  // AlwaysLower call. The two rules differ in the spelling of the question, "Network" against
  // "network".
  platform.Answer(Button::Yes).Answer(Button::No);
  EXPECT_TRUE(run.MakeNewNetwork(NewNetworkRule::Always));
  EXPECT_FALSE(run.MakeNewNetwork(NewNetworkRule::AlwaysLower));
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"Make new Network?", "Make new Network?",
                                      "Make new network?"}));
}

// A handler with two questions: the answers are remembered only when both
// were given.
void TwoQuestionsClick(CommandContext& ctx) {
  CommandRun run(ctx);
  std::int32_t first = run.Tag();
  // AskInteger returns false on cancel, and returning here leaves the remembered values alone.
  // Otherwise it puts the answer in first, which also carried the proposal in.
  if (!run.AskInteger("First", "", first)) return;
  std::int32_t second = 0;
  if (!run.AskInteger("Second", "", second)) return;
  // Storing must wait until here. If it followed the first question directly, a cancel at the
  // second would still leave a new tag behind.
  run.RememberTag(first);
  run.RememberHint(std::to_string(second));
}

TEST_F(ModelTest, AnswersAreRememberedOnlyAfterAllQuestions) {
  model.commands.Register("Strong1", TwoQuestionsClick);
  // 5 answers the first question and the cancel meets the second, so the 5 is dropped and the tag
  // keeps its start value 1.
  platform.AnswerText("5").AnswerCancel();
  model.RunMenuItem("Strong1");
  EXPECT_EQ(model.items.Tag("Strong1"), 1);
  EXPECT_EQ(platform.queries.back().caption, "Second");

  // Three texts for two questions: "x" is refused and the first question comes again, 7 answers
  // it, and 9 goes to the second. The tag becomes 7 and the hint "9".
  platform.AnswerText("x").AnswerText("7").AnswerText("9");  // not an integer: asked again
  model.RunMenuItem("Strong1");
  EXPECT_EQ(model.items.Tag("Strong1"), 7);
  EXPECT_EQ(model.items.Hint("Strong1"), "9");
  platform.AnswerCancel();
  model.RunMenuItem("Strong1");
  EXPECT_EQ(platform.queries.back().text, "7");  // the remembered answer is offered
}

TEST_F(ModelTest, PublishingInItsFourWays) {
  Selectors& s = st.selectors;
  Network("1. a (3)");
  // Making a network does not fill the selectors, so they are brought up to date here, before the
  // publishing calls are watched.
  RefreshObjectCombos(st);
  {
    // Each way gets its own block and its own run, because a run notes at its start what is
    // current; the last block depends on that.
    CommandRun run(st, model.items, "Test1");
    Network("2. b (3)");
    run.PublishAdd(ObjectKind::Network);
    EXPECT_EQ(s.Relations.items, (std::vector<std::string>{"1. a (3)", "2. b (3)"}));
    EXPECT_EQ(s.Relations.text, "2. b (3)");
  }
  {
    // In place: the changed network keeps its place and gets its new title.
    st.CurrentNetwork = st.Networks[0].get();
    st.CurrentNetwork->vsebina = "1. a changed (3)";
    CommandRun run(st, model.items, "Test1");
    run.PublishInPlace(false);
    EXPECT_EQ(s.Relations.items[0], "1. a changed (3)");
    EXPECT_EQ(s.Relations.text, "1. a changed (3)");
    EXPECT_EQ(st.CurrentNetwork, st.Networks[0].get());
  }
  {
    // Refill leaves the last object current, also when nothing was made.
    CommandRun run(st, model.items, "Test1");
    // The first network is current from the block before, so the move to the second is the work of
    // the refill alone.
    run.PublishRefill(ObjectKind::Network);
    EXPECT_EQ(st.CurrentNetwork, st.Networks[1].get());
    EXPECT_EQ(s.Relations.text, "2. b (3)");
  }
  {
    // Add if new: nothing when the worker made no partition, the new one
    // when it did.
    Partition("1. p (3)");
    RefreshObjectCombos(st);
    // The first partition is made and listed before the run starts, so the first call finds
    // nothing new and the list stays at one. Only after the second partition is made does the same
    // call add an entry.
    CommandRun run(st, model.items, "Test1");
    run.PublishAddIfNew(ObjectKind::Partition);
    EXPECT_EQ(s.Clustering.items.size(), 1u);
    Partition("2. q (3)");
    run.PublishAddIfNew(ObjectKind::Partition);
    EXPECT_EQ(s.Clustering.items, (std::vector<std::string>{"1. p (3)", "2. q (3)"}));
  }
  {
    CommandRun run(st, model.items, "Test1");
    Network("3. c (3)");
    // The run began with the second network current and the new one then took its place.
    // RestoreNetwork goes back to the second; the third stays in the list.
    run.RestoreNetwork();
    EXPECT_EQ(st.CurrentNetwork, st.Networks[1].get());
  }
}

// ---- Selectors ----

TEST_F(ModelTest, FirstSelectorChoosesByExactTitleOrPutsTheCurrentBack) {
  Network("1. a (3)");
  Network("2. b (3)");
  Network("3. c (3)");
  Partition("1. p (3)");
  Partition("2. p (3)");
  RefreshObjectCombos(st);
  st.CurrentNetwork = st.Networks[1].get();
  struct Case {
    ObjectKind kind;
    const char* text;
    int current;  // index in the list afterwards
  };
  // The rows run in order on one state, each starting from the result of the row before. The
  // repeated "3. c (3)" rows move the choice away from the first network, so that the next row has
  // to bring it back. Reordering them changes what the "stays" rows expect.
  const Case cases[] = {
      {ObjectKind::Network, "3. c (3)", 2},  // an item chosen
      {ObjectKind::Network, "x", 2},         // anything else: the current stays
      {ObjectKind::Network, "", 0},          // empty: the first
      {ObjectKind::Network, "3. c (3)", 2},
      {ObjectKind::Network, "*", 0},         // "*" at either end: the first
      {ObjectKind::Network, "3. c (3)", 2},
      {ObjectKind::Network, "a", 0},         // "a" selects the first network
      {ObjectKind::Partition, "2. p (3)", 1},
      {ObjectKind::Partition, "a", 1},       // but not the first partition
      {ObjectKind::Partition, "x*", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model.FirstSelectorChanged(c.kind, c.text);
    if (c.kind == ObjectKind::Network) {
      EXPECT_EQ(st.CurrentNetwork, st.Networks[c.current].get());
      // The text is set back to the title of the current object even when what was typed, such as
      // "x", chose nothing.
      EXPECT_EQ(st.selectors.Relations.text, st.CurrentNetwork->vsebina);
      EXPECT_EQ(st.selectors.Relations.itemIndex, c.current);
    } else {
      EXPECT_EQ(st.CurrentPartition, st.Partitions[c.current].get());
      EXPECT_EQ(st.selectors.Clustering.text, st.CurrentPartition->vsebina);
    }
  }
  // Two objects with one title: the first in list order.
  st.Partitions[1]->vsebina = "1. p (3)";
  // The title was changed directly in the object, so the list must be refreshed before the two
  // entries read alike.
  RefreshObjectCombos(st);
  model.FirstSelectorChanged(ObjectKind::Partition, "1. p (3)");
  EXPECT_EQ(st.CurrentPartition, st.Partitions[0].get());
  // An empty list: no current object, an empty text.
  model.FirstSelectorChanged(ObjectKind::Vector, "x");
  EXPECT_EQ(st.CurrentVector, nullptr);
  EXPECT_EQ(st.selectors.Vector.text, "");
}

TEST_F(ModelTest, SecondSelectorsRefillWithAnEmptyItemAndFollowTheirPartition) {
  Partition("1. p (3)");
  Partition("2. q (3)");
  Selector& second = st.selectors.Drugipart;
  // Dropping the list down refills it from the partitions and puts an empty item last. The index
  // passed to SecondSelectorChosen refers to this list, so the drop-down has to come first.
  model.SecondSelectorDropDown(second);
  EXPECT_EQ(second.items, (std::vector<std::string>{"1. p (3)", "2. q (3)", ""}));
  model.SecondSelectorChosen(second, 1);
  EXPECT_EQ(second.text, "2. q (3)");
  EXPECT_EQ(st.SecondPartition, st.Partitions[1].get());
  EXPECT_EQ(st.CurrentPartition, st.Partitions[1].get());  // current unchanged (the newest)

  // A new partition does not move the choice.
  Partition("3. r (3)");
  model.SecondSelectorDropDown(second);
  // Three partitions and the empty item, which has moved from index 2 to index 3. The choice stays
  // at 1.
  EXPECT_EQ(second.items.size(), 4u);
  EXPECT_EQ(second.itemIndex, 1);
  model.SecondSelectorChosen(second, 3);  // the empty item clears the choice
  EXPECT_EQ(second.text, "");
  EXPECT_EQ(st.SecondPartition, nullptr);
}

TEST_F(ModelTest, KeysAddThePartitionOrVectorNumberToTheCurrentCluster) {
  Partition("1. p (3)");
  Vector("1. v (3)");
  EXPECT_FALSE(model.AddToCurrentCluster(ObjectKind::Partition));  // no cluster
  skupina* c = NewCluster(st);
  // The number in brackets is the member count, and adding a member rewrites it: after two
  // additions the title ends in (2).
  c->vsebina = "1. Cluster (0)";
  RefreshObjectCombos(st);
  EXPECT_TRUE(model.AddToCurrentCluster(ObjectKind::Partition));
  EXPECT_FALSE(model.AddToCurrentCluster(ObjectKind::Partition));  // already a member
  // A second vector is needed because number 1 is already a member through the partition; the
  // cluster holds bare numbers, whichever kind of object they came from.
  Vector("2. w (3)");
  EXPECT_TRUE(model.AddToCurrentCluster(ObjectKind::Vector));
  EXPECT_EQ(c->dimen, 2);
  EXPECT_EQ(c->vsebina, "1. Cluster (2)");
  EXPECT_EQ(st.selectors.Cluster.items, std::vector<std::string>{"1. Cluster (2)"});
  EXPECT_EQ(st.selectors.Cluster.text, "1. Cluster (2)");
  // Two lines for two additions: the refused attempts log nothing. The partition is logged with
  // ADDCLSP and the vector with ADDCLS, each followed by the number added.
  EXPECT_EQ(Log(), "S 1 ADDCLSP 1\r\nS 1 ADDCLS 2\r\n");
}

TEST_F(ModelTest, ViewersAskAbove1000ElementsAndSayWhenMissing) {
  model.ViewCurrent(ObjectKind::Partition);  // nothing current: nothing happens
  EXPECT_TRUE(platform.messages.empty());
  // The sizes lie on both sides of the bound: 1001 brings the question, 1000 does not. The small
  // partition is made last and so is the current one.
  Partition("1. big (1001)", 1001);
  Partition("2. small (1000)", 1000);
  model.ViewCurrent(ObjectKind::Partition);
  EXPECT_EQ(platform.MessageTexts(),
            std::vector<std::string>{"Viewing partitions is not available yet."});
  std::vector<std::string> shown;
  // Until a viewer is set, the model says that viewing is not available. This one records the
  // titles it is handed, so a refused viewing leaves no trace in the list.
  model.viewers.ViewPartition = [&](State&, clu1& p) { shown.push_back(p.vsebina); };
  model.ViewCurrent(ObjectKind::Partition);  // 1000: no question
  platform.Answer(Button::No);
  st.selectors.Drugipart.SetText("1. big (1001)");
  model.ViewSecond(st.selectors.Drugipart);
  platform.Answer(Button::Yes);
  model.ViewSecond(st.selectors.Drugipart);
  // The large partition appears once, from the Yes; the No before it stopped the viewer from being
  // called.
  EXPECT_EQ(shown, (std::vector<std::string>{"2. small (1000)", "1. big (1001)"}));
  EXPECT_EQ(platform.messages.back().text,
            " Partition has 1001 vertices. It will take some time to show it on the screen. "
            " Do you really want to see it? ");
  EXPECT_EQ(st.CurrentPartition, st.Partitions[1].get());  // restored
}

TEST_F(ModelTest, PanelButtonsShowAndHideTheSecondSelectors) {
  Selectors& s = st.selectors;
  Partition("1. p (3)");
  // A choice is made in the third selector first, so that hiding it has something to clear.
  model.SecondSelectorDropDown(s.TretjiPart);
  model.SecondSelectorChosen(s.TretjiPart, 0);
  ASSERT_EQ(st.ThirdPartition, st.Partitions[0].get());

  // The clicks go round in three steps: from both selectors shown to the second alone, then to
  // none, then back to both.
  model.PanelButtonClick(ObjectKind::Partition);
  EXPECT_TRUE(s.Drugipart.visible);
  EXPECT_FALSE(s.TretjiPart.visible);
  EXPECT_EQ(s.TretjiPart.itemIndex, -1);  // a hidden selector loses its choice
  EXPECT_EQ(st.ThirdPartition, nullptr);
  model.PanelButtonClick(ObjectKind::Partition);
  EXPECT_FALSE(s.Drugipart.visible);
  model.PanelButtonClick(ObjectKind::Partition);
  EXPECT_TRUE(s.Drugipart.visible && s.TretjiPart.visible);
  // The state a settings file can leave: second hidden, third shown.
  s.Drugipart.visible = false;
  model.PanelButtonClick(ObjectKind::Partition);
  EXPECT_TRUE(s.Drugipart.visible && s.TretjiPart.visible);

  // Networks have a single extra selector, so here the button simply switches between hidden and
  // shown.
  model.PanelButtonClick(ObjectKind::Network);
  EXPECT_FALSE(s.Druginet.visible);
  model.PanelButtonClick(ObjectKind::Network);
  EXPECT_TRUE(s.Druginet.visible);
}

TEST_F(ModelTest, ExitQuestionOnlyWhenAnObjectIsCurrent) {
  EXPECT_TRUE(model.MayClose());
  EXPECT_TRUE(platform.messages.empty());
  // A cluster alone is enough to bring the question; there is no network or partition here.
  NewCluster(st);
  platform.Answer(Button::Cancel).Answer(Button::Ok);
  EXPECT_FALSE(model.MayClose());
  EXPECT_TRUE(model.MayClose());
  // ASSERT stops the test here if messages are missing, since the lines below index into the list.
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].kind, MessageKind::Confirmation);
  EXPECT_EQ(platform.messages[0].text, "Exit Vexal now?");
}

TEST_F(ModelTest, EditionWithoutVertexDataDisablesItsItems) {
  model.ApplyEditionSwitch();
  EXPECT_FALSE(model.items.Find("Vastro1")->Visible);
  EXPECT_EQ(model.caption, "Vexal");

  st.VertexDataKept = false;
  // A second model on the same state, with menu items of its own. The flag is cleared first,
  // because ApplyEditionSwitch reads it when called.
  MainWindowModel vastro(st);
  vastro.ApplyEditionSwitch();
  EXPECT_EQ(vastro.caption, "Vexal-Vastro");
  EXPECT_TRUE(vastro.items.Find("Vastro1")->Visible);
  EXPECT_FALSE(vastro.items.Find("Edit2")->Enabled);
  EXPECT_TRUE(vastro.items.Find("Read2")->Enabled);
  vastro.RunMenuItem("Edit2");  // disabled: nothing at all
  EXPECT_TRUE(platform.messages.empty());
}

// ---- Options menu ----

TEST_F(ModelTest, FontsAndColoursOfTheOptionsMenu) {
  FontSpec chosen;
  chosen.name = "DejaVu Sans";
  chosen.size = 14;
  // The first answer serves Selectfont1 and the cancel serves SelectMonospacedFont1, which must
  // leave the old font name in place.
  platform.AnswerFont(chosen).AnswerCancel();
  model.RunMenuItem("Selectfont1");
  EXPECT_EQ(st.options.FontName, "DejaVu Sans");
  EXPECT_EQ(st.options.FontSize, 14);
  model.RunMenuItem("SelectMonospacedFont1");  // cancelled
  EXPECT_EQ(st.options.FontMonospacedName, "Courier New");
  model.RunMenuItem("UseDefaultFonts1");
  EXPECT_EQ(st.options.FontName, "MS Sans Serif");
  EXPECT_EQ(st.options.FontSize, 12);
  EXPECT_EQ(platform.messages.back().text,
            "Proportional font set to MS Sans Serif, monospaced to Courier New.");

  platform.AnswerColour(0x123456).AnswerColour(255).AnswerColour(0xFF00);
  model.RunMenuItem("Panels1");
  model.RunMenuItem("DropDownMenus1");
  model.RunMenuItem("Font1");
  EXPECT_EQ(model.colours.panel, 0x123456u);
  // Each colour is kept both as a number and as decimal text: 0x123456 is 1193046. Both have to
  // change together.
  EXPECT_EQ(model.colours.panelText, "1193046");
  EXPECT_EQ(model.colours.dropDownText, "255");
  EXPECT_EQ(model.colours.font, 0xFF00u);
  model.RunMenuItem("DefaultColors1");
  EXPECT_EQ(model.colours.panelText, "10789024");
  EXPECT_EQ(model.colours.dropDown, 14811135u);
  EXPECT_EQ(model.colours.font, 128u);
  EXPECT_EQ(model.colours.panelTextWin64, "9146230");

  // The item carries a check mark and the option a flag; a click flips both, and two clicks bring
  // them back.
  model.RunMenuItem("Windows71");
  EXPECT_TRUE(st.options.OldStyleDialogs);
  model.RunMenuItem("Windows71");
  EXPECT_FALSE(st.options.OldStyleDialogs);
  EXPECT_FALSE(model.items.Checked("Windows71"));
}

TEST_F(ModelTest, MainWindowSettingsGoBothWays) {
  // A reference into the model's own settings, so the assignments below are what
  // ApplyMainWindowSettings reads.
  MainWindowSettings& m = model.settings.main;
  m.PanelColors = "abc";  // not a number: black, and written back as it was
  m.FontColors = 255;
  m.Free1 = false;
  m.NormalizeFlow1 = false;
  m.LogarithmicWeights1 = true;
  m.amongconn1 = true;
  m.RepeatLastCommand = 4;
  // The long text with its leading blanks must come back whole, neither cut nor trimmed. The two
  // programs fill the first two places of the menu, so the second reads "2. Viewer" and the third
  // stays hidden.
  m.UserPrograms = {{"Editor", std::string(100, ' ') + "x"}, {"Viewer", "y"}};
  m.TspCaptions[0] = "Diagonal Value: 77";
  m.LocateRGui = "/usr/bin/R";
  model.ApplyMainWindowSettings();
  EXPECT_EQ(model.colours.panel, 0u);
  EXPECT_EQ(model.colours.font, 255u);
  EXPECT_FALSE(model.items.Checked("Free1"));
  EXPECT_TRUE(model.items.Checked("LogarithmicWeights1"));
  // Setting amongconn1 from the settings must hide the same items as a click on it does.
  EXPECT_FALSE(model.items.Find("ReportMatrix1")->Visible);
  EXPECT_EQ(model.items.Tag("RepeatLastCommandComplete1"), 4);
  EXPECT_EQ(model.items.Caption("EP21"), "2. Viewer");
  EXPECT_TRUE(model.items.Find("EP21")->Visible);
  EXPECT_FALSE(model.items.Find("EP31")->Visible);
  EXPECT_EQ(model.items.Caption("Diagonal1"), "Diagonal Value: 77");
  EXPECT_EQ(model.items.Hint("LocateRGui1"), "/usr/bin/R");

  // A real copy, needed because m is a reference and the next line empties what it refers to.
  const MainWindowSettings before = m;
  m = MainWindowSettings{};
  model.CollectMainWindowSettings();
  // Since m was set back to its defaults, its values can only come from the model. A field that is
  // applied but not collected shows as a difference, provided it was set to something other than
  // its default. For PanelColors the text "abc" must return although the colour used was 0, so the
  // model keeps the text beside the number.
  EXPECT_EQ(m, before);
}

}  // namespace
}  // namespace vexal
