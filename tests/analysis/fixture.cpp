#include "fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <regex>

namespace vexal {

std::vector<std::string> AnalysisTest::LogLines() const {
  std::ifstream in(st.log.FileName());
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// A number written as "Nan", "+Inf" or "-Inf" (a word of its own).
static bool HasNanInf(const std::string& s) {
  static const std::regex number(R"((^|[^A-Za-z])([+-]?[Ii][Nn][Ff]|[Nn][Aa][Nn])([^A-Za-z]|$))");
  return std::regex_search(s, number);
}

void AnalysisTest::ExpectNoNanInf() const {
  for (const auto& l : st.report.Lines()) {
    EXPECT_FALSE(HasNanInf(l)) << l;
  }
  for (const auto& l : LogLines()) EXPECT_FALSE(HasNanInf(l)) << l;
  for (double x : st.CommandResults) EXPECT_TRUE(std::isfinite(x));
}

}  // namespace vexal
