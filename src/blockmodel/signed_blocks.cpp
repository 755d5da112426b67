// Signed blockmodels: every block (the lines from one cluster to another, or
// from a row cluster to a column cluster) is positive, negative or null,
// chosen by fit or fixed by the user's model. The search keeps the block sums
// up to date as single vertices move, so that a candidate move costs one
// evaluation over the blocks instead of a pass over all lines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "blockmodel/signed_balance.h"
#include "blockmodel/signed_common.h"
#include "core/bracket.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"

namespace vexal {

using namespace signedbal;

namespace {

// A Balance function packs its arguments into BlockSettings, and RunAndLog writes the parameter
// lines, runs a BlockSearch and logs the result where a keyword is given. The constructor turns
// the network into flat line lists per vertex; Run then repeats a local search from the given
// partition and from random ones, with Pass trying single moves through VertexSums, Place and
// TotalError. The classes, cluster sizes, block sums, penalties and cached cell errors describe
// one partition and must change together: BlockSums rebuilds them after cls_ is replaced as a
// whole, Place adjusts them for one vertex. Analysis reads that state, so it has to follow
// BlockSums.
enum class BlockKind { Relaxed, TwoMode, Prespecified, TwoModePrespecified };

// In a 1-mode run minRow alone is the minimum cluster size. location and positiveDiagonal act only
// in a Relaxed run, and a prespecified run passes nullBlocks as 0 because its model names the null
// cells.
struct BlockSettings {
  BlockKind kind = BlockKind::Relaxed;
  std::int32_t repetitions = 1;
  std::int32_t nullBlocks = 0;
  std::int32_t minRow = 1, minCol = 1;
  double alpha = 0.5, penalty = 0;
  std::int32_t location = 0;
  bool positiveDiagonal = false;
};

const std::string kDashes(kDashLineLength, '-');

class BlockSearch {
 public:
  BlockSearch(State& st, const net1& net, const clu1& given, const BlockSettings& s);
  void Run();

 private:
  bool TwoMode() const { return s_.kind == BlockKind::TwoMode || s_.kind == BlockKind::TwoModePrespecified; }
  bool Prespecified() const {
    return s_.kind == BlockKind::Prespecified || s_.kind == BlockKind::TwoModePrespecified;
  }
  // In a 1-mode network every vertex counts as a row, so code that branches on this uses rsize_,
  // rowOrder_, kr_ and minRow for all of them.
  bool IsRow(int v) const { return !TwoMode() || v <= m_; }
  // The row and the column of a vertex's cluster in the block matrices.
  int RowOf(int v) const { return cls_[v] - 1; }
  // Column classes are numbered on from the row classes: with kr_ 3, class 5 is column 1 of the
  // block matrices. In 2-mode this holds for column vertices only, and RowOf for row vertices
  // only; the other pairing gives an index outside the matrix.
  int ColOf(int v) const { return TwoMode() ? cls_[v] - kr_ - 1 : cls_[v] - 1; }
  // The cast comes before the multiplication, so the product is not formed in int.
  std::size_t Cell(int i, int j) const { return static_cast<std::size_t>(i) * cols_ + j; }

  void BlockSums();
  void VertexSums(int v);
  void Place(int v, int cluster, double sign);
  char ModelCell(int i, int j) const;
  // The penalty term of a null block, kept per cell as the sizes change.
  double PenaltyTerm(int i, int j) const {
    // The share is the part of the whole matrix the block covers. With 10 vertices, clusters of 2
    // and 5 and penalty 0.01, it is 10 / 100 = 0.1 and the term 0.009; a block of an empty cluster
    // pays the full 0.01, so larger null blocks are cheaper.
    const double share = TwoMode() ? static_cast<double>(rsize_[i]) * csize_[j] / blocksSpan_
                                   : static_cast<double>(rsize_[i]) * rsize_[j] / blocksSpan_;
    return s_.penalty * (1 - share);
  }
  void PenaltyRow(int i) {
    for (int j = 0; j < cols_; ++j) penalty_[Cell(i, j)] = PenaltyTerm(i, j);
  }
  void PenaltyColumn(int j) {
    for (int i = 0; i < rows_; ++i) penalty_[Cell(i, j)] = PenaltyTerm(i, j);
  }
  // Both signs are errors in a null block. The penalty is read from penalty_, which must already
  // match the present cluster sizes.
  double NullError(int i, int j) const {
    return (1 - s_.alpha) * pos_[Cell(i, j)] + s_.alpha * neg_[Cell(i, j)] + penalty_[Cell(i, j)];
  }
  // The smaller side is what remains wrong once the block takes its better sign: with alpha 0.5,
  // positive sum 6 and negative sum 2, the terms are 3 and 1, so the block is positive with error
  // 1.
  double SignedError(int i, int j) const {
    return std::min((1 - s_.alpha) * pos_[Cell(i, j)], s_.alpha * neg_[Cell(i, j)]);
  }
  double NonNullError(int i, int j) const;
  // The errors of a cell as a null block and as a positive or negative one,
  // kept for the cells the last move touched so that choosing the null
  // blocks reads them instead of working them out for every cell.
  void RefreshCell(int i, int j) {
    // The sums and the penalty of the cell must be final before this runs, because TotalError
    // later trusts the two cached values without looking at the sums.
    nullError_[Cell(i, j)] = NullError(i, j);
    fitError_[Cell(i, j)] = NonNullError(i, j);
  }
  void RefreshRow(int i) {
    for (int j = 0; j < cols_; ++j) RefreshCell(i, j);
  }
  void RefreshColumn(int j) {
    for (int i = 0; i < rows_; ++i) RefreshCell(i, j);
  }
  double CellError(int i, int j) const;
  // The blocks' total error; with a bound, a quicker estimate above the
  // bound is returned instead when the total is surely above it.
  double TotalError(double bound = std::numeric_limits<double>::infinity());
  bool Pass();
  void Analysis(const std::string& title);
  void Matrix(const char* caption, const std::vector<double>& a);
  int ColLabel(int j) const { return (TwoMode() ? kr_ : 0) + j + 1; }
  // The form in which solutions are compared and stored. With a model the cluster numbers are tied
  // to its rows and columns, so swapping two of them makes another solution and the classes are
  // kept as they are.
  void NormalForm(const intarray& from, intarray& to) {
    if (Prespecified()) to = from;
    else Canonical(from, to, stamp_, n_);
  }
  std::string Title(const clu1& c, int solution, bool several) const;

