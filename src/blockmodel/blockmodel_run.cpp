// The course of a blockmodeling RUN that both engines share.
#include "blockmodel/blockmodel_run.h"

#include "core/bracket.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

// Carries the steps that frame a blockmodeling run for the engines. The checks come first, and a
// null result means that the user has already seen a warning. Then the report is opened, Next
// drives the repetitions, Record takes each solution, and the closing functions write the tables
// and show the report. BlockmodelRepetitions works on a series owned by the caller, so its records
// can carry over from one run to the next.
net1* BlockmodelNetwork(State& st) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) {
    st.platform.ShowWarning("Network needed!");
    return nullptr;
  }
  if (net->dimen > kMaxBlockmodelVertices) {
    st.platform.ShowWarning("Number of vertices must be lower that 256!");
    return nullptr;
  }
  return net;
}

const clu1* BlockmodelGivenPartition(State& st, int n) {
  const clu1* given = st.CurrentPartition;
  if (given == nullptr || given->dimen != n) {
    st.platform.ShowWarning("Network and Partition of equal size needed!");
    return nullptr;
  }
  return given;
}

bool OpenBlockmodelReport(State& st, BlockReport& report, const std::string& modelName) {
  if (!report.Create(st)) return false;
  // Seeding waits until the file exists, so a run that cannot open its report does not reseed the
  // generator.
  st.Randomize();
  report.Line("Model2 description: " + modelName);
  report.Line(Dashes(kDashLineLength));
  return true;
}

// Given-partition mode sets wanted_ to 0, so that Next grants a single repetition. A changed
// network zeroes the cluster count of the series, which makes UseSeries start it again even when
// the same number of clusters is asked for.
BlockmodelRepetitions::BlockmodelRepetitions(State& st, BlockmodelSeries& series,
                                             const BinaryMatrix& m,
                                             const BlockmodelRunRequest& request)
    : st_(st),
      series_(series),
      m_(m),
      random_(request.random),
      wanted_(request.random ? request.repetitions : 0),
      lastProgress_(st.platform.Now()) {
  // Solutions of another network are no solutions of this one.
  if (series_.clusters != 0 && !(series_.matrix == m)) series_.clusters = 0;
}

// The counter is raised before the test: with 100 wanted, calls 1 to 100 return true and call 101
// returns false. Random mode sets up the series on the first call; in given-partition mode the
// caller must call UseSeries itself before Record.
bool BlockmodelRepetitions::Next(int clusters) {
  if (random_) BlockmodelProgress(st_, lastProgress_, repetition_, wanted_);
  ++repetition_;
  if (repetition_ == 1 && random_) UseSeries(clusters);
  // The first repetition always runs.
  return repetition_ == 1 || repetition_ <= wanted_;
}

void BlockmodelRepetitions::UseSeries(int clusters) {
  if (series_.clusters == clusters) return;
  series_.Reset(clusters, m_);
  startedThisRun_ = true;
}

void BlockmodelRepetitions::Record(const BlockSolution& s, const std::string& clusterSets) {
  // Compared before Insert, since afterwards top[0] could be this very solution. The <= also
  // reports a tie with the best error.
  if (s.error <= series_.top[0].error)
    ReportLine(st_, "   Repetition: " + IntToStrWidth(s.repetition, 5) + ",        Error=" +
                        RealToStr(10, 3, s.error));
  series_.Insert(s);
  if (s.error < 0.000001)
    ReportExactFit(st_, series_, startedThisRun_, IntToStrWidth(s.repetition, 6) + ":" + clusterSets);
}

void WriteConstraintLines(BlockReport& report, const std::vector<std::string>& texts) {
  if (texts.empty()) return;
  report.Line("Image matrix constraints:");
  for (const std::string& t : texts) report.Line(t);
}

void WriteInitialMatrices(BlockReport& report, int rows, int columns,
                          const std::function<const BlockChoice&(int, int)>& choice, double error) {
  report.ImageMatrix("Initial Image Matrix: ", rows, columns, choice);
  report.ErrorMatrix("Initial Error Matrix: ", rows, columns, choice);
  report.Line("Initial error = " + RealToStr(0, 3, error));
  report.Line("");
}

void WriteTopTen(BlockReport& report, const BlockmodelSeries& series,
                 const std::function<std::string(const BlockSolution&)>& sets) {
  report.Line("");
  report.Line(" Top Ten");
  report.Line("");
  // Records with an error of 1e10 or more are skipped, so a series with few solutions prints fewer
  // lines.
  for (const BlockSolution& s : series.top)
    if (s.error < 1e10)
      report.Line(IntToStrWidth(s.repetition, 6) + ":" + sets(s) + "Error = " + RealToStr(10, 3, s.error));
}

void WriteFinalMatrices(BlockReport& report, int rows, int columns,
                        const std::function<const BlockChoice&(int, int)>& choice,
                        const std::function<double(int, int)>* value, double error,
                        std::size_t solutions) {
  const bool several = solutions > 1;
  report.ImageMatrix(several ? "Final Image Matrix (for the first obtained solution): "
                             : "Final Image Matrix: ",
                     rows, columns, choice);
  report.ErrorMatrix(several ? "Final Error Matrix (for the first obtained solution): "
                             : "Final Error Matrix: ",
                     rows, columns, choice);
  if (value != nullptr) report.ValueMatrix(rows, columns, *value);
  report.Line("Final error = " + RealToStr(0, 3, error) +
              (several ? " (" + IntToStr(static_cast<int>(solutions)) + " solutions)" : ""));
}

void FinishBlockmodelRun(State& st, BlockReport& report, const std::string& caption) {
  report.Close(st);
  st.platform.ShowReport();
  AppendTempFileToReport(st, caption);
}

}  // namespace vexal
