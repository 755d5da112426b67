// What the windows that grow with the data may take of the memory: they
// check the room before they hold text or items as many as the data, show
// what fits, and say in a note under their contents what they left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QMainWindow;
class QPlainTextEdit;
class QWidget;

namespace vexal {

class State;

// Kept free for the rest of a window's work (painting, events, dialogs)
// when it takes memory for its contents: the toolkit does not survive an
// allocation that fails, so a window must never take the last of it.
inline constexpr std::uint64_t kWindowMemoryReserve = std::uint64_t{16} << 20;

// The bytes a window may still take for its contents: the memory room less
// the reserve (0 when not even that is left).
std::uint64_t WindowRoom(State& st);

// How many of `count` items of about `bytesEach` bytes fit into the
// window's room: all of them, or fewer.
std::size_t ItemsThatFit(State& st, std::size_t count, std::uint64_t bytesEach);

// A window's plain text shows at most this many lines and characters of a
// report or listing: the editor takes several hundred bytes a line, and a
// text of millions of lines would make the window the largest thing in
// memory. What it leaves out stays whole where the text comes from.
inline constexpr std::size_t kShownTextLines = 100000;
inline constexpr std::size_t kShownTextChars = 8000000;
// What a shown line costs the editor beyond its text (its block, layout
// and piece of the text table).
inline constexpr std::uint64_t kShownTextBytesPerLine = 400;

// How many of the lines [from, to) fit into the window's room when they are
// added to a text that holds `heldChars` characters: the editor's blocks,
// the text on its way in (two bytes a character) and in the document, whose
// text may move into a buffer twice as large.
std::size_t TextLinesThatFit(State& st, const std::vector<std::string>& lines, std::size_t from,
                             std::size_t to, std::uint64_t heldChars);

// "line 7" or "lines 1 to 900000", counted from 1; capitalised when it
// starts a sentence.
std::string LineRange(std::size_t from, std::size_t to, bool sentenceStart = false);

// Shows the first of `lines` in a read-only text, within the bounds of a
// window's text and as many as the memory has room for. Returns how many it
// shows; `note` says which it leaves out and that File > Save As and
// Append to Report take every line (empty when it shows all).
std::size_t ShowFirstLines(State& st, QPlainTextEdit& text, const std::vector<std::string>& lines,
                           std::string& note);

// A note for under a window's contents: plain text, wrapped, on a light
// orange ground, hidden until it has a text.
QLabel* NewWindowNote(QWidget* parent);
// Makes `contents` the window's central widget with a new note under it;
// returns the note.
QLabel* SetContentsWithNote(QMainWindow& window, QWidget* contents);
// Shows the text in the note; an empty text hides it.
void SetWindowNote(QLabel& note, const std::string& text);

}  // namespace vexal
