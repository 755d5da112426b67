// The 1-mode criterion against R's blockmodeling package: on random 0/1
// matrices with loops and random partitions, the sum of the block errors
// (constant kind, weights and penalties 1, no constraints) equals
// critFunC(M, clu, approaches = "bin", blocks = B)$err for the block sets
// whose counting the two share. (R counts rdo and cdo otherwise and has no
// den for binary blockmodels.)
#include <gtest/gtest.h>

#include <sstream>

#include "blockmodel/block_evaluation.h"
#include "blockmodel_fixture.h"
#include "common/test_folder.h"

namespace vexal {
namespace {

using bmtest::HaveRBlockmodeling;

struct TypeList {
  const char* r;
  std::vector<int> types;
};
const TypeList kLists[] = {
    {"'nul'", {kBlockNull}},
    {"'com'", {kBlockCom}},
    {"'reg'", {kBlockReg}},
    {"'rre'", {kBlockRre}},
    {"'cre'", {kBlockCre}},
    {"'rfn'", {kBlockRfn}},
    {"'cfn'", {kBlockCfn}},
    {"'dnc'", {kBlockDnc}},
    {"c('nul','com')", {kBlockNull, kBlockCom}},
    {"c('nul','com','reg')", {kBlockNull, kBlockCom, kBlockReg}},
};

TEST(BlockErrorsR, CriterionEqualsCritFunC) {
  if (!HaveRBlockmodeling()) GTEST_SKIP() << bmtest::kNoR;
  std::mt19937 rng(2024);
  std::ostringstream script;
  script << "suppressMessages(library(blockmodeling))\n"
            "e <- function(M, clu, b) cat(critFunC(M, clu, approaches='bin', blocks=b)$err, '')\n";
  std::vector<std::vector<double>> ours;
  for (int c = 0; c < 24; ++c) {
    const int n = 5 + static_cast<int>(rng() % 8);
    const int k = 2 + static_cast<int>(rng() % 3);
    const double density = 0.15 + 0.1 * static_cast<double>(rng() % 6);
    const BinaryMatrix m = bmtest::RandomMatrix(rng, n, n, density);
    const std::vector<int> cl = bmtest::RandomPartition(rng, n, k);
    script << "M <- " << bmtest::RMatrix(m) << "; clu <- " << bmtest::RVector(cl) << "\n";
    std::vector<double> row;
    for (const TypeList& list : kLists) {
      BlockModelTable model;
      BlockTypeSet set = 0;
      for (int t : list.types) set = static_cast<BlockTypeSet>(set | (1u << t));
      model.Fill(set, 1);
      BlockTypeParameters types(kOneModeBlockTypes);
      BlockErrorRules rules;
      OneModeBlockEvaluator ev(m, {&model, &types, &rules, nullptr, true});
      ev.SetPartition(cl, k);
      row.push_back(ev.Criterion());
      script << "e(M, clu, " << list.r << ")\n";
    }
    script << "cat('\\n')\n";
    ours.push_back(row);
  }
  test::TempFolder folder;
  test::WriteFile(folder / "crit.R", script.str());
  bool ok = false;
  const std::string out =
      bmtest::RunCommand("Rscript " + (folder / "crit.R").string() + " 2>/dev/null", ok);
  ASSERT_TRUE(ok) << out;
  std::istringstream in(out);
  for (std::size_t c = 0; c < ours.size(); ++c)
    for (std::size_t l = 0; l < std::size(kLists); ++l) {
      double r = -1;
      ASSERT_TRUE(in >> r) << "case " << c << "\n" << out;
      EXPECT_EQ(ours[c][l], r) << "case " << c << " blocks " << kLists[l].r;
    }
}

}  // namespace
}  // namespace vexal
