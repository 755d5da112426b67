// The EPS / PostScript picture of the drawing.
#include "export/eps.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/program_info.h"
#include "core/safesave.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "objects/objectio.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "export/bezier.h"
#include "export/exportattributes.h"
#include "export/pstext.h"

namespace vexal {

namespace {

// Draws a network as an EPS or PostScript file: header, optional prolog, body of lines, then
// vertices with labels, and a closing logo. WriteEpsOrPsPicture may first run EpsBody as a probe
// for the extents or the exact size, has FrameText make the text around the body, and then runs a
// fresh EpsBody that writes to the file. The passes share the extents and the current line's state
// in ExportContext, so the extents are put back after a probe. The body pushes operands that the
// procedures in kGraphPic pop, so a change of order or number must be made on both sides.
constexpr PrologColour kColours[] = {
    {"GreenYellow", 0.15, 0, 0.69, 0}, {"Yellow", 0, 0, 1, 0}, {"Goldenrod", 0, 0.10, 0.84, 0},
    {"Dandelion", 0, 0.29, 0.84, 0}, {"Apricot", 0, 0.32, 0.52, 0}, {"Peach", 0, 0.50, 0.70, 0},
    {"Melon", 0, 0.46, 0.50, 0}, {"YellowOrange", 0, 0.42, 1, 0}, {"Orange", 0, 0.61, 0.87, 0},
    {"BurntOrange", 0, 0.51, 1, 0}, {"Bittersweet", 0, 0.75, 1, 0.24},
    {"RedOrange", 0, 0.77, 0.87, 0}, {"Mahogany", 0, 0.85, 0.87, 0.35},
    {"Maroon", 0, 0.87, 0.68, 0.32}, {"BrickRed", 0, 0.89, 0.94, 0.28}, {"Red", 0, 1, 1, 0},
    {"OrangeRed", 0, 1, 0.50, 0}, {"RubineRed", 0, 1, 0.13, 0},
    {"WildStrawberry", 0, 0.96, 0.39, 0}, {"Salmon", 0, 0.53, 0.38, 0},
    {"CarnationPink", 0, 0.63, 0, 0}, {"Magenta", 0, 1, 0, 0}, {"VioletRed", 0, 0.81, 0, 0},
    {"Rhodamine", 0, 0.82, 0, 0}, {"Mulberry", 0.34, 0.90, 0, 0.02},
    {"RedViolet", 0.07, 0.90, 0, 0.34}, {"Fuchsia", 0.47, 0.91, 0, 0.08},
    {"Lavender", 0, 0.48, 0, 0}, {"Thistle", 0.12, 0.59, 0, 0}, {"Orchid", 0.32, 0.64, 0, 0},
    {"DarkOrchid", 0.40, 0.80, 0.20, 0}, {"Purple", 0.45, 0.86, 0, 0}, {"Plum", 0.50, 1, 0, 0},
    {"Violet", 0.79, 0.88, 0, 0}, {"RoyalPurple", 0.75, 0.90, 0, 0},
    {"BlueViolet", 0.86, 0.91, 0, 0.04}, {"Periwinkle", 0.57, 0.55, 0, 0},
    {"CadetBlue", 0.62, 0.57, 0.23, 0}, {"CornflowerBlue", 0.65, 0.13, 0, 0},
    {"MidnightBlue", 0.98, 0.13, 0, 0.43}, {"NavyBlue", 0.94, 0.54, 0, 0},
    {"RoyalBlue", 1, 0.50, 0, 0}, {"Blue", 1, 1, 0, 0}, {"Cerulean", 0.94, 0.11, 0, 0},
    {"Cyan", 1, 0, 0, 0}, {"ProcessBlue", 0.96, 0, 0, 0}, {"SkyBlue", 0.62, 0, 0.12, 0},
    {"Turquoise", 0.85, 0, 0.20, 0}, {"TealBlue", 0.86, 0, 0.34, 0.02},
    {"Aquamarine", 0.82, 0, 0.30, 0}, {"BlueGreen", 0.85, 0, 0.33, 0},
    {"Emerald", 1, 0, 0.50, 0}, {"JungleGreen", 0.99, 0, 0.52, 0},
    {"SeaGreen", 0.69, 0, 0.50, 0}, {"Green", 1, 0, 1, 0}, {"ForestGreen", 0.91, 0, 0.88, 0.12},
    {"PineGreen", 0.92, 0, 0.59, 0.25}, {"LimeGreen", 0.50, 0, 1, 0},
    {"YellowGreen", 0.44, 0, 0.74, 0}, {"SpringGreen", 0.26, 0, 0.76, 0},
    {"OliveGreen", 0.64, 0, 0.95, 0.40}, {"RawSienna", 0, 0.72, 1, 0.45},
    {"Sepia", 0, 0.83, 1, 0.70}, {"Brown", 0, 0.81, 1, 0.60}, {"Tan", 0.14, 0.42, 0.56, 0},
    {"Gray", 0, 0, 0, 0.50}, {"Black", 0, 0, 0, 1}, {"White", 0, 0, 0, 0},
    {"LightYellow", 0, 0, 0.4, 0}, {"LightCyan", 0.2, 0, 0, 0}, {"LightMagenta", 0, 0.2, 0, 0},
    {"LightPurple", 0.2, 0.2, 0, 0}, {"LightGreen", 0.2, 0, 0.3, 0},
    {"LightOrange", 0, 0.2, 0.3, 0}, {"Canary", 0, 0, 0.50, 0}, {"LFadedGreen", 0.10, 0, 0.20, 0},
    {"Pink", 0, 0.15, 0.05, 0}, {"LSkyBlue", 0.15, 0.05, 0, 0},
    {"Gray05", 0, 0, 0, 0.05}, {"Gray10", 0, 0, 0, 0.10}, {"Gray15", 0, 0, 0, 0.15},
    {"Gray20", 0, 0, 0, 0.20}, {"Gray25", 0, 0, 0, 0.25}, {"Gray30", 0, 0, 0, 0.30},
    {"Gray35", 0, 0, 0, 0.35}, {"Gray40", 0, 0, 0, 0.40}, {"Gray45", 0, 0, 0, 0.45},
    {"Gray50", 0, 0, 0, 0.50}, {"Gray55", 0, 0, 0, 0.55}, {"Gray60", 0, 0, 0, 0.60},
    {"Gray65", 0, 0, 0, 0.65}, {"Gray70", 0, 0, 0, 0.70}, {"Gray75", 0, 0, 0, 0.75},
    {"Gray80", 0, 0, 0, 0.80}, {"Gray85", 0, 0, 0, 0.85}, {"Gray90", 0, 0, 0, 0.90},
    {"Gray95", 0, 0, 0, 0.95},
};

// A number with at most four decimals, trailing zeros dropped ("0.0975", "1").
std::string Exact4(double x) {
  // Four decimals are printed first and then trimmed from the right: 0.0975 stays as it is, and
  // 0.5000 becomes 0.5.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", x);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, so 10.0000 keeps its tens: it becomes "10." and then "10".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative value prints as "-0.0000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// The drawing procedures of the prolog. Operands are popped from the last one pushed: in se,
// moveto takes x1 y1, lineto x2 y2, then come the dash, the colour and the width. In a and sa the
// head's name, size and angle lie below the pen, and the head is drawn at the current point, the
// line's second end. A double line is stroked at 5.5 widths and again in White at 3, which leaves
// two bands of 1.25 widths. The %C% line must stay: PostScriptPrologText replaces it, and the
// replacement throws if it is not found.
const char* const kGraphPic = R"PS(/languagelevel where { pop languagelevel } { 1 } ifelse 2 lt
 { /*arct { arcto 4 { pop } repeat } bind def }
 { /*arct { arct } bind def } ifelse
/arct* { arcto 4 { pop } repeat } bind def
% rounded corner that also takes a radius of 0 or less
/*sarct { dup 0 le { pop pop pop lineto } { *arct } ifelse } def
/fos 15 def
/h 9 def
/d 10 def
/o 5 def
/ic { White } def
/bc { Black } def
/bw { 1 } def
/r { 5 } def
/q { 0.5 } def
/setFontSize { /fos exch def } def
/setArrHeight { /h exch def } def
/setArrDepth { /d exch def } def
/setArrWidth { /o exch def } def
/Solid { [ ] 0 } def
/Dashed { [4 3] 2 } def
/Dots { [3 6] 2 } def
%C%
% labels are shown in the Windows-1252 encoding of the program's files
/VexalEncoding ISOLatin1Encoding dup length array copy def
VexalEncoding 39 /quotesingle put
VexalEncoding 45 /hyphen put
VexalEncoding 96 /grave put
VexalEncoding 128 [ /Euro /.notdef /quotesinglbase /florin /quotedblbase /ellipsis /dagger
 /daggerdbl /circumflex /perthousand /Scaron /guilsinglleft /OE /.notdef /Zcaron /.notdef
 /.notdef /quoteleft /quoteright /quotedblleft /quotedblright /bullet /endash /emdash /tilde
 /trademark /scaron /guilsinglright /oe /.notdef /zcaron /Ydieresis ] putinterval
/selectfont { exch findfont dup length dict begin
  { 1 index /FID ne { def } { pop pop } ifelse } forall
  /Encoding VexalEncoding def currentdict end
  /VexalFont exch definefont exch scalefont setfont } bind def
/l { gsave moveto rotate c show grestore } def
/cl { gsave moveto rotate c dup stringwidth exch -2 div exch fos add -2.5 div rmoveto show
  grestore } def
/arrowA { newpath -10 0 moveto 15 h lineto d 0 lineto 15 h neg lineto closepath
  gsave fill grestore 0 setlinejoin 0.1 setlinewidth [ ] 0 setdash stroke } def
/arrowB { /Bl h h mul 625 add sqrt def /Bd -10 o Bl mul h div add def
  /Bg h o Bl mul 25 div sub def
  newpath 15 h moveto -10 0 lineto 15 h neg lineto 15 Bg neg lineto Bd 0 lineto 15 Bg lineto
  closepath gsave fill grestore 0.1 setlinewidth [ ] 0 setdash stroke } def
/ArrowA { gsave translate pop rotate 0.2 mul dup scale arrowA grestore } def
/ArrowB { gsave translate pop rotate 0.2 mul dup scale arrowB grestore } def
/v { newpath 0 360 arc closepath gsave c fill grestore setlinewidth c stroke } def
/e { newpath moveto curveto setdash c setlinewidth stroke } def
/oe { newpath moveto 5 -1 roll 2 index 2 index 7 2 roll *sarct lineto setdash c setlinewidth
  stroke } def
/ce { newpath arc setdash c setlinewidth stroke } def
/se { newpath moveto lineto setdash c setlinewidth stroke } def
/de { newpath moveto lineto setdash c dup 5.5 mul setlinewidth gsave stroke grestore
  3 mul setlinewidth White c stroke } def
/a { newpath moveto curveto setdash c dup setlinewidth currentpoint 5 index load exec pop
  stroke } def
/sa { newpath moveto lineto setdash c dup setlinewidth currentpoint 5 index load exec pop
  stroke } def
/fillstroke { gsave ic c fill grestore bw setlinewidth bc c stroke } def
/circle { newpath 0 0 10 0 360 arc closepath fillstroke } def
/square { newpath -10 -10 moveto 10 -10 lineto 10 10 lineto -10 10 lineto closepath
  fillstroke } def
/cross { newpath 0 -10 moveto 0 10 lineto -10 0 moveto 10 0 lineto bw setlinewidth bc c
  stroke } def
/box { /yb exch def /xb exch def newpath 0 yb neg moveto
  xb yb neg xb yb r *sarct xb yb xb neg yb r *sarct
  xb neg yb xb neg yb neg r *sarct xb neg yb neg 0 yb neg r *sarct closepath fillstroke } def
/tria { /yb exch def /xb exch def newpath xb -2 div yb -2 div moveto xb 2 div yb -2 div lineto
  0 yb 2 div lineto closepath fillstroke } def
/diamond { /yb exch def /xb exch def /xq xb q mul def newpath 0 yb moveto
  xq neg yb xb neg 0 r *sarct xb neg 0 xq neg yb neg r *sarct
  xq neg yb neg xq yb neg r *sarct xq yb neg xb 0 r *sarct
  xb 0 xq yb r *sarct xq yb 0 yb r *sarct closepath fillstroke } def
/ellipse { exch dup abs 0.001 lt { pop 0.001 } if exch dup abs 0.001 lt { pop 0.001 } if
  matrix currentmatrix 3 1 roll newpath scale 0 0 1 0 360 arc closepath setmatrix
  fillstroke } def
/helicopter { ic c 16 6 true [ 1 0 0 1 8 3 ] { <dd ff 00 ff 54 1f 80 03 fb f9 00 1e> }
  imagemask } def
/empty { } def
/fs { gsave translate rotate scale load exec grestore } def
% figure absolute: whatever operands the figure leaves are dropped
/fa { gsave translate rotate 3 -1 roll count 3 sub /fa_n exch def load exec
  count fa_n gt { count fa_n sub { pop } repeat } if grestore } def
/vexlogo { gsave scale 1 setlinejoin 3 setlinewidth Blue c newpath
  20 20 moveto 72 86 lineto 125 20 lineto closepath 72 86 moveto 72 40 lineto stroke
  Red c newpath 20 20 8 0 360 arc fill newpath 72 86 8 0 360 arc fill
  newpath 125 20 8 0 360 arc fill newpath 72 40 8 0 360 arc fill
  /fos 55 def /Helvetica 55 selectfont (Vexal) Red 0 5 -40 l grestore } def
)PS";

// ---- Number output ----

// x right-aligned in 8 characters with 2 decimals; a blank is put in front
// when the number fills the field, so numbers never run together.
inline void Num(std::string& out, double x, int width = 8, int decimals = 2) {
  // The buffer is large enough because of the limit put on x below: a sign, seven digits, the
  // point and the decimals.
  char buf[48];
  // A NaN or an infinity would print as a word, which PostScript reads as a name and not as a
  // number.
  if (!std::isfinite(x)) x = 0;
  // Beyond this an interpreter gives up on the path (limitcheck); no sound
  // picture needs more.
  if (std::fabs(x) > 1e6) x = x > 0 ? 1e6 : -1e6;
  // to_chars takes no notice of the locale, so the decimal sign is a point whatever the user's
  // settings are. A decimal comma would not be a number in PostScript.
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  std::size_t len = static_cast<std::size_t>(r.ptr - buf);
  const char* p = buf;
  // "-0.00" has no sign.
  if (buf[0] == '-') {
    // Looks at the printed digits and not at x, since rounding decides: -0.004 prints as "-0.00"
    // and loses its sign, -0.01 keeps it.
    bool zero = true;
    for (std::size_t i = 1; i < len; ++i)
      if (buf[i] != '0' && buf[i] != '.') zero = false;
    if (zero) {
      ++p;
      --len;
    }
  }
  // 12.5 becomes "   12.50"; 12345.67 fills all eight places and gets one blank in front, so it is
  // nine characters long.
  if (static_cast<int>(len) < width) out.append(static_cast<std::size_t>(width) - len, ' ');
  else out += ' ';
  out.append(p, len);
}

// Right-aligns as Num does but adds no blank when the number fills the field: 42 in a width of 5
// gets three blanks, 12345 none. Numbers written side by side stay apart as long as they are
// shorter than their field.
inline void Int(std::string& out, long long x, int width) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  const std::size_t len = static_cast<std::size_t>(r.ptr - buf);
  if (static_cast<int>(len) < width) out.append(static_cast<std::size_t>(width) - len, ' ');
  out.append(buf, len);
}

// Pascal's exponent form with a field of 5: " 4.7000000000000E+0002".
std::string ExpText(double x) {
  if (!std::isfinite(x)) x = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.13E", x);
  std::string s = buf;
  // The exponent is taken apart and rebuilt, because printf gives it two digits where four are
  // wanted: E+02 becomes E+0002.
  const std::size_t e = s.find('E');
  if (e != std::string::npos) {
    const char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() < 4) digits.insert(0, "0");
    s = s.substr(0, e) + "E" + sign + digits;
  }
  // The blank stands in the place of the minus sign, so positive and negative numbers have the
  // same length.
  return x < 0 ? s : " " + s;
}

// Lines end in CR LF. The newlines inside kGraphPic are bare, and PostScriptPrologText turns them
// into the same ending.
inline void NL(std::string& out) { out += "\r\n"; }

double Deg(double rad) { return rad * 180 / kPi; }
// Brings an angle into the range from 0 up to but not including 360: -90 gives 270 and 725 gives
// 5. An angle that is not finite gives 0.
double Normalized(double deg) {
  if (!std::isfinite(deg)) return 0;
  deg = std::fmod(deg, 360);
  if (deg < 0) deg += 360;
  // Adding 360 to a tiny negative angle such as -1e-20 rounds to exactly 360, which has to come
  // out as 0.
  if (deg >= 360) deg -= 360;
  return deg;
}

// The number of pieces that Pieces cuts the text into.
std::size_t PieceCount(std::string_view text) {
  // A text without the pair is one piece, and a pair at the very end opens an empty last piece, as
  // in Pieces. The two must agree, because WriteVertexLabels finds the last line of a label from
  // this count while LabelPieces draws what Pieces returns.
  std::size_t pieces = 1;
  for (std::size_t at = text.find("\\n"); at != std::string_view::npos; at = text.find("\\n", at + 2)) ++pieces;
  return pieces;
}

// The text cut at every backslash-n pair.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    // The pair is a backslash and the letter n as typed in a label, not a newline character. Both
    // characters are dropped, so "ab\ncd" gives "ab" and "cd".
    const std::size_t at = text.find("\\n", start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

// Round brackets delimit strings in PostScript, so labels show curly ones in their place: "f(x)"
// is drawn as "f{x}".
std::string CurlyBrackets(std::string s) {
  for (char& c : s) {
    if (c == '(') c = '{';
    else if (c == ')') c = '}';
  }
  return s;
}

// ---- The body writer ----

class EpsBody {
 public:
  // A pass over the body makes its text, or only measures it: finds the
  // extents of everything drawn and the last vertex definitions, which the
  // header needs before the body. Both run the same code, which places
  // what is drawn and widens the extents; measuring, it makes no text, and
  // places only the lines that can reach beyond the boxes of their vertices
  // (ReachesOut), since the others widen nothing.
  enum class Pass { kMeasure, kText };
  // The text goes to `spill` a few megabytes at a time: a picture of
  // millions of lines is never held whole. Without `spill` it is only
  // counted (for the file's exact size).
  EpsBody(ExportContext& cx, Pass pass, TextWriter* spill = nullptr)
      : cx_(cx), text_(pass == Pass::kText), spill_(spill), rgb_(cx.in.defaults.RGBColors),
        n_(static_cast<int>(cx.table.size()) - 1) {
    // Start selects Helvetica in this size for the line labels. Vertices compare their own size
    // with it, so one that wants the same size and font selects nothing.
    lastFos_ = ExportNumber(cx.in.defaults.lfos);
  }
  // Hands the text so far to the file.
  void Spill() {
    // The bytes are counted whether or not there is a file, which is how a text pass without
    // `spill` finds the exact size.
    if (spill_ != nullptr) spill_->WriteBytes(o_);
    bytes_ += o_.size();
    o_.clear();
  }
  // The bytes made so far.
  std::uint64_t Bytes() const { return bytes_ + o_.size(); }
  // Whether the file has failed (nothing more need be made for it).
  bool Failed() const { return spill_ != nullptr && spill_->Failed(); }

  void Start() {
    // The prolog defines a font size but selects no font, so one must be selected before the first
    // line label is shown.
    if (!text_) return;
    o_ += "/fos  ";
    Num(o_, lastFos_);
    o_ += "  def ";
    NL(o_);
    o_ += "/Helvetica fos  selectfont";
    NL(o_);
  }
  void WriteAllLines();
  void WriteAllVertices();
  // The whole body: lines, then vertices and their labels.
  void WriteBody() {
    Start();
    WriteAllLines();
    // Lines set their dash outside any gsave, so the pattern of the last one stays in force. The
    // figures of the vertices set none and would get dashed borders without this.
    if (text_) o_ += "% Change to Solid line\r\nSolid setdash\r\n";
    WriteAllVertices();
    Spill();
  }

  // Values of the last vertex definitions (for the background box).
  std::string lastIc = "White", lastBc = "Black";
  // These four start at the values the prolog gives ic, bc, bw and r. They are kept up to date
  // when measuring as well, because FrameText reads them from the probe.
  double lastBw = 1, lastR = 5;

 private:
  // 4 MiB. The buffer is looked at between lines and between vertices, so it can exceed this by
  // the text of one of them.
  static constexpr std::size_t kSpillAt = std::size_t{4} << 20;
  void SpillWhenLarge() {
    if (o_.size() >= kSpillAt) Spill();
  }

  ExportContext& cx_;
  const bool text_;
  std::string o_;
  TextWriter* spill_;
  // Bytes already handed on; what still lies in o_ is added by Bytes.
  std::uint64_t bytes_ = 0;
  bool rgb_;
  // The number of vertices. Entry 0 of the table is no vertex, so they run from 1 to n_, and an
  // empty table gives -1, for which the vertex loop does not run.
  int n_;
  double lastFos_;
  std::string lastFont_ = "Helvetica";
  // The prolog's own q, so no definition is written while the vertices have 0.5. This, lastFos_
  // and lastFont_ mirror what the file has set so far and change in the text pass alone.
  double lastQ_ = 0.5;
  // Set by WriteAllLines before WriteLine; WriteElbow and WriteCircle look up through it whether
  // the line is an edge or an arc.
  linesp currentLine_ = 0;
  // The last colour text and its operands, in slot 0 for the edge pen and slot 1 for the arc pen.
  // With one slot, a line drawn in one colour with its head in another would convert both again
  // for each such line.
  std::string colourCacheText_[2], colourCacheOut_[2];

  LineExportState& L() { return cx_.line; }
  const LineExportState& L() const { return cx_.line; }
  const std::string& Colour(const std::string& text, int slot = 0) {
    if (text != colourCacheText_[slot]) {
      colourCacheText_[slot] = text;
      colourCacheOut_[slot] = PsColour(text, rgb_);
    }
    return colourCacheOut_[slot];
  }
  // The prolog defines these three patterns. A name it does not define would stop the interpreter,
  // so any other pattern is drawn as Solid.
  std::string Pattern() const {
    const std::string& p = cx_.line.Pattern;
    return (p == "Solid" || p == "Dashed" || p == "Dots") ? p : std::string("Solid");
  }
  // ArrowA and ArrowB are the heads in the prolog, so anything but "B" gives A.
  std::string ArrowType() const { return cx_.line.ArrowType == "B" ? "B" : "A"; }

  // The pen of a line: its width, colour operands (of the colour text, kept
  // in `slot` of the cache) and dash pattern, each followed by a blank.
  void Pen(double width, const std::string& colour, int slot) {
    if (!text_) return;
    Num(o_, width);
    o_ += ' ';
    o_ += Colour(colour, slot);
    o_ += ' ';
    o_ += Pattern();
    o_ += ' ';
  }

  // The ends of the line, the second first, as the figures take them.
  void Ends() {
    // moveto pops the pair pushed last, so the path starts at End1 and ends at End2, where an
    // arrow head is drawn.
    Num(o_, L().End2X);
    Num(o_, L().End2Y);
    Num(o_, L().End1X);
    Num(o_, L().End1Y);
  }

  // Names the line by its two vertices in the order it is drawn, which for an arc may be the
  // reverse of how it is stored: "% Arc:     3    7" for a line from 3 to 7.
  void Comment(const char* what) {
    if (!text_) return;
    o_ += what;
    Int(o_, L().First, 5);
    Int(o_, L().Second, 5);
    NL(o_);
  }
  void ResolveLineEnds(bool edge, bool loop);
  void HookPoint(const std::string& hook, int v, double theta, double& x, double& y);
  // The nearest hook of v's shape toward `target` when the shape is scaled
  // equally in x and y: the hook directions do not depend on the size then,
  // so they are sorted once per shape. -1 when the shape has no hook.
  int NearestIsotropic(int v, double target);
  // By shape number, then sorted by direction. An empty inner list means not yet built; a shape
  // without usable hooks gets one entry with hook number -1.
  std::vector<std::vector<std::pair<double, int>>> hookDirections_;
  // Where a hook lies from its vertex's centre, for the scales and rotation
  // it was last found for: most vertices of a shape share them, and the
  // offset is then taken again as it was found (bit for bit the same).
  struct HookOffset {
    bool known = false;
    // Bits are compared and not values, so an offset is reused for exactly the same input alone; 0
    // and -0 count as different.
    std::uint64_t sx = 0, sy = 0, phi = 0;  // the bits of the scales and rotation
    double dx = 0, dy = 0;
  };
  // By shape number, then by hook number. One offset is held for a hook, so a vertex with another
  // scale or rotation replaces it.
  std::vector<std::vector<HookOffset>> hookOffsets_;
  void LineLengthAndAngle(double& len, double& theta) const {
    const double dx = L().End2X - L().End1X, dy = L().End2Y - L().End1Y;
    len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.001) {
      len = 500;
      theta = 0;
    } else {
      theta = PolarAngle(dx, dy);
    }
  }
  // K scales half the line's length, and A turns away from the line: clockwise from its direction
  // at End1, counter-clockwise from the direction back at End2, so equal angles bend to the same
  // side. From (0, 0) to (100, 0) with both K at 1 and both A at 30, the control points are (43.3,
  // -25) and (56.7, -25). End2 is read from the state, so moving it moves the second point too.
  void ControlPoints(double theta, double len, double& u1, double& v1, double& u2, double& v2) {
    const LineExportState& s = L();
    const double a1 = DegToRad(s.A1), a2 = DegToRad(s.A2);
    u1 = s.End1X + s.K1 * len / 2 * std::cos(theta - a1);
    v1 = s.End1Y + s.K1 * len / 2 * std::sin(theta - a1);
    u2 = s.End2X + s.K2 * len / 2 * std::cos(theta + kPi + a2);
    v2 = s.End2Y + s.K2 * len / 2 * std::sin(theta + kPi + a2);
  }
  bool Straight() const { return L().A1 == 0 && L().A2 == 0; }
  // Negative values of K1 select another form of line: -1 an elbow, -2 and -3 a circular arc run
  // counter-clockwise or clockwise, -4 a double line. From 0 up K1 is a factor of the Bezier
  // curve.
  bool Circular() const { return L().K1 == -2 || L().K1 == -3; }
  // A Bezier curve whose extremes between its ends widen the extents.
  bool BowsOut() const { return L().K1 >= 0 && !Straight(); }
  // Whether the current line can widen the extents beyond the boxes of its
  // vertices: its label, a circular line and a bowing curve do (and only
  // they, in WriteLineLabel, WriteCircle and Geometry); straight lines,
  // elbows and double lines stay between their ends.
  bool ReachesOut() const { return cx_.LineLabelled() || Circular() || BowsOut(); }
  void Geometry(bool arc, double theta, double len, bool doubleLine = false);
  // Leaves the head's name, size and angle on the stack below the pen and the points, so it must
  // be written before Pen. The heads point along their negative x axis, so the angle is that of
  // the direction back along the line.
  void ArrowHead(double angleDeg) {
    if (!text_) return;
    o_ += "/Arrow";
    o_ += ArrowType();
    o_ += ' ';
    Num(o_, L().ArrowSize);
    Num(o_, Normalized(angleDeg));
  }
  // A zero-length straight arc at (x, y) that carries the arrow head.
  void ArrowAt(double x, double y, double angleDeg) {
    if (!text_) return;
    ArrowHead(angleDeg);
    Pen(L().ArcWidth, L().ArcColour, 1);
    Num(o_, x);
    Num(o_, y);
    // Both ends are the same point: sa takes it as the current point for the head, and a path
    // without length shows no stroke with PostScript's default butt caps.
    Num(o_, x);
    Num(o_, y);
    o_ += "    sa";
    NL(o_);
  }
  // How far a line with its head at the end stops before the border. Both heads have their tip at
  // -10 and are scaled by 0.2 of the size, so the tip reaches 2 sizes beyond the line's end. A
  // border of 1 and a size of 1 give 0.5 + 1 + 2 = 3.5, which leaves a gap of 1 between tip and
  // border.
  double Setback() const { return L().EndBorder2 / 2 + 1 + L().ArrowSize * 2; }

  void WriteArc();
  void WriteEdge() {
    Comment("% Edge: ");
    double len, theta;
    LineLengthAndAngle(len, theta);
    Geometry(false, theta, len);
  }
  // Point, direction (radians) at distance `dist` before End2 along the line.
  void StraightAt(double dist, double& x, double& y, double& dir);
  void BezierAt(double pos, double& x, double& y, double& dir);
  // An elbow is two legs parallel to the axes. A positive K2 leaves End1 horizontally and enters
  // End2 vertically, any other value the reverse. Its size is the radius of the rounded corner,
  // and 0 gives a square one.
  void ElbowGeometry(double& cx, double& cy, double& r) const {
    const LineExportState& s = L();
    r = std::fabs(s.K2);
    if (s.K2 > 0) cx = s.End2X, cy = s.End1Y;
    else cx = s.End1X, cy = s.End2Y;
  }
  void ElbowAt(double pos, double& x, double& y, double& dir);
  void WriteElbow();
  void CircleGeometry(double& cx, double& cy, double& R, double& a1, double& a2);
  void CircleAt(double pos, bool endArrow, double& x, double& y, double& dir);
  void WriteCircle();
  // The current line, its form and description read: placed at its
  // vertices, its label and its drawing.
  void WriteLine(bool edge, bool loop);
  void WriteLineLabel(bool edge);
  void LabelPieces(const std::string& text, const std::string& colour, double angleDeg,
                   double x, double y, double size, bool centred);

  static constexpr int kFetchAhead = 16;
  // Asks for what the placing of a line reads of its vertex's entry.
  void FetchVertex(int v) const {
    const char* entry = reinterpret_cast<const char*>(&cx_.table[static_cast<std::size_t>(v)]);
    // A prefetch is a hint and changes no result, but the index must be valid, so the caller
    // checks it first. Two cache lines of 64 bytes are asked for.
    __builtin_prefetch(entry);
    __builtin_prefetch(entry + 64);
  }

  void WriteVertexDefinitions(int v, double& la, double& lphi, double& size);
  void WriteVertexLabels(int v, double la, double lphi, double size);
};

// Nearest hooks: the directions of a shape's hooks for one size ratio and
// rotation, sorted, so that every line end finds its hook by binary search.
struct HookDirections {
  std::vector<std::pair<double, int>> sorted;  // (direction, hook number)
};

// Gives the point where a line meets vertex v, in PostScript coordinates. A positive hook number
// names that hook, a negative one asks for the hook that best faces theta, and 0 means the centre.
// The centre also stands when the shape has no such hook.
void EpsBody::HookPoint(const std::string& hook, int v, double theta, double& x, double& y) {
  const VertexExportEntry& e = cx_.table[v];
  const ShapeRecord& s = cx_.ShapeOf(v);
  x = e.X;
  // The table measures y downwards from the top of the page and PostScript upwards from the
  // bottom.
  y = cx_.PageHeight - e.Y;
  const int n = StrToIntOrZero(hook);
  // Hooks are stored for a shape of size SSize, so they are scaled to the vertex. A shape without
  // a size gives a scale of 0, which puts its hooks on the centre.
  const double sx = s.SSize != 0 ? e.XSize / s.SSize : 0;
  const double sy = s.SSize != 0 ? e.YSize / s.SSize : 0;
  int k = n;
  if (n < 0) {
    // The hook whose direction differs least from theta (no wrapping; the
    // first on ties).
    k = sx == sy && sx > 0 ? NearestIsotropic(v, theta - e.Phi) : -2;
    // -2 means the hooks are still to be searched one by one. Unequal scales change their
    // directions: a hook at 45 degrees with scales 2 and 1 lies at about 26.6, so the sorted list
    // of the shape does not hold.
    if (k == -2) {
      double best = 0;
      k = -1;
      for (std::size_t i = 1; i < s.Hooks.size(); ++i) {
        const ShapeHook& h = s.Hooks[i];
        // Written as a negation so that a radius that is NaN is passed over like one of 0 or less.
        if (!(h.Radius > 0)) continue;
        const double hx = h.Radius * std::cos(h.Angle) * sx, hy = h.Radius * std::sin(h.Angle) * sy;
        const double dir = e.Phi + PolarAngle(hx, hy);
        const double diff = std::fabs(dir - theta);
        if (k < 0 || diff < best) {
          best = diff;
          k = static_cast<int>(i);
        }
      }
    }
    if (k < 0) return;
  }
  if (k == 0 || static_cast<std::size_t>(k) >= s.Hooks.size()) return;
  // Sized for all shapes at once, and the inner list for all hooks of the shape, so the references
  // taken below stay valid to the end of the method.
  if (hookOffsets_.size() <= e.Shape) hookOffsets_.resize(cx_.shapes.size());
  std::vector<HookOffset>& offsets = hookOffsets_[e.Shape];
  if (offsets.size() < s.Hooks.size()) offsets.resize(s.Hooks.size());
  HookOffset& o = offsets[static_cast<std::size_t>(k)];
  const auto bsx = std::bit_cast<std::uint64_t>(sx), bsy = std::bit_cast<std::uint64_t>(sy),
             bphi = std::bit_cast<std::uint64_t>(e.Phi);
  if (!o.known || o.sx != bsx || o.sy != bsy || o.phi != bphi) {
    const ShapeHook& h = s.Hooks[static_cast<std::size_t>(k)];
    const double hx = h.Radius * std::cos(h.Angle) * sx, hy = h.Radius * std::sin(h.Angle) * sy;
    // The scaled hook is turned by the vertex's rotation in polar form, after the scaling: the
    // other order would stretch it along the page's axes and not the shape's.
    const double d = std::sqrt(hx * hx + hy * hy), beta = PolarAngle(hx, hy);
    o = {true, bsx, bsy, bphi, d * std::cos(e.Phi + beta), d * std::sin(e.Phi + beta)};
  }
  x += o.dx;
  y += o.dy;
}

// The rotation is taken from the target and not added to the directions, so one sorted list serves
// a shape at all rotations. The result has to be the same as that of the plain search in
// HookPoint, ties included.
int EpsBody::NearestIsotropic(int v, double target) {
  const std::uint32_t shape = cx_.table[v].Shape;
  if (hookDirections_.size() <= shape) hookDirections_.resize(cx_.shapes.size());
  auto& dirs = hookDirections_[shape];
  const ShapeRecord& s = cx_.shapes[shape];
  if (dirs.empty()) {
    for (std::size_t i = 1; i < s.Hooks.size(); ++i) {
      const ShapeHook& h = s.Hooks[i];
      if (!(h.Radius > 0)) continue;
      // The unscaled radius will do, since an equal positive scale in x and y leaves the direction
      // as it is.
      dirs.emplace_back(PolarAngle(h.Radius * std::cos(h.Angle), h.Radius * std::sin(h.Angle)),
                        static_cast<int>(i));
    }
    std::sort(dirs.begin(), dirs.end());
    if (dirs.empty()) dirs.emplace_back(0, -1);  // marks "no hook"
  }
  if (dirs.front().second < 0) return -1;
  // First entry with direction >= target, and the first entry of the run
  // of equal directions just below it.
  const auto right = std::lower_bound(dirs.begin(), dirs.end(), std::make_pair(target, -1));
  int best = -1;
  double bestDiff = 0;
  auto consider = [&](std::vector<std::pair<double, int>>::const_iterator it) {
    const double diff = std::fabs(it->first - target);
    // On equal distance the lower hook number wins, as in the plain search, which goes upwards and
    // replaces its choice for a smaller distance alone.
    if (best < 0 || diff < bestDiff || (diff == bestDiff && it->second < best)) {
      best = it->second;
      bestDiff = diff;
    }
  };
  if (right != dirs.end()) consider(right);
  if (right != dirs.begin()) {
    const double below = std::prev(right)->first;
    // Among equal directions the last entry before `right` has the highest hook number, so the
    // start of the run is looked up. With hooks 2 and 5 at 10 degrees, hook 3 at 40 and a target
    // of 20, this finds hook 2.
    consider(std::lower_bound(dirs.begin(), right, std::make_pair(below, -1)));
  }
  return best;
}

// Puts both ends on the hooks chosen for them; the first end looks towards the second vertex and
// the second end back. An empty Hook2 is filled in here.
void EpsBody::ResolveLineEnds(bool edge, bool loop) {
  LineExportState& s = L();
  const VertexExportEntry& a = cx_.table[s.First];
  const VertexExportEntry& b = cx_.table[s.Second];
  const double ax = a.X, ay = cx_.PageHeight - a.Y, bx = b.X, by = cx_.PageHeight - b.Y;
  const double t12 = PolarAngle(bx - ax, by - ay), t21 = PolarAngle(ax - bx, ay - by);
  HookPoint(s.Hook1, s.First, t12, s.End1X, s.End1Y);
  // An arrow head at the very end must meet the figure's border, so such an arc takes the nearest
  // hook. Other lines may run to the centre, because the figures are drawn later and on top, and a
  // loop has no direction to choose a hook by.
  if (s.Hook2.empty()) s.Hook2 = (s.ArrowPos > 0 || edge || loop) ? "0" : "-1";
  HookPoint(s.Hook2, s.Second, t21, s.End2X, s.End2Y);
}

// Writes the pen, the points and the procedure's name, and for a bowing curve widens the extents.
// An arc's head must already be on the stack, which is WriteArc's task. `theta` and `len` are
// passed in because WriteArc takes them before it shortens the line.
void EpsBody::Geometry(bool arc, double theta, double len, bool doubleLine) {
  const LineExportState& s = L();
  Pen(arc ? s.ArcWidth : s.EdgeWidth, arc ? s.ArcColour : s.EdgeColour, arc ? 1 : 0);
  if (doubleLine || Straight()) {
    // A straight line stays between its ends, so measuring has nothing to find.
    if (!text_) return;
    Ends();
    o_ += arc ? "    sa" : (doubleLine ? "    de" : "    se");
    NL(o_);
    return;
  }
  double u1, v1, u2, v2;
  ControlPoints(theta, len, u1, v1, u2, v2);
  if (text_) {
    Num(o_, u1);
    Num(o_, v1);
    Num(o_, u2);
    Num(o_, v2);
    Ends();
    o_ += arc ? "     a" : "     e";
    NL(o_);
  }
  if (BowsOut()) {
    const BezierCoeffs c = BezierCoefficients(s.End1X, s.End1Y, s.End2X, s.End2Y, u1, v1, u2, v2);
    // The curve in one coordinate is ((a t + b) t + cc) t + p0, and it turns where 3 a t² + 2 b t
    // + cc is 0. With a = 0, b = 75, cc = -75 and p0 = 0 the root is 0.5 and the value -18.75.
    auto extremes = [&](double a, double b, double cc, double p0, bool isX) {
      double roots[2];
      int nr = 0;
      // With a near 0 the derivative is linear and has one root; the general formula would divide
      // by almost nothing. If b is near 0 too, the coordinate has no turning point.
      if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) roots[nr++] = -cc / (2 * b);
      } else {
        const double disc = 4 * b * b - 12 * a * cc;
        if (disc >= 0) {
          const double sq = std::sqrt(disc);
          roots[nr++] = (-2 * b + sq) / (6 * a);
          roots[nr++] = (-2 * b - sq) / (6 * a);
        }
      }
      for (int i = 0; i < nr; ++i) {
        const double t = roots[i];
        // Roots outside the ends belong to the continued curve and not to what is drawn. The ends
        // themselves lie in the boxes of the vertices. A NaN root fails the test as well.
        if (!(t > 0 && t < 1)) continue;
        const double val = ((a * t + b) * t + cc) * t + p0;
        if (isX) {
          cx_.MinX = std::min(cx_.MinX, val);
          cx_.MaxX = std::max(cx_.MaxX, val);
        } else {
          cx_.MinY = std::min(cx_.MinY, val);
          cx_.MaxY = std::max(cx_.MaxY, val);
        }
      }
    };
    extremes(c.ax, c.bx, c.cx, s.End1X, true);
    extremes(c.ay, c.by, c.cy, s.End1Y, false);
  }
}

void EpsBody::WriteArc() {
  LineExportState& s = L();
  Comment("% Arc: ");
  double len, theta;
  LineLengthAndAngle(len, theta);
  // The direction from End2 towards the second control point, which is how the curve arrives there
  // seen backwards.
  const double gamma = theta + kPi + DegToRad(s.A2);
  const double sb = Setback();
  // The end is pulled back to make room for the head. The second control point follows it, and the
  // length and angle were taken before, so the bend stays as it was for the full line.
  s.End2X += sb * std::cos(gamma);
  s.End2Y += sb * std::sin(gamma);
  ArrowHead(Deg(gamma));
  Geometry(true, theta, len);
}

void EpsBody::StraightAt(double dist, double& x, double& y, double& dir) {
  double len, theta;
  LineLengthAndAngle(len, theta);
  const LineExportState& s = L();
  x = s.End1X + (len - dist) * std::cos(theta);
  y = s.End1Y + (len - dist) * std::sin(theta);
  dir = theta;
}

void EpsBody::BezierAt(double pos, double& x, double& y, double& dir) {
  double len, theta;
  LineLengthAndAngle(len, theta);
  double u1, v1, u2, v2;
  ControlPoints(theta, len, u1, v1, u2, v2);
  const LineExportState& s = L();
  const BezierCoeffs c = BezierCoefficients(s.End1X, s.End1Y, s.End2X, s.End2Y, u1, v1, u2, v2);
  double dist = pos;
  // A position below 1 is a share of the curve's length, from 1 up it is a length.
  if (pos < 1) dist = pos * BezierArcLength(0, 1, 0.0001, c);
  const double t = BezierParamAtLength(dist, c);
  BezierPoint(t, s.End1X, s.End1Y, c, x, y);
  double x2, y2;
  // The direction is that of a short chord from t to t + 0.0001. When both points coincide there
  // is no chord, and the direction of the straight line stands in.
  BezierPoint(t + 0.0001, s.End1X, s.End1Y, c, x2, y2);
  dir = (x2 == x && y2 == y) ? theta : PolarAngle(x2 - x, y2 - y);
}

// Follows the elbow back from End2: second leg, rounded corner, first leg. From (0, 0) to (100,
// 50) with K2 = 10 the corner is (100, 0), the legs are 90 and 40 long and the quarter circle
// 15.71, in all 145.71. Position 0.5 is then 72.85, past the 55.71 of leg and corner, so the point
// is (72.85, 0).
void EpsBody::ElbowAt(double pos, double& x, double& y, double& dir) {
  const LineExportState& s = L();
  double cx, cy, r;
  ElbowGeometry(cx, cy, r);
  // The legs run parallel to the axes, so one of the two terms is 0 and the sum is the leg's full
  // length. The radius is taken off because the rounding replaces that part.
  const double g = std::fabs(cx - s.End1X) + std::fabs(cy - s.End1Y) - r;
  const double l = std::fabs(cx - s.End2X) + std::fabs(cy - s.End2Y) - r;
  const double quarter = kPi * r / 2;
  const double total = g + quarter + l;
  const double dist = pos < 1 ? pos * total : pos;
  auto unit = [](double dx, double dy, double& ux, double& uy) {
    const double len = std::sqrt(dx * dx + dy * dy);
    // A leg of no length, with an end on the corner, gets the direction (1, 0) so that nothing is
    // divided by 0.
    if (len > 0) ux = dx / len, uy = dy / len;
    else ux = 1, uy = 0;
  };
  double u1x, u1y, u2x, u2y;
  unit(cx - s.End1X, cy - s.End1Y, u1x, u1y);
  unit(s.End2X - cx, s.End2Y - cy, u2x, u2y);
  if (dist <= l) {
    x = s.End2X - dist * u2x;
    y = s.End2Y - dist * u2y;
    dir = PolarAngle(u2x, u2y);
  } else if (dist <= l + quarter && r > 0) {
    // psi falls from 90 degrees where the rounding meets the second leg to 0 where it meets the
    // first, so both joins agree with the straight parts.
    const double psi = kPi / 2 - (dist - l) / r;
    // The centre of the rounding lies one radius back along the first leg and one forward along
    // the second.
    const double ox = cx - r * u1x + r * u2x, oy = cy - r * u1y + r * u2y;
    x = ox + r * (-u2x * std::cos(psi) + u1x * std::sin(psi));
    y = oy + r * (-u2y * std::cos(psi) + u1y * std::sin(psi));
    dir = PolarAngle(u2x * std::sin(psi) + u1x * std::cos(psi),
                     u2y * std::sin(psi) + u1y * std::cos(psi));
  } else {
    // A distance beyond the whole line stops at End1.
    const double from1 = std::max(0.0, total - dist);
    x = s.End1X + from1 * u1x;
    y = s.End1Y + from1 * u1y;
    dir = PolarAngle(u1x, u1y);
  }
}

void EpsBody::WriteElbow() {
  LineExportState& s = L();
  double cx, cy, r;
  ElbowGeometry(cx, cy, r);
  auto body = [&](const char* comment) {
    if (!text_) return;
    Comment(comment);
    Pen(s.EdgeWidth, s.EdgeColour, 0);
    // oe takes the radius first, then the corner, then the ends.
    Num(o_, r);
    Num(o_, cx);
    Num(o_, cy);
    Ends();
    o_ += "    oe";
    NL(o_);
  };
  const bool arc = !cx_.net.L(currentLine_).edge();
  if (arc && s.ArrowPos == 0) {
    // The head lies on the second leg, so End2 moves back along it. That leg is parallel to an
    // axis and the corner depends on End2's other coordinate alone, so cx and cy stay right after
    // the move.
    const double gamma = PolarAngle(s.End2X - cx, s.End2Y - cy);
    const double sb = Setback();
    s.End2X -= sb * std::cos(gamma);
    s.End2Y -= sb * std::sin(gamma);
    body("% OvalArc: ");
    Comment("% Arc: ");
    ArrowAt(s.End2X, s.End2Y, Deg(gamma) + 180);
    return;
  }
  body(arc ? "% OvalArc: " : "% Oval Edge: ");
  if (s.ArrowPos != 0) {
    double x, y, dir;
    ElbowAt(s.ArrowPos, x, y, dir);
    // `dir` runs forward along the line, and a head is turned by the direction back.
    ArrowAt(x, y, Deg(dir) + 180);
  }
}

// Finds the circle through both ends: the radius is |K2|, but at least half the chord, since no
// smaller circle reaches both. A positive K2 puts the centre left of the line, a negative one
// right. Ends (0, 0) and (60, 0) with K2 = 50 are 40 from the centre's foot, so the centre is (30,
// 40), and with -50 it is (30, -40).
void EpsBody::CircleGeometry(double& cx, double& cy, double& R, double& a1, double& a2) {
  const LineExportState& s = L();
  double len, theta;
  LineLengthAndAngle(len, theta);
  const double dx = s.End2X - s.End1X, dy = s.End2Y - s.End1Y;
  const double chord = std::sqrt(dx * dx + dy * dy);
  R = std::max(chord / 2, std::fabs(s.K2));
  // Keeps later divisions by R defined when the ends coincide and K2 is 0.
  if (!(R > 0)) R = 0.001;
  const double off = Sign(s.K2) * std::sqrt(std::max(0.0, R * R - chord * chord / 4));
  cx = (s.End1X + s.End2X) / 2 - off * std::sin(theta);
  cy = (s.End1Y + s.End2Y) / 2 + off * std::cos(theta);
  a1 = Normalized(Deg(PolarAngle(s.End1X - cx, s.End1Y - cy)));
  a2 = Normalized(Deg(PolarAngle(s.End2X - cx, s.End2Y - cy)));
  // The PostScript operator arc draws counter-clockwise from the first angle to the second, so a
  // clockwise line is given from its other end.
  if (s.K1 == -3) std::swap(a1, a2);
}

// The point at arc distance before End2 (for K1 = -2 the line runs
// counter-clockwise, for -3 clockwise) and the travel direction there.
void EpsBody::CircleAt(double pos, bool endArrow, double& x, double& y, double& dir) {
  const LineExportState& s = L();
  double cx, cy, R, a1, a2;
  CircleGeometry(cx, cy, R, a1, a2);
  double sweep = a2 - a1;
  // The drawn part may pass angle 0: from 350 to 20 the difference is -330 and the sweep 30.
  if (sweep < 0) sweep += 360;
  const double arcLen = R * sweep * kPi / 180;
  double dist;
  if (endArrow) {
    // The setback is a straight distance, and this turns it into the arc whose chord has that
    // length. The limit of 1 keeps asin defined on a small circle, where the head then starts half
    // way round.
    const double q = std::min(1.0, Setback() / (2 * R));
    dist = 2 * R * std::asin(q);
  } else {
    dist = pos < 1 ? pos * arcLen : pos;
  }
  const double end = PolarAngle(s.End2X - cx, s.End2Y - cy);
  const bool ccw = s.K1 == -2;
  // For the ends (0, 0) and (60, 0), K1 = -2 and K2 = 50 the sweep is 73.74 degrees and the arc
  // 64.35 long. Position 0.5 goes back 36.87 degrees from -53.13 to -90, the point (30, -10).
  const double ang = ccw ? end - dist / R : end + dist / R;
  x = cx + R * std::cos(ang);
  y = cy + R * std::sin(ang);
  dir = ccw ? ang + kPi / 2 : ang - kPi / 2;
}

void EpsBody::WriteCircle() {
  LineExportState& s = L();
  const bool arc = !cx_.net.L(currentLine_).edge();
  auto body = [&](const char* comment) {
    double cx, cy, R, a1, a2;
    CircleGeometry(cx, cy, R, a1, a2);
    if (text_) {
      Comment(comment);
      Pen(s.EdgeWidth, s.EdgeColour, 0);
      Num(o_, cx);
      Num(o_, cy);
      Num(o_, R);
      Num(o_, a1);
      Num(o_, a2);
      o_ += "  ce";
      NL(o_);
    }
    // The end angle is carried past 360 where needed, so that the drawn part is one plain interval
    // from a1 to b.
    double b = a2;
    if (b < a1) b += 360;
    // Each angle is also tried a full turn on: with a1 = 350 and b = 380, angle 0 is met as 360.
    // Where the arc passes 0, 90, 180 or 270, it touches an edge of the circle's box, which can
    // lie beyond both ends.
    auto passes = [&](double deg) { return (a1 <= deg && deg <= b) || (a1 <= deg + 360 && deg + 360 <= b); };
    if (passes(180)) cx_.MinX = std::min(cx_.MinX, cx - R);
    if (passes(0) || passes(360)) cx_.MaxX = std::max(cx_.MaxX, cx + R);
    if (passes(270)) cx_.MinY = std::min(cx_.MinY, cy - R);
    if (passes(90)) cx_.MaxY = std::max(cx_.MaxY, cy + R);
  };
  if (arc && s.ArrowPos == 0) {
    double x, y, dir;
    CircleAt(0, true, x, y, dir);
    // End2 is moved before the circle is drawn, since the lambda works out the arc from the ends
    // as they then stand.
    s.End2X = x;
    s.End2Y = y;
    body("% CircularArc: ");
    ArrowAt(x, y, Deg(dir) + 180);
    return;
  }
  body(arc ? "% CircularArc: " : "% Circular Edge: ");
  if (s.ArrowPos != 0) {
    double x, y, dir;
    CircleAt(s.ArrowPos, false, x, y, dir);
    ArrowAt(x, y, Deg(dir) + 180);
  }
}

// Draws a label line by line, each with its own operands, in the font selected at the time; `size`
// is only the step between lines. The callers come here in the text pass alone.
void EpsBody::LabelPieces(const std::string& text, const std::string& colour, double angleDeg,
                          double x, double y, double size, bool centred) {
  const std::string col = PsColour(colour, rgb_);
  const double rad = angleDeg * kPi / 180;
  for (const std::string& piece : Pieces(text)) {
    o_ += '(';
    o_ += PsStringBody(piece);
    o_ += ") ";
    o_ += col;
    o_ += ' ';
    Num(o_, angleDeg);
    Num(o_, x);
    Num(o_, y);
    o_ += centred ? "    cl" : "     l";
    NL(o_);
    // The step is square to the text: at angle 0 the next piece is `size` lower, at 90 it is
    // `size` further right. WriteVertexLabels uses the same step to find the last piece.
    x += std::sin(rad) * size;
    y -= std::cos(rad) * size;
  }
}

void EpsBody::WriteLineLabel(bool edge) {
  (void)edge;
  LineExportState& s = L();
  double x, y, dir;
  if (s.K1 == -1) ElbowAt(s.LabelPos, x, y, dir);
  else if (Circular()) CircleAt(s.LabelPos, false, x, y, dir);
  else if (!Straight()) BezierAt(s.LabelPos, x, y, dir);
  else {
    double len, theta;
    LineLengthAndAngle(len, theta);
    // The position is a share below 1 and otherwise a length; StraightAt takes a length, so a
    // share is multiplied out first.
    StraightAt(s.LabelPos < 1 ? s.LabelPos * len : s.LabelPos, x, y, dir);
  }
  // LabelDir is counted from the line's own direction at that point, so a label at 90 stays on the
  // left of the line however the line is turned.
  const double ld = DegToRad(s.LabelDir) + dir;
  x += s.LabelRadius * std::cos(ld);
  y += s.LabelRadius * std::sin(ld);
  // Comes before the return below, so both passes widen alike. The label's anchor point counts
  // here, not the length of its text.
  cx_.Widen(x, y, x, y);
  if (!text_) return;
  o_ += "% Label: ";
  NL(o_);
  // From 360 up the angle is fixed on the page: 450 is 90 for any line. Below 360 it is added to
  // the line's direction, so 0 writes along the line.
  const double angle = s.LabelAngle >= 360 ? s.LabelAngle - 360 : s.LabelAngle + Deg(dir);
  LabelPieces(CurlyBrackets(s.LabelText), s.LabelColour, angle, x, y, s.LabelFontSize, true);
}

// Goes through the ring of lines, chooses those to be drawn, reads their form and hands them to
// WriteLine. In a measuring pass a line that cannot reach beyond its vertices is passed over after
// its description is read.
void EpsBody::WriteAllLines() {
  const net1& net = cx_.net;
  cx_.InitLineDefaults();
  if (net.l == NilLine) return;
  const ExportRequest& rq = cx_.in.req;
  // net.l is taken as the last of the ring, so drawing starts at the one after it and ends when
  // net.l itself has been drawn.
  linesp x = net.L(net.l).nextl;
  // The ends of a line are anywhere in the vertex table, which in a large
  // picture is far larger than the caches: those of a line a few places on
  // in the ring are asked for while this one is drawn. Measuring, most
  // lines are not placed unless they have labels.
  const bool fetchAhead = text_ || rq.LineLabelMode != 0;
  linesp ahead = x;
  for (int k = 0; k < kFetchAhead && ahead != net.l; ++k) ahead = net.L(ahead).nextl;
  // The number of rounds is bounded by the size of the pool, so a ring that does not lead back to
  // net.l still ends.
  for (std::size_t guard = 0; guard <= net.pool.top(); ++guard) {
    if (fetchAhead && ahead != net.l) {
      const lines& a = net.L(ahead);
      // This runs ahead of the tests made for drawing, so the vertex numbers are checked here too
      // before they index the table.
      if (a.i() >= 1 && a.j() >= 1 && a.i() <= n_ && a.j() <= n_) {
        FetchVertex(a.i());
        FetchVertex(a.j());
      }
      ahead = a.nextl;
    }
    const lines& r = net.L(x);
    const bool edge = r.edge();
    const bool draw = (edge ? rq.DrawEdges : rq.DrawArcs) && cx_.in.relations.Passes(r.nnum) &&
                      r.i() >= 1 && r.j() >= 1 && r.i() <= n_ && r.j() <= n_;
    if (draw) {
      currentLine_ = x;
      int first = r.i(), second = r.j();
      // An arc without smer is drawn from j to i, so that its second end is where the head
      // belongs. An edge keeps its order.
      if (!edge && !r.smer()) std::swap(first, second);
      cx_.InitLineForm(first, second, x);
      cx_.ParseLineDescription(x, !text_);
      // ReachesOut reads the form and the label, so it can be asked only after the line's form is
      // set up and its description is read.
      if (text_ || ReachesOut()) WriteLine(edge, first == second);
    }
    SpillWhenLarge();
    // Tested after the drawing, so the last line of the ring is not lost. When the file has
    // failed, the rest is left out.
    if (x == net.l || Failed()) break;
    x = net.L(x).nextl;
  }
}

void EpsBody::WriteLine(bool edge, bool loop) {
  CheckStop();  // the hooks of a line's ends take microseconds
  cx_.PlaceLineEnds();
  LineExportState& s = L();
  ResolveLineEnds(edge, loop);
  if (cx_.LineLabelled()) {
    const double e1x = s.End1X, e1y = s.End1Y, e2x = s.End2X, e2y = s.End2Y;
    // The label comes first because the drawing of an arc may pull End2 back for the head, and the
    // label is to be placed on the whole line.
    WriteLineLabel(edge);
    s.End1X = e1x, s.End1Y = e1y, s.End2X = e2x, s.End2Y = e2y;
  }
  // Measuring, a drawing that widens nothing need not be made.
  if (!text_ && !Circular() && !BowsOut()) return;
  // K1 alone chooses the form, and the order matters: the negative codes must be dealt with before
  // the rest is taken as a straight line or a curve.
  if (s.K1 == -1) {
    WriteElbow();
  } else if (Circular()) {
    WriteCircle();
  } else if (s.K1 == -4) {
    double len, theta;
    LineLengthAndAngle(len, theta);
    if (edge) {
      Comment("% DoubleEdge: ");
      Geometry(false, theta, len, true);
    } else if (s.ArrowPos == 0) {
      const double gamma = theta + kPi;
      const double sb = Setback();
      // The double line ends behind the head, which is then drawn in the arc's pen at the
      // shortened end.
      s.End2X += sb * std::cos(gamma);
      s.End2Y += sb * std::sin(gamma);
      Comment("% DoubleArc: ");
      Comment("% DoubleEdge: ");
      Geometry(false, theta, len, true);
      Comment("% Arc: ");
      ArrowAt(s.End2X, s.End2Y, Deg(gamma));
    } else {
      Comment("% DoubleArc: ");
      Comment("% DoubleEdge: ");
      // Drawn before the head, because the White middle stroke of the double line would cover it.
      Geometry(false, theta, len, true);
      double px, py, dir;
      StraightAt(s.ArrowPos < 1 ? s.ArrowPos * len : s.ArrowPos, px, py, dir);
      ArrowAt(px, py, Deg(dir) + 180);
    }
  } else if (edge) {
    WriteEdge();
  } else if (s.ArrowPos == 0) {
    WriteArc();
  } else {
    // The line as an edge in the arc's width and colour, and the arrow
    // at its position, counted from the second end.
    const double w = s.EdgeWidth;
    const std::string c = s.EdgeColour;
    s.EdgeWidth = s.ArcWidth;
    s.EdgeColour = s.ArcColour;
    WriteEdge();
    // WriteEdge reads the edge pen, which was lent the arc's values. The state belongs to the
    // context and outlives this call, so they are put back.
    s.EdgeWidth = w;
    s.EdgeColour = c;
    double px, py, dir;
    if (Straight()) {
      double len, theta;
      LineLengthAndAngle(len, theta);
      // A position above 1 is a length, and it becomes a share to be multiplied out again. The
      // length is not 0 here, as LineLengthAndAngle gives 500 for a line without one.
      const double t = s.ArrowPos > 1 ? s.ArrowPos / len : s.ArrowPos;
      StraightAt(t * len, px, py, dir);
    } else {
      BezierAt(s.ArrowPos, px, py, dir);
    }
    ArrowAt(px, py, Deg(dir) + 180);
  }
}

// Writes the definitions in which this vertex differs from the one before and widens the extents
// by its box. It returns the label's angle, direction and size for WriteVertexLabels. It must run
// for the vertices in order, without gaps, since the last values stand for what the file has set.
void EpsBody::WriteVertexDefinitions(int v, double& la, double& lphi, double& size) {
  const VertexExportEntry& e = cx_.table[v];
  State& st = cx_.st;
  const DrawWindowSettings& o = cx_.in.draw;
  // The first vertex writes its values whatever they are, because the background box may have
  // changed them before the body. Later ones write a change alone.
  if (v == 1 || e.IC != lastIc) {
    lastIc = e.IC;
    if (text_) {
      o_ += "/ic { " + PsColour(e.IC, rgb_, "White") + " } def ";
      NL(o_);
    }
  }
  if (v == 1 || e.BC != lastBc) {
    lastBc = e.BC;
    if (text_) {
      o_ += "/bc { " + PsColour(e.BC, rgb_) + " } def ";
      NL(o_);
    }
  }
  if (v == 1 || e.BW != lastBw) {
    lastBw = e.BW;
    if (text_) {
      o_ += "/bw { ";
      Num(o_, e.BW);
      o_ += " } def ";
      NL(o_);
    }
  }
  la = e.LA;
  lphi = e.LPHI;
  if (la >= 360) {
    const double x = cx_.net.vd[v].x, y = cx_.net.vd[v].y;
    // From 360 up the label's angle is counted from the ray that runs from the picture's centre
    // (0.5, 0.5) through the vertex, and the label lies in that direction too. A vertex at (0.5,
    // 0.1) with 360 gets 90, since y runs downwards in the network.
    la = Deg(PolarAngle(x - 0.5, 0.5 - y)) + la - 360;
    lphi = la;
  }
  if (v == 1 || e.R != lastR) {
    lastR = e.R;
    if (text_) {
      o_ += "/r { ";
      Num(o_, e.R);
      o_ += " } def ";
      NL(o_);
    }
  }
  size = e.FOS;
  const clu1* third = st.ThirdPartition;
  // The partition is used if it was made for a network of this size. Its value is added to the
  // base font size of the vertices.
  if (o.UseThirdPartitionforFontSize1 && third && third->dimen == n_ &&
      static_cast<std::size_t>(v) < third->p.size())
    size = ExportNumber(cx_.in.defaults.fos) + third->p[static_cast<std::size_t>(v)];
  if (text_) {
    // A ratio of 0 or less is replaced before the comparison, so a run of such vertices writes the
    // definition once.
    const double q = e.Q > 0 ? e.Q : 0.001;
    if (q != lastQ_) {
      lastQ_ = q;
      if (e.Q <= 0) {
        o_ += "/q { 0.001 } def ";
      } else {
        o_ += "/q { ";
        // Three decimals, as q is a factor of a size: with two, 0.125 could not be written.
        Num(o_, e.Q, 8, 3);
        o_ += " } def ";
      }
      NL(o_);
    }
    const std::string font = PsFontName(e.Font);
    // selectfont scales the font when it is called, so a new fos does nothing until the font is
    // selected again, even if its name is the same.
    if (size != lastFos_) {
      lastFos_ = size;
      o_ += "/fos  ";
      Num(o_, size);
      o_ += "  def ";
      NL(o_);
      lastFont_ = font;
      o_ += "/" + font + " fos  selectfont";
      NL(o_);
    } else if (font != lastFont_) {
      lastFont_ = font;
      o_ += "/" + font + " fos  selectfont";
      NL(o_);
    }
  }
  // lastBw is this vertex's border by now, in a measuring pass too.
  const double m = std::max(e.XSize, e.YSize), w = lastBw;
  const double X = e.X, Y = cx_.PageHeight - e.Y;
  // Sizes count from the centre, and half the border lies outside the figure: at X = 100 with a
  // size of 5 and a border of 1 the box runs from 94.5 to 105.5.
  cx_.Widen(X - m - w / 2, Y - m - w / 2, X + m + w / 2, Y + m + w / 2);
}

void EpsBody::WriteVertexLabels(int v, double la, double lphi, double size) {
  const VertexExportEntry& e = cx_.table[v];
  State& st = cx_.st;
  const DrawWindowSettings& o = cx_.in.draw;
  const ExportRequest& rq = cx_.in.req;
  const double X = e.X, Y = cx_.PageHeight - e.Y;
  const clu1* third = st.ThirdPartition;
  // With font sizes taken from the partition, cluster 0 means no label. The cluster number further
  // down is not affected.
  const bool skipText = o.UseThirdPartitionforFontSize1 && third && third->dimen == n_ &&
                        static_cast<std::size_t>(v) < third->p.size() &&
                        third->p[static_cast<std::size_t>(v)] == 0;
  if (!skipText) {
    // The label: the vector values in brackets, then the letters of the
    // vertex's label from LabelStart to LabelStop, or its number.
    const vec* v1 = st.CurrentVector;
    const bool values =
        o.VectorValues1 && v1 && v1->dimen == n_ && static_cast<std::size_t>(v) < v1->p.size();
    std::string_view letters;
    if (rq.MarkVerticesUsing == 1) {
      const std::string& id = cx_.net.vd[v].id;
      const std::size_t len = Utf8Length(id);
      const std::size_t from = static_cast<std::size_t>(std::max(1, o.LabelStart));
      // Positions count characters and not bytes, start at 1 and include both ends: 3 to 5 of
      // "Ljubljana" is "ubl". A LabelStop past the end is cut to the length, and a start beyond
      // the stop leaves no letters.
      const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, o.LabelStop)), len);
      if (from <= to) letters = Utf8Left(id, to).substr(Utf8Left(id, from - 1).size());
    }
    if (values || !letters.empty() || rq.MarkVerticesUsing == 2) {
      // LR is the distance from the centre and lphi the direction, while the text itself is turned
      // by la.
      const double ax = X + e.LR * std::cos(lphi * kPi / 180);
      const double ay = Y + e.LR * std::sin(lphi * kPi / 180);
      if (text_) {
        std::string text;
        if (values) {
          text = "[" + RealToStr(0, st.options.DecimalPlaces, v1->p[static_cast<std::size_t>(v)]);
          const vec* v2 = st.SecondVector;
          if (v2 && static_cast<std::size_t>(v) < v2->p.size())
            text += "," + RealToStr(0, st.options.DecimalPlaces, v2->p[static_cast<std::size_t>(v)]);
          text += "] ";
        }
        if (rq.MarkVerticesUsing == 1) text += CurlyBrackets(std::string(letters));
        else if (rq.MarkVerticesUsing == 2) text += std::to_string(v);
        std::string colour = e.LC;
        const clu1* second = st.SecondPartition;
        // The vertex's own label colour stands unless a second partition of matching size is to
        // give the colour.
        if (o.SecondPartitionforFont1 && second && second->dimen == n_ &&
            static_cast<std::size_t>(v) < second->p.size())
          colour = ClusterColor(second->p[static_cast<std::size_t>(v)], st.options.PartitionColors2).s;
        o_ += "% Label: ";
        Int(o_, v, 5);
        NL(o_);
        // A label at distance 0 is centred on the vertex; any other starts at its point and runs
        // away from it.
        LabelPieces(text, colour, la, ax, ay, size, e.LR == 0);
      }
      if (e.LR != 0) {
        // Only the letters break the label into pieces: values and numbers
        // hold no backslash.
        const auto pieces = PieceCount(letters);
        const double rad = la * kPi / 180;
        // The place of the last piece, found with the step of LabelPieces: three pieces of size 10
        // at angle 0 put it 20 below the first.
        const double lx = ax + (static_cast<double>(pieces) - 1) * std::sin(rad) * size;
        const double ly = ay - (static_cast<double>(pieces) - 1) * std::cos(rad) * size;
        cx_.Widen(lx, ly, lx, ly);
      }
    }
  }
  const clu1* cp = rq.ClusterPartition;
  if (text_ && o.PartitionClasses1 && cp && cp->dimen == n_ &&
      static_cast<std::size_t>(v) < cp->p.size()) {
    const std::int32_t k = cp->p[static_cast<std::size_t>(v)];
    // Cluster numbers beyond the 40 colours start over: 43 takes colour 3. The remainder of a
    // negative number is negative in C++, so -3 is brought to 37.
    std::int64_t r = k % 40;
    if (r < 0) r += 40;
    const int entry = st.options.PartitionColors[static_cast<std::size_t>(r)];
    // On these palette entries the cluster number is written in White, on the others in the
    // vertex's label colour.
    static constexpr int kDark[] = {4, 8, 9, 12, 13, 14, 18, 33, 35, 37, 39};
    const bool dark = std::find(std::begin(kDark), std::end(kDark), entry) != std::end(kDark);
    o_ += "% Label Partition Cluster: ";
    Int(o_, v, 5);
    NL(o_);
    o_ += "(" + std::to_string(k) + ") " + PsColour(dark ? "White" : e.LC, rgb_) + " 0.0";
    Num(o_, X);
    Num(o_, Y);
    o_ += " cl";
    NL(o_);
  }
}

void EpsBody::WriteAllVertices() {
  const ExportRequest& rq = cx_.in.req;
  const DrawWindowSettings& o = cx_.in.draw;
  const bool labels = (rq.MarkVerticesUsing & 3) != 0 || o.PartitionClasses1 || o.VectorValues1;
  std::vector<char> mask;
  // The mask is made once before the loop, and only when there are labels it could hold back.
  if (labels && rq.MarkClusterOnly) mask = CurrentClusterMask(cx_.st, n_);
  for (int v = 1; v <= n_; ++v) {
    double la, lphi, size;
    // Called for vertices without a label too, since their figures use the definitions and their
    // boxes count for the extents.
    WriteVertexDefinitions(v, la, lphi, size);
    if (text_) {
      const VertexExportEntry& e = cx_.table[v];
      std::string fig = cx_.ShapeOf(v).Figure;
      // fa looks the figure up by its name, and a name the prolog does not define would stop the
      // interpreter.
      if (!IsPrologFigure(fig)) fig = "ellipse";
      o_ += "% Vertex: ";
      Int(o_, v, 5);
      NL(o_);
      o_ += '/';
      o_ += fig;
      // Both sizes are pushed for all figures, also for those that take none, such as circle; fa
      // drops what is left over.
      Num(o_, std::clamp(e.XSize, -1e5, 1e5));
      Num(o_, std::clamp(e.YSize, -1e5, 1e5));
      Num(o_, Deg(e.Phi));
      Num(o_, e.X);
      Num(o_, cx_.PageHeight - e.Y);
      o_ += " fa";
      NL(o_);
    }
    // An empty mask holds nothing back: then all vertices get their labels.
    if (labels && (!rq.MarkClusterOnly || mask.empty() ||
                   (static_cast<std::size_t>(v) < mask.size() && mask[static_cast<std::size_t>(v)])))
      WriteVertexLabels(v, la, lphi, size);
    SpillWhenLarge();
    if (Failed()) break;
  }
}

// Control characters become blanks. The title stands in a comment of the header, which a line
// break would end, and the rest of the title would be read as PostScript.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return s;
}

// Closes the file; false after the warning that says what failed.
bool CloseWritten(State& st, TextWriter& out) {
  if (out.Close()) return true;
  WarnWriteFailure(st, out.FailureMessage());
  return false;
}

// The text before the body (header with the bounding box, prolog, legend,
// background box) and after it (logo, end), from the extents of everything
// drawn and the last vertex definitions of the body.
struct EpsFrame {
  std::string head, tail;
};

bool IsNo(const std::string& s) {
  std::string u = s;
  // toupper is defined for unsigned char values, so the cast is needed for letters beyond ASCII.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u == "NO";
}

// A background colour or a border colour draws a box behind the picture.
bool HasBackgroundBox(const ExportContext& cx) {
  return !IsNo(cx.in.defaults.Edit6) || !IsNo(cx.in.defaults.Edit7);
}

// Builds what stands around the body. For a clipped picture the extents must be complete, and for
// a background box the last definitions in `w` as well, so a pass over the body has to come first
// in those cases.
EpsFrame FrameText(const ExportContext& cx, const EpsBody& w) {
  // Bounding box with the margins.
  const double minX = std::max(cx.MinX - cx.MarginLeft, 0.0), minY = std::max(cx.MinY - cx.MarginBottom, 0.0);
  const double maxX = cx.MaxX + cx.MarginRight, maxY = cx.MaxY + cx.MarginTop;
  std::string bbox;
  if (cx.WholePage) {
    // The whole page is the box, so the extents are not used for it.
    bbox = "0 0 " + std::to_string(cx.PageWidth) + " " + std::to_string(cx.PageHeight);
  } else {
    Int(bbox, std::llround(minX), 5);
    Int(bbox, std::llround(minY), 5);
    Int(bbox, std::llround(maxX), 5);
    Int(bbox, std::llround(maxY), 5);
  }
  EpsFrame f;
  std::string& head = f.head;
  head = EpsHeaderText(cx.net.vsebina, cx.st.platform.Now(), bbox);
  if (cx.WithProlog) head += PostScriptPrologText(cx.in.defaults.RGBColors);
  head +=
      "% Straight Arc: type size angle width color pattern x2 y2 x1 y1 sa\r\n"
      "% Bezier Arc: type size angle width color pattern u1 v1 u2 v2 x2 y2 x1 y1 a\r\n"
      "% Straight Edge: width color pattern x2 y2 x1 y1 se\r\n"
      "% Bezier Edge: width color pattern u1 v1 u2 v2 x2 y2 x1 y1 e\r\n"
      "% Vertex: colorbnd widthbnd colorinside x y r v\r\n"
      "% Label: (label) color angle x y cl\r\n"
      "%\r\nColorDict begin GraphPic begin\r\n%\r\n";
  if (HasBackgroundBox(cx)) {
    std::string background = cx.in.defaults.Edit6, border = cx.in.defaults.Edit7;
    // The box is drawn if either colour is given, so the missing one is filled in as White.
    if (IsNo(background)) background = "White";
    if (IsNo(border)) border = "White";
    const bool rgb = cx.in.defaults.RGBColors;
    head += "Solid setdash\r\n";
    head += "/ic { " + PsColour(background, rgb, "White") + " } def \r\n";
    head += "/bc { " + PsColour(border, rgb, "White") + " } def \r\n";
    head += "/bw { " + std::to_string(std::llround(cx.BorderWidth)) + " } def \r\n";
    head += "/r { " + std::to_string(std::llround(cx.BorderRadius)) + " } def \r\n";
    // box takes half the width and half the height, then come the angle and the centre: extents
    // from 100 to 500 give a half width of 200 and a centre at 300. It stands before the body, so
    // everything else is drawn over it.
    head += "/box";
    if (cx.WholePage) {
      Int(head, cx.PageWidth / 2, 8);
      Int(head, cx.PageHeight / 2, 8);
      Int(head, 0, 8);
      Int(head, cx.PageWidth / 2, 8);
      Int(head, cx.PageHeight / 2, 8);
    } else {
      Int(head, std::llround(maxX - minX) / 2, 8);
      Int(head, std::llround(maxY - minY) / 2, 8);
      Int(head, 0, 8);
      Int(head, std::llround(maxX + minX) / 2, 8);
      Int(head, std::llround(maxY + minY) / 2, 8);
    }
    head += " fa\r\n";
    // The box has overwritten the four definitions, so they are given the values of the last
    // vertex again.
    head += "/ic { " + PsColour(w.lastIc, rgb, "White") + " } def \r\n";
    head += "/bc { " + PsColour(w.lastBc, rgb) + " } def \r\n";
    head += "/bw { ";
    Num(head, w.lastBw);
    head += " } def \r\n/r { ";
    Num(head, w.lastR);
    head += " } def \r\n";
  }
  if (cx.WholePage) {
    f.tail = "/vexlogo 0.18 0.18 0 " + std::to_string(cx.PageWidth - 30) + " 12 fa\r\n";
  } else {
    f.tail = "/vexlogo 0.18 0.18 0 " + ExpText(maxX - 30) + " " + ExpText(minY + 11) + " fa\r\n";
  }
  // The two ends close GraphPic and ColorDict, which the header opened after the legend.
  f.tail += "showpage end end\r\n";
  return f;
}

// What the writer holds besides the picture's tables: its buffers.
constexpr std::uint64_t kWriterBuffers = std::uint64_t{8} << 20;

// The most text a label takes: its letters as escapes, and a line of
// colour, angle and place for each of its pieces.
std::uint64_t LabelBound(const std::string& text) { return 4 * text.size() + 96 * PieceCount(text); }

// A bound of the picture's size, rather high than low: the most text a
// line and a vertex with their definitions and labels take.
std::uint64_t BodyBound(const ExportContext& cx) {
  const net1& net = cx.net;
  std::uint64_t bytes = std::uint64_t{64} << 10;  // header, prolog, legend, logo
  bytes += 240 * net.LineCount();
  // ForEachLine is gone through only when labels are shown; otherwise their length does not count.
  if (cx.in.req.LineLabelMode == 1) ForEachLine(net, [&](linesp x) { bytes += LabelBound(net.LineLabel(x)); });
  const int n = static_cast<int>(cx.table.size()) - 1;
  for (int v = 1; v <= n; ++v) bytes += 400 + LabelBound(net.vd[static_cast<std::size_t>(v)].id);
  return bytes;
}

}  // namespace

std::span<const PrologColour> PrologColours() { return kColours; }

// The %!PS line marks the file as EPS and must be its first, so nothing may be written before this
// text.
std::string EpsHeaderText(const std::string& title, double now, const std::string& boundingBox) {
  std::string out;
  out += "%!PS-Adobe-3.0 EPSF-3.0\r\n";
  out += "%%Title: " + Utf8ToCp1252(OneLine(title)) + "\r\n";
  out += "%%Creator: Vexal: " + std::string(kProgramWebAddress) + "\r\n";
  out += "%%CreationDate: " + DateText(now) + ", " + TimeOfDayText(now) + "\r\n";
  out += "%%BoundingBox: " + boundingBox + "\r\n";
  out += "%\r\n";
  return out;
}

std::string PostScriptPrologText(bool rgb) {
  // Gives the two dictionaries that the body's operators come from: ColorDict from kColours and
  // GraphPic from kGraphPic. `rgb` decides both the operands of the colours and the operator that
  // takes them.
  std::string out;
  auto line = [&](const std::string& s) {
    out += s;
    out += "\r\n";
  };
  line("%!PS");
  line("% Color Dictionary / adapted from color.pro");
  line("% Graph Dictionary / drawing graphs");
  line("% --------------------------------------------");
  line("% Colours are procedures of ColorDict; the drawing procedures of GraphPic");
  line("% take their operands in the order of the legend below.");
  line("%");
  line("");
  line("/ColorDict 150 dict def");
  line("");
  line("ColorDict begin");
  line(" /B {bind def} def");
  for (const PrologColour& c : kColours) {
    std::string ops;
    if (rgb) {
      // Each ink takes its share of the light, and black takes from all three: Maroon with 0,
      // 0.87, 0.68 and 0.32 becomes 0.68, 0.0884 and 0.2176.
      ops = Exact4((1 - c.c) * (1 - c.k)) + " " + Exact4((1 - c.m) * (1 - c.k)) + " " +
            Exact4((1 - c.y) * (1 - c.k));
    } else {
      ops = Exact4(c.c) + " " + Exact4(c.m) + " " + Exact4(c.y) + " " + Exact4(c.k);
    }
    line(std::string(" /") + c.name + " {" + ops + " }def");
  }
  line("end");
  line("");
  line("/GraphPic 50 dict def");
  line("");
  line("GraphPic begin");
  std::string body = kGraphPic;
  const std::string marker = "%C%\n";
  const auto at = body.find(marker);
  // setrgbcolor pops three numbers and setcmykcolor four, so this choice must match the operands
  // written for the colours above and those that PsColour makes with the same flag.
  body.replace(at, marker.size(), rgb ? "/c { setrgbcolor } def\n" : "/c { setcmykcolor } def\n");
  // Cuts the text at its bare newlines and writes the lines out with CR LF. The text ends in a
  // newline, so no blank line is added at the end.
  for (std::size_t start = 0; start < body.size();) {
    std::size_t e = body.find('\n', start);
    if (e == std::string::npos) e = body.size();
    line(body.substr(start, e - start));
    start = e + 1;
  }
  line("end");
  line("");
  return out;
}

// Returns false after a warning when the file cannot be created or written, and false too when
// RoomForFile finds no room for it.
bool WriteEpsOrPsPicture(ExportContext& cx) {
  State& st = cx.st;
  const std::string& name = cx.in.req.FileName;
  // The header comes before the body, and in the Clip modes its bounding box
  // needs the extents of everything drawn, the background box the last
  // vertex definitions as well. A pass that only measures the body finds
  // them first, and the body is written once as it is made: never to a
  // temporary file and copied, which would take its room twice. The room
  // is judged by a rough bound of the file's size, and by its exact size,
  // counted by making the body's text once without writing it, only where
  // the file would not fit by the bound.
  const bool extentsFirst = !cx.WholePage || HasBackgroundBox(cx);
  const std::uint64_t lines = cx.net.LineCount();
  FileNeed need{lines, "lines", BodyBound(cx), kWriterBuffers};
  // The extents as they were before any pass widened them.
  const double minX = cx.MinX, minY = cx.MinY, maxX = cx.MaxX, maxY = cx.MaxY;
  EpsFrame frame;
  auto firstPass = [&](EpsBody::Pass pass) {
    EpsBody probe(cx, pass);
    probe.WriteBody();
    frame = FrameText(cx, probe);
    // Put back only after FrameText has used them. The writing pass then widens them from the same
    // start and leaves them as if no probe had run.
    cx.MinX = minX, cx.MinY = minY, cx.MaxX = maxX, cx.MaxY = maxY;
    return probe.Bytes();
  };
  if (!FileFits(st, name, need)) {
    // The text pass finds the extents as well, so one probe serves for both the size and the
    // frame.
    const std::uint64_t body = firstPass(EpsBody::Pass::kText);
    need.bytes = frame.head.size() + body + frame.tail.size();
  } else if (extentsFirst) {
    firstPass(EpsBody::Pass::kMeasure);
  }
  SaveLimit limit;
  if (!RoomForFile(st, name, need, limit)) return false;
  TextWriter out;
  if (!out.Create(name, false)) {
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }
  out.Limit(limit);
  // A fresh writer: the probe's record of fonts and definitions set would make this one leave out
  // what the file still needs.
  EpsBody w(cx, EpsBody::Pass::kText, &out);
  // The frame is empty when no probe ran, which means a whole page without a background box. The
  // frame then depends on neither the extents nor the vertices, so it can be made before the body.
  if (frame.head.empty()) frame = FrameText(cx, w);
  out.WriteBytes(frame.head);
  w.WriteBody();
  out.WriteBytes(frame.tail);
  // The writes above are not checked one by one; a failure among them is reported when the file is
  // closed.
  return CloseWritten(st, out);
}

}  // namespace vexal