  // The network and the given partition are held by reference and must outlive the search; the
  // settings are a copy.
  State& st_;
  const net1& net_;
  const clu1& given_;
  const BlockSettings s_;
  const int n_, m_;  // vertices; rows (n for a 1-mode network)
  // In 1-mode all four equal the number of clusters. In 2-mode the row classes are 1..kr_ and the
  // column classes kr_ + 1..kr_ + kc_.
  int kr_ = 0, kc_ = 0, rows_ = 0, cols_ = 0;
  // cls_ holds the class of each vertex from index 1. During Pass a vertex may be taken out of the
  // block sums while cls_ still shows its old cluster.
  intarray cls_, stamp_, scratch_, order_, rowOrder_, colOrder_;
  std::vector<int> rsize_, csize_;  // 1-mode: rsize_ only
  std::vector<double> pos_, neg_;
  // When null blocks are chosen by fit, the flags belong to the last TotalError call, which in
  // Pass may have been a rejected trial. Call TotalError again before reading them.
  std::vector<char> null_;
  // Between calls this holds the cells flagged in null_, so the next call can clear those flags
  // alone instead of the whole matrix.
  std::vector<std::pair<double, int>> candidates_;
  std::vector<double> nullError_, fitError_, penalty_;
  double blocksSpan_ = 1;  // the number of cells of the whole matrix
  std::vector<char> grid_;  // rows_ x cols_ model cells
  // Lines by vertex: those adding to the vertex's row of the blocks (out),
  // those adding to its column (in), with the other end; loops apart.
  std::vector<std::int64_t> outStart_, inStart_;
  std::vector<std::int32_t> outOther_, inOther_;
  std::vector<double> outValue_, inValue_, loopPos_, loopNeg_;
  std::vector<double> outPos_, outNeg_, inPos_, inNeg_;  // one vertex, by cluster
  // The error of the partition accepted so far, which Pass also hands to TotalError as the bound
  // for a trial move.
  double current_ = 0;
};

BlockSearch::BlockSearch(State& st, const net1& net, const clu1& given, const BlockSettings& s)
    : st_(st), net_(net), given_(given), s_(s), n_(net.dimen),
      m_(net.dimen2 > 0 ? std::min(net.dimen2, net.dimen) : net.dimen) {
  // The largest class among the column vertices includes the row classes, so these are subtracted:
  // rows in 1..3 and columns in 4..5 give kr_ 3 and kc_ 5 - 3 = 2. This needs the column classes
  // above the row classes, as CheckSignedArguments requires.
  if (TwoMode()) {
    kr_ = LargestClass(given, 1, m_);
    kc_ = LargestClass(given, m_ + 1, n_) - kr_;
    rows_ = kr_;
    cols_ = kc_;
    csize_.assign(static_cast<std::size_t>(cols_), 0);
  } else {
    // At least one cluster is assumed, so the matrices have a cell even when no vertex has a
    // class.
    kr_ = kc_ = rows_ = cols_ = std::max(1, LargestClass(given, 1, n_));
  }
  rsize_.assign(static_cast<std::size_t>(rows_), 0);
  pos_.assign(static_cast<std::size_t>(rows_) * cols_, 0);
  neg_ = pos_;
  null_.assign(pos_.size(), 0);
  penalty_.assign(pos_.size(), 0);
  nullError_.assign(pos_.size(), 0);
  fitError_.assign(pos_.size(), 0);
  // The product is formed in double because it can exceed 32 bits: 100000 vertices give 10 000 000
  // 000 cells.
  blocksSpan_ = TwoMode() ? static_cast<double>(m_) * (n_ - m_) : static_cast<double>(n_) * n_;
  stamp_.assign(static_cast<std::size_t>(kr_ + kc_) + 1, 0);
  outPos_.assign(static_cast<std::size_t>(cols_), 0);
  outNeg_ = outPos_;
  inPos_.assign(static_cast<std::size_t>(rows_), 0);
  inNeg_ = inPos_;
  // The model is copied once from the options. Where the option grid has fewer rows or columns
  // than there are clusters, the cell stays blank and its sign is chosen by fit.
  if (Prespecified()) {
    grid_.assign(pos_.size(), ' ');
    const Options& o = st.options;
    for (int i = 0; i < rows_; ++i)
      for (int j = 0; j < cols_; ++j)
        if (i < static_cast<int>(o.StringGrid1.size()) &&
            j < static_cast<int>(o.StringGrid1[i].size()))
          grid_[Cell(i, j)] = o.StringGrid1[i][j];
  }
  // The lines at each vertex, in ring order.
  outStart_.assign(static_cast<std::size_t>(n_) + 2, 0);
  // Both arrays have n_ + 2 entries: slot 0 is unused and slot n_ + 1 closes the range of the last
  // vertex, so that v + 1 can be read for every v.
  inStart_ = outStart_;
  loopPos_.assign(static_cast<std::size_t>(n_) + 1, 0);
  loopNeg_ = loopPos_;
  for (int v = 1; v <= n_; ++v) {
    outStart_[v] = static_cast<std::int64_t>(outOther_.size());
    inStart_[v] = static_cast<std::int64_t>(inOther_.size());
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
      const lines& l = net.L(x);
      // Lines of value 0 fit every kind of block. BlockSums skips them too, and the two must treat
      // each line alike or moves would drift away from a full rebuild.
      if (l.val == 0) return;
      const int w = OtherEnd(l, v);
      if (w == v) {
        // BlockSums adds an edge once in each direction, and for a loop both additions land in the
        // same diagonal cell. An edge loop of value -2 therefore puts 4 into loopNeg_, an arc loop
        // 2.
        const double times = l.edge() ? 2.0 : 1.0;
        if (l.val > 0) loopPos_[v] += l.val * times;
        else loopNeg_[v] += -l.val * times;
        return;
      }
      if (TwoMode()) {
        // Every line counts once, whatever its direction.
        if (IsRow(v)) outOther_.push_back(w), outValue_.push_back(l.val);
        else inOther_.push_back(w), inValue_.push_back(l.val);
        return;
      }
      int tail, head;
      LineTailHead(l, tail, head);
      // An edge enters both lists of the vertex because it counts as two arcs; an arc enters the
      // list of its own direction only.
      if (l.edge() || tail == v) outOther_.push_back(w), outValue_.push_back(l.val);
      if (l.edge() || head == v) inOther_.push_back(w), inValue_.push_back(l.val);
    });
  }
  outStart_[n_ + 1] = static_cast<std::int64_t>(outOther_.size());
  inStart_[n_ + 1] = static_cast<std::int64_t>(inOther_.size());
}

