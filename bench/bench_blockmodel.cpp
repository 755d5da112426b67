// Generalized blockmodeling from random starts against R's optRandomParC
// (package blockmodeling) on the same 0/1 matrices: 1-mode n = 200, density
// 0.1, k = 4 with {null, com} and with {null, com, reg}; 2-mode 100 x 150,
// kr = kc = 3, {null, com}; 100 starts each. R's time is that of the
// optRandomParC call alone, measured inside R.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_common.h"
#include "blockmodel/onemode_blockmodel.h"
#include "blockmodel/twomode_blockmodel.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"

namespace {

namespace fs = std::filesystem;

// A random 0/1 matrix as a network: 1-mode arcs, or 2-mode edges.
vexal::net1* RandomNetwork(vexal::State& st, int rows, int columns, bool twoMode, double density,
                           std::vector<int>& cells) {
  // The seed depends only on the shape, so both 200 x 200 cases get the same matrix (20261212 +
  // 1400 + 200 = 20263812) and differ just in the block types allowed.
  std::mt19937_64 rng(20261212 + rows * 7 + columns);
  std::bernoulli_distribution one(density);
  const int n = twoMode ? rows + columns : rows;
  // In a 2-mode network the rows come first and the columns after them: 100 x 150 gives 250
  // vertices, of which the first 100 are rows.
  vexal::net1* net = st.NewEmptyNetwork(n, twoMode ? rows : 0);
  cells.assign(static_cast<std::size_t>(rows) * columns, 0);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      // The diagonal is drawn like any other cell, so a 1-mode network can have loops.
      if (!one(rng)) continue;
      cells[static_cast<std::size_t>(i - 1) * columns + (j - 1)] = 1;
      // Column j is vertex rows + j: with 100 rows, the cell in row 3 and column 5 joins vertices
      // 3 and 105.
      if (twoMode) vexal::AddLine(*net, i, rows + j, 1, 1, 1.0, true, {}, 0);
      else vexal::AddLine(*net, i, j, 1, 1, 1.0, false, {}, 0);
    }
  net->vsebina = "1. random (" + std::to_string(n) + ")";
  return net;
}

// Seconds of optRandomParC on the matrix in `file`; -1 when R or the
// package is missing.
double RSeconds(const fs::path& dir, const std::string& matrixFile, int rows, int columns,
                const std::string& k, const std::string& blocks) {
  const fs::path script = dir / "bm_peer.R";
  {
    // The inner scope closes the stream, so the whole script is on disk before Rscript opens it.
    std::ofstream f(script);
    // The matrix is read before t0. capture.output swallows what optRandomParC prints, which
    // leaves the seconds as the only output to parse.
    f << "suppressMessages(library(blockmodeling))\n"
      << "M <- matrix(scan('" << matrixFile << "', quiet=TRUE), " << rows << ", " << columns
      << ", byrow=TRUE)\n"
      << "set.seed(1)\n"
      << "t0 <- proc.time()[['elapsed']]\n"
      << "invisible(capture.output(r <- suppressWarnings(optRandomParC(M, k=" << k
      << ", approaches='bin', blocks=" << blocks << ", rep=100, printRep=FALSE))))\n"
      << "cat(sprintf('%.6f\\n', proc.time()[['elapsed']] - t0))\n";
  }
  std::string out;
  if (FILE* p = popen(("Rscript '" + script.string() + "' 2>/dev/null").c_str(), "r")) {
    char buf[256];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    // A nonzero exit status, as when Rscript or the package is missing, discards the output, so
    // the parse below fails and gives -1.
    if (pclose(p) != 0) out.clear();
  }
  fs::remove(script);
  double seconds = -1;
  if (std::sscanf(out.c_str(), "%lf", &seconds) != 1) seconds = -1;
  return seconds;
}

void Case(const char* name, bool twoMode, int rows, int columns, vexal::BlockTypeSet set,
          const std::string& rBlocks) {
  const fs::path dir = fs::current_path();
  vexal::ScriptedPlatform platform;
  vexal::State st(platform);
  st.WorkingDirectory = dir.string();
  std::vector<int> cells;
  // The network reaches Run through st, so the returned pointer is not needed; cells keeps the
  // same matrix for R.
  RandomNetwork(st, rows, columns, twoMode, 0.1, cells);
  vexal::BlockmodelRunRequest request;
  // These counts are repeated in the k passed to RSeconds, and the 100 repetitions in the rep=100
  // of its script, so they must change together.
  request.clusters = twoMode ? 3 : 4;
  request.columnClusters = 3;
  request.repetitions = 100;
  double error = 0;
  // The model is built and filled inside the timed part. Only the error is carried out, since e
  // ends with its block.
  const double ours = bench::Best(1, [&] {
    if (twoMode) {
      vexal::TwoModeBlockmodel e;
      e.model.Fill(set, 1);
      e.Run(st, request);
      error = e.series.top[0].error;
    } else {
      vexal::OneModeBlockmodel e;
      e.model.Fill(set, 1);
      e.Run(st, request);
      error = e.series.top[0].error;
    }
  });
  const std::string matrixFile = (dir / "bm_matrix.txt").string();
  {
    std::ofstream f(matrixFile);
    // A line ends after each full row: with 150 columns, i = 149 gives 150 % 150 = 0 and so a
    // newline.
    for (std::size_t i = 0; i < cells.size(); ++i) f << cells[i] << ((i + 1) % columns ? ' ' : '\n');
  }
  const double peer = RSeconds(dir, matrixFile, rows, columns, twoMode ? "c(3,3)" : "4", rBlocks);
  fs::remove(matrixFile);
  std::printf("NOTE %s best error %.0f\n", name, error);
  // Catches the -1 of a failed run and also a time of zero, which would give no usable ratio.
  if (peer <= 0) {
    std::printf("NOTE %s peer did not run (R with r-cran-blockmodeling needed)\n", name);
    return;
  }
  bench::Ratio(name, ours, "R-blockmodeling", peer, 3);
}

}  // namespace

int main() {
  // Each block type set must name the same types as the R vector beside it, or the two sides would
  // solve different problems.
  Case("blockmodel_1mode", false, 200, 200, vexal::kStructuralEquivalenceSet, "c('nul','com')");
  Case("blockmodel_1mode_reg", false, 200, 200, vexal::kRegularEquivalenceSet, "c('nul','com','reg')");
  Case("blockmodel_2mode", true, 100, 150, vexal::kStructuralEquivalenceSet, "c('nul','com')");
  return 0;
}
