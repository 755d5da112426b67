// The platform of tests.
#include "platform/scripted.h"

#include <algorithm>

namespace vexal {

// Out of line: GCC 12 warns falsely about moving the variant when inlined.
ScriptedPlatform& ScriptedPlatform::Push(QueuedAnswer a) {
  answers_.push_back(std::move(a));
  // Returning the object lets a test chain its answers; they are used in the order of the calls,
  // since Take removes from the front.
  return *this;
}

std::vector<std::string> ScriptedPlatform::MessageTexts() const {
  std::vector<std::string> texts;
  for (const Shown& m : messages) texts.push_back(m.text);
  return texts;
}

ScriptedPlatform::QueuedAnswer ScriptedPlatform::Take(const std::string& what) {
  // Either flag counts only once the queue is empty. Message and InputQuery deal with
  // acceptWhenUnanswered before they call this, so here it cancels the file, folder, colour and
  // font dialogs.
  if (answers_.empty() && (cancelWhenUnanswered || acceptWhenUnanswered)) return Cancel{};
  if (answers_.empty()) throw Unanswered("no answer queued for " + what);
  QueuedAnswer a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

Button ScriptedPlatform::Message(const MessageRequest& request) {
  // Recorded before any answer is sought, so a box whose question throws is still listed.
  messages.push_back({request.kind, request.text});
  // A box with no choice takes nothing from the queue: an answer queued for it would go to the
  // next question instead.
  if (request.buttons.size() <= 1)
    return request.buttons.empty() ? Button::Ok : request.buttons.front();
  // AcceptAgain counts as it tests, so it comes last and runs only when a proposal would really be
  // accepted. InputQuery shares the count: with acceptLimit 40, the 41st such question of either
  // kind is cancelled.
  if (answers_.empty() && acceptWhenUnanswered && AcceptAgain()) {
    const bool yes = std::find(request.buttons.begin(), request.buttons.end(), Button::Yes) !=
                     request.buttons.end();
    return yes ? Button::Yes : request.buttons.front();
  }
  // Also reached when the accept limit is used up. Buttons {Yes, No} give No, and {Ok, Retry},
  // having neither Cancel nor No, give Retry.
  if (answers_.empty() && (cancelWhenUnanswered || acceptWhenUnanswered)) {
    for (Button b : {Button::Cancel, Button::No})
      if (std::find(request.buttons.begin(), request.buttons.end(), b) != request.buttons.end())
        return b;
    return request.buttons.back();
  }
  QueuedAnswer a = Take("the question \"" + request.text + "\"");
  const Button* b = std::get_if<Button>(&a);
  // A queued Cancel{} is not a Button and ends here too; a message box is cancelled with
  // Button::Cancel. The misfit has already left the queue when this throws.
  if (b == nullptr || std::find(request.buttons.begin(), request.buttons.end(), *b) ==
                          request.buttons.end())
    throw Unanswered("the queued answer does not fit the question \"" + request.text + "\"");
  return *b;
}

std::optional<std::string> ScriptedPlatform::InputQuery(const InputRequest& request) {
  queries.push_back(request);
  if (answers_.empty() && acceptWhenUnanswered) {
    if (AcceptAgain()) return request.text;
    return std::nullopt;
  }
  QueuedAnswer a = Take("the input query \"" + request.caption + "\" / \"" + request.prompt + "\"");
  if (std::holds_alternative<Cancel>(a)) return std::nullopt;
  // An empty string is an accepted empty text, distinct from the nullopt of a cancelled query.
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  throw Unanswered("the queued answer is not a text for \"" + request.prompt + "\"");
}

static std::optional<FileAnswer> FileFrom(ScriptedPlatform::QueuedAnswer a, const std::string& title) {
  if (std::holds_alternative<ScriptedPlatform::Cancel>(a)) return std::nullopt;
  if (auto* f = std::get_if<FileAnswer>(&a)) return *f;
  // A plain text also serves as a single path, with the first filter chosen.
  if (auto* s = std::get_if<std::string>(&a)) return FileAnswer{{*s}, 1};
  throw ScriptedPlatform::Unanswered("the queued answer is not a file for \"" + title + "\"");
}

std::optional<FileAnswer> ScriptedPlatform::OpenFile(const FileRequest& request) {
  fileDialogs.push_back(request);
  return FileFrom(Take("the open dialog \"" + request.title + "\""), request.title);
}

std::optional<FileAnswer> ScriptedPlatform::SaveFile(const FileRequest& request) {
  fileDialogs.push_back(request);
  return FileFrom(Take("the save dialog \"" + request.title + "\""), request.title);
}

std::optional<std::string> ScriptedPlatform::SelectDirectory(const std::string& caption,
                                                             const std::string&) {
  // Folder choosers are not recorded, and the start folder is ignored.
  QueuedAnswer a = Take("the directory chooser \"" + caption + "\"");
  if (std::holds_alternative<Cancel>(a)) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  throw Unanswered("the queued answer is not a folder for \"" + caption + "\"");
}

std::optional<std::uint32_t> ScriptedPlatform::ChooseColour(std::uint32_t) {
  QueuedAnswer a = Take("the colour dialog");
  if (std::holds_alternative<Cancel>(a)) return std::nullopt;
  if (auto* c = std::get_if<std::uint32_t>(&a)) return *c;
  throw Unanswered("the queued answer is not a colour");
}

std::optional<FontSpec> ScriptedPlatform::ChooseFont(const FontSpec&) {
  QueuedAnswer a = Take("the font dialog");
  if (std::holds_alternative<Cancel>(a)) return std::nullopt;
  if (auto* f = std::get_if<FontSpec>(&a)) return *f;
  throw Unanswered("the queued answer is not a font");
}

bool ScriptedPlatform::ShellExecute(const std::string& file, const std::string& parameters,
                                    const std::string&) {
  // Nothing is run and the working directory is not kept; without parameters the entry has no
  // trailing space.
  executed.push_back(parameters.empty() ? file : file + " " + parameters);
  return shellExecuteResult;
}

bool ScriptedPlatform::StartProgram(const ProgramStart& start) {
  // Recorded even when startProgramResult makes the start fail.
  started.push_back(start);
  return startProgramResult;
}

bool ScriptedPlatform::IsFolderWritable(const std::string& folder) {
  // folderWritableAnswer has no effect until a test clears useRealFolderTest; the real test
  // briefly creates a file in the folder.
  return useRealFolderTest ? SystemFolderWritable(folder) : folderWritableAnswer;
}

}  // namespace vexal