void BlockSearch::BlockSums() {
  // Everything is worked out again from cls_, which also discards the rounding that many additions
  // and subtractions in Place may have left in the sums.
  std::fill(rsize_.begin(), rsize_.end(), 0);
  std::fill(csize_.begin(), csize_.end(), 0);
  std::fill(pos_.begin(), pos_.end(), 0.0);
  std::fill(neg_.begin(), neg_.end(), 0.0);
  for (int v = 1; v <= n_; ++v) {
    if (IsRow(v)) ++rsize_[RowOf(v)];
    else ++csize_[ColOf(v)];
  }
  ForEachLine(net_, [&](linesp x) {
    const lines& l = net_.L(x);
    if (l.val == 0) return;
    auto add = [&](int r, int c) {
      if (l.val > 0) pos_[Cell(r, c)] += l.val;
      else neg_[Cell(r, c)] += -l.val;
    };
    if (TwoMode()) {
      add(RowOf(l.i()), ColOf(l.j()));
      return;
    }
    int tail, head;
    LineTailHead(l, tail, head);
    add(RowOf(tail), ColOf(head));
    // An edge inside one cluster thus adds its value twice to the diagonal cell, and one between
    // two clusters adds it once to each of the two opposite cells.
    if (l.edge()) add(RowOf(head), ColOf(tail));
  });
  for (int i = 0; i < rows_; ++i) {
    // The sums and sizes are complete here; the penalty goes first because the null error of a
    // cell includes it.
    PenaltyRow(i);
    RefreshRow(i);
  }
}

// The vertex's lines summed by the cluster of the other end.
void BlockSearch::VertexSums(int v) {
  // The result depends on the clusters of the other ends, not on that of v, since loops are left
  // out. It therefore stays valid while v alone is moved from cluster to cluster.
  std::fill(outPos_.begin(), outPos_.end(), 0.0);
  std::fill(outNeg_.begin(), outNeg_.end(), 0.0);
  std::fill(inPos_.begin(), inPos_.end(), 0.0);
  std::fill(inNeg_.begin(), inNeg_.end(), 0.0);
  for (std::int64_t e = outStart_[v]; e < outStart_[v + 1]; ++e) {
    // In a 2-mode network a row vertex has only out lines and a column vertex only in lines, so
    // ColOf and RowOf are each applied to a vertex of the right mode.
    const int c = ColOf(outOther_[e]);
    const double x = outValue_[e];
    if (x > 0) outPos_[c] += x;
    else outNeg_[c] += -x;
  }
  for (std::int64_t e = inStart_[v]; e < inStart_[v + 1]; ++e) {
    const int r = RowOf(inOther_[e]);
    const double x = inValue_[e];
    if (x > 0) inPos_[r] += x;
    else inNeg_[r] += -x;
  }
}

// Adds (sign 1) or takes away (sign -1) vertex v as a member of the cluster,
// with the sums of VertexSums.
void BlockSearch::Place(int v, int cluster, double sign) {
  // The cluster is a class number counted from 1, with the column classes after the row classes.
  // cls_ is left alone: the caller must set it once a move is final.
  if (TwoMode()) {
    // One pass over the cells the vertex changes: sums, penalty, errors.
    if (IsRow(v)) {
      const int r = cluster - 1;
      rsize_[r] += static_cast<int>(sign);
      for (int c = 0; c < cols_; ++c) {
        pos_[Cell(r, c)] += sign * outPos_[c];
        neg_[Cell(r, c)] += sign * outNeg_[c];
        // The size was changed before the loop, so the penalty and then the cell's errors follow
        // from the new size. A row vertex alters one row only, because the column sizes stay the
        // same.
        penalty_[Cell(r, c)] = PenaltyTerm(r, c);
        RefreshCell(r, c);
      }
    } else {
      const int c = cluster - kr_ - 1;
      csize_[c] += static_cast<int>(sign);
      for (int r = 0; r < rows_; ++r) {
        pos_[Cell(r, c)] += sign * inPos_[r];
        neg_[Cell(r, c)] += sign * inNeg_[r];
        penalty_[Cell(r, c)] = PenaltyTerm(r, c);
        RefreshCell(r, c);
      }
    }
    return;
  }
  // A 1-mode cluster is both a row and a column of the matrix, so its new size changes the
  // penalties along both.
  const int y = cluster - 1;
  rsize_[y] += static_cast<int>(sign);
  PenaltyRow(y);
  PenaltyColumn(y);
  for (int i = 0; i < rows_; ++i) {
    // For i equal to y, both pairs of statements hit the diagonal cell: first the lines from v to
    // its fellow members, then the lines from them to v. An edge is in both lists and counts
    // twice, as in BlockSums.
    pos_[Cell(y, i)] += sign * outPos_[i];
    neg_[Cell(y, i)] += sign * outNeg_[i];
    pos_[Cell(i, y)] += sign * inPos_[i];
    neg_[Cell(i, y)] += sign * inNeg_[i];
  }
  // Loops always lie on the diagonal of the vertex's own cluster, so they move with it and are
  // added once, outside the loop above.
  pos_[Cell(y, y)] += sign * loopPos_[v];
  neg_[Cell(y, y)] += sign * loopNeg_[v];
  RefreshRow(y);
  RefreshColumn(y);
}

