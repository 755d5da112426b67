#include "platform/scripted.h"

#include <gtest/gtest.h>

namespace vexal {
namespace {

TEST(ScriptedPlatform, AnswersQuestionsInQueueOrderAndRecordsThem) {
  ScriptedPlatform p;
  p.Answer(Button::No).AnswerText("42").AnswerCancel().AnswerFile("/tmp/a.net", 2).AnswerColour(
      0x0000FF);

  EXPECT_FALSE(p.AskYesNo("Make new Network?"));
  EXPECT_EQ(p.InputQuery({"Caption", "Prompt", "7"}), "42");
  EXPECT_EQ(p.InputQuery({"Caption", "Again", "7"}), std::nullopt);
  const auto file = p.OpenFile({"Read", "Nets (*.net)|*.net", 1, "", "", "net", false});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->files, std::vector<std::string>{"/tmp/a.net"});
  EXPECT_EQ(file->filterIndex, 2);
  EXPECT_EQ(p.ChooseColour(0), 0x0000FFu);
  // Five questions have used up the five queued answers, the cancel included.
  EXPECT_EQ(p.PendingAnswers(), 0u);

  // A box with one button needs no answer.
  p.ShowWarning("Network needed!");
  // Only message boxes are listed here; the text queries asked in between go to their own list, so
  // the warning has index 1.
  EXPECT_EQ(p.MessageTexts(),
            (std::vector<std::string>{"Make new Network?", "Network needed!"}));
  EXPECT_EQ(p.messages[1].kind, MessageKind::Warning);
  // The cancelled query is recorded just like the answered one.
  ASSERT_EQ(p.queries.size(), 2u);
  EXPECT_EQ(p.queries[0].text, "7");
  EXPECT_EQ(p.queries[1].prompt, "Again");
  ASSERT_EQ(p.fileDialogs.size(), 1u);
  EXPECT_EQ(p.fileDialogs[0].defaultExt, "net");
}

TEST(ScriptedPlatform, MissingOrUnfittingAnswerThrows) {
  ScriptedPlatform p;
  EXPECT_THROW(p.AskYesNo("Continue?"), ScriptedPlatform::Unanswered);
  EXPECT_THROW(p.InputQuery({"c", "p", ""}), ScriptedPlatform::Unanswered);

  p.AnswerText("yes");  // a text for a yes/no question
  EXPECT_THROW(p.AskYesNo("Continue?"), ScriptedPlatform::Unanswered);
  p.Answer(Button::Ok);  // a button the box does not offer
  EXPECT_THROW(p.AskYesNo("Continue?"), ScriptedPlatform::Unanswered);
  p.Answer(Button::Yes);  // a button for a text query
  EXPECT_THROW(p.InputQuery({"c", "p", ""}), ScriptedPlatform::Unanswered);
  p.AnswerText("x");
  EXPECT_THROW(p.ChooseFont({}), ScriptedPlatform::Unanswered);
  // An answer that does not fit is used up by the question that rejects it: all four queued above
  // are gone, so none can reach a later question.
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST(ScriptedPlatform, CancelsWhatIsNotAnsweredWhenToldTo) {
  ScriptedPlatform p;
  p.cancelWhenUnanswered = true;
  p.Answer(Button::Yes);  // queued answers still come first
  EXPECT_TRUE(p.AskYesNo("Continue?"));
  EXPECT_FALSE(p.AskYesNo("Continue?"));  // No where the box has no Cancel
  EXPECT_EQ(p.Message({MessageKind::Confirmation, "Save?", {Button::Yes, Button::No, Button::Cancel}}),
            Button::Cancel);
  // With neither Cancel nor No on offer, the box gives Retry, not its first button.
  EXPECT_EQ(p.Message({MessageKind::Confirmation, "Go?", {Button::Ok, Button::Retry}}), Button::Retry);
  EXPECT_EQ(p.InputQuery({"c", "p", "7"}), std::nullopt);
  EXPECT_EQ(p.OpenFile({}), std::nullopt);
  EXPECT_EQ(p.SaveFile({}), std::nullopt);
  EXPECT_EQ(p.SelectDirectory("Folder", ""), std::nullopt);
  EXPECT_EQ(p.ChooseColour(0), std::nullopt);
  EXPECT_FALSE(p.ChooseFont({}).has_value());
}

TEST(ScriptedPlatform, AcceptsProposalsWhenToldToUntilItsLimit) {
  ScriptedPlatform p;
  p.acceptWhenUnanswered = true;
  // The limit is reached by Yes, "7" and Ok; the queued No and the file dialog without a proposal
  // do not count towards it.
  p.acceptLimit = 3;
  p.Answer(Button::No);  // queued answers still come first
  EXPECT_FALSE(p.AskYesNo("Continue?"));
  EXPECT_TRUE(p.AskYesNo("Continue?"));
  EXPECT_EQ(p.InputQuery({"c", "p", "7"}), "7");
  EXPECT_EQ(p.OpenFile({}), std::nullopt);  // nothing to propose
  EXPECT_EQ(p.Message({MessageKind::Confirmation, "Go?", {Button::Ok, Button::Cancel}}), Button::Ok);
  // A question asked over and over is cancelled at last.
  EXPECT_EQ(p.InputQuery({"c", "p", "7"}), std::nullopt);
  EXPECT_EQ(p.Message({MessageKind::Confirmation, "Go?", {Button::Ok, Button::Cancel}}), Button::Cancel);
}

TEST(ScriptedPlatform, RecordsBusyStateShellAndTermination) {
  ScriptedPlatform p;
  p.SetBusy(true);
  EXPECT_TRUE(p.busy);
  p.SetBusy(false);
  EXPECT_FALSE(p.busy);
  // Both calls count, setting and clearing.
  EXPECT_EQ(p.busyChanges, 2);
  p.shellExecuteResult = false;
  EXPECT_FALSE(p.ShellExecute("R", "VexalR.r", ""));
  // The empty last argument leaves no trailing space, and the call is recorded although it reports
  // failure.
  EXPECT_EQ(p.executed, std::vector<std::string>{"R VexalR.r"});
  p.Terminate();
  EXPECT_TRUE(p.terminated);
  // No clock was set, so this is the fixed time a new object reports.
  EXPECT_EQ(p.Now(), 46368.5);
}

}  // namespace
}  // namespace vexal
