// A session for the blockmodeling engines: a State over a scripted platform
// in a folder of its own, a network made from a 0/1 matrix, partitions, the
// report "x.tmp" and the report window's lines.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "blockmodel/blockmodel_run.h"
#include "blockmodel_fixture.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/text.h"
#include "objects/partitions.h"

namespace vexal::bmtest {

class EngineTest : public test::FolderTest {
 protected:
  EngineTest() : test::FolderTest("bm") {}

  // Optimize Partition with the whole report.
  static BlockmodelRunRequest Given() {
    BlockmodelRunRequest r;
    r.random = false;
    r.shortReport = false;
    r.restricted = false;
    return r;
  }
  // A matrix from rows of '0' and '1'.
  static BinaryMatrix Matrix(const std::vector<std::string>& rows) {
    BinaryMatrix m;
    m.rows = static_cast<int>(rows.size());
    m.columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& r : rows)
      for (char c : r) m.cells.push_back(c == '1' ? 1 : 0);
    return m;
  }
  net1* Network(const BinaryMatrix& m, bool twoMode = false) {
    net1* net = NetworkOfMatrix(st, m, twoMode);
    RefreshObjectCombos(st);
    return net;
  }
  clu1* Partition(const std::vector<int>& values) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), true);
    for (std::size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
    c->vsebina = std::to_string(c->oznaka_tabele) + ". given (" + std::to_string(values.size()) + ")";
    RefreshObjectCombos(st);
    return c;
  }
  // The lines of "x.tmp" without its byte-order mark.
  std::vector<std::string> ReportFile() const {
    std::string text = test::ReadFile(dir / "x.tmp");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  std::string ReportFileText() const {
    std::string all;
    for (const std::string& l : ReportFile()) all += l + "\n";
    return all;
  }
  // The report window's lines from `from` on.
  std::vector<std::string> Window(std::size_t from = 0) const {
    const std::vector<std::string>& lines = st.report.Lines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static std::vector<std::string> Starting(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

}  // namespace vexal::bmtest
