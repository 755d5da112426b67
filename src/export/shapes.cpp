// The shapes file: its default content, the reading of shape blocks and the
// built-in shapes from the export defaults.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/dialogs.h"
#include "core/safesave.h"
#include "core/state.h"
#include "core/text.h"
#include "export/bezier.h"
#include "export/exportattributes.h"
#include "export/pstext.h"

namespace vexal {

namespace {

// Supplies the vertex shapes of an export as records with a figure, sizes, colours and hooks, the
// outline points kept as radius and angle. EnsureShapesFile puts a default file in place,
// CreateDefaultShape starts the record list, and LoadShapeFromFile adds a record per requested
// name. Each record is first filled from the export defaults and then, unless these overrule the
// file, changed by the name's block. The size factors must be set before records are built, since
// they are multiplied in at that point. Faults in the file do not stop the reading; they collect
// in shapeProblems.
constexpr std::size_t kNameMax = 30;
// Limits that keep a damaged or hostile shapes file from taking the export
// down with it.
constexpr std::uintmax_t kMaxShapesFileBytes = 16u << 20;
// Counts the hooks read from the file; the centre hook that each record starts with comes on top,
// so a list holds at most 20001.
constexpr std::size_t kMaxHooksPerShape = 20000;
constexpr double kMaxShapeNumber = 1e6;

// FindShape and LoadShapeFromFile both cut the name this way, so a long name is indexed and looked
// up under the same text.
std::string Cut(std::string_view s, std::size_t n = kNameMax) {
  return std::string(Utf8Left(s, n));
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Working in whole tenths keeps rounding noise out of the file: 98 gives "9.8", 100 gives "10".
// The sign is written separately because -5 / 10 is 0 in integers and would lose it.
std::string TenthsText(int tenths) {
  // The shortest decimal form of tenths / 10.
  const int a = std::abs(tenths);
  std::string s = tenths < 0 ? "-" : "";
  s += std::to_string(a / 10);
  if (a % 10 != 0) s += "." + std::to_string(a % 10);
  return s;
}

// Unlike TenthsText this keeps a zero decimal: 100 gives "10.0".
std::string OneDecimal(int tenths) {
  const int a = std::abs(tenths);
  return std::string(tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

void Keys(std::string& out, std::initializer_list<const char*> lines) {
  for (const char* l : lines) {
    out += l;
    out += kLineEnd;
  }
}

void AddPolarHook(std::vector<ShapeHook>& hooks, double x, double y) {
  hooks.push_back({std::sqrt(x * x + y * y), PolarAngle(x, y)});
}

}  // namespace

std::string DefaultShapesFileText() {
  std::string out;
  auto line = [&](const std::string& s) {
    out += s;
    out += kLineEnd;
  };
  // BOX
  Keys(out, {"SHAPE BOX", "box", "s_size    10", "x_fact     1", "y_fact     1", "phi  0", "r  0",
             "ic White", "bc Black", "bw 1", "lc Black", "la 0", "lr 0", "lphi 0", "fos 15",
             "font Helvetica", "HOOKS CART"});
  // The five loops walk the outline counterclockwise from (10, 0.2) to (10, 0) in steps of 0.2.
  // Each side starts one step past the corner that ended the side before, so the 400 hooks hold
  // every corner once.
  for (int j = 1; j <= 50; ++j) line("10 " + TenthsText(2 * j));
  for (int j = 1; j <= 100; ++j) line(TenthsText(100 - 2 * j) + " 10");
  for (int j = 1; j <= 100; ++j) line("-10 " + TenthsText(100 - 2 * j));
  for (int j = 1; j <= 100; ++j) line(TenthsText(-100 + 2 * j) + " -10");
  for (int j = 1; j <= 50; ++j) line("10 " + TenthsText(-100 + 2 * j));
  Keys(out, {"ENDSHAPE", ""});
  // ELLIPSE
  Keys(out, {"SHAPE ELLIPSE", "ellipse", "s_size    10", "x_fact     1", "y_fact     1", "phi  0",
             "ic White", "bc Black", "bw 1", "lc Black", "la 0", "lr 0", "lphi 0", "fos 15",
             "font Helvetica", "HOOKS CIRC", "10 1", "ENDSHAPE", ""});
  // DIAMOND
  Keys(out, {"SHAPE DIAMOND", "diamond", "s_size    10", "x_fact     1", "y_fact     1", "phi  0",
             "r  0", "ic White", "bc Black", "bw 1", "q 0.001", "lc Black", "la 0", "lr 0",
             "lphi 0", "fos 15", "font Helvetica", "HOOKS POLAR"});
  for (int i = 1; i <= 360; ++i) {
    const int k = i % 360;
    if (k % 90 == 0) {
      line("10 " + std::to_string(k));
      continue;
    }
    // t is the share of the quarter already passed, and r the distance from the centre to the
    // point at that share of the side. For k = 45, t is 0.5 and r about 7.071; on the axes r is
    // exactly 10, which the branch above writes without decimals.
    const double t = (k % 90) / 90.0;
    const double r = 10 * std::sqrt((1 - t) * (1 - t) + t * t);
    line(RealToStr(0, 3, r) + " " + std::to_string(k));
  }
  Keys(out, {"ENDSHAPE", ""});
  // EMPTY
  Keys(out, {"SHAPE EMPTY", "empty", "s_size     1", "x_fact     1", "y_fact     1", "phi  0",
             "ic White", "bc White", "bw 0", "lc White", "la 0", "lr 0", "lphi 0", "fos 1",
             "font Helvetica", "ENDSHAPE", ""});
  // CROSS
  Keys(out, {"SHAPE CROSS", "cross", "s_size    10", "x_fact     1", "y_fact     1", "phi  0",
             "ic White", "bc Plum", "bw 1", "lc Black", "la 0", "lr 15", "lphi 45", "fos 15",
             "font Helvetica", "HOOKS POLAR", "10    90", "10   180", "10   270", "10    0",
             "ENDSHAPE", ""});
  // TRIANGLE
  Keys(out, {"SHAPE TRIANGLE", "tria", "s_size    20", "x_fact     1", "y_fact     1", "phi  0",
             "r  0", "ic White", "bc Black", "bw 1", "lc Black", "la 0", "lr 0", "lphi 0",
             "fos 15", "font Helvetica", "HOOKS CART"});
  // Up the right side from (10, -10) to the tip (0, 10), then down the left side to (-10, -10).
  // The base loop leaves out both corners, as the sides already hold them, which makes 300 hooks.
  for (int k = 0; k <= 100; ++k) line(OneDecimal(100 - k) + " " + OneDecimal(-100 + 2 * k));
  for (int k = 1; k <= 100; ++k) line(OneDecimal(-k) + " " + OneDecimal(100 - 2 * k));
  for (int k = 1; k <= 99; ++k) line(TenthsText(-100 + 2 * k) + " -10");
  Keys(out, {"ENDSHAPE", ""});
  out += kLineEnd;
  return out;
}

double ExportNumber(const std::string& text) { return StrToDoubleOrZero(text); }

// Only x0 and y0 can lower the minimum and only x1 and y1 raise the maximum, so the corners must
// be passed in ascending order.
void ExportContext::Widen(double x0, double y0, double x1, double y1) {
  MinX = std::min(MinX, x0);
  MaxX = std::max(MaxX, x1);
  MinY = std::min(MinY, y0);
  MaxY = std::max(MaxY, y1);
}

// Also resets the drawing's bounds, so it has to run before the first Widen of an export; a later
// call would discard what was gathered. False means the default file was needed but could not be
// saved, and the user has been warned.
bool ExportContext::EnsureShapesFile() {
  MinX = 1000, MaxX = 0, MinY = 1000, MaxY = 0;
  std::error_code ec;
  const auto size = std::filesystem::file_size(ShapesFileName, ec);
  bool write = static_cast<bool>(ec);  // missing (or not a readable file)
  if (!ec && !write && size < 9 * 128) {
    // Too short for the default content: replaced unless it holds a shape of
    // the user's own.
    std::ifstream f(ShapesFileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream lines(text);
    std::string l;
    bool hasShape = false;
    while (std::getline(lines, l)) {
      std::size_t pos = 0;
      // One line whose first word is SHAPE, in either case, is enough to keep a short file; an
      // empty one is replaced.
      if (Upper(NextWord(l, pos)) == "SHAPE") hasShape = true;
    }
    write = !hasShape;
  }
  if (!write) return true;
  std::string problem;
  if (!SaveBytes(ShapesFileName, {DefaultShapesFileText()}, &problem)) {
    WarnWriteFailure(st, CannotSaveMessage(ShapesFileName, problem));
    return false;
  }
  return true;
}

// The type is an index into kFigures, and a value outside 0 to 5 falls back to the ellipse. The
// name comes from CurrentDefaultShape, so callers set that first or overwrite r.Name afterwards.
void ExportContext::InitShapeFromExportDefaults(ShapeRecord& r, int type) const {
  static constexpr const char* kFigures[] = {"ellipse", "box", "diamond", "tria", "cross", "empty"};
  if (type < 0 || type > 5) type = 0;
  const ExportDialogSettings& d = in.defaults;
  r.Name = CurrentDefaultShape;
  r.Figure = kFigures[type];
  r.SSize = VertexSizeFactor * 10 * in.req.VertexScale;
  r.XFact = ExportNumber(d.xy) * SizeScale;
  r.YFact = SizeScale;
  r.Phi = 0;
  r.R = 0;
  r.Q = 0.001;
  r.BW = ExportNumber(d.bw) * 0.5;
  r.IC = d.ic;
  r.BC = d.bc;
  r.LC = d.lc;
  r.LA = ExportNumber(d.la);
  r.LR = ExportNumber(d.lr);
  r.LPHI = ExportNumber(d.lphi);
  r.FOS = ExportNumber(d.fos);
  r.Font = Svg ? Cut(in.ProportionalFont) : "Helvetica";
  // Same font size and label colour as the EMPTY block of the default file.
  if (type == 5) {
    r.FOS = 1;
    r.LC = "White";
  }
  r.Hooks.clear();
  // Slot 0 is the centre. ParseShapeBlock relies on it: when it replaces the hooks it keeps just
  // this first entry.
  r.Hooks.push_back({0, 0});
  if (r.Figure == "tria") {
    r.SSize = VertexSizeFactor * 20 * in.req.VertexScale;
    const double s = r.SSize;
    // Each pass adds one hook to each of the three sides, so the list does not run around the
    // outline. With s = 20 the first pass gives (10, -10), (0, 10) and (-10, -10).
    for (int n = 100; n >= 1; --n) {
      AddPolarHook(r.Hooks, s * n / 200.0, s * ((100 - n) / 100.0 - 0.5));
      AddPolarHook(r.Hooks, s * (n - 100) / 200.0, s * (n / 100.0 - 0.5));
      AddPolarHook(r.Hooks, s * (0.5 - n / 100.0), s * -0.5);
    }
    return;
  }
  if (r.Figure == "empty") return;
  const double s = r.SSize;
  for (int k = 1; k <= 360; ++k) {
    if (r.Figure == "box") {
      double x, y;
      // k advances in equal steps along the sides, 45 to each half side, not in equal angles: k =
      // 30 gives y = 2s/3, which lies at about 34 degrees. The corners fall on k = 45, 135, 225
      // and 315.
      if (k <= 45) x = s, y = k * s / 45;
      else if (k <= 135) x = (90 - k) * s / 45, y = s;
      else if (k <= 225) x = -s, y = (180 - k) * s / 45;
      else if (k > 315) x = s, y = (k - 360) * s / 45;
      else x = (k - 270) * s / 45, y = -s;
      AddPolarHook(r.Hooks, x, y);
    } else if (r.Figure == "diamond") {
      double x, y;
      // Each quarter of k runs along one slanted side, from tip to tip; k = 45 gives its middle
      // (s/2, s/2).
      if (k <= 90) x = s * (90 - k) / 90, y = k * s / 90;
      else if (k <= 180) x = s * (90 - k) / 90, y = (180 - k) * s / 90;
      else if (k > 270) x = (k - 270) * s / 90, y = (k - 360) * s / 90;
      else x = (k - 270) * s / 90, y = s * (180 - k) / 90;
      AddPolarHook(r.Hooks, x, y);
    } else {
      // The ellipse and the cross share a plain circle of hooks; XFact and YFact are not worked
      // into them here.
      r.Hooks.push_back({s, k * kPi / 180});
    }
  }
}

// Drops every loaded record and makes "circdef" record 0, so it must come before any
// LoadShapeFromFile whose index is to stay valid. The parsed file blocks are kept.
void ExportContext::CreateDefaultShape() {
  CurrentDefaultShape = "circdef";
  shapes.clear();
  shapeIndex_.clear();
  ShapeRecord r;
  InitShapeFromExportDefaults(r, in.defaults.Shape);
  r.Name = "circdef";
  shapes.push_back(std::move(r));
  shapeIndex_["circdef"] = 0;
}

// Returns the index into shapes, or -1. The case of the name counts here but not in the file
// lookup, so "BOX" and "box" read the same block yet become two records.
int ExportContext::FindShape(const std::string& name) const {
  const auto it = shapeIndex_.find(Cut(name));
  return it == shapeIndex_.end() ? -1 : it->second;
}

void ExportContext::ReadShapesFileOnce() {
  if (shapesRead_) return;
  // Set before any check, so a file that is missing or refused is not tried again and its problem
  // is reported once.
  shapesRead_ = true;
  std::error_code ec;
  const auto size = std::filesystem::file_size(ShapesFileName, ec);
  if (ec) return;  // cannot be opened: every vertex takes the default shape
  if (size > kMaxShapesFileBytes) {
    shapeProblems.push_back("the file is larger than 16 MB and is not read");
    return;
  }
  std::ifstream f(ShapesFileName, std::ios::binary);
  if (!f) return;
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.find('\0') != std::string::npos) {
    shapeProblems.push_back("the file holds binary data and is not read");
    return;
  }
  const std::string text = Cp1252ToUtf8(bytes);
  std::vector<std::string> lines;
  {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(start, end - start);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(std::move(l));
      if (end == text.size()) break;
      start = end + 1;
      // A final line end closes the last line; it starts no line of its own.
      if (start == text.size()) break;
    }
  }
  // Where the block after line i ends (the next ENDSHAPE line or the end).
  std::vector<std::size_t> blockEnd(lines.size() + 1, lines.size());
  std::vector<std::string> first(lines.size()), second(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t pos = 0;
    first[i] = Upper(NextWord(lines[i], pos));
    second[i] = NextWord(lines[i], pos);
  }
  // Scanned backwards so that each line takes over the end found below it. Another SHAPE line does
  // not end a block: with SHAPE a, box, SHAPE b, cross, ENDSHAPE, block a holds the three lines
  // after its own and block b just "cross".
  for (std::size_t i = lines.size(); i-- > 0;)
    blockEnd[i] = first[i] == "ENDSHAPE" ? i : blockEnd[i + 1];
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (first[i] != "SHAPE" || second[i].empty()) continue;
    const std::string key = Upper(second[i]);
    if (fileShapes_.count(key)) continue;  // the first block of a name is the one found
    FileShape block;
    block.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                       lines.begin() + static_cast<std::ptrdiff_t>(blockEnd[i + 1]));
    fileShapes_.emplace(key, std::move(block));
  }
}

// The name is changed in place: an unknown one becomes the shape loaded last, or "circdef" when
// none was. Look a name up with FindShape first, since a repeated load appends a second record and
// moves the index to it.
void ExportContext::LoadShapeFromFile(std::string& name) {
  ReadShapesFileOnce();
  const auto it = fileShapes_.find(Upper(Cut(name)));
  if (it == fileShapes_.end()) {
    name = CurrentDefaultShape;
    return;
  }
  name = Cut(name);
  CurrentDefaultShape = name;
  // Names outside the table, "ellipse" among them, stay at type 0. The type matters most with
  // OverwriteShapes, where the block only proves that the name exists and its content is ignored.
  int type = 0;
  static constexpr const char* kTypes[] = {"box", "diamond", "triangle", "cross", "empty"};
  for (int t = 0; t < 5; ++t)
    if (name == kTypes[t]) type = t + 1;
  ShapeRecord r;
  InitShapeFromExportDefaults(r, type);
  r.Name = name;
  if (!in.defaults.OverwriteShapes) ParseShapeBlock(r, it->second);
  shapeIndex_[name] = static_cast<int>(shapes.size());
  shapes.push_back(std::move(r));
}

// Reads the figure line, then the keys up to the first HOOKS line, then the hook sections. A key
// that is absent leaves the value of the export defaults in r, apart from R and Q, which are reset
// below.
void ExportContext::ParseShapeBlock(ShapeRecord& r, const FileShape& block) {
  const std::string where = "shape " + r.Name + ": ";
  // Always yields a usable value: unreadable text counts as 0 and 2e6 is pulled back to 1e6, each
  // with an entry in shapeProblems.
  auto number = [&](const std::string& text, const char* key) {
    double v = 0;
    if (!ParsePsNumber(text, v)) {
      shapeProblems.push_back(where + key + " value \"" + Cut(text) + "\" is not a number");
      return 0.0;
    }
    if (std::fabs(v) > kMaxShapeNumber) {
      shapeProblems.push_back(where + key + " value " + Cut(text) + " is out of range");
      v = std::clamp(v, -kMaxShapeNumber, kMaxShapeNumber);
    }
    return v;
  };
  auto colour = [&](const std::string& text, const std::string& fallback, const char* key) {
    if (IsSafeColourText(text)) return Cut(text);
    shapeProblems.push_back(where + key + " colour \"" + Cut(text) + "\" is not a colour");
    return fallback;
  };
  // Applied to s_size and to hook radii alike, so the hooks stay on the outline: at 0.5, size 10
  // becomes 5 and a hook at radius 10 moves to 5.
  const double scale = VertexSizeFactor * in.req.VertexScale;
  std::size_t i = 0;
  if (i < block.lines.size()) {
    // The line after SHAPE is used up as the figure even when it is not one; the record then keeps
    // the figure it started with.
    std::string fig = block.lines[i++];
    while (!fig.empty() && (fig.back() == ' ' || fig.back() == '\t')) fig.pop_back();
    while (!fig.empty() && (fig.front() == ' ' || fig.front() == '\t')) fig.erase(0, 1);
    fig = Cut(fig);
    if (IsPrologFigure(fig)) {
      r.Figure = fig;
    } else {
      shapeProblems.push_back(where + "figure \"" + fig + "\" is unknown");
    }
  }
  r.R = 0;
  r.Q = 0.5;
  for (; i < block.lines.size(); ++i) {
    const std::string& l = block.lines[i];
    std::size_t pos = 0;
    const std::string key = Upper(NextWord(l, pos));
    if (key == "HOOKS" || key == "ENDSHAPE") break;
    const std::size_t afterKey = pos;
    const std::string value = NextWord(l, pos);
    if (key.empty()) continue;
    // A key not in this chain is passed over without a report. PHI is turned into radians, while
    // LPHI is stored as written.
    if (key == "S_SIZE") r.SSize = scale * number(value, "s_size");
    else if (key == "X_FACT") r.XFact = number(value, "x_fact");
    else if (key == "Y_FACT") r.YFact = number(value, "y_fact");
    else if (key == "PHI") r.Phi = number(value, "phi") * kPi / 180;
    else if (key == "R") r.R = number(value, "r");
    else if (key == "Q") r.Q = number(value, "q");
    else if (key == "IC") {
      double dummy;
      r.IC = ParsePsNumber(value, dummy) ? "White" : colour(value, r.IC, "ic");
    } else if (key == "BC") r.BC = colour(value, r.BC, "bc");
    else if (key == "LC") r.LC = colour(value, r.LC, "lc");
    else if (key == "BW") r.BW = number(value, "bw");
    else if (key == "LA") r.LA = number(value, "la");
    else if (key == "LR") r.LR = number(value, "lr");
    else if (key == "LPHI") r.LPHI = number(value, "lphi");
    else if (key == "FOS") r.FOS = number(value, "fos");
    else if (key == "FONT") {
      // Starts again behind the key because a font name may hold blanks, and `value` is only its
      // first word.
      std::size_t p = afterKey;
      while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
      std::string font = Cut(std::string_view(l).substr(p));
      while (!font.empty() && (font.back() == ' ' || font.back() == '\t')) font.pop_back();
      if (IsSafePsName(font)) r.Font = font;
      else shapeProblems.push_back(where + "font \"" + font + "\" is not a font name");
    }
  }
  // Hook sections.
  bool replaced = false;
  bool capped = false;
  auto add = [&](double radius, double angle) {
    // Greater than, not equal, because the centre hook is in the count too. The false result is
    // what ends the HOOKS CIRC loop at the limit.
    if (r.Hooks.size() > kMaxHooksPerShape) {
      capped = true;
      return false;
    }
    r.Hooks.push_back({radius, angle});
    return true;
  };
  while (i < block.lines.size()) {
    std::size_t pos = 0;
    const std::string key = Upper(NextWord(block.lines[i], pos));
    if (key != "HOOKS") break;  // ENDSHAPE
    const std::string kind = Upper(NextWord(block.lines[i], pos));
    ++i;
    if (!replaced) {
      // The first section drops the hooks made from the defaults; later sections add to it. A
      // block without any HOOKS line therefore keeps the default hooks.
      r.Hooks.resize(1);
      replaced = true;
    }
    const bool known = kind == "CART" || kind == "POLAR" || kind == "CIRC";
    if (!known) shapeProblems.push_back(where + "hooks of kind \"" + Cut(kind) + "\" are unknown");
    bool circDone = false;
    for (; i < block.lines.size(); ++i) {
      std::size_t p = 0;
      const std::string w1 = NextWord(block.lines[i], p);
      const std::string up = Upper(w1);
      if (up == "HOOKS" || up == "ENDSHAPE") break;
      if (!known || w1.empty()) continue;
      const std::string w2 = NextWord(block.lines[i], p);
      const double a = number(w1, "hook"), b = number(w2, "hook");
      if (kind == "CART") {
        // Only the radius is scaled, since the angle does not depend on size: "3 4" has radius 5
        // before scaling.
        add(std::sqrt(a * a + b * b) * scale, PolarAngle(a, b));
      } else if (kind == "POLAR") {
        add(a * scale, b * kPi / 180);
      } else if (!circDone) {
        circDone = true;
        // A step of 0 or less would never reach 360 and would fill the list up to its limit.
        // circDone is already set, so a later line of the section is not tried instead.
        if (!(b > 0)) {
          shapeProblems.push_back(where + "the step of HOOKS CIRC must be above 0");
          continue;
        }
        // Starts at one step and tests after adding, so the hook that reaches or passes 360 is
        // included: a step of 100 gives 100, 200, 300 and 400.
        for (double ang = b;; ang += b) {
          if (!add(a * scale, ang * kPi / 180)) break;
          if (ang >= 360) break;
        }
      }
    }
  }
  if (capped)
    shapeProblems.push_back(where + "more than " + std::to_string(kMaxHooksPerShape) +
                            " hooks; the rest are left out");
}

}  // namespace vexal
