// The criterion of a partition of a 0/1 matrix.
#include "blockmodel/block_evaluation.h"

#include <algorithm>

namespace vexal {

// ======================================================================
// 1-mode
// ======================================================================

OneModeBlockEvaluator::OneModeBlockEvaluator(const BinaryMatrix& matrix, BlockCriterionSetup setup)
    : m_(matrix), setup_(setup), n_(matrix.rows) {
  // The matrix is held by reference and read again later, so it must outlive the evaluator and
  // stay unchanged: these neighbour lists are built from it only once. It must also be square,
  // because n_ serves as both row count and row stride.
  outAdj_.resize(n_);
  inAdj_.resize(n_);
  asymAdj_.resize(n_);
  loop_.assign(n_, 0);
  for (int x = 0; x < n_; ++x) {
    loop_[x] = m_.cells[static_cast<std::size_t>(x) * n_ + x];
    for (int w = 0; w < n_; ++w) {
      if (w == x) continue;
      const std::uint8_t xw = m_.cells[static_cast<std::size_t>(x) * n_ + w];
      const std::uint8_t wx = m_.cells[static_cast<std::size_t>(w) * n_ + x];
      if (xw != 0) outAdj_[x].push_back(w);
      if (wx != 0) inAdj_[x].push_back(w);
      // The test is symmetric, so when x lists w, w lists x too. Remove and Insert rely on this
      // when they walk the list of the moving vertex to correct the counts of the others.
      if (xw != wx) asymAdj_[x].push_back(w);
    }
  }
}

// Starts afresh from a partition: sizes first, since the block statistics read them, then counts,
// then block errors, then the total. Cluster numbers must lie in 1..k, as they are used as indices
// without a check.
void OneModeBlockEvaluator::SetPartition(const std::vector<int>& cluster, int k) {
  k_ = k;
  cl_ = cluster;
  // Vertices for which a short input vector has no entry fall into cluster 1.
  cl_.resize(n_ + 1, 1);
  size_.assign(kMaxBlockClusters + 1, 0);
  for (int v = 1; v <= n_; ++v) ++size_[cl_[v]];
  Build();
  EvaluateAll();
  Sum();
}

// Sets up the state for the current cl_. Full mode only scans the block statistics and leaves the
// incremental counters untouched; incremental mode fills the per-vertex counts first and then
// derives the block sums and histograms from them.
void OneModeBlockEvaluator::Build() {
  const std::size_t kk = static_cast<std::size_t>(k_) * k_;
  choice_.assign(kk, BlockChoice{});
  pairError_.assign(kk, 0.0);
  pairMark_.assign(kk, 0);
  if (!setup_.incremental) {
    ScanAll();
    return;
  }
  const int k = k_;
  out_.assign(static_cast<std::size_t>(n_) * k, 0);
  in_.assign(static_cast<std::size_t>(n_) * k, 0);
  asy_.assign(static_cast<std::size_t>(n_) * k, 0);
  st_.assign(kk, 0);
  fc_.assign(kk, 0);
  loops_.assign(k, 0);
  // Each block owns n + 1 consecutive bins, one for every possible sum 0..n. The bin of sum s in
  // block ab is ab * (n + 1) + s; with n = 4, block 2 starts at bin 10.
  hr_.assign(kk * (n_ + 1), 0);
  hc_.assign(kk * (n_ + 1), 0);
  mr_.assign(kk, 0);
  mc_.assign(kk, 0);
  for (int x = 0; x < n_; ++x) {
    const int cx = cl_[x + 1] - 1;
    // An arc x -> w counts in the out-count of x towards w's cluster and in the in-count of w from
    // x's cluster, so walking outAdj_ alone fills both tables. Loops are not in the lists and are
    // added below.
    for (int w : outAdj_[x]) {
      ++out_[x * k + cl_[w + 1] - 1];
      ++in_[w * k + cx];
    }
    for (int w : asymAdj_[x]) ++asy_[x * k + cl_[w + 1] - 1];
    out_[x * k + cx] += loop_[x];
    in_[x * k + cx] += loop_[x];
    loops_[cx] += loop_[x];
  }
  // Needs the finished per-vertex counts, because a histogram takes a vertex's whole sum at once.
  // Ones are added to st_ by rows only; adding the column sums too would count each cell twice.
  for (int x = 0; x < n_; ++x) {
    const int cx = cl_[x + 1] - 1;
    for (int b = 0; b < k; ++b) {
      RowInc(cx * k + b, out_[x * k + b]);
      st_[cx * k + b] += out_[x * k + b];
      fc_[cx * k + b] += asy_[x * k + b];
    }
    for (int a = 0; a < k; ++a) ColInc(a * k + cx, in_[x * k + a]);
  }
}

// Computes with plain loops over all vertices what Stats derives from the counters; the two must
// agree field by field for both modes to give the same criterion.
BlockStats OneModeBlockEvaluator::ScanStats(int a, int b) const {
  // a, b 1-based: the block straight from the matrix.
  BlockStats s;
  std::vector<int> colSum(n_ + 1, 0);
  for (int v = 1; v <= n_; ++v) {
    if (cl_[v] != a) continue;
    ++s.nr;
    int rowSum = 0;
    for (int w = 1; w <= n_; ++w) {
      if (cl_[w] != b) continue;
      const int x = m_.At(v, w);
      rowSum += x;
      colSum[w] += x;
      // Counts cells that differ from their mirror cell. On the diagonal of the matrix both are
      // the same cell, so a loop adds nothing.
      s.f += x != m_.At(w, v) ? 1 : 0;
    }
    s.st += rowSum;
    if (rowSum > 0) ++s.pr;
    s.mr = std::max(s.mr, rowSum);
    if (a == b) s.e += m_.At(v, v);
  }
  for (int w = 1; w <= n_; ++w) {
    if (cl_[w] != b) continue;
    ++s.nc;
    if (colSum[w] > 0) ++s.pc;
    s.mc = std::max(s.mc, colSum[w]);
  }
  s.size = static_cast<std::int64_t>(size_[a]) * size_[b];
  s.diagonal = a == b;
  // Inside a diagonal block both cells of an asymmetric pair are visited: with only the arc 1 -> 2
  // in the cluster, (1,2) and (2,1) each add 1, and 2 / 2 gives one pair.
  if (a == b) s.f /= 2;
  return s;
}

void OneModeBlockEvaluator::ScanAll() {
  scanned_.assign(static_cast<std::size_t>(k_) * k_, BlockStats{});
  for (int a = 1; a <= k_; ++a)
    for (int b = 1; b <= k_; ++b) scanned_[(a - 1) * k_ + (b - 1)] = ScanStats(a, b);
}

// Block (a, b) sits at (a - 1) * k + (b - 1), so with k = 4 block (2, 3) is at 6. Full mode
// returns the last scan, which is why every change there must rescan before evaluating.
BlockStats OneModeBlockEvaluator::Stats(int a, int b) const {
  const int ab = (a - 1) * k_ + (b - 1);
  if (!setup_.incremental) return scanned_[ab];
  BlockStats s;
  s.nr = size_[a];
  s.nc = size_[b];
  s.st = st_[ab];
  // Bin 0 holds the rows without a one, so the rest are the non-empty rows: a cluster of 5 with 3
  // in bin 0 has 2. This holds only while the bins of a block add up to the cluster size.
  s.pr = size_[a] - hr_[static_cast<std::size_t>(ab) * (n_ + 1)];
  s.pc = size_[b] - hc_[static_cast<std::size_t>(ab) * (n_ + 1)];
  s.mr = mr_[ab];
  s.mc = mc_[ab];
  s.size = static_cast<std::int64_t>(size_[a]) * size_[b];
  s.diagonal = a == b;
  s.e = a == b ? loops_[a - 1] : 0;
  // fc_ holds asymmetric pairs of a diagonal block twice, once from each end, and is halved only
  // here; the updates must keep counting both ends.
  s.f = a == b ? fc_[ab] / 2 : fc_[ab];
  return s;
}

// Histograms of the row sums (and column sums) of every block; the largest
// sum follows them.
void OneModeBlockEvaluator::RowInc(int block, int s) {
  ++hr_[static_cast<std::size_t>(block) * (n_ + 1) + s];
  if (s > mr_[block]) mr_[block] = s;
}
// When the last row with the largest sum leaves, the maximum walks down to the next occupied bin.
// With sums 5 and 2, removing 5 steps over 4 and 3 and stops at 2; an empty block ends at 0.
void OneModeBlockEvaluator::RowDec(int block, int s) {
  const int* h = &hr_[static_cast<std::size_t>(block) * (n_ + 1)];
  --hr_[static_cast<std::size_t>(block) * (n_ + 1) + s];
  if (s == mr_[block])
    while (mr_[block] > 0 && h[mr_[block]] == 0) --mr_[block];
}
void OneModeBlockEvaluator::ColInc(int block, int s) {
  ++hc_[static_cast<std::size_t>(block) * (n_ + 1) + s];
  if (s > mc_[block]) mc_[block] = s;
}
void OneModeBlockEvaluator::ColDec(int block, int s) {
  const int* h = &hc_[static_cast<std::size_t>(block) * (n_ + 1)];
  --hc_[static_cast<std::size_t>(block) * (n_ + 1) + s];
  if (s == mc_[block])
    while (mc_[block] > 0 && h[mc_[block]] == 0) --mc_[block];
}

// Takes vertex x (0-based) out of cluster c (0-based): first its row and its
// column leave the blocks, then the counts of its neighbours towards c drop.
void OneModeBlockEvaluator::Remove(int x, int c) {
  const int k = k_;
  // The histograms must give up exactly the sums they were given, so this runs before the loop of
  // x is taken out of out_ and in_ at the end.
  for (int b = 0; b < k; ++b) {
    const int s = out_[x * k + b];
    RowDec(c * k + b, s);
    st_[c * k + b] -= s;
    fc_[c * k + b] -= asy_[x * k + b];
  }
  // In block (c, c) the row and the column of x cross in the cell (x, x). With 3 ones in the row,
  // 2 in the column and a loop, 3 + 2 - 1 = 4 ones leave.
  for (int a = 0; a < k; ++a) {
    const int s = in_[x * k + a];
    ColDec(a * k + c, s);
    // The cell (x, x) left with the row already.
    st_[a * k + c] -= s - (a == c ? loop_[x] : 0);
    fc_[a * k + c] -= asy_[x * k + a];
  }
  loops_[c] -= loop_[x];
  --size_[c + 1];
  // A neighbour's sum has changed, so it moves from its old bin to the one below. The neighbour's
  // own cluster is looked up in cl_; x is not in its own list, so its stale entry there does no
  // harm.
  for (int w : outAdj_[x]) {
    int& s = in_[w * k + c];
    const int block = c * k + cl_[w + 1] - 1;
    ColDec(block, s);
    --s;
    ColInc(block, s);
  }
  for (int y : inAdj_[x]) {
    int& s = out_[y * k + c];
    const int block = (cl_[y + 1] - 1) * k + c;
    RowDec(block, s);
    --s;
    RowInc(block, s);
  }
  for (int w : asymAdj_[x]) --asy_[w * k + c];
  // From here until Insert, x belongs to no cluster in the counters while cl_ still names c. Every
  // Remove therefore has to be followed by an Insert before anything is evaluated.
  out_[x * k + c] -= loop_[x];
  in_[x * k + c] -= loop_[x];
}

// The reverse of Remove: vertex x joins cluster t.
void OneModeBlockEvaluator::Insert(int x, int t) {
  const int k = k_;
  // The loop of x now counts towards t and must be in place before the row and column sums of x
  // enter the histograms below.
  out_[x * k + t] += loop_[x];
  in_[x * k + t] += loop_[x];
  for (int w : asymAdj_[x]) ++asy_[w * k + t];
  for (int y : inAdj_[x]) {
    int& s = out_[y * k + t];
    const int block = (cl_[y + 1] - 1) * k + t;
    RowDec(block, s);
    ++s;
    RowInc(block, s);
  }
  for (int w : outAdj_[x]) {
    int& s = in_[w * k + t];
    const int block = t * k + cl_[w + 1] - 1;
    ColDec(block, s);
    ++s;
    ColInc(block, s);
  }
  ++size_[t + 1];
  loops_[t] += loop_[x];
  cl_[x + 1] = t + 1;
  for (int b = 0; b < k; ++b) {
    const int s = out_[x * k + b];
    RowInc(t * k + b, s);
    st_[t * k + b] += s;
    fc_[t * k + b] += asy_[x * k + b];
  }
  for (int a = 0; a < k; ++a) {
    const int s = in_[x * k + a];
    ColInc(a * k + t, s);
    st_[a * k + t] += s - (a == t ? loop_[x] : 0);
    fc_[a * k + t] += asy_[x * k + a];
  }
}

// Blocks (a, b) and (b, a) are evaluated together and share one error, stored in the slot with a
// <= b. A diagonal block has no partner and is evaluated alone.
void OneModeBlockEvaluator::EvaluatePair(int a, int b) {
  // a <= b, 0-based.
  const BlockModelTable& m = *setup_.model;
  const int ab = a * k_ + b, ba = b * k_ + a;
  if (a == b) {
    choice_[ab] = BestBlockType(Stats(a + 1, a + 1), m.Allowed(a + 1, a + 1),
                                m.Penalty(a + 1, a + 1), *setup_.types, *setup_.rules);
    pairError_[ab] = choice_[ab].error;
    return;
  }
  pairError_[ab] = BlockPairError(Stats(a + 1, b + 1), Stats(b + 1, a + 1), m.Allowed(a + 1, b + 1),
                                  m.Allowed(b + 1, a + 1), m.Penalty(a + 1, b + 1),
                                  m.Penalty(b + 1, a + 1), *setup_.types, *setup_.rules,
                                  choice_[ab], choice_[ba]);
}

void OneModeBlockEvaluator::EvaluateAll() {
  for (int a = 0; a < k_; ++a)
    for (int b = a; b < k_; ++b) EvaluatePair(a, b);
}

// The pairs that hold cluster c or t, each saved once for Undo.
void OneModeBlockEvaluator::EvaluateClusters(int c, int t) {
  // All affected pairs are saved before any is evaluated again, so the saved values are the old
  // ones. With k = 3, c = 0 and t = 2 these are (0,0), (0,2), (0,1), (1,2) and (2,2).
  last_.pairs.clear();
  for (int x = 0; x < k_; ++x) {
    for (int y : {c, t}) {
      const int a = std::min(x, y), b = std::max(x, y);
      const int ab = a * k_ + b;
      // The mark drops repeats such as (c, t), which is met from both ends, and all second hits
      // when c equals t. The marks are cleared below so that the next call starts from zeros.
      if (pairMark_[ab] != 0) continue;
      pairMark_[ab] = 1;
      last_.pairs.push_back({a, b, pairError_[ab], choice_[ab], choice_[b * k_ + a]});
    }
  }
  for (const SavedPair& p : last_.pairs) {
    pairMark_[p.a * k_ + p.b] = 0;
    EvaluatePair(p.a, p.b);
  }
}

// Adds all errors again instead of correcting the old total by a difference, as floating-point
// rounding would otherwise depend on the path of moves taken.
void OneModeBlockEvaluator::Sum() {
  double total = 0;
  for (int a = 0; a < k_; ++a)
    for (int b = a; b < k_; ++b) total += pairError_[a * k_ + b];
  if (setup_.constraints != nullptr && !setup_.constraints->empty())
    total += OneModeConstraintPenalty(*setup_.constraints, cl_, size_);
  total_ = total;
}

// Records the old cluster and total before changing anything, with w = 0 to tell Undo that a
// single vertex moved. A target equal to the present cluster takes the vertex out and puts it
// back.
double OneModeBlockEvaluator::Move(int v, int target) {
  const int from = cl_[v];
  last_.v = v;
  last_.from = from;
  last_.w = 0;
  last_.total = total_;
  if (setup_.incremental) {
    Remove(v - 1, from - 1);
    Insert(v - 1, target - 1);
    EvaluateClusters(from - 1, target - 1);
  } else {
    --size_[from];
    ++size_[target];
    cl_[v] = target;
    ScanAll();
    EvaluateAll();
  }
  Sum();
  return total_;
}

// Made of two complete moves. The second looks up cl_ with u already in its new cluster, which
// keeps the counts right when u and w are neighbours.
double OneModeBlockEvaluator::Swap(int u, int w) {
  const int cu = cl_[u], cw = cl_[w];
  last_.v = u;
  last_.from = cu;
  last_.w = w;
  last_.wFrom = cw;
  last_.total = total_;
  if (setup_.incremental) {
    Remove(u - 1, cu - 1);
    Insert(u - 1, cw - 1);
    Remove(w - 1, cw - 1);
    Insert(w - 1, cu - 1);
    EvaluateClusters(cu - 1, cw - 1);
  } else {
    // The sizes stay as they are, since each cluster loses one vertex and gains one.
    cl_[u] = cw;
    cl_[w] = cu;
    ScanAll();
    EvaluateAll();
  }
  Sum();
  return total_;
}

// Goes back one step only: the record is cleared at the end, so a second call in a row does
// nothing.
void OneModeBlockEvaluator::Undo() {
  const int v = last_.v, from = last_.from, w = last_.w, wFrom = last_.wFrom;
  if (v == 0) return;
  if (setup_.incremental) {
    // After a swap w sits in the former cluster of u, hence the removal from `from`. The counters
    // are moved back by integer steps, while errors and choices are copied from the saved pairs
    // without evaluating.
    if (w != 0) {
      Remove(w - 1, from - 1);
      Insert(w - 1, wFrom - 1);
    }
    Remove(v - 1, cl_[v] - 1);
    Insert(v - 1, from - 1);
    for (auto p = last_.pairs.rbegin(); p != last_.pairs.rend(); ++p) {
      pairError_[p->a * k_ + p->b] = p->error;
      choice_[p->a * k_ + p->b] = p->ab;
      choice_[p->b * k_ + p->a] = p->ba;
    }
  } else {
    if (w != 0) {
      cl_[w] = wFrom;
      cl_[v] = from;
    } else {
      --size_[cl_[v]];
      ++size_[from];
      cl_[v] = from;
    }
    ScanAll();
    EvaluateAll();
  }
  // The saved total is put back rather than summed again, so it is the earlier value to the last
  // bit.
  total_ = last_.total;
  last_.v = 0;
}

// ======================================================================
// 2-mode
// ======================================================================

TwoModeBlockEvaluator::TwoModeBlockEvaluator(const BinaryMatrix& matrix, BlockCriterionSetup setup)
    : m_(matrix), setup_(setup), f_(matrix.rows), s_(matrix.columns) {
  // Each one is listed under its row and its column, so that a moving row or column visits only
  // its own ones. The lists are not refreshed if the matrix changes later.
  rowAdj_.resize(f_);
  colAdj_.resize(s_);
  for (int i = 0; i < f_; ++i)
    for (int j = 0; j < s_; ++j)
      if (m_.cells[static_cast<std::size_t>(i) * s_ + j] != 0) {
        rowAdj_[i].push_back(j);
        colAdj_[j].push_back(i);
      }
}

// Rows and columns have separate cluster numberings, each starting at 1, and entries missing from
// a short vector become cluster 1. The order of sizes, counts, errors and total matters, as each
// step reads the one before.
void TwoModeBlockEvaluator::SetPartition(const std::vector<int>& rowCluster, int kr,
                                         const std::vector<int>& colCluster, int kc) {
  kr_ = kr;
  kc_ = kc;
  rcl_ = rowCluster;
  rcl_.resize(f_ + 1, 1);
  ccl_ = colCluster;
  ccl_.resize(s_ + 1, 1);
  rsize_.assign(kMaxBlockClusters + 1, 0);
  csize_.assign(kMaxBlockClusters + 1, 0);
  for (int i = 1; i <= f_; ++i) ++rsize_[rcl_[i]];
  for (int j = 1; j <= s_; ++j) ++csize_[ccl_[j]];
  Build();
  EvaluateAll();
  Sum();
}

// Blocks are stored row by row with stride kc. The per-row counts also have stride kc, but the
// per-column counts have stride kr; mixing the two goes unnoticed only while kr equals kc.
void TwoModeBlockEvaluator::Build() {
  const std::size_t kk = static_cast<std::size_t>(kr_) * kc_;
  choice_.assign(kk, BlockChoice{});
  if (!setup_.incremental) {
    scanned_.assign(kk, BlockStats{});
    for (int a = 1; a <= kr_; ++a)
      for (int b = 1; b <= kc_; ++b) scanned_[(a - 1) * kc_ + (b - 1)] = ScanStats(a, b);
    return;
  }
  rowOut_.assign(static_cast<std::size_t>(f_) * kc_, 0);
  colIn_.assign(static_cast<std::size_t>(s_) * kr_, 0);
  st_.assign(kk, 0);
  d1_.assign(kk, 0);
  d0_.assign(kk, 0);
  // A row sum can reach S and a column sum F, so the two histograms have different strides, S + 1
  // and F + 1.
  hr_.assign(kk * (s_ + 1), 0);
  hc_.assign(kk * (f_ + 1), 0);
  mr_.assign(kk, 0);
  mc_.assign(kk, 0);
  for (int i = 0; i < f_; ++i)
    for (int j : rowAdj_[i]) {
      ++rowOut_[i * kc_ + ccl_[j + 1] - 1];
      ++colIn_[j * kr_ + rcl_[i + 1] - 1];
    }
  for (int i = 0; i < f_; ++i) {
    const int a = rcl_[i + 1] - 1;
    for (int b = 0; b < kc_; ++b) {
      HistInc(hr_, mr_, s_ + 1, a * kc_ + b, rowOut_[i * kc_ + b]);
      st_[a * kc_ + b] += rowOut_[i * kc_ + b];
    }
  }
  for (int j = 0; j < s_; ++j) {
    const int b = ccl_[j + 1] - 1;
    for (int a = 0; a < kr_; ++a) HistInc(hc_, mc_, f_ + 1, a * kc_ + b, colIn_[j * kr_ + a]);
  }
  // Cells (i, i) exist only up to the smaller dimension: for 3 rows and 5 columns, three of them.
  // Each is counted in the block it falls into, as a one in d1_ or a zero in d0_.
  for (int i = 0; i < std::min(f_, s_); ++i) {
    const int block = (rcl_[i + 1] - 1) * kc_ + ccl_[i + 1] - 1;
    ++(m_.cells[static_cast<std::size_t>(i) * s_ + i] != 0 ? d1_ : d0_)[block];
  }
}

// The reference count for Stats, straight from the matrix. Both leave the fields used only by the
// 1-mode evaluator, such as e, f and diagonal, at their defaults.
BlockStats TwoModeBlockEvaluator::ScanStats(int a, int b) const {
  BlockStats s;
  std::vector<int> colSum(s_ + 1, 0);
  for (int i = 1; i <= f_; ++i) {
    if (rcl_[i] != a) continue;
    ++s.nr;
    int rowSum = 0;
    for (int j = 1; j <= s_; ++j) {
      if (ccl_[j] != b) continue;
      const int x = m_.At(i, j);
      rowSum += x;
      colSum[j] += x;
    }
    s.st += rowSum;
    if (rowSum > 0) ++s.pr;
    s.mr = std::max(s.mr, rowSum);
    if (i <= s_ && ccl_[i] == b) ++(m_.At(i, i) != 0 ? s.d1 : s.d0);
  }
  for (int j = 1; j <= s_; ++j) {
    if (ccl_[j] != b) continue;
    ++s.nc;
    if (colSum[j] > 0) ++s.pc;
    s.mc = std::max(s.mc, colSum[j]);
  }
  s.size = static_cast<std::int64_t>(rsize_[a]) * csize_[b];
  return s;
}

BlockStats TwoModeBlockEvaluator::Stats(int a, int b) const {
  const int ab = (a - 1) * kc_ + (b - 1);
  if (!setup_.incremental) return scanned_[ab];
  BlockStats s;
  s.nr = rsize_[a];
  s.nc = csize_[b];
  s.st = st_[ab];
  s.pr = rsize_[a] - hr_[static_cast<std::size_t>(ab) * (s_ + 1)];
  s.pc = csize_[b] - hc_[static_cast<std::size_t>(ab) * (f_ + 1)];
  s.mr = mr_[ab];
  s.mc = mc_[ab];
  s.size = static_cast<std::int64_t>(rsize_[a]) * csize_[b];
  s.d1 = d1_[ab];
  s.d0 = d0_[ab];
  return s;
}

void TwoModeBlockEvaluator::HistInc(std::vector<int>& h, std::vector<int>& mx, int stride,
                                    int block, int s) {
  ++h[static_cast<std::size_t>(block) * stride + s];
  if (s > mx[block]) mx[block] = s;
}

// The bin is emptied before the search, so the maximum falls only if no other row or column of the
// block has that sum.
void TwoModeBlockEvaluator::HistDec(std::vector<int>& h, std::vector<int>& mx, int stride,
                                    int block, int s) {
  const std::size_t base = static_cast<std::size_t>(block) * stride;
  --h[base + s];
  if (s == mx[block])
    while (mx[block] > 0 && h[base + mx[block]] == 0) --mx[block];
}

// Row i (0-based) from row cluster c to t.
void TwoModeBlockEvaluator::MoveRowCounts(int i, int c, int t) {
  // Row i carries its sums unchanged from the blocks of c to those of t, because the column
  // clusters stay as they are. If c equals t, every step here cancels out.
  for (int b = 0; b < kc_; ++b) {
    const int s = rowOut_[i * kc_ + b];
    HistDec(hr_, mr_, s_ + 1, c * kc_ + b, s);
    st_[c * kc_ + b] -= s;
    HistInc(hr_, mr_, s_ + 1, t * kc_ + b, s);
    st_[t * kc_ + b] += s;
  }
  // Only columns with a one in row i change: their sum towards c drops by one and towards t grows
  // by one, and each sum changes bins in its own block.
  for (int j : rowAdj_[i]) {
    const int b = ccl_[j + 1] - 1;
    int& sc = colIn_[j * kr_ + c];
    HistDec(hc_, mc_, f_ + 1, c * kc_ + b, sc);
    --sc;
    HistInc(hc_, mc_, f_ + 1, c * kc_ + b, sc);
    int& stt = colIn_[j * kr_ + t];
    HistDec(hc_, mc_, f_ + 1, t * kc_ + b, stt);
    ++stt;
    HistInc(hc_, mc_, f_ + 1, t * kc_ + b, stt);
  }
  // Rows beyond the last column have no diagonal cell. For the others the cell keeps its value and
  // its column cluster, so one count passes from block (c, b) to (t, b).
  if (i < s_) {
    const int b = ccl_[i + 1] - 1;
    std::vector<int>& d = m_.cells[static_cast<std::size_t>(i) * s_ + i] != 0 ? d1_ : d0_;
    --d[c * kc_ + b];
    ++d[t * kc_ + b];
  }
  --rsize_[c + 1];
  ++rsize_[t + 1];
  rcl_[i + 1] = t + 1;
}

// Column j (0-based) from column cluster c to t.
void TwoModeBlockEvaluator::MoveColumnCounts(int j, int c, int t) {
  for (int a = 0; a < kr_; ++a) {
    const int s = colIn_[j * kr_ + a];
    HistDec(hc_, mc_, f_ + 1, a * kc_ + c, s);
    st_[a * kc_ + c] -= s;
    HistInc(hc_, mc_, f_ + 1, a * kc_ + t, s);
    st_[a * kc_ + t] += s;
  }
  // The mirror of the row case: each row with a one in column j shifts one from its sum towards c
  // to its sum towards t, within its own row cluster a.
  for (int i : colAdj_[j]) {
    const int a = rcl_[i + 1] - 1;
    int& sc = rowOut_[i * kc_ + c];
    HistDec(hr_, mr_, s_ + 1, a * kc_ + c, sc);
    --sc;
    HistInc(hr_, mr_, s_ + 1, a * kc_ + c, sc);
    int& stt = rowOut_[i * kc_ + t];
    HistDec(hr_, mr_, s_ + 1, a * kc_ + t, stt);
    ++stt;
    HistInc(hr_, mr_, s_ + 1, a * kc_ + t, stt);
  }
  if (j < f_) {
    const int a = rcl_[j + 1] - 1;
    std::vector<int>& d = m_.cells[static_cast<std::size_t>(j) * s_ + j] != 0 ? d1_ : d0_;
    --d[a * kc_ + c];
    ++d[a * kc_ + t];
  }
  --csize_[c + 1];
  ++csize_[t + 1];
  ccl_[j + 1] = t + 1;
}

void TwoModeBlockEvaluator::EvaluateBlock(int a, int b) {
  const BlockModelTable& m = *setup_.model;
  choice_[a * kc_ + b] = BestBlockType(Stats(a + 1, b + 1), m.Allowed(a + 1, b + 1),
                                       m.Penalty(a + 1, b + 1), *setup_.types, *setup_.rules);
}

void TwoModeBlockEvaluator::EvaluateAll() {
  for (int a = 0; a < kr_; ++a)
    for (int b = 0; b < kc_; ++b) EvaluateBlock(a, b);
}

// Only the blocks in rows c and t can change when rows move. Each choice is saved just before it
// is overwritten, and the second pass is skipped when c equals t.
void TwoModeBlockEvaluator::EvaluateRows(int c, int t) {
  last_.blocks.clear();
  for (int a : {c, t}) {
    if (a == t && a == c && !last_.blocks.empty()) break;
    for (int b = 0; b < kc_; ++b) {
      last_.blocks.push_back({a * kc_ + b, choice_[a * kc_ + b]});
      EvaluateBlock(a, b);
    }
  }
}

void TwoModeBlockEvaluator::EvaluateColumns(int c, int t) {
  last_.blocks.clear();
  for (int b : {c, t}) {
    if (b == t && b == c && !last_.blocks.empty()) break;
    for (int a = 0; a < kr_; ++a) {
      last_.blocks.push_back({a * kc_ + b, choice_[a * kc_ + b]});
      EvaluateBlock(a, b);
    }
  }
}

// choice_ lies row by row, so this plain walk gives the fixed order of addition that both modes
// share.
void TwoModeBlockEvaluator::Sum() {
  double total = 0;
  for (const BlockChoice& c : choice_) total += c.error;
  if (setup_.constraints != nullptr && !setup_.constraints->empty())
    total += TwoModeConstraintPenalty(*setup_.constraints, rcl_, ccl_, rsize_, csize_, kr_);
  total_ = total;
}

// Common end of every change; c and t are 0-based, and the partition or its counters must be
// updated already. Full mode rebuilds everything and ignores which side changed.
double TwoModeBlockEvaluator::Finish(bool rowsChanged, int c, int t) {
  if (setup_.incremental) {
    if (rowsChanged) EvaluateRows(c, t);
    else EvaluateColumns(c, t);
  } else {
    Build();
    EvaluateAll();
  }
  Sum();
  return total_;
}

double TwoModeBlockEvaluator::MoveRow(int i, int target) {
  const int from = rcl_[i];
  // Taken before the update, while total_ is still the old criterion. The zeros for w mark a
  // single move, and the empty list discards the blocks saved for the previous change.
  last_ = {true, i, from, 0, 0, total_, {}};
  if (setup_.incremental) {
    MoveRowCounts(i - 1, from - 1, target - 1);
  } else {
    --rsize_[from];
    ++rsize_[target];
    rcl_[i] = target;
  }
  return Finish(true, from - 1, target - 1);
}

double TwoModeBlockEvaluator::MoveColumn(int j, int target) {
  const int from = ccl_[j];
  last_ = {false, j, from, 0, 0, total_, {}};
  if (setup_.incremental) {
    MoveColumnCounts(j - 1, from - 1, target - 1);
  } else {
    --csize_[from];
    ++csize_[target];
    ccl_[j] = target;
  }
  return Finish(false, from - 1, target - 1);
}

double TwoModeBlockEvaluator::SwapRows(int u, int w) {
  const int cu = rcl_[u], cw = rcl_[w];
  last_ = {true, u, cu, w, cw, total_, {}};
  if (setup_.incremental) {
    MoveRowCounts(u - 1, cu - 1, cw - 1);
    MoveRowCounts(w - 1, cw - 1, cu - 1);
  } else {
    // Only the labels change places; the cluster sizes are the same after a swap.
    rcl_[u] = cw;
    rcl_[w] = cu;
  }
  return Finish(true, cu - 1, cw - 1);
}

double TwoModeBlockEvaluator::SwapColumns(int u, int w) {
  const int cu = ccl_[u], cw = ccl_[w];
  last_ = {false, u, cu, w, cw, total_, {}};
  if (setup_.incremental) {
    MoveColumnCounts(u - 1, cu - 1, cw - 1);
    MoveColumnCounts(w - 1, cw - 1, cu - 1);
  } else {
    ccl_[u] = cw;
    ccl_[w] = cu;
  }
  return Finish(false, cu - 1, cw - 1);
}

// Serves rows and columns alike by picking the label and size vectors of the side that changed. It
// undoes one change and then clears the record, so repeating it has no effect.
void TwoModeBlockEvaluator::Undo() {
  if (last_.v == 0) return;
  const bool row = last_.row;
  std::vector<int>& cl = row ? rcl_ : ccl_;
  std::vector<int>& size = row ? rsize_ : csize_;
  const int v = last_.v, from = last_.from, w = last_.w, wFrom = last_.wFrom;
  if (setup_.incremental) {
    auto move = [&](int x, int c, int t) {
      if (row) MoveRowCounts(x - 1, c - 1, t - 1);
      else MoveColumnCounts(x - 1, c - 1, t - 1);
    };
    // The second half of a swap is reversed first. The present cluster is read from cl, and the
    // block choices are then copied back instead of being evaluated again.
    if (w != 0) move(w, cl[w], wFrom);
    move(v, cl[v], from);
    for (auto b = last_.blocks.rbegin(); b != last_.blocks.rend(); ++b) choice_[b->first] = b->second;
  } else {
    if (w != 0) {
      cl[w] = wFrom;
      cl[v] = from;
    } else {
      // The size of the present cluster must drop before the label is overwritten, as the label is
      // what names that cluster.
      --size[cl[v]];
      ++size[from];
      cl[v] = from;
    }
    Build();
    EvaluateAll();
  }
  total_ = last_.total;
  last_.v = 0;
}

}  // namespace vexal
