// Blockmodel model files (".mdl", 8-bit text).
#include "blockmodel/model_file.h"

#include <charconv>
#include <cstdint>

#include "core/safesave.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

// Cell lines and constraint lines begin with a blank while the headings begin with "*", and that
// is how ReadModelFile finds where a part ends. The grid size is taken as given, without a check
// against the table.
std::string ModelFileText(const BlockModelTable& model, int rows, int columns, bool twoMode,
                          const std::vector<BlockConstraint>& constraints) {
  const std::string end(kLineEnd);
  std::string text = "*MODEL UserDefined" + end;
  text += " " + IntToStr(rows) + (twoMode ? " " + IntToStr(columns) : std::string()) + end;
  const int typeCount = twoMode ? kTwoModeBlockTypes : kOneModeBlockTypes;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      // Row 12, column 3, penalty 100 and types 0 and 1 give " 12  3       100 0 1". The padding
      // to three is what puts the leading blank before a row of up to 99.
      text += IntToStrWidth(r, 3) + IntToStrWidth(c, 3) + IntToStrWidth(model.Penalty(r, c), 10);
      for (int t = 0; t < typeCount; ++t)
        if (TypeAllowed(model.Allowed(r, c), t)) text += " " + IntToStr(t);
      text += end;
    }
  if (!constraints.empty()) {
    text += "*CONSTRAINTS" + end;
    for (const BlockConstraint& k : constraints)
      text += " " + IntToStr(k.kind) + " " + IntToStr(k.penalty) + " " + IntToStr(k.first) + " " +
              IntToStr(k.second) + " " + end;
  }
  return text + "*EOM" + end;
}

std::string ModelFileName(const std::string& name) {
  // The length is tested first because size() is unsigned and size() - 4 would wrap for shorter
  // names. "a.txt" stays as it is, while "a.model" becomes "a.model.mdl".
  if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
  return name + ".mdl";
}

bool WriteModelFile(State& st, const std::string& fileName, const std::string& text) {
  TextWriter out;
  if (out.Create(fileName, false)) {
    out.WriteOutputText(text);
    // Success needs both Create and Close to report it, so a failure that shows up as late as
    // closing also reaches the warning.
    if (out.Close()) return true;
  }
  // The file and why it could not be written follow the short warning.
  WarnWriteFailure(st, "File not written!\n" + out.FailureMessage());
  return false;
}

