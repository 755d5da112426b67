// UCINET DL files: the dimension line was read by the detection; here the
// label blocks and the matrices, one per relation.
#include "core/bracket.h"
#include "core/state.h"
#include "files/netread_impl.h"

namespace vexal::netread {

namespace {

bool StartsUpper(std::string_view line, std::string_view keyword) {
  return native::StartsWithKeyword(line, keyword);
}

std::string_view Unquoted(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

bool NetworkReader::ReadDl() {
  net1& net = *net_;
  const std::int32_t rows = m;  // first mode; 0 for a 1-mode network
  std::string_view line;
  // A label block of `count` lines for the vertices from `first` on; it ends
  // early at the end of the file.
  auto labels = [&](std::int32_t first, std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) {
      if (!NextLine(line)) return;
      if (net.HasVertexData()) net.vd[static_cast<std::size_t>(first + k)].id = Decoded(Unquoted(line));
    }
  };
  while (NextLine(line)) {
    std::string_view key = line;
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
    if (StartsUpper(key, "LEVEL LABELS:") || StartsUpper(key, "LABELS 3")) {
      for (std::int32_t k = 1; k <= dlRelations_; ++k) {
        if (!NextLine(line)) break;
        relationNames_.push_back(native::RelationNameEntry(k, Decoded(line)));
      }
    } else if (StartsUpper(key, "ROW LABELS:")) {
      labels(1, rows);
    } else if (StartsUpper(key, "COLUMN LABELS:") || StartsUpper(key, "LABELS")) {
      labels(rows + 1, n_ - rows);
    } else if (StartsUpper(key, "DATA:")) {
      for (std::int32_t k = 1; k <= dlRelations_; ++k) {
        if (!NextLine(line)) {
          st_.platform.ShowWarning(native::What(native::LineError::RowMissing));
          st_.platform.ShowMessage("The file ends before matrix " + std::to_string(k) + " of " +
                                   std::to_string(dlRelations_) + ".");
          return Abandon();
        }
        if (!ReadMatrix(line, k, false)) return false;
      }
    }
  }
  return true;
}

}  // namespace vexal::netread
