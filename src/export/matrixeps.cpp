// The adjacency matrix of the current network as an EPS picture.
#include "export/matrixeps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "export/blocks.h"
#include "export/eps.h"
#include "export/export.h"
#include "export/pstext.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::string Dec2(double x) { return RealToStr(0, 2, x); }

// Characters of a UTF-8 text (continuation bytes are not counted).
std::size_t CharCount(const std::string& s) {
  // Masking with 0xC0 keeps the top two bits, so the test gives the same result whether char is
  // signed or not. Broken UTF-8 is not detected; each byte that is not a continuation byte counts
  // as one character.
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` characters of a UTF-8 text.
std::string FirstChars(const std::string& s, std::size_t count) {
  // seen rises only on bytes that start a character, because the left side of && is tested first.
  // The loop stops at the start of character count + 1, so the last kept character keeps its
  // continuation bytes. A shorter text runs to its end and comes back whole.
  std::size_t seen = 0, k = 0;
  for (; k < s.size(); ++k)
    if ((s[k] & 0xC0) != 0x80 && seen++ == count) break;
  return s.substr(0, k);
}

// The measures of the picture in PostScript points: e is the side of a cell, f the font size, m
// the margin kept for labels on the left and below. The grid runs from m + e to W across and from
// m + e to H upwards, so W and H are its right and top edges, not the size of the page.
struct Geometry {
  int e = 30, f = 18, m = 165;
  std::size_t shown = 20;  // label characters shown (labels left/bottom)
  std::int64_t W = 0, H = 0;
};

// The smaller side of the matrix picks the cell size, and the margin follows as 5.5 cells. For 20
// rows and 40 columns the smaller is 20, so e = 20, f = 15, m = 110, W = 20 * 41 + 110 = 930 and H
// = 20 * 21 + 110 = 530.
Geometry GeometryOf(std::int64_t rows, std::int64_t columns) {
  Geometry g;
  const std::int64_t smaller = std::min(rows, columns);
  if (smaller > 25) g.e = 10, g.f = 8, g.shown = 10;
  else if (smaller > 15) g.e = 20, g.f = 15, g.shown = 15;
  g.m = static_cast<int>(std::lround(5.5 * g.e));
  g.W = g.e * (columns + 1) + g.m;
  g.H = g.e * (rows + 1) + g.m;
  return g;
}

// A full-cell square from the corner up and right.
std::string Square(const char* name, int e, const char* fill, const char* ending) {
  // The procedure starts with moveto, which takes the corner from the top of the stack; the colour
  // numbers must therefore be written before the coordinates, so that they are still there for the
  // colour operator in `ending`. The gsave keeps the path alive after fill, for the stroke.
  return std::string("/") + name + " {moveto 0 " + Num(e) + " rlineto " + Num(e) + " 0 rlineto 0 " + Num(-e) +
         " rlineto " + Num(-e) + " 0 rlineto" + fill + ending;
}

// A square of side s centred in its cell (offset o from the corner).
std::string CentredSquare(const char* name, double o, double s, const char* ending) {
  // The corner given is still that of the cell; rmoveto shifts the start by o both ways. The
  // square is centred only if 2 * o + s equals the cell side, which the caller has to see to.
  return std::string("/") + name + " {moveto " + Dec2(o) + " " + Dec2(o) + " rmoveto 0 " + Dec2(s) + " rlineto " +
         Dec2(s) + " 0 rlineto 0 " + Dec2(-s) + " rlineto " + Dec2(-s) + " 0 rlineto" + ending;
}

// Starts at the left corner and goes by the top, right and bottom corners back to it, each leg
// moving h both ways. The last pair of numbers has no operator here, so `ending` must begin with
// rlineto. For e = 30 and large shapes h is 13.64 and x0 1.36, which puts the left corner at
// (1.36, 15) in the cell.
std::string Diamond(const char* head, double x0, double half, double h, const char* ending) {
  return std::string(head) + Dec2(x0) + " " + Dec2(half) + " rmoveto " + Dec2(h) + " " + Dec2(h) + " rlineto " +
         Dec2(h) + " " + Dec2(-h) + " rlineto " + Dec2(-h) + " " + Dec2(-h) + " rlineto " + Dec2(-h) + " " +
         Dec2(h) + ending;
}

// Creates the file (".eps" added to `name` when it has no three-letter
// extension) and writes everything up to and including the grid of R rows
// and T columns; false after a warning when the file cannot be created or
// `need` would not fit where it goes.
bool WriteMatrixEpsProlog(State& st, TextWriter& file, std::string& name, const FileNeed& need,
                          const std::function<std::uint64_t()>& rest, int labelMode, std::int64_t R,
                          std::int64_t T, const Geometry& g, double min, double max, bool differentShapes,
                          bool labelsTopRight, bool greyScale, bool largeShapes) {
  // Only the fourth character from the end is looked at: "net.eps" stays as it is, while "net.ps"
  // becomes "net.ps.eps". The name is changed in place, so the caller holds the name really used.
  if (name.size() < 4 || name[name.size() - 4] != '.') name += ".eps";
  // May run twice, first into a counter and then into the file, so it must write the same text
  // both times and change nothing outside itself.
  auto prolog = [&](TextWriter& out) {
    auto line = [&out](const std::string& s) { out.WriteOutputLine(s); };
    const net1* net = st.CurrentNetwork;
    const int n = net->dimen;
    // k is the number of row vertices of a 2-mode network and 0 for a 1-mode one. A dimen2 equal
    // to dimen also counts as 1-mode, so a 2-mode network has at least one column.
    const int k = net->dimen2 > 0 && net->dimen2 < n ? net->dimen2 : 0;
    auto labelOf = [&](int v) -> const std::string& { return net->vd[v].id; };
    const int e = g.e, f = g.f, m = g.m;
    const std::int64_t W = g.W, H = g.H;

    // Bounding box.
    std::string box;
    // Labels at the top and right lie outside the grid, so the box must grow with the longest of
    // them, at 0.75 of (f - 2) points a character. With f = 18 and four characters, the length
    // assumed for numbers, the right edge is W + 18 + 16 * 3 = W + 66.
    if (labelsTopRight) {
      std::size_t lr = 4, lc = 4;
      if (labelMode == 1) {
        lr = lc = 1;
        for (int v = 1; v <= n; ++v) {
          const std::size_t len = CharCount(labelOf(v));
          if (k == 0 || v <= k) lr = std::max(lr, len);
          if (k == 0 || v > k) lc = std::max(lc, len);
        }
      }
      const auto lr2 = static_cast<std::int64_t>(std::nearbyint(0.75 * static_cast<double>(lr)));
      const auto lc2 = static_cast<std::int64_t>(std::nearbyint(0.75 * static_cast<double>(lc)));
      box = Num(m) + " " + Num(m - 15) + " " + Num(W + f + (f - 2) * lr2) + " " + Num(H + f + (f - 2) * lc2);
    } else {
      // Labels on the left and below fit in the margin m; the 50 points on top hold the title,
      // which is written at H + 20.
      box = "0 0 " + Num(W + 20) + " " + Num(H + 50);
    }
    std::string header = EpsHeaderText(net->vsebina, st.platform.Now(), box);
    header.resize(header.size() - 3);  // without the closing "%" line
    out.WriteOutputText(header);
    line("% height = " + Num(H));
    line("/Red           {0    1    1    0    }def");
    line("/Blue          {1    1    0    0    }def");
    line("/White         {0    0    0    0    }def");
    line("/Black         {0    0    0    1    }def");
    line("/Gray          {0    0    0    0.7  }def");
    // The names defined here must match those the cells call. Negative cells call sqhb or sqhw
    // only with both different shapes and grey scale, and sqh otherwise; a name missing here would
    // stop the picture with a PostScript error.
    if (!differentShapes) {
      line(Square("sq", e, "", " gsave setgray fill grestore stroke} bind def"));
      line(Square("sqb", e, "", " gsave setgray fill grestore Black setcmykcolor stroke} bind def"));
      line(Square("sqw", e, "", " gsave setgray fill grestore White setcmykcolor stroke} bind def"));
      line(Square("sqh", e, " gsave", " sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def"));
      line(Square("sqnull", e, " gsave", " setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def"));
    } else {
      // Here sqnull takes centre, radius and two angles for arc, where the square variant above
      // takes a corner. The code writing the cells has to give the operands that go with the same
      // option.
      line("/sqnull {arc gsave setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
      // Both choices keep the square centred: for e = 30 the large one has offset 3.75 and side
      // 22.5, the small one offset 7.5 and side 15.
      const double off = largeShapes ? e / 8.0 : e / 4.0, side = largeShapes ? 3.0 * e / 4 : e / 2.0;
      line(CentredSquare("sq", off, side, " gsave setgray fill grestore stroke} bind def"));
      line(CentredSquare("sqb", off, side, " gsave setgray fill grestore Black setcmykcolor stroke} bind def"));
      line(CentredSquare("sqw", off, side, " gsave setgray fill grestore White setcmykcolor stroke} bind def"));
      const double h = largeShapes ? e / 2.2 : e / 3.33, x0 = e / 2.0 - h;
      if (greyScale) {
        line(Diamond("/sqhb    {moveto ", x0, e / 2.0, h,
                     " rlineto gsave setgray fill grestore Black setcmykcolor stroke} bind def"));
        line(Diamond("/sqhw    {moveto ", x0, e / 2.0, h,
                     " rlineto gsave setgray fill grestore White setcmykcolor stroke} bind def"));
      } else {
        line(Diamond("/sqh    {moveto ", x0, e / 2.0, h,
                     " rlineto gsave sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def"));
      }
    }
    line("/Solid { [ ] 0 } def");
    line("/Dots { [3 3] 2 } def");
    // se takes its operands from the top of the stack: the last pair is the starting point, the
    // pair before it the end, and what Solid or Dots pushed first is left for setdash. The style
    // must therefore be the first word of each ruled line.
    line("/se {moveto lineto setdash stroke} def");
    line("/Helvetica " + Num(f) + " selectfont");
    // The title goes where no labels are: below the grid when they stand at the top and right,
    // above it otherwise.
    line(labelsTopRight ? IntToStrWidth(m + e, 5) + " " + Num(m) + " moveto" : "    5 " + Num(H + 20) + " moveto");
    line("(Vexal - shadow [" + RealToStr(4, 2, min) + "," + RealToStr(4, 2, max) + "]) show");
    line("/Helvetica " + IntToStrWidth(f, 2) + " selectfont");
    line(RealToStr(5, 1, 0.5) + " setlinewidth");
    line("Gray setcmykcolor");
    // R rows need R + 1 rulings. The last one lies at H - R * e, which is m + e, the lower edge of
    // the grid.
    for (std::int64_t r = 0; r <= R; ++r) {
      const std::string y = Num(H - r * e);
      line("Solid " + Num(W) + " " + y + " " + Num(m + e) + " " + y + " se");
    }
    for (std::int64_t c = 0; c <= T; ++c) {
      const std::string x = Num(m + e + c * e);
      line("Solid " + x + " " + Num(m + e) + " " + x + " " + Num(H) + " se");
    }
    // Row labels of an unpermuted matrix are written without any colour of their own, so they
    // depend on this reset after the grey grid.
    line("Black setcmykcolor");
  };
  // Where `need` does not fit, the prolog counted and the rest as `rest`
  // tells (and a few bytes for the time in the header, which may have
  // grown a digit by the time it is written).
  auto exact = [&] {
    TextWriter counter;
    counter.CreateCounter(false);
    prolog(counter);
    counter.Flush();
    return counter.Counted() + 16 + rest();
  };
  SaveLimit limit;
  // The room is checked before the file is created, so a refusal here returns without Create
  // having been called. The limit handed to this check is then set on the writer before its first
  // line.
  if (!RoomForFile(st, name, need, exact, limit)) return false;
  if (!file.Create(name, false)) {
    WarnWriteFailure(st, file.FailureMessage());
    return false;
  }
  file.Limit(limit);
  prolog(file);
  return true;
}

// The rows whose cells make one block of text, and the rows whose rings are
// walked side by side.
constexpr std::int64_t kRowsPerBlock = 256, kRowsAtOnce = 32;

// The lines leaving each of `count` vertices, each vertex's in the order
// ForEachLineAtVertex gives them, into out[0 .. count). The rings are walked
// side by side, a line of each in turn, and the next line of each is asked
// for ahead: a ring's lines lie anywhere among the lines, and walking one
// ring at a time would wait for every one of them.
void CollectOutputLines(const net1& net, const std::int32_t* vertices, int count,
                        std::vector<std::vector<linesp>>& out) {
  // One ring being walked: v is the vertex it belongs to, row its slot in `out`, start the line at
  // which the ring closes and cur the line to look at next. The row is kept because walks change
  // places in the vector.
  struct Walk {
    int v, row;
    linesp start, cur;
  };
  std::vector<Walk> walks;
  walks.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) {
    out[static_cast<std::size_t>(row)].clear();
    const int v = vertices[row];
    const linesp start = net.vl[v];
    // A vertex without lines has no ring. Its slot has been cleared above, so nothing from an
    // earlier batch stays in it.
    if (start == NilLine) continue;
    __builtin_prefetch(&net.L(start));
    walks.push_back({v, row, start, start});
  }
  while (!walks.empty()) {
    for (std::size_t a = 0; a < walks.size();) {
      Walk& w = walks[a];
      const lines& r = net.L(w.cur);
      if (SuitsMode(r, w.v, ModeOutput)) out[static_cast<std::size_t>(w.row)].push_back(w.cur);
      // A line lies in the rings of both its ends, and the link to follow depends on whose ring is
      // walked: nexti when the vertex is the line's i end, nextj otherwise. Taking the wrong link
      // would lead into the other vertex's ring.
      const linesp next = r.i() == w.v ? r.nexti : r.nextj;
      // The ring is closed, so the last walk takes this one's place. The index is not advanced, or
      // the moved walk would miss its turn. The current line was already collected above, so a
      // ring of a single line is complete too.
      if (next == w.start) {
        w = walks.back();
        walks.pop_back();
        continue;
      }
      w.cur = next;
      __builtin_prefetch(&net.L(next));
      ++a;
    }
  }
}

}  // namespace

bool ExportMatrixEps(State& st, const std::string& fileName, const MatrixEpsOptions& o) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData() || net->dimen < 1) return false;
  const int n = net->dimen;
  const int k = net->dimen2 > 0 && net->dimen2 < n ? net->dimen2 : 0;  // 2-mode: rows 1..k
  const clu1* perm = st.CurrentPermutation;
  if (o.permuted && (perm == nullptr || perm->dimen != n)) {
    ShowWarning(st, "Network and Permutation of equal size needed!");
    return false;
  }
  // The vertex at each position and the position of each vertex.
  std::vector<std::int32_t> at(static_cast<std::size_t>(n) + 1), place(static_cast<std::size_t>(n) + 1, 0);
  for (int p = 1; p <= n; ++p) {
    // `at` leads from position to vertex and `place` back. n values in 1..n without a repeat form
    // a permutation, so these two tests are enough: a nonzero place means the vertex was met
    // before. For the permutation 3, 1, 2, at[1] is 3 and place[3] is 1.
    at[p] = o.permuted ? perm->p[p] : p;
    if (at[p] < 1 || at[p] > n || place[at[p]] != 0) {
      ShowWarning(st, "The permutation " + perm->vsebina + " is not a permutation of 1.." + Num(n) + "!");
      return false;
    }
    place[at[p]] = p;
  }
  const std::int64_t R = k > 0 ? k : n, T = k > 0 ? n - k : n;
  const Geometry g = GeometryOf(R, T);
  // min starts at 0 and so never ends above it. The shades below divide by max only for a positive
  // value and by min only for a negative one, so neither divisor can be 0 there.
  double min = 0, max = -RealInfinity;
  ForEachLine(*net, [&](linesp x) {
    const double v = net->L(x).val;
    min = std::min(min, v), max = std::max(max, v);
  });

  std::string name = fileName;
  auto labelOf = [&](int v) -> const std::string& { return net->vd[v].id; };
  // What follows the prolog: the labels and the cells of the lines (none
  // for the pairs without one), written to `out` or, `counting`, only
  // counted there.
  auto body = [&](TextWriter& out, bool counting) {
    auto line = [&out](const std::string& str) { out.WriteOutputLine(str); };
    const int e = g.e, f = g.f, m = g.m;
    const std::int64_t W = g.W, H = g.H;
    // Label colours follow the partition only when it fits the permutation.
    const clu1* part = st.CurrentPartition;
    // Without a permutation this is false, so the labels then follow no partition and no
    // separating lines are offered.
    const bool partFits = o.permuted && part != nullptr && part->dimen == perm->dimen;
    auto labelColour = [&](int v) {
      const Colour c = ClusterColorValue(part->p[v], st.options.PartitionColors);
      line(ColorSpecToRgbOrCmyk("RGB(" + RealToStr(0, 4, RedOf(c) / 255.0) + "," + RealToStr(0, 4, GreenOf(c) / 255.0) +
                                    "," + RealToStr(0, 4, BlueOf(c) / 255.0) + ")",
                                false) +
           " setcmykcolor");
    };
    // The colour before the label of the vertex at a place of a row or column run.
    struct Alternation {
      bool grey = false;
    };
    // Colour is part of the PostScript state, so it is written only where it changes: at the first
    // label and where the class differs from that of the label before. Without partition colours
    // black and grey alternate: classes 1, 1, 2, 3 give black, black, grey, black. Rows and
    // columns each have their own Alternation, so both start with black.
    auto colourBefore = [&](bool first, int v, int previous, Alternation& alt) {
      if (!o.permuted) return;
      if (first) {
        if (o.partitionColours && partFits) labelColour(v);
        else line("Black setcmykcolor");
        return;
      }
      if (!partFits || part->p[v] == part->p[previous]) return;
      if (o.partitionColours) {
        labelColour(v);
      } else {
        alt.grey = !alt.grey;
        line(alt.grey ? "Gray setcmykcolor" : "Black setcmykcolor");
      }
    };
    // Round brackets would delimit a PostScript string, so they become braces. The label is cut
    // before PsStringBody is applied, so that the cut counts characters of the label and cannot
    // split what that call returns for one of them.
    auto labelText = [&](int v, int numberWidth) {
      if (o.labelMode != 1) return o.labelsTopRight ? Num(v) : IntToStrWidth(v, numberWidth);
      std::string s = labelOf(v);
      std::replace(s.begin(), s.end(), '(', '{');
      std::replace(s.begin(), s.end(), ')', '}');
      if (!o.labelsTopRight) s = FirstChars(s, g.shown);
      return PsStringBody(s);
    };

    std::string text;  // a label's line, made in place
    Alternation rows;
    for (std::int64_t r = 1; r <= R; ++r) {
      const int v = at[static_cast<std::size_t>(r)];
      colourBefore(r == 1, v, r > 1 ? at[static_cast<std::size_t>(r - 1)] : 0, rows);
      // Row r has its lower edge at H - r * e; half of e - f centres the text in height, for
      // example 6 points up for e = 30 and f = 18.
      const std::int64_t y = H - r * e + (e - f) / 2;
      text.clear();
      AppendInt(text, o.labelsTopRight ? W + 5 : 5);
      text += ' ';
      AppendInt(text, y, 3);
      text += " moveto (";
      text += labelText(v, 10);
      text += ") show";
      line(text);
    }
    line("Black setcmykcolor");
    line("newpath");

    // The cells, one line each, row after row: runs of rows are made on
    // several threads and written in their order (they are plain ASCII).
    const std::size_t blocks = static_cast<std::size_t>((R + kRowsPerBlock - 1) / kRowsPerBlock);
    // The function runs on several threads at once. It only reads the network, the positions and
    // the options, and writes to its own block and its own rowLines; anything shared that it
    // changed would need a lock.
    WriteBlocks(out, blocks, BlockThreads(blocks), [&](std::size_t b, TextBlock& cells) {
      // `from` is the first row and `to` lies one past the last: block 1 has rows 257 to 512, or
      // fewer at the end of the matrix.
      const std::int64_t from = 1 + static_cast<std::int64_t>(b) * kRowsPerBlock;
      const std::int64_t to = std::min(R + 1, from + kRowsPerBlock);
      std::vector<std::vector<linesp>> rowLines(kRowsAtOnce);
      for (std::int64_t r = from; r < to; ++r) {
        // The lines are collected for up to 32 rows at a time, when the first row of a batch is
        // reached, and the following rows read their slots. The last batch of a block may be
        // shorter.
        const std::int64_t inBatch = (r - from) % kRowsAtOnce;
        if (inBatch == 0)
          CollectOutputLines(*net, at.data() + r, static_cast<int>(std::min(kRowsAtOnce, to - r)), rowLines);
        const int v = at[static_cast<std::size_t>(r)];
        const std::int64_t y = H - r * e;
        for (const linesp x : rowLines[static_cast<std::size_t>(inBatch)]) {
          const lines& l = net->L(x);
          // The column is the position of the other end, counted from the first vertex after the
          // rows. With k = 3 an end at position 5 goes to column 2, whose left edge is m + 2 * e.
          const std::int64_t p = place[static_cast<std::size_t>(OtherEnd(l, v))] - k;
          if (p < 1 || p > T) continue;  // an end among the rows of a 2-mode network
          const std::int64_t cx = m + p * e;
          auto xy = [&] {
            cells.Int(cx) << ' ';
            cells.Int(y);
          };
          const double a = l.val;
          if (a > 0) {
            // 0 is black and 1 white, so the strongest line is darkest. A value of 3 with max 4
            // gives 0.25; being below 0.5, it gets a white border unless only black borders are
            // wanted.
            const double gv = std::clamp(1 - a / max, 0.0, 1.0);
            cells.Real(gv, 2, 4) << ' ';
            xy();
            cells << (o.onlyBlackBorders || gv >= 0.5 ? " sqb" : " sqw");
          } else if (a < 0 && o.greyScale && o.differentShapes) {
            // When the lowest value is exactly -1, every negative cell gets the same middle grey.
            // Otherwise the shade deepens towards the lowest value as it does for positive ones.
            const double gv = min == -1 ? 0.5 : std::clamp(1 - a / min, 0.0, 1.0);
            cells.Real(gv, 2, 4) << ' ';
            xy();
            cells << (o.onlyBlackBorders || gv >= 0.5 ? " sqhb" : " sqhw");
          } else if (a < 0) {
            // PostScript itself works out the saturation as 0.2 + 0.08 * number, so the weakest
            // negative value is still tinted and the lowest is full red. A value of -1 with min -4
            // gives t = 0.25, is written as 2.50 and has saturation 0.4.
            const double t = std::clamp(a / min, 0.0, 1.0);
            (cells << "0 0.2 ").Real(10 * t, 2) << " 0.08 mul add 1 ";
            xy();
            cells << " sqh";
          } else if (o.differentShapes) {
            // Reached for a line of value 0, which is drawn so that it differs from a pair without
            // a line. The circle needs the centre of the cell rather than its corner; for e = 30
            // the radius is 13 for large shapes and 9 for small ones.
            const int radius = o.largeShapes ? e / 2 - 2 : e / 3 - 1;
            cells << (o.greyScale ? "0 0 0 0 " : "1 0 1 0 ");
            cells.Int(cx + e / 2) << ' ';
            cells.Int(y + e / 2) << ' ';
            cells.Int(radius) << " 0 360 sqnull";
          } else {
            cells << "1 0 1 0 ";
            xy();
            cells << " sqnull";
          }
          cells.EndLine();
        }
      }
    });
    line("Black setcmykcolor");

    Alternation columns;
    for (std::int64_t p = 1; p <= T; ++p) {
      const int v = at[static_cast<std::size_t>(p + k)];
      colourBefore(p == 1, v, p > 1 ? at[static_cast<std::size_t>(p + k - 1)] : 0, columns);
      // The text is turned by 90 degrees and its letters rise to the left of the baseline, so the
      // baseline goes near the right side of the column. With e = 30 and f = 18 it is 24 points
      // in, and the letters take up points 6 to 24.
      const std::int64_t x = m + f + (e - f) / 2 + p * e;
      text.clear();
      AppendInt(text, x);
      if (o.labelsTopRight) {
        text += ' ';
        AppendInt(text, H + 5);
      } else {
        AppendInt(text, 5, 3);
      }
      // gsave and grestore keep the rotation to this one label; without them each following label
      // would be turned further.
      text += " moveto gsave 90 rotate (";
      text += labelText(v, 11);
      text += ") show grestore";
      line(text);
    }
    line("Black setcmykcolor");

    // Counted, the lines between the classes count as if asked for.
    if (partFits && (counting || AskYesNo(st, "Draw lines according to partition?"))) {
      const std::string P = o.greyScale ? "Dots " : "Solid ";
      line(IntToStrWidth(o.thickLines ? 2 : 1, 5) + " setlinewidth");
      line(o.greyScale ? "Black setcmykcolor" : "Blue setcmykcolor");
      auto se = [&](std::int64_t x2, std::int64_t y2, std::int64_t x1, std::int64_t y1) {
        line(P + Num(x2) + " " + Num(y2) + " " + Num(x1) + " " + Num(y1) + " se");
      };
      auto classAt = [&](std::int64_t pos) { return part->p[at[static_cast<std::size_t>(pos)]]; };
      // A line is drawn along the upper edge of row r when its class differs from that of the row
      // above: for classes 1, 1, 2 at r = 3, at H - 2 * e. In a 1-mode network the same position
      // also separates two columns, so both lines are drawn here.
      for (std::int64_t r = 2; r <= R; ++r) {
        if (classAt(r) == classAt(r - 1)) continue;
        const std::int64_t y = H - (r - 1) * e;
        if (o.labelsTopRight) se(m + e / 2, y, W + e, y);
        else se(m, y, W + e / 2, y);
        if (k != 0) continue;
        const std::int64_t x = m + r * e;
        if (o.labelsTopRight) se(x, H - n * e - e / 2, x, H + e);
        else se(x, H - (n + 1) * e, x, H + e / 2);
      }
      if (k != 0)
        for (std::int64_t q = k + 2; q <= n; ++q) {
          if (classAt(q) == classAt(q - 1)) continue;
          const std::int64_t x = m + (q - k) * e;
          if (o.labelsTopRight) se(x, H - k * e - e / 2, x, H + e);
          else se(x, H - (k + 1) * e, x, H + e / 2);
        }
      line(RealToStr(5, 1, 0.5) + " setlinewidth");
      line("Black setcmykcolor");
    }
    line(" showpage");
  };

  // A cell for each end of a line, and a label for each row and column;
  // exactly, where that does not fit.
  const FileNeed need = PictureNeed(*net, 2 * 64, 2 * 128, 2 * 4);
  // Runs the same body into a counter, so the size it gives follows the real output. It is called
  // only when the estimate in `need` does not fit.
  auto rest = [&] {
    TextWriter counter;
    counter.CreateCounter(false);
    body(counter, true);
    counter.Flush();
    return counter.Counted();
  };
  TextWriter out;
  if (!WriteMatrixEpsProlog(st, out, name, need, rest, o.labelMode, R, T, g, min, max, o.differentShapes,
                            o.labelsTopRight, o.greyScale, o.largeShapes))
    return false;
  body(out, false);
  // Closing can still report a failed write, so success is returned only after it.
  if (!out.Close()) {
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }
  return true;
}

namespace {

// The groups of one side of a partition matrix: every cluster a group, but
// the vertices of the opened cluster each a group of its own in its place.
struct ClusterGroups {
  std::vector<std::int32_t> groupOf;  // per vertex
  std::vector<std::int32_t> size, representative;  // per group (1-based)
  std::vector<std::int32_t> sorted;   // vertices in group order
  std::int32_t count = 0;
};

// Vertices of the opened cluster get keys between its number and the next, so each forms a group
// but stays in the cluster's place. With classes 2, 1, 2, 1 and cluster 2 opened, the keys are
// 2.2, 1, 2.6, 1, and the groups are {2, 4}, {1} and {3}.
ClusterGroups BuildClusterGroups(const std::vector<std::int32_t>& cls, int n, std::int32_t opened) {
  ClusterGroups g;
  std::vector<double> key(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v)
    key[v] = cls[v] == opened ? cls[v] + static_cast<double>(v) / (n + 1) : static_cast<double>(cls[v]);
  g.sorted.resize(static_cast<std::size_t>(n));
  std::iota(g.sorted.begin(), g.sorted.end(), 1);
  std::stable_sort(g.sorted.begin(), g.sorted.end(), [&](int a, int b) { return key[a] < key[b]; });
  g.groupOf.assign(static_cast<std::size_t>(n) + 1, 0);
  // Slot 0 is a filler, so that group numbers start at 1 and groupOf can index these vectors
  // directly.
  g.size.push_back(0), g.representative.push_back(0);
  double last = 0;
  for (std::size_t i = 0; i < g.sorted.size(); ++i) {
    const int v = g.sorted[i];
    // The test on i opens the first group whatever its key, so class numbers of 0 or below work as
    // well.
    if (i == 0 || key[v] > last) {
      ++g.count;
      g.size.push_back(0);
      g.representative.push_back(v);
      last = key[v];
    }
    g.groupOf[v] = g.count;
    ++g.size[g.count];
    g.representative[g.count] = std::min(g.representative[g.count], v);
  }
  return g;
}

}  // namespace

bool ExportPartitionMatrixEps(State& st, const std::string& fileName, const PartitionMatrixOptions& o) {
  const net1* net = st.CurrentNetwork;
  const clu1* part = st.CurrentPartition;
  if (net == nullptr || !net->HasVertexData() || net->dimen < 1 || part == nullptr || part->dimen != net->dimen) {
    ShowWarning(st, "Network and Partition of equal size needed!");
    return false;
  }
  const int n = net->dimen;
  const int k = net->dimen2 > 0 && net->dimen2 < n ? net->dimen2 : 0;
  const std::vector<std::int32_t>& cls = part->p;
  if (k > 0) {
    // The groups are sorted by class, and the code below takes the first k sorted vertices as the
    // rows. That holds only if every first-mode class lies below every second-mode one; an equal
    // class would also put vertices of both modes into one group.
    std::int32_t firstMax = cls[1], secondMin = cls[k + 1];
    for (int v = 1; v <= k; ++v) firstMax = std::max(firstMax, cls[v]);
    for (int v = k + 1; v <= n; ++v) secondMin = std::min(secondMin, cls[v]);
    if (firstMax >= secondMin) {
      ShowWarning(st, "In a 2-mode network the partition must number the clusters of the first mode below "
                      "those of the second mode!");
      return false;
    }
  }
  // Rows and columns are grouped separately because a different cluster may be opened on each
  // side. The same group number can therefore mean different vertices in `rows` and `cols`.
  const ClusterGroups rows = BuildClusterGroups(cls, n, o.rowCluster);
  const ClusterGroups cols = BuildClusterGroups(cls, n, o.columnCluster);
  // Shown groups: rows 1..R; columns firstCol..K.
  const std::int32_t R = k > 0 ? rows.groupOf[rows.sorted[static_cast<std::size_t>(k) - 1]] : rows.count;
  const std::int32_t firstCol = k > 0 ? cols.groupOf[cols.sorted[static_cast<std::size_t>(k)]] : 1;
  const std::int64_t T = cols.count - firstCol + 1;
  // The product is taken in 64 bits and tested before the two tables of this size are allocated.
  if (static_cast<std::int64_t>(R) * T > kMaxPartitionMatrixCells) {
    ShowWarning(st, "The matrix would have " + Num(R) + " x " + Num(T) + " cells; at most " +
                        Num(kMaxPartitionMatrixCells) + " can be drawn. Open up fewer vertices or merge clusters.");
    return false;
  }
  std::vector<double> sum(static_cast<std::size_t>(R * T), 0.0);
  auto cell = [&](std::int32_t g, std::int32_t h) -> double* {
    const std::int64_t c = h - firstCol;
    if (g < 1 || g > R || c < 0 || c >= T) return nullptr;  // among the rows of a 2-mode network
    return &sum[static_cast<std::size_t>((g - 1) * T + c)];
  };
  ForEachLine(*net, [&](linesp x) {
    const lines& l = net->L(x);
    int t, u;
    LineTailHead(l, t, u);
    // An edge has no direction, so it is entered from i to j and again from j to i below. An edge
    // inside one unopened cluster thus adds its value twice to the diagonal cell; in a 2-mode
    // network one of the two entries falls outside the matrix and is dropped.
    if (l.edge()) t = l.i(), u = l.j();
    if (double* s = cell(rows.groupOf[t], cols.groupOf[u])) *s += l.val;
    if (l.edge())
      if (double* s = cell(rows.groupOf[u], cols.groupOf[t])) *s += l.val;
  });

  // Delta: the most lines one row vertex sends into a column group, and the
  // most one column vertex receives from a row group.
  std::vector<std::int32_t> outMax(static_cast<std::size_t>(cols.count) + 1, 0);
  std::vector<std::int32_t> inMax(static_cast<std::size_t>(rows.count) + 1, 0);
  if (o.delta) {
    std::vector<std::int32_t> count(static_cast<std::size_t>(std::max(rows.count, cols.count)) + 1, 0);
    std::vector<std::int32_t> touched;
    // For each vertex the lines are counted by the group at the other end, and `best` keeps the
    // highest count any single vertex reaches. `count` must be all zero before the next vertex;
    // `touched` names the entries to clear, which saves going through all groups each time.
    auto most = [&](int from, int to, int mode, const ClusterGroups& other, std::vector<std::int32_t>& best) {
      for (int v = from; v <= to; ++v) {
        ForEachLineAtVertex(*net, v, mode, [&](linesp x) {
          const std::int32_t grp = other.groupOf[OtherEnd(net->L(x), v)];
          if (count[grp]++ == 0) touched.push_back(grp);
        });
        for (const std::int32_t grp : touched) best[grp] = std::max(best[grp], count[grp]), count[grp] = 0;
        touched.clear();
      }
    };
    most(1, k > 0 ? k : n, ModeOutput, cols, outMax);
    most(k > 0 ? k + 1 : 1, n, ModeInput, rows, inMax);
  }
  std::vector<double> density(sum.size());
  double max = 0, min = 9999;
  for (std::int32_t g = 1; g <= R; ++g)
    for (std::int64_t c = 0; c < T; ++c) {
      const auto h = static_cast<std::int32_t>(firstCol + c);
      const double sg = rows.size[g], sh = cols.size[h];
      const double s = sum[static_cast<std::size_t>((g - 1) * T + c)];
      double d;
      if (!o.delta) {
        // Classes are compared, not group numbers, which may differ between the two sides. Within
        // one cluster a vertex is not paired with itself: 5 against 5 divides by 5 * 4 = 20, and
        // one opened vertex against its whole cluster of 5 by 4. Two single vertices take the
        // plain product, as the other formula would divide by 0.
        const bool same = cls[rows.representative[g]] == cls[cols.representative[h]];
        d = same && std::max(sg, sh) > 1 ? s / (std::min(sg, sh) * (std::max(sg, sh) - 1)) : s / (sg * sh);
      } else if (sg == 1 && sh > 1) {
        d = s / std::max(outMax[h], 1);
      } else if (sh == 1 && sg > 1) {
        d = s / std::max(inMax[g], 1);
      } else {
        // Divides by the larger of the two bounds on the lines in this cell, and by at least 1.
        // With 2 row vertices sending at most 3 lines each, and 4 column vertices receiving at
        // most 1 each, that is max(6, 4) = 6.
        d = s / std::max({sg * outMax[h], sh * inMax[g], 1.0});
      }
      density[static_cast<std::size_t>((g - 1) * T + c)] = d;
      max = std::max(max, d), min = std::min(min, d);
    }

  // Labels: "#" and the cluster's first label (or class number), a blank and
  // an opened vertex's label (or number); filled with blanks to `width`.
  auto isOpened = [&](const ClusterGroups& gr, std::int32_t grp, std::int32_t opened) {
    return cls[gr.representative[grp]] == opened;
  };
  auto groupLabel = [&](const ClusterGroups& gr, std::int32_t grp, std::int32_t opened, std::size_t width,
                        bool fillLeft) {
    const int rep = gr.representative[grp];
    const bool open = isOpened(gr, grp, opened);
    std::string text = open ? " " : "#";
    if (o.labelMode == 1) {
      // One character of the width is kept for the leading "#" or blank. Each character outside
      // ASCII then becomes a single "?", its continuation bytes being dropped, so one byte is one
      // column in the report.
      std::string label = FirstChars(net->vd[rep].id, width - 1);
      std::replace(label.begin(), label.end(), '(', '{');
      std::replace(label.begin(), label.end(), ')', '}');
      for (std::size_t i = 0; i < label.size(); ++i) {
        if ((label[i] & 0x80) == 0) text += label[i];
        else if ((label[i] & 0xC0) != 0x80) text += '?';
      }
    } else {
      text += Num(open ? rep : cls[rep]);
    }
    const std::size_t chars = CharCount(text);
    if (chars < width) text = fillLeft ? std::string(width - chars, ' ') + text : text + std::string(width - chars, ' ');
    return text;
  };

  constexpr std::size_t w = 10;
  BeginCommand(st, "Number and density of lines among clusters and vertices in selected clusters");
  auto reportMatrix = [&](const std::vector<double>& values, int decimals, bool sizes) {
    ReportLine(st, "");
    if (sizes) {
      // The 2 * w + 1 blanks match what stands before the values in each row: w + 1 for the size
      // with its dash and w for the label. Changing one of these widths shifts the columns against
      // their headings.
      std::string head(2 * w + 1, ' ');
      for (std::int64_t c = 0; c < T; ++c) {
        const auto h = static_cast<std::int32_t>(firstCol + c);
        head += isOpened(cols, h, o.columnCluster) ? std::string(w, ' ') : IntToStrWidth(cols.size[h], w);
      }
      ReportLine(st, head);
    }
    std::string labels(2 * w + 1, ' ');
    for (std::int64_t c = 0; c < T; ++c)
      labels += " " + groupLabel(cols, static_cast<std::int32_t>(firstCol + c), o.columnCluster, w - 1, true);
    ReportLine(st, labels);
    ReportLine(st, "");
    for (std::int32_t g = 1; g <= R; ++g) {
      std::string row = !sizes || isOpened(rows, g, o.rowCluster) ? std::string(w + 1, ' ')
                                                                   : IntToStrWidth(rows.size[g], w) + "-";
      row += groupLabel(rows, g, o.rowCluster, w, o.labelMode != 1);
      for (std::int64_t c = 0; c < T; ++c) row += RealToStr(static_cast<int>(w), decimals, values[static_cast<std::size_t>((g - 1) * T + c)]);
      ReportLine(st, row);
    }
    ReportLine(st, "");
  };
  ReportLine(st, "Number of lines among clusters and vertices in selected clusters");
  // Both tables are reported before the file is tried, so they are there even when the picture
  // cannot be written.
  reportMatrix(sum, 0, true);
  ReportLine(st, std::string("Density (") + (o.delta ? "delta" : "structural") +
                     ") of lines among clusters and vertices in selected clusters");
  reportMatrix(density, 3, false);

  const Geometry geo = GeometryOf(R, T);
  std::string name = fileName;
  // What follows the prolog: a cell for each pair of groups, and a label for
  // each row and column; written to `out` or only counted there.
  auto body = [&](TextWriter& out) {
    auto line = [&out](const std::string& str) { out.WriteOutputLine(str); };
    const int e = geo.e, f = geo.f, m = geo.m;
    const std::int64_t W = geo.W, H = geo.H;
    // Each pair of groups gets a cell, also at density 0, which comes out white. A density of 1 or
    // more is fully black.
    for (std::int32_t r = 1; r <= R; ++r)
      for (std::int64_t q = 1; q <= T; ++q) {
        const double d = density[static_cast<std::size_t>((r - 1) * T + q - 1)];
        const double g = std::clamp(1 - std::fabs(d), 0.0, 1.0);
        const std::string xy = Num(m + q * e) + " " + Num(H - r * e);
        if (d >= 0) line(RealToStr(4, 2, g) + " " + xy + (o.onlyBlackBorders || g >= 0.5 ? " sqb" : " sqw"));
        else line("0 0.2 " + Dec2(10 * (1 - g)) + " 0.08 mul add 1 " + xy + " sqh");
      }
    line("Black setcmykcolor");
    const std::string P = o.greyScale ? "Dots " : "Solid ";
    // The width goes back to 1 and the colour to black after each separator, since later drawing
    // depends on the PostScript state. The label's own colour has to be set after this call.
    auto separator = [&](std::int64_t x2, std::int64_t y2, std::int64_t x1, std::int64_t y1) {
      if (!o.greyScale) line("Blue setcmykcolor");
      line(IntToStrWidth(o.thickLines ? 2 : 1, 5) + " setlinewidth");
      line(P + Num(x2) + " " + Num(y2) + " " + Num(x1) + " " + Num(y1) + " se");
      if (o.thickLines) line(IntToStrWidth(1, 5) + " setlinewidth");
      if (!o.greyScale) line("Black setcmykcolor");
    };
    // A separator above the first opened vertex and above the first whole
    // cluster after opened vertices.
    bool inOpened = false;
    for (std::int32_t r = 1; r <= R; ++r) {
      const bool open = isOpened(rows, r, o.rowCluster);
      if (open != inOpened) {
        inOpened = open;
        const std::int64_t y0 = H - (r - 1) * e;
        if (o.labelsTopRight) separator(m + e / 2, y0, W + e, y0);
        else separator(m, y0, W + e / 2, y0);
      }
      const std::string label = groupLabel(rows, r, o.rowCluster, w, false);
      // Relies on groupLabel filling on the right here, which leaves the "#" of a whole cluster as
      // the first character. Opened vertices start with a blank and are written in grey.
      line(label[0] == '#' ? "Black setcmykcolor" : "Gray setcmykcolor");
      const std::int64_t y = H - r * e + (e - f) / 2;
      line(Num(o.labelsTopRight ? W + 5 : 5) + " " + IntToStrWidth(y, 3) + " moveto (" + PsStringBody(label) + ") show");
      if (open) line("Black setcmykcolor");
    }
    inOpened = false;
    for (std::int64_t q = 1; q <= T; ++q) {
      const auto h = static_cast<std::int32_t>(firstCol + q - 1);
      const bool open = isOpened(cols, h, o.columnCluster);
      if (open != inOpened) {
        inOpened = open;
        const std::int64_t x0 = m + q * e;
        if (o.labelsTopRight) separator(x0, H - R * e - e / 2, x0, H + e);
        else separator(x0, H - (R + 1) * e, x0, H + e / 2);
      }
      const std::string label = groupLabel(cols, h, o.columnCluster, w, false);
      line(label[0] == '#' ? "Black setcmykcolor" : "Gray setcmykcolor");
      const std::int64_t x = m + f + (e - f) / 2 + q * e;
      line(Num(x) + (o.labelsTopRight ? " " + Num(H + 5) : IntToStrWidth(5, 6)) + " moveto gsave 90 rotate (" +
           PsStringBody(label) + ") show grestore");
      if (open) line("Black setcmykcolor");
    }
    line(" showpage");
  };
  const auto cells = static_cast<std::uint64_t>(R) * static_cast<std::uint64_t>(T);
  // Allows 64 KiB for the prolog, 64 bytes a cell and 256 a label: 100 x 50 groups give 65536 +
  // 320000 + 38400 = 423936 bytes.
  const FileNeed need{cells, "cells", (std::uint64_t{64} << 10) + 64 * cells + 256 * static_cast<std::uint64_t>(R + T), 0};
  // Exactly, where that bound does not fit (of at most a few million cells).
  auto rest = [&] {
    TextWriter counter;
    counter.CreateCounter(false);
    body(counter);
    counter.Flush();
    return counter.Counted();
  };
  TextWriter out;
  // Different shapes are switched off whatever the options say, so the prolog defines the
  // full-cell squares and sqh, which the body above calls.
  if (!WriteMatrixEpsProlog(st, out, name, need, rest, o.labelMode, R, T, geo, min, max, false, o.labelsTopRight,
                            o.greyScale, true)) {
    // The command begun before the report must be ended on this path as well as on the normal one.
    EndCommand(st);
    return false;
  }
  body(out);
  const bool written = out.Close();
  if (!written) WarnWriteFailure(st, out.FailureMessage());
  EndCommand(st);
  return written;
}

}  // namespace vexal