// Any character other than these three leaves the block free to take its better sign.
char BlockSearch::ModelCell(int i, int j) const {
  const char c = grid_[Cell(i, j)];
  return c == '0' || c == 'P' || c == 'N' ? c : ' ';
}

// A diagonal block that must be positive cannot escape to the negative side, so its negative
// values count even where the positive ones are fewer.
double BlockSearch::NonNullError(int i, int j) const {
  if (s_.kind == BlockKind::Relaxed && s_.positiveDiagonal && i == j)
    return s_.alpha * neg_[Cell(i, j)];
  return SignedError(i, j);
}

// Prespecified runs follow the model and ignore null_; the others follow the flags left by the
// last TotalError call.
double BlockSearch::CellError(int i, int j) const {
  if (Prespecified()) {
    switch (ModelCell(i, j)) {
      case '0': return NullError(i, j);
      case 'P': return s_.alpha * neg_[Cell(i, j)];
      case 'N': return (1 - s_.alpha) * pos_[Cell(i, j)];
      default: return SignedError(i, j);
    }
  }
  if (null_[Cell(i, j)]) return NullError(i, j);
  return NonNullError(i, j);
}

double BlockSearch::TotalError(double bound) {
  // With nothing to choose, the bound is ignored and the full total returned. The flags are
  // cleared so that CellError reads no block as null.
  if (Prespecified() || s_.nullBlocks <= 0) {
    if (!Prespecified()) std::fill(null_.begin(), null_.end(), 0);
    double total = 0;
    for (int i = 0; i < rows_; ++i)
      for (int j = 0; j < cols_; ++j) total += CellError(i, j);
    return total;
  }
  // The cells of the smallest null-block errors, the first in row-major
  // order among equal ones, become the null blocks: a sorted selection of
  // the few wanted, or a partial sort when many are.
  for (const auto& [e, c] : candidates_) null_[static_cast<std::size_t>(c)] = 0;
  candidates_.clear();
  // The location may allow fewer cells than are wanted: with 2 clusters and the diagonal only, a
  // request for 5 null blocks yields 2.
  std::size_t allowedCells = 0;
  const std::size_t wanted = static_cast<std::size_t>(s_.nullBlocks);
  constexpr std::size_t kFew = 32;
  const bool few = wanted <= kFew;
  const bool anywhere = TwoMode() || s_.location == 0;
  struct Held {
    double e;
    int c;
  };
  Held held[kFew];  // the few smallest so far, in order (left uninitialised)
  std::size_t count = 0;
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < cols_; ++j) {
      if (!(anywhere || (s_.location == 1 ? i == j : i != j))) continue;
      ++allowedCells;
      const int c = static_cast<int>(Cell(i, j));
      // Cells compete by their error as null blocks, not by what they would gain over a signed
      // block. The count is a demand rather than a limit: a cell can be made null although its
      // signed error is lower.
      const double e = nullError_[static_cast<std::size_t>(c)];
      if (!few) {
        candidates_.emplace_back(e, c);
        continue;
      }
      // Cells come in row-major order, so a later cell goes after the
      // equal ones already held.
      if (count == wanted) {
        // With 2 wanted and errors 3, 1, 1, 2 in cell order, the list becomes 3, then 1 3, then 1
        // 1 as the 3 drops out; the 2 is not below the last 1 and is skipped. Cells 1 and 2 are
        // chosen.
        if (!(e < held[count - 1].e)) continue;
        --count;
      }
      std::size_t q = count++;
      // Insertion from the end: larger errors shift up one slot until the new one fits, so the
      // last held entry stays the largest.
      for (; q > 0 && e < held[q - 1].e; --q) held[q] = held[q - 1];
      held[q] = {e, c};
    }
  for (std::size_t q = 0; q < count; ++q) candidates_.emplace_back(held[q].e, held[q].c);
  // In the short selection count already equals this, and the resize below changes nothing; in the
  // long one it cuts the list to the smallest cells. The pairs compare by error and then by cell,
  // so equal errors again go to the earlier cell.
  const std::size_t take = std::min(wanted, allowedCells);
  if (!few && take < candidates_.size())
    std::nth_element(candidates_.begin(), candidates_.begin() + static_cast<long>(take),
                     candidates_.end());
  candidates_.resize(take);
  for (const auto& [e, c] : candidates_) null_[static_cast<std::size_t>(c)] = 1;
  const std::size_t cells = pos_.size();
  if (bound < std::numeric_limits<double>::infinity()) {
    // The errors are never negative, so a sum in another order is within a
    // few units of the last place times the number of cells of the total;
    // four running sums instead of one chain of additions.
    auto at = [&](std::size_t c) { return null_[c] ? nullError_[c] : fitError_[c]; };
    double a = 0, b = 0, c2 = 0, d = 0;
    std::size_t c = 0;
    for (; c + 4 <= cells; c += 4) {
      a += at(c);
      b += at(c + 1);
      c2 += at(c + 2);
      d += at(c + 3);
    }
    for (; c < cells; ++c) a += at(c);
    const double estimate = (a + b) + (c2 + d);
    // The margin covers the rounding: 100 cells and an estimate of 50 give 50 x 100 x 2^-50, about
    // 4.4e-12. An estimate that exceeds the bound by less falls through to the full sum, so a move
    // is never accepted on the estimate alone.
    if (estimate - estimate * static_cast<double>(cells) * 0x1.0p-50 > bound) return estimate;
  }
  double total = 0;
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < cols_; ++j) {
      const std::size_t c = Cell(i, j);
      total += null_[c] ? nullError_[c] : fitError_[c];
    }
  return total;
}