namespace {

// The blank-separated integers of a line; false when a token is not one.
bool Integers(std::string_view line, std::vector<long long>& values) {
  // Cleared here so that the caller can use one vector for all lines. After a false return it may
  // still hold the numbers before the bad token.
  values.clear();
  std::size_t pos = 0;
  for (;;) {
    const std::string token = NextWord(line, pos);
    // A blank line is therefore valid and gives no values, which is why the callers test the count
    // as well.
    if (token.empty()) return true;
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    const char* begin = token.data() + (token[0] == '+' ? 1 : 0);
    const char* end = token.data() + token.size();
    long long v = 0;
    const auto [p, ec] = std::from_chars(begin, end, v);
    // The test on p refuses tokens such as "3x" or "2.5", of which a first part was read; ec also
    // covers numbers too large for long long.
    if (ec != std::errc() || p != end) return false;
    values.push_back(v);
  }
}

bool Fits(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

// A group line (row 0): the cells of the diagonal, a triangle or all.
void SetGroup(BlockModelTable& model, int group, int size, BlockTypeSet set, std::int32_t penalty) {
  // With size 3, group 1 sets the cells (1,2), (1,3) and (2,3).
  for (int r = 1; r <= size; ++r)
    for (int c = 1; c <= size; ++c) {
      const bool in = (group == 0 && r == c) || (group == 1 && r < c) || (group == 2 && r > c) ||
                      group == 3;
      if (!in) continue;
      model.Allowed(r, c) = set;
      model.Penalty(r, c) = penalty;
    }
}

}  // namespace

ModelFileStatus ReadModelFile(const std::string& fileName, bool twoMode, ModelFileData& data,
                              std::string& message) {
  data = ModelFileData{};
  message.clear();
  TextReader in;
  if (!in.Open(fileName)) return ModelFileStatus::CannotOpen;
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  const bool failed = in.Failed();
  in.Close();
  if (failed) return ModelFileStatus::CannotOpen;
  if (lines.empty()) {
    data.empty = true;
    data.model.Fill(kRegularEquivalenceSet, 1);
    return ModelFileStatus::Read;
  }
  auto refuse = [&](std::size_t index, const std::string& why) {
    // The index counts from 0 and the message from 1. A file of one line is refused at index 1,
    // past the end, so the quoted line is then left empty.
    message = "Error in line " + IntToStr(static_cast<int>(index + 1)) + " of " + fileName + ": " +
              (index < lines.size() ? lines[index] : std::string()) + (why.empty() ? "" : "\n" + why);
    return ModelFileStatus::Refused;
  };

  // Line 1 is not read; line 2 holds the numbers of clusters.
  std::vector<long long> v;
  if (lines.size() < 2 || !Integers(lines[1], v) || v.size() < (twoMode ? 2u : 1u)) return refuse(1, "");
  if (twoMode) {
    if (!Fits(v[0], 1, kMaxBlockClusters) || !Fits(v[1], 1, kMaxBlockClusters))
      return refuse(1, "Numbers of ROW and COL clusters must be between 1 and 20!");
    data.clusters = static_cast<int>(v[0]);
    data.columnClusters = static_cast<int>(v[1]);
    data.modelSize = kMaxBlockClusters;
  } else {
    // This range only keeps the cast to int exact. A count of 30 is kept in clusters, while
    // modelSize falls back to 20.
    if (!Fits(v[0], -1000000, 1000000)) return refuse(1, "");
    data.clusters = static_cast<int>(v[0]);
    data.modelSize = Fits(v[0], 2, kMaxBlockClusters) ? data.clusters : kMaxBlockClusters;
  }
  // Cells that no line names keep this: the null type alone, with penalty 1.
  data.model.Fill(1u << kBlockNull, 1);

  const int typeCount = twoMode ? kTwoModeBlockTypes : kOneModeBlockTypes;
  std::size_t i = 2;
  // Later lines overwrite earlier ones, so a group line for all cells can be followed by cell
  // lines that make exceptions.
  for (; i < lines.size() && !lines[i].empty() && lines[i][0] == ' '; ++i) {
    if (!Integers(lines[i], v) || v.size() < 3 || !Fits(v[2], INT32_MIN, INT32_MAX))
      return refuse(i, "");
    BlockTypeSet set = 0;
    // The range is tested before the shift, which would be undefined for a negative or too large
    // count. Types "0 2 40" give the set 5, bits 0 and 2.
    for (std::size_t t = 3; t < v.size(); ++t)
      if (Fits(v[t], 0, typeCount - 1)) set = static_cast<BlockTypeSet>(set | (1u << v[t]));
    const long long row = v[0], column = v[1];
    const auto penalty = static_cast<std::int32_t>(v[2]);
    if (row == 0 && Fits(column, 0, 3)) {
      SetGroup(data.model, static_cast<int>(column), data.modelSize, set, penalty);
    } else if (Fits(row, 1, kMaxBlockClusters) && Fits(column, 1, kMaxBlockClusters)) {
      data.model.Allowed(static_cast<int>(row), static_cast<int>(column)) = set;
      data.model.Penalty(static_cast<int>(row), static_cast<int>(column)) = penalty;
    }
  }
  if (i >= lines.size() || lines[i].size() < 2 || (lines[i][1] != 'C' && lines[i][1] != 'c'))
    return ModelFileStatus::Read;

  data.constraintsFound = true;
  const std::size_t room = twoMode ? kMaxTwoModeConstraints : kMaxOneModeConstraints;
  // The first ++i steps over the heading that ended the cell lines.
  for (++i; i < lines.size() && !lines[i].empty() && lines[i][0] == ' '; ++i) {
    if (!Integers(lines[i], v) || v.size() < 4 || !Fits(v[1], INT32_MIN, INT32_MAX)) return refuse(i, "");
    BlockConstraint c;
    // Values out of range become 0 or -1 instead of being cut by the cast, and
    // ConstraintOperandsValid judges the result.
    c.kind = Fits(v[0], 1, 6) ? static_cast<int>(v[0]) : 0;
    c.penalty = static_cast<std::int32_t>(v[1]);
    c.first = Fits(v[2], 0, 255) ? static_cast<int>(v[2]) : -1;
    c.second = Fits(v[3], 0, 255) ? static_cast<int>(v[3]) : -1;
    if (!ConstraintOperandsValid(c))
      return refuse(i, "Constraint kinds are 1 to 6, their vertices, clusters and sizes 0 to 255.");
    // Tested after the line was found valid: a bad line at this place still refuses the file, but
    // the lines after it are not read.
    if (data.constraints.size() >= room) {
      message = "At most " + IntToStr(static_cast<int>(room)) +
                " constraints are allowed: the constraints from line " +
                IntToStr(static_cast<int>(i + 1)) + " on were left out.";
      break;
    }
    data.constraints.push_back(c);
  }
  return ModelFileStatus::Read;
}

}  // namespace vexal
