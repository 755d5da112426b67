#include "export/matrixeps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "export/eps.h"
#include "export/pstext.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::string Dec2(double x) { return RealToStr(0, 2, x); }

// Characters of a UTF-8 text (continuation bytes are not counted).
std::size_t CharCount(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` characters of a UTF-8 text.
std::string FirstChars(const std::string& s, std::size_t count) {
  std::size_t seen = 0, k = 0;
  for (; k < s.size(); ++k)
    if ((s[k] & 0xC0) != 0x80 && seen++ == count) break;
  return s.substr(0, k);
}

struct Geometry {
  int e = 30, f = 18, m = 165;
  std::size_t shown = 20;  // label characters shown (labels left/bottom)
  std::int64_t W = 0, H = 0;
};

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
  return std::string("/") + name + " {moveto 0 " + Num(e) + " rlineto " + Num(e) + " 0 rlineto 0 " + Num(-e) +
         " rlineto " + Num(-e) + " 0 rlineto" + fill + ending;
}

// A square of side s centred in its cell (offset o from the corner).
std::string CentredSquare(const char* name, double o, double s, const char* ending) {
  return std::string("/") + name + " {moveto " + Dec2(o) + " " + Dec2(o) + " rmoveto 0 " + Dec2(s) + " rlineto " +
         Dec2(s) + " 0 rlineto 0 " + Dec2(-s) + " rlineto " + Dec2(-s) + " 0 rlineto" + ending;
}

std::string Diamond(const char* head, double x0, double half, double h, const char* ending) {
  return std::string(head) + Dec2(x0) + " " + Dec2(half) + " rmoveto " + Dec2(h) + " " + Dec2(h) + " rlineto " +
         Dec2(h) + " " + Dec2(-h) + " rlineto " + Dec2(-h) + " " + Dec2(-h) + " rlineto " + Dec2(-h) + " " +
         Dec2(h) + ending;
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
    at[p] = o.permuted ? perm->p[p] : p;
    if (at[p] < 1 || at[p] > n || place[at[p]] != 0) {
      ShowWarning(st, "The permutation " + perm->vsebina + " is not a permutation of 1.." + Num(n) + "!");
      return false;
    }
    place[at[p]] = p;
  }
  const std::int64_t R = k > 0 ? k : n, T = k > 0 ? n - k : n;
  const Geometry g = GeometryOf(R, T);
  const int e = g.e, f = g.f, m = g.m;
  const std::int64_t W = g.W, H = g.H;

  double min = 0, max = -RealInfinity;
  ForEachLine(*net, [&](linesp x) {
    const double v = net->L(x).val;
    min = std::min(min, v), max = std::max(max, v);
  });

  std::string name = fileName;
  if (name.size() < 4 || name[name.size() - 4] != '.') name += ".eps";
  TextWriter out;
  if (!out.Create(name, false)) {
    ShowWarning(st, "It is not possible to write to file " + name);
    return false;
  }
  auto line = [&out](const std::string& s) { out.WriteOutputLine(s); };
  auto labelOf = [&](int v) -> const std::string& { return net->vd[v].id; };

  // Bounding box.
  std::string box;
  if (o.labelsTopRight) {
    std::size_t lr = 4, lc = 4;
    if (o.labelMode == 1) {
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
  if (!o.differentShapes) {
    line(Square("sq", e, "", " gsave setgray fill grestore stroke} bind def"));
    line(Square("sqb", e, "", " gsave setgray fill grestore Black setcmykcolor stroke} bind def"));
    line(Square("sqw", e, "", " gsave setgray fill grestore White setcmykcolor stroke} bind def"));
    line(Square("sqh", e, " gsave", " sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def"));
    line(Square("sqnull", e, " gsave", " setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def"));
  } else {
    line("/sqnull {arc gsave setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    const double off = o.largeShapes ? e / 8.0 : e / 4.0, side = o.largeShapes ? 3.0 * e / 4 : e / 2.0;
    line(CentredSquare("sq", off, side, " gsave setgray fill grestore stroke} bind def"));
    line(CentredSquare("sqb", off, side, " gsave setgray fill grestore Black setcmykcolor stroke} bind def"));
    line(CentredSquare("sqw", off, side, " gsave setgray fill grestore White setcmykcolor stroke} bind def"));
    const double h = o.largeShapes ? e / 2.2 : e / 3.33, x0 = e / 2.0 - h;
    if (o.greyScale) {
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
  line("/se {moveto lineto setdash stroke} def");
  line("/Helvetica " + Num(f) + " selectfont");
  line(o.labelsTopRight ? IntToStrWidth(m + e, 5) + " " + Num(m) + " moveto" : "    5 " + Num(H + 20) + " moveto");
  line("(Vexal - shadow [" + RealToStr(4, 2, min) + "," + RealToStr(4, 2, max) + "]) show");
  line("/Helvetica " + IntToStrWidth(f, 2) + " selectfont");
  line(RealToStr(5, 1, 0.5) + " setlinewidth");
  line("Gray setcmykcolor");
  for (std::int64_t r = 0; r <= R; ++r) {
    const std::string y = Num(H - r * e);
    line("Solid " + Num(W) + " " + y + " " + Num(m + e) + " " + y + " se");
  }
  for (std::int64_t c = 0; c <= T; ++c) {
    const std::string x = Num(m + e + c * e);
    line("Solid " + x + " " + Num(m + e) + " " + x + " " + Num(H) + " se");
  }
  line("Black setcmykcolor");

  // Label colours follow the partition only when it fits the permutation.
  const clu1* part = st.CurrentPartition;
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
  auto labelText = [&](int v, int numberWidth) {
    if (o.labelMode != 1) return o.labelsTopRight ? Num(v) : IntToStrWidth(v, numberWidth);
    std::string s = labelOf(v);
    std::replace(s.begin(), s.end(), '(', '{');
    std::replace(s.begin(), s.end(), ')', '}');
    if (!o.labelsTopRight) s = FirstChars(s, g.shown);
    return PsStringBody(s);
  };

  Alternation rows;
  for (std::int64_t r = 1; r <= R; ++r) {
    const int v = at[static_cast<std::size_t>(r)];
    colourBefore(r == 1, v, r > 1 ? at[static_cast<std::size_t>(r - 1)] : 0, rows);
    const std::int64_t y = H - r * e + (e - f) / 2;
    line(Num(o.labelsTopRight ? W + 5 : 5) + " " + IntToStrWidth(y, 3) + " moveto (" + labelText(v, 10) + ") show");
  }
  line("Black setcmykcolor");
  line("newpath");

  for (std::int64_t r = 1; r <= R; ++r) {
    const int v = at[static_cast<std::size_t>(r)];
    const std::int64_t y = H - r * e;
    ForEachLineAtVertex(*net, v, ModeOutput, [&](linesp x) {
      const lines& l = net->L(x);
      const std::int64_t p = place[static_cast<std::size_t>(OtherEnd(l, v))] - k;
      if (p < 1 || p > T) return;  // an end among the rows of a 2-mode network
      const std::int64_t cx = m + p * e;
      const std::string xy = Num(cx) + " " + Num(y);
      const double a = l.val;
      if (a > 0) {
        const double gv = std::clamp(1 - a / max, 0.0, 1.0);
        line(RealToStr(4, 2, gv) + " " + xy + (o.onlyBlackBorders || gv >= 0.5 ? " sqb" : " sqw"));
      } else if (a < 0 && o.greyScale && o.differentShapes) {
        const double gv = min == -1 ? 0.5 : std::clamp(1 - a / min, 0.0, 1.0);
        line(RealToStr(4, 2, gv) + " " + xy + (o.onlyBlackBorders || gv >= 0.5 ? " sqhb" : " sqhw"));
      } else if (a < 0) {
        const double t = std::clamp(a / min, 0.0, 1.0);
        line("0 0.2 " + Dec2(10 * t) + " 0.08 mul add 1 " + xy + " sqh");
      } else if (o.differentShapes) {
        const int radius = o.largeShapes ? e / 2 - 2 : e / 3 - 1;
        line(std::string(o.greyScale ? "0 0 0 0 " : "1 0 1 0 ") + Num(cx + e / 2) + " " + Num(y + e / 2) + " " +
             Num(radius) + " 0 360 sqnull");
      } else {
        line("1 0 1 0 " + xy + " sqnull");
      }
    });
  }
  line("Black setcmykcolor");

  Alternation columns;
  for (std::int64_t p = 1; p <= T; ++p) {
    const int v = at[static_cast<std::size_t>(p + k)];
    colourBefore(p == 1, v, p > 1 ? at[static_cast<std::size_t>(p + k - 1)] : 0, columns);
    const std::int64_t x = m + f + (e - f) / 2 + p * e;
    line(Num(x) + (o.labelsTopRight ? " " + Num(H + 5) : IntToStrWidth(5, 3)) + " moveto gsave 90 rotate (" +
         labelText(v, 11) + ") show grestore");
  }
  line("Black setcmykcolor");

  if (partFits && AskYesNo(st, "Draw lines according to partition?")) {
    const std::string P = o.greyScale ? "Dots " : "Solid ";
    line(IntToStrWidth(o.thickLines ? 2 : 1, 5) + " setlinewidth");
    line(o.greyScale ? "Black setcmykcolor" : "Blue setcmykcolor");
    auto se = [&](std::int64_t x2, std::int64_t y2, std::int64_t x1, std::int64_t y1) {
      line(P + Num(x2) + " " + Num(y2) + " " + Num(x1) + " " + Num(y1) + " se");
    };
    auto classAt = [&](std::int64_t pos) { return part->p[at[static_cast<std::size_t>(pos)]]; };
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
  if (!out.Close()) {
    ShowWarning(st, "It is not possible to write to file " + name);
    return false;
  }
  return true;
}

}  // namespace vexal