// One sweep over the vertices in random order; each is put where the error falls most, if it falls
// at all. The cluster orders are drawn once per pass and shared by all its vertices. Returns
// whether a vertex moved.
bool BlockSearch::Pass() {
  FillRandomPermutation(st_.random, order_, n_);
  FillRandomPermutation(st_.random, rowOrder_, kr_);
  if (TwoMode()) FillRandomPermutation(st_.random, colOrder_, kc_);
  bool changed = false;
  for (int q = 1; q <= n_; ++q) {
    CheckStop();  // a pass over millions of vertices takes seconds
    const int v = order_[q];
    const bool row = IsRow(v);
    const int y = cls_[v];
    const int size = row ? rsize_[RowOf(v)] : csize_[ColOf(v)];
    // Taking a vertex away would leave the cluster below its minimum: with a minimum of 2, a
    // cluster of 2 keeps its members and one of 3 may lose one. With a minimum of 1 no cluster is
    // emptied.
    if (size <= (row ? s_.minRow : s_.minCol)) continue;
    VertexSums(v);
    // From here the vertex belongs to no cluster in the sums, and both branches after the trials
    // put it back exactly once.
    Place(v, y, -1);
    int target = 0;
    const int count = row ? kr_ : kc_;
    // The column order holds 1..kc_, so kr_ is added to get class numbers: with kr_ 3, an entry of
    // 2 stands for class 5.
    const int base = row ? 0 : kr_;
    const intarray& clusterOrder = row ? rowOrder_ : colOrder_;
    for (int t = 1; t <= count; ++t) {
      const int z = base + clusterOrder[t];
      if (z == y) continue;
      Place(v, z, 1);
      // An improvement lowers the bound for the clusters still to come, so target ends as the best
      // of them. The strict comparison leaves a vertex in place when a move gains nothing;
      // otherwise moves between equal partitions could go on without end.
      const double e = TotalError(current_);
      if (e < current_) {
        current_ = e;
        target = z;
      }
      // Each trial is undone, so that the next one again starts with the vertex outside all
      // clusters.
      Place(v, z, -1);
    }
    if (target != 0) {
      Place(v, target, 1);
      cls_[v] = target;
      changed = true;
    } else {
      Place(v, y, 1);
    }
  }
  return changed;
}

void BlockSearch::Matrix(const char* caption, const std::vector<double>& a) {
  ReportLine(st_, caption);
  std::string header = "   ";
  for (int j = 0; j < cols_; ++j) header += IntToStrWidth(ColLabel(j), 8) + "  ";
  ReportLine(st_, header);
  for (int i = 0; i < rows_; ++i) {
    std::string line = IntToStrWidth(i + 1, 4);
    for (int j = 0; j < cols_; ++j) {
      const double x = a[Cell(i, j)];
      // A value at most 0.001 above a whole number is shown without decimals; its three blanks
      // make up the same ten characters that the header gives each column.
      line += x - std::trunc(x) <= 0.001 ? RealToStr(7, 0, x) + "   " : RealToStr(10, 3, x);
    }
    ReportLine(st_, line);
  }
  ReportLine(st_, "");
}

// Besides writing the report this sets current_ to the full error of the partition, which Run
// takes as the initial error after the first call.
void BlockSearch::Analysis(const std::string& title) {
  ReportLine(st_, kDashes);
  ReportLine(st_, title);
  ReportLine(st_, "");
  if (TwoMode()) {
    ReportLine(st_, " Number of vertices in Row clusters:");
    for (int i = 0; i < rows_; ++i)
      ReportLine(st_, IntToStrWidth(i + 1, 3) + " " + IntToStrWidth(rsize_[i], 4));
    ReportLine(st_, "");
    ReportLine(st_, " Number of vertices in Col clusters:");
    for (int j = 0; j < cols_; ++j)
      ReportLine(st_, IntToStrWidth(ColLabel(j), 3) + " " + IntToStrWidth(csize_[j], 4));
  } else {
    ReportLine(st_, " Number of vertices in Clusters:");
    for (int i = 0; i < rows_; ++i)
      ReportLine(st_, IntToStrWidth(i + 1, 3) + " " + IntToStrWidth(rsize_[i], 4));
  }
  ReportLine(st_, "");
  Matrix(" Sum of positive values inside blocks - Pos(i,j):", pos_);
  Matrix(" Sum of negative values inside blocks - Neg(i,j):", neg_);
  // This call also settles which cells are null. The two tables below read those flags, so it must
  // come before them.
  current_ = TotalError();
  ReportLine(st_, "");
  ReportLine(st_, " Best fitting blocks:");
  const int width = Prespecified() ? 4 : 3;
  std::string header = "    ";
  for (int j = 0; j < cols_; ++j) header += IntToStrWidth(ColLabel(j), width);
  ReportLine(st_, header);
  for (int i = 0; i < rows_; ++i) {
    std::string line = IntToStrWidth(i + 1, 4) + (Prespecified() ? " " : "");
    for (int j = 0; j < cols_; ++j) {
      // A tie goes to positive, so a block without any lines is shown as P unless it is null or
      // fixed by the model.
      const bool positive = (1 - s_.alpha) * pos_[Cell(i, j)] >= s_.alpha * neg_[Cell(i, j)];
      if (Prespecified()) {
        const char c = ModelCell(i, j);
        // Brackets mark a block fixed by the model; a bare letter is the sign that fits a free one
        // better.
        line += c != ' ' ? std::string(" [") + c + "]" : positive ? "  P " : "  N ";
      } else if (null_[Cell(i, j)]) {
        line += "  0";
      } else if (s_.kind == BlockKind::Relaxed && s_.positiveDiagonal && i == j) {
        line += "  P";
      } else {
        line += positive ? "  P" : "  N";
      }
    }
    ReportLine(st_, line);
  }
  ReportLine(st_, "");
  const char* posNeg =
      " Block inconsistencies for Pos/Neg blocks - E(i,j) = min [ (1-alpha)*Pos(i,j), alpha*Neg(i,j) ]";
  if (s_.kind == BlockKind::Relaxed && s_.positiveDiagonal) {
    ReportLine(st_, " Block inconsistencies for Pos/Neg off diagonal blocks - E(i,j) = min [ "
                    "(1-alpha)*Pos(i,j), alpha*Neg(i,j) ]");
    ReportLine(st_, " Block inconsistencies for diagonal blocks - E(i,j) = alpha*Neg(i,j)");
  } else {
    ReportLine(st_, posNeg);
  }
  if (Prespecified() || s_.nullBlocks > 0) {
    if (TwoMode()) {
      ReportLine(st_, " Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + "
                      "alpha*Neg(i,j) + penalty*(1-r(i)c(j)/(RC))");
      ReportLine(st_, "   R - number of Rows, C - Number of Cols");
      ReportLine(st_, "   r(i) - number of vertices in i-th Row cluster, c(j) - number of "
                      "vertices in j-th Col cluster");
    } else {
      ReportLine(st_, " Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + "
                      "alpha*Neg(i,j) + penalty*(1-c(i)c(j)/(n*n))");
      ReportLine(st_, "   n - number of vertices in network");
      ReportLine(st_, "   c(i) - number of vertices in i-th cluster");
    }
    ReportLine(st_, "");
  }
  header = "  ";
  for (int j = 0; j < cols_; ++j) header += IntToStrWidth(ColLabel(j), 8) + "  ";
  ReportLine(st_, header);
  for (int i = 0; i < rows_; ++i) {
    std::string line = IntToStrWidth(i + 1, 4);
    for (int j = 0; j < cols_; ++j) line += RealToStr(10, 4, CellError(i, j));
    ReportLine(st_, line);
  }
  ReportLine(st_, "");
  ReportLine(st_, " Total inconsistency measure: " + RealToStr(0, 5, current_));
  ReportLine(st_, kDashes);
  ReportLine(st_, "");
}

// The error shown comes from current_, so Run must set that to the best error before it asks for
// titles.
std::string BlockSearch::Title(const clu1& c, int solution, bool several) const {
  const char* what = s_.kind == BlockKind::Relaxed        ? ". Balancing (Pos/Neg/Null) N"
                     : s_.kind == BlockKind::TwoMode      ? ". 2-Mode Balancing N"
                     : s_.kind == BlockKind::Prespecified ? ". Balancing (prespecified) N"
                                                          : ". 2-Mode Prespecified Balancing N";
  std::string t = Str(c.oznaka_tabele) + what + Str(net_.oznaka_tabele) + " starting with C" +
                  Str(given_.oznaka_tabele) + " [alpha=" + RealToStr(0, 2, s_.alpha) +
                  ", err=" + RealToStr(0, 2, current_);
  if (!Prespecified()) t += ", null=" + Str(s_.nullBlocks);
  if (several) t += " /" + Str(solution);
  return t + "] (" + Str(n_) + ")";
}

void BlockSearch::Run() {
  const double startTime = st_.platform.Now();
  // A count below 1 would leave no result: one repetition is run.
  const std::int32_t runs = std::max<std::int32_t>(1, s_.repetitions);
  st_.Randomize();
  clu1* result = nullptr;
  intarray resultForm, form;
  // Solutions of the best error beyond the one held in result. storedIndex finds them by hash, and
  // beyondCap keeps hashes alone, so that solutions over the limit can be counted without storing
  // their classes.
  std::vector<intarray> stored;
  std::unordered_multimap<std::uint64_t, std::size_t> storedIndex;
  std::unordered_set<std::uint64_t> beyondCap;
  std::int64_t times = 1;
  double best = 0, initial = 0;
  auto repetitionLine = [&](std::int32_t r) {
    ReportLine(st_, " Repetition: " + IntToStrWidth(r, 7) +
                        ". Total inconsistency measure: " + RealToStr(0, 5, current_));
  };
  // A smaller error makes all solutions collected so far worthless. The new one goes into result
  // and resultForm, not into stored, which is why the counts below add 1.
  auto newBest = [&](std::int32_t r) {
    best = current_;
    stored.clear();
    storedIndex.clear();
    beyondCap.clear();
    times = 1;
    NormalForm(cls_, result->p);
    NormalForm(cls_, resultForm);
    repetitionLine(r);
  };
  for (std::int32_t r = 1; r <= runs; ++r) {
    const double now = st_.platform.Now();
    // The clock counts in days, so 86400 turns the difference into seconds: a progress line
    // appears only when more than ten have passed since the last.
    if ((now - st_.LastProgressTime) * 86400.0 > 10.0) {
      ReportLine(st_, " " + Str(std::llround(std::nearbyint(100.0 * r / runs))) +
                          "% finished. Time spent: " + ElapsedText(startTime, now).substr(0, 50));
      st_.LastProgressTime = now;
    }
    if (r == 1) {
      cls_ = given_.p;
      // The first partition is made before the search and reused for each better solution, so it
      // is the one RunAndLog finds right after the partitions that existed before.
      result = NewPartition(st_, n_, true);
      result->p = cls_;
      NormalForm(cls_, resultForm);
    } else if (TwoMode()) {
      RandomTwoModePartition(st_.random, cls_, scratch_, m_, n_ - m_, kr_, kc_);
      if (!Prespecified()) Canonical(cls_, cls_, stamp_, n_);
    } else {
      RandomPartition(st_.random, cls_, scratch_, n_, kr_);
      if (!Prespecified()) Canonical(cls_, cls_, stamp_, n_);
    }
    BlockSums();
    if (r == 1) {
      Analysis(" Analysis of the initial partition:");
      best = initial = current_;
      ReportLine(st_, " Optimization...");
    } else {
      current_ = TotalError();
      // A random start can already beat the best error, and it is recorded before the local search
      // improves it. cls_ may be copied straight into resultForm because it is in normal form at
      // this point.
      if (current_ < best) {
        result->p = cls_;
        resultForm = cls_;
        best = current_;
        stored.clear();
        storedIndex.clear();
        beyondCap.clear();
        times = 1;
        repetitionLine(r);
      }
    }
    // Passes repeat until one moves no vertex, so the result cannot be improved by any single move
    // that the minimum sizes allow.
    while (Pass()) {
    }
    if (current_ < best) {
      newBest(r);
    } else if (current_ == best) {
      if (r > 1) ++times;
      NormalForm(cls_, form);
      if (form == resultForm) continue;
      const std::uint64_t h = HashClasses(form, n_);
      bool known = false;
      auto [from, to] = storedIndex.equal_range(h);
      // Different partitions may share a hash, so it only narrows the candidates and the full
      // comparison decides.
      for (auto it = from; it != to && !known; ++it) known = stored[it->second] == form;
      if (known) continue;
      // The added 1 is the solution in result: with the limit of 1000, stored takes at most 999.
      if (stored.size() + 1 >= static_cast<std::size_t>(kMaxSignedSolutions)) {
        beyondCap.insert(h);
        continue;
      }
      storedIndex.emplace(h, stored.size());
      stored.push_back(form);
      repetitionLine(r);
    }
  }

  ReportLine(st_, " ");
  const std::string count = Str(static_cast<std::int64_t>(stored.size()) + 1);
  const std::string plural = stored.empty() ? " partition" : " partitions";
  if (s_.kind == BlockKind::TwoMode)
    ReportLine(st_, " " + count + plural + " with " + RealToStr(0, 5, best) +
                        " inconsistencies found.");
  else
    ReportLine(st_, " " + count + plural + " with total inconsistency measure " +
                        RealToStr(0, 5, best) + " found.");
  if (!beyondCap.empty())
    ReportLine(st_, " Only the first " + Str(kMaxSignedSolutions) + " of " +
                        Str(static_cast<std::int64_t>(stored.size() + 1 + beyondCap.size())) +
                        " solutions found were made into partitions.");
  // cls_ still holds the outcome of the last repetition, so the first best partition is loaded and
  // its sums rebuilt before it is analysed.
  cls_ = result->p;
  BlockSums();
  Analysis(" Analysis of the first obtained best partition:");
  // Analysis has just overwritten current_ with its own total; the titles are to show the error
  // the search found.
  current_ = best;
  const std::string measure = s_.kind == BlockKind::TwoModePrespecified
                                  ? "total inconsistency measuretotal inconsistency measure "
                                  : "total inconsistency measure ";
  ReportLine(st_, " Partitions with " + measure + RealToStr(0, 5, best) + " found " + Str(times) +
                      " times. Attraction rate = " +
                      RealToStr(0, 5, 100.0 * static_cast<double>(times) / runs) + ".");
  // Without an initial error there is nothing to reduce, and the division would fail. From 8 to 2
  // the reduction is (8 - 2) / 8 = 0.75.
  if (initial > 0)
    ReportLine(st_, " Proportional reduction of error = " +
                        RealToStr(0, 5, (initial - best) / initial) + ".");
  ReportLine(st_, " ");
  const bool several = !stored.empty();
  // Titles can be written only now, since they need the final error and whether there are several
  // solutions. The first is number 1 and the stored ones go on from 2.
  result->vsebina = Title(*result, 1, several);
  int u = 1;
  for (const intarray& f : stored) {
    clu1* c = NewPartition(st_, n_, true);
    c->p = f;
    c->vsebina = Title(*c, ++u, true);
  }
}

// Both pointers are dereferenced unchecked, so a current network and partition must exist when a
// worker is called.
void RunBlockSearch(State& st, const BlockSettings& s) {
  BlockSearch search(st, *st.CurrentNetwork, *st.CurrentPartition, s);
  search.Run();
}

std::string LogTail(const State& st, const clu1& given, const BlockSettings& s,
                    std::int32_t fifth) {
  // The fifth field depends on the command: the location for the 1-mode lines, the minimum column
  // cluster size for the 2-mode line. Alpha and the penalty are narrowed to single precision, as
  // the options hold them.
  const net1& net = *st.CurrentNetwork;
  return " " + Str(net.oznaka_tabele) + " " + Str(given.oznaka_tabele) + " [" +
         Str(s.repetitions) + " " + LoggedSingle(static_cast<float>(s.alpha), 3) + " " +
         Str(s.nullBlocks) + " " + Str(s.minRow) + " " + Str(fifth) + " " + LoggedSingle(static_cast<float>(s.penalty), 5) + "] (" +
         Str(net.dimen) + ")";
}

// The report lines before the search.
void Parameters(State& st, const BlockSettings& s, const clu1& given) {
  const net1& net = *st.CurrentNetwork;
  const bool twoMode = s.kind == BlockKind::TwoMode || s.kind == BlockKind::TwoModePrespecified;
  if (twoMode) {
    const int m = std::min(net.dimen2, net.dimen);
    const int kr = LargestClass(given, 1, m);
    ReportLine(st, " Number of ROW clusters: " + Str(kr));
    ReportLine(st, " Number of COL clusters: " + Str(LargestClass(given, m + 1, net.dimen) - kr));
    ReportLine(st, " Alpha: " + RealToStr(0, 3, s.alpha));
    ReportLine(st, " Min size of ROW clusters: " + Str(s.minRow));
    ReportLine(st, " Min size of COL clusters: " + Str(s.minCol));
    if (s.kind == BlockKind::TwoMode) ReportLine(st, " Number of Null blocks: " + Str(s.nullBlocks));
    ReportLine(st, " Penalty for small Null blocks: " + RealToStr(0, 3, s.penalty));
    return;
  }
  // The same lower limit of 1 as in the BlockSearch constructor, so the report shows the number of
  // clusters the search works with.
  ReportLine(st, " Number of clusters: " + Str(std::max(1, LargestClass(given, 1, net.dimen))));
  ReportLine(st, " Alpha: " + RealToStr(0, 3, s.alpha));
  ReportLine(st, " Min size of clusters: " + Str(s.minRow));
  if (s.kind == BlockKind::Prespecified) {
    ReportLine(st, " Penalty for small Null blocks: " + RealToStr(0, 3, s.penalty));
    return;
  }
  ReportLine(st, " Number of Null blocks: " + Str(s.nullBlocks));
  // Penalty and location have no effect without null blocks, so they are reported only when some
  // are wanted.
  if (s.nullBlocks > 0) {
    ReportLine(st, " Penalty for small Null blocks: " + RealToStr(0, 3, s.penalty));
    ReportLine(st, s.location == 1   ? " Null blocks located only on the diagonal."
                   : s.location == 2 ? " Null blocks located only off the diagonal."
                                     : " Null blocks located anywhere.");
  }
}

// The location and the positive diagonal keep their defaults here; BalanceRelaxed sets them
// afterwards.
BlockSettings Settings(BlockKind kind, std::int32_t repetitions, std::int32_t nullBlocks,
                       std::int32_t minRow, std::int32_t minCol, double alpha, double penalty) {
  BlockSettings s;
  s.kind = kind;
  s.repetitions = repetitions;
  s.nullBlocks = nullBlocks;
  s.minRow = minRow;
  s.minCol = minCol;
  s.alpha = alpha;
  s.penalty = penalty;
  return s;
}

// Runs the search; a keyword given logs the line with the fifth field.
void RunAndLog(State& st, const BlockSettings& s, const std::string& keyword,
               std::int32_t fifth) {
  // Taken before the search, because the search makes new partitions and leaves the last of them
  // current. The log line has to name the partition the run started from.
  const clu1& given = *st.CurrentPartition;
  Parameters(st, s, given);
  const std::string tail = LogTail(st, given, s, fifth);
  // The old count is the index of the first partition the run adds, and that one is named in the
  // log line.
  const std::size_t before = st.Partitions.size();
  RunBlockSearch(st, s);
  if (!keyword.empty() && st.Partitions.size() > before)
    LogLine(st, "C " + Str(st.Partitions[before]->oznaka_tabele) + " " + keyword + tail);
}

}  // namespace

void BalanceRelaxed(State& st, std::int32_t repetitions, std::int32_t nullBlocks,
                    std::int32_t minClusterSize, double alpha, double penalty,
                    std::int32_t location, bool positiveDiagonal) {
  BlockSettings s = Settings(BlockKind::Relaxed, repetitions, nullBlocks, minClusterSize,
                             minClusterSize, alpha, penalty);
  s.location = location;
  s.positiveDiagonal = positiveDiagonal;
  // The diagonal setting has no field of its own in the logged line; the keyword carries it.
  RunAndLog(st, s, positiveDiagonal ? "BALANCE1P" : "BALANCE1M", location);
}

void BalanceTwoMode(State& st, std::int32_t repetitions, std::int32_t nullBlocks,
                    std::int32_t minRowClusterSize, double alpha, double penalty,
                    std::int32_t minColClusterSize) {
  RunAndLog(st,
            Settings(BlockKind::TwoMode, repetitions, nullBlocks, minRowClusterSize,
                     minColClusterSize, alpha, penalty),
            "BALANCE2M", minColClusterSize);
}

// No null blocks are asked for, since the model's 0 cells decide them. The empty keyword keeps
// RunAndLog from logging a line.
void BalancePrespecified(State& st, std::int32_t repetitions, std::int32_t minClusterSize,
                         double alpha, double penalty) {
  RunAndLog(st,
            Settings(BlockKind::Prespecified, repetitions, 0, minClusterSize, minClusterSize,
                     alpha, penalty),
            "", 0);
}

void BalanceTwoModePrespecified(State& st, std::int32_t repetitions,
                                std::int32_t minRowClusterSize, std::int32_t minColClusterSize,
                                double alpha, double penalty) {
  RunAndLog(st,
            Settings(BlockKind::TwoModePrespecified, repetitions, 0, minRowClusterSize,
                     minColClusterSize, alpha, penalty),
            "", 0);
}

}  // namespace vexal
