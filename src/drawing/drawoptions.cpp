// The option commands of the drawing window without Qt.
#include "drawing/drawoptions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/selection.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "platform/platform.h"

namespace vexal {

namespace {

using Item = DrawMenuItem;
using K = DrawItemKind;

// Handlers that read or move vertex coordinates ask this first, because they go on to dereference
// CurrentNetwork. The null test has to stand before HasVertexData, which is called through the
// same pointer.
bool HasLayout(const DrawingSession& s) {
  return s.st.CurrentNetwork != nullptr && s.st.CurrentNetwork->HasVertexData();
}

// ---- Questions ----

// A size asked with the caption "Reading", proposing the current value and
// asking again while the answer is not a number between 0 and `most`: a
// negative size means nothing, and a huge one would only make the painting
// of every vertex or line cover the window many times over.
bool AskSize(DrawingSession& s, const std::string& prompt, double& value, double least, double most) {
  // The question works on a copy, so Cancel leaves the caller's value untouched even after several
  // refused answers. That is why callers may pass an option field directly and ignore the result.
  double v = value;
  for (;;) {
    if (!InputReal(s.st, "Reading", prompt, v)) return false;
    // Both limits are allowed values. The test is written as what is accepted, so a value that is
    // not a number fails both comparisons and is asked again as well.
    if (v >= least && v <= most) break;
    // The loop keeps v, so the next question starts from the refused answer and not from the
    // stored value. For the vertex size the limits named here are 0 and 200.
    ShowWarning(s.st, "Number between " + RealToStr(0, 0, least) + " and " + RealToStr(0, 0, most) +
                          " expected!");
  }
  value = v;
  return true;
}

// An empty result means the user cancelled. The callers test it before they write anything, so a
// cancelled choice changes neither the colour nor the switch that goes with it.
std::optional<Colour> ChooseColour(DrawingSession& s, Colour current) {
  return s.st.platform.ChooseColour(current);
}

// A typed relation list holds only numbers, ranges, "*" and separators.
bool LooksLikeRangeList(const std::string& text) {
  // This looks at characters and not at their order, so "3--" passes as well as "1-3, 5", and an
  // empty text passes too. The cast matters because isdigit is undefined for a negative char,
  // which a non-ASCII letter can be.
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == ',' || c == '/' ||
          c == '-' || c == '*'))
      return false;
  return true;
}

// ---- Generic handlers over one option ----

template <bool DrawWindowSettings::*F, bool Repaint>
bool Toggle(DrawingSession& s) {
  // The option is a template argument, so each instantiation is a plain function without captures
  // that fits a row of the item table. The result of a handler is its wish for a repaint, which
  // RunDrawOptionItem hands on to its caller. Here it is fixed at compile time by Repaint.
  s.o.*F = !(s.o.*F);
  return Repaint;
}
template <bool DrawWindowSettings::*F>
bool IsOn(const DrawingSession& s) {
  return s.o.*F;
}
// These are the same toggle and test for switches kept in DrawingState instead of the window
// settings. The member pointer type fixes the owning struct, so the two families cannot be mixed
// up.
template <bool DrawingState::*F, bool Repaint>
bool ToggleDs(DrawingSession& s) {
  s.ds.*F = !(s.ds.*F);
  return Repaint;
}
template <bool DrawingState::*F>
bool IsOnDs(const DrawingSession& s) {
  return s.ds.*F;
}

// Several menu items share one integer. The mode goes into s.o.MarkMode, which is also what
// DrawWindowKey and NavigationScroll pass to DrawNetwork when they draw again.
template <int M>
bool SetMarkMode(DrawingSession& s) {
  s.o.MarkMode = M;
  return true;
}
template <int M>
bool SetLineMarks(DrawingSession& s) {
  s.o.LineMarks = M;
  return true;
}
template <int M>
bool LineMarksAre(const DrawingSession& s) {
  return s.o.LineMarks == M;
}
// The starting mode is a single letter, 'r', 'c' or 'g' in the item table. Choosing one asks for
// no repaint, since it leaves the present coordinates alone.
template <char M>
bool SetStartMode(DrawingSession& s) {
  s.o.StartingPositionMode = M;
  return false;
}
template <char M>
bool StartModeIs(const DrawingSession& s) {
  return s.o.StartingPositionMode == M;
}
// As with the starting positions, only the stored letter changes, 'n', 's' or 'd' in the item
// table, and the picture is not painted again.
template <char M>
bool SetLineValueMode(DrawingSession& s) {
  s.o.LineValueMode = M;
  return false;
}
template <char M>
bool LineValueModeIs(const DrawingSession& s) {
  return s.o.LineValueMode == M;
}

// The colour sources of edges (Edges1.Tag) and arcs (Lines1.Tag): 1 the
// chosen colour, 2 as defined on the input file, 3 the relation number.
// A tag read from a settings file that is none of these leaves "Select"
// checked, and the lines take the chosen colour.
template <int DrawWindowSettings::*Tag, int T>
bool SetTag(DrawingSession& s) {
  s.o.*Tag = T;
  return true;
}
template <int DrawWindowSettings::*Tag, int T>
bool TagIs(const DrawingSession& s) {
  const int t = s.o.*Tag;
  // Value 1 stands for everything that is not 2 or 3, so one of the three radio items is checked
  // whatever the tag holds. A tag of 7, for example, makes TagIs with 1 true and the other two
  // false.
  if (T == 1) return t != 2 && t != 3;
  return t == T;
}
// The colour and its tag are passed as a pair, so edges and arcs share this code. An instantiation
// must name the colour and the tag of the same kind of line, or choosing a colour would switch the
// source of the other kind.
template <Colour DrawWindowSettings::*C, int DrawWindowSettings::*Tag>
bool SelectLineColour(DrawingSession& s) {
  const auto c = ChooseColour(s, s.o.*C);
  if (!c) return false;
  s.o.*C = *c;
  // Setting the tag to 1 makes the new colour the source in use. Without it, lines set to take
  // their colour from the file or the relation number would keep doing so after a colour was
  // chosen.
  s.o.*Tag = 1;
  return true;
}

// ---- Options > Mark Vertices Using ----

// "Partition Clusters" and "Vector Values": each click inverts the item;
// switched on, it switches the other off.
bool PartitionClasses(DrawingSession& s) {
  // The other switch is cleared only when this one comes on, so both can be off but these two
  // handlers do not leave both on. GraphOnly switches both off together.
  s.o.PartitionClasses1 = !s.o.PartitionClasses1;
  if (s.o.PartitionClasses1) s.o.VectorValues1 = false;
  return true;
}
bool VectorValues(DrawingSession& s) {
  s.o.VectorValues1 = !s.o.VectorValues1;
  if (s.o.VectorValues1) s.o.PartitionClasses1 = false;
  return true;
}

// ---- Options > Lines ----

bool Relations(DrawingSession& s) {
  // The question proposes the text accepted last time. A refused text becomes the next proposal,
  // so the user can correct it instead of typing it again. The stored hint changes only after an
  // accepted answer.
  std::string text = s.ds.relationsHint;
  for (;;) {
    const auto answer = s.st.platform.InputQuery(
        {"Select Relation Number(s)", std::string(kRelationListPrompt), text});
    if (!answer) return false;
    text = *answer;
    if (LooksLikeRangeList(text)) break;
    ShowWarning(s.st, "Not a list of relation numbers: " + text);
  }
  s.ds.relationsHint = text;
  // The filter is first reset to its default, and an empty or blank answer leaves it so. Other
  // answers are wrapped in brackets for the parser: "1-3,5" is handed over as "[1-3,5]".
  s.ds.relations = RelationFilter{};
  if (text.find_first_not_of(' ') != std::string::npos) s.ds.relations = ParseRelationFilter("[" + text + "]");
  return true;
}

bool DifferentWidths(DrawingSession& s) {
  s.o.DifferentWidths2 = !s.o.DifferentWidths2;
  // Switching the option off also puts the line width back to 1 and the arrow size to 7, the same
  // numbers DefaultSizes uses. Sizes the user had chosen before are lost, and switching it on does
  // not bring them back.
  if (!s.o.DifferentWidths2) s.o.LineWidth = 1, s.o.ArrowSize = 7;
  return true;
}

// ---- Options > Size ----

bool SizeOfVertices(DrawingSession& s) {
  double v = s.o.VertexSize;
  if (!AskSize(s, "Size of Vertex (0=AutoSize)", v, 0, 200)) return false;
  s.o.VertexSize = v;
  // Size 0 doubles as the request for automatic sizes, so the switch follows from the number: 0
  // checks the item and changes its caption, while 6 clears both. The two fields must be written
  // together to stay in step.
  s.o.ofVertices1 = v == 0;
  return true;
}
std::string SizeOfVerticesCaption(const DrawingSession& s) {
  return s.o.ofVertices1 ? "of Vertices (AutoSize)" : "of Vertices";
}
bool SizeOfBorder(DrawingSession& s) {
  // The result of AskSize is not needed, because on Cancel the field keeps its value. The picture
  // is then merely painted again as it was. The line and arrow sizes work the same way.
  AskSize(s, "Width of Vertex Border", s.o.VertexBorderWidth, 0, 50);
  return true;
}
bool SizeOfLines(DrawingSession& s) {
  AskSize(s, "Width of Line", s.o.LineWidth, 0, 200);
  return true;
}
bool SizeOfArrows(DrawingSession& s) {
  AskSize(s, "Size of Arrow", s.o.ArrowSize, 0, 600);
  return true;
}
bool SizeOfFont(DrawingSession& s) {
  // The lower limit is 1 here, unlike the other sizes, so a font of size 0 is refused. A size
  // typed by the user also ends the use of the third partition, which would be a second source for
  // the same size.
  if (!AskSize(s, "Size of Font", s.o.LabelFontSize, 1, 200)) return false;
  s.o.UseThirdPartitionforFontSize1 = false;
  return true;
}
bool ThirdPartitionForFontSize(DrawingSession& s) {
  s.o.UseThirdPartitionforFontSize1 = !s.o.UseThirdPartitionforFontSize1;
  // The partition is looked up by the selected title at the moment the item is switched on, and
  // the pointer is cleared when it is switched off. Choosing another third partition later does
  // not change the pointer here until the item is toggled again.
  s.st.ThirdPartition = s.o.UseThirdPartitionforFontSize1
                            ? s.st.FindPartitionByTitle(s.st.selectors.TretjiPart.text)
                            : nullptr;
  return true;
}
bool DefaultSizes(DrawingSession& s) {
  // Keep the line width and arrow size equal to those in DifferentWidths, which falls back to the
  // same 1 and 7 when it is switched off.
  s.o.VertexSize = 4, s.o.LineWidth = 1, s.o.ArrowSize = 7, s.o.LabelFontSize = 8;
  s.o.VertexBorderWidth = 1;
  return true;
}

// ---- Options > Colors ----

bool BackgroundColour(DrawingSession& s) {
  const auto c = ChooseColour(s, s.o.BackgroundColor);
  if (!c) return false;
  s.o.BackgroundColor = *c;
  return true;
}
bool VertexColour(DrawingSession& s) {
  const auto c = ChooseColour(s, s.o.VertexColor);
  if (!c) return false;
  s.o.VertexColor = *c;
  // Choosing a colour clears the switch for colours from the file, which makes "Select" the
  // checked item of the pair. Cancel returns earlier, so the former source stays in force.
  s.o.DefinedonInputFile1 = false;
  return true;
}
bool VertexColourFromFile(DrawingSession& s) {
  s.o.DefinedonInputFile1 = true;
  return true;
}
bool BorderColour(DrawingSession& s) {
  const auto c = ChooseColour(s, s.o.VertexBorderColor);
  if (!c) return false;
  s.o.VertexBorderColor = *c;
  // The border colour has its own switch, separate from that of the vertex fill, so one may come
  // from the file while the other is chosen.
  s.o.AsDefinedonInputFile1 = false;
  return true;
}
bool BorderColourFromFile(DrawingSession& s) {
  s.o.AsDefinedonInputFile1 = true;
  return true;
}
bool LabelColour(DrawingSession& s) {
  const auto c = ChooseColour(s, s.o.LabelFontColor);
  if (!c) return false;
  s.o.LabelFontColor = *c;
  // A chosen label colour replaces the second partition as the source of font colours. Only the
  // switch is cleared here; the pointer in the state is left to the toggle below.
  s.o.SecondPartitionforFont1 = false;
  return true;
}
bool SecondPartitionForFont(DrawingSession& s) {
  s.o.SecondPartitionforFont1 = !s.o.SecondPartitionforFont1;
  // This mirrors the third partition for font sizes: the title is resolved when the item is
  // switched on, and the pointer is null while it is off.
  s.st.SecondPartition = s.o.SecondPartitionforFont1
                             ? s.st.FindPartitionByTitle(s.st.selectors.Drugipart.text)
                             : nullptr;
  return true;
}
bool LineLabelColour(DrawingSession& s) {
  const auto c = ChooseColour(s, s.o.LineLabelFontColor);
  if (!c) return false;
  s.o.LineLabelFontColor = *c;
  return true;
}
template <int Table>
bool ColourTable(DrawingSession& s) {
  // The table is shown by the window, so a session without a view does nothing here. The handler
  // itself asks for no repaint.
  if (s.view) s.view->ShowColourTable(Table);
  return false;
}
bool DefaultColours(DrawingSession& s) {
  DrawWindowSettings& o = s.o;
  o.BackgroundColor = 0xC0C0C0;
  o.VertexColor = 0x0000FF;
  o.ArcColor = 0;
  o.EdgeColor = 0xFF0000;
  o.LabelFontColor = 0;
  o.LineLabelFontColor = 0x80;
  o.VertexBorderColor = 0;
  // The sources are reset along with the colours. Otherwise vertices, borders and lines could go
  // on taking their colours from the file or the relation number, and the defaults would not show.
  o.DefinedonInputFile1 = o.AsDefinedonInputFile1 = false;
  o.Edges1Tag = o.Lines1Tag = 1;
  return true;
}

// ---- Options > Layout ----

bool ShowSubLabel(DrawingSession& s) {
  // Both ends are asked into local copies and stored together at the end. Cancel in the second
  // question therefore also drops the first answer, and the options keep a matching pair.
  std::int32_t first = s.o.LabelStart, last = s.o.LabelStop;
  do {
    if (!InputInteger(s.st, "Beginning of sublabel", "Show sublabel from position", first)) return false;
  } while (first <= 0);
  // An end before the beginning is asked again, while an equal one is accepted. With a beginning
  // of 3, an end of 2 is refused and 3 gives a sublabel of one position.
  do {
    if (!InputInteger(s.st, "End of sublabel ", "Show sublabel from position " + std::to_string(first) +
                                                    " to position",
                      last))
      return false;
  } while (first > last);
  s.o.LabelStart = first, s.o.LabelStop = last;
  return true;
}

// Cancel keeps the number of decimal places as it was.
// Cancel is the way to show values without decimals: it sets them to 0.
bool DecimalPlaces(DrawingSession& s) {
  std::int32_t d = s.st.options.DecimalPlaces;
  do {
    if (!InputInteger(s.st, "Number of decimal places", "Decimal places in draw window", d)) {
      // Leaving the loop here still reaches the assignment below, so Cancel stores 0 whatever was
      // set before. Typed numbers are accepted from 0 to 15 and asked again outside that range.
      d = 0;
      break;
    }
  } while (d < 0 || d > 15);
  s.st.options.DecimalPlaces = d;
  return true;
}

// ---- Options > Transform ----

bool FitPerAxis(DrawingSession& s) {
  // Without a layout there is nothing to fit, yet a repaint is still requested. The other
  // transforms treat a missing layout the same way.
  if (HasLayout(s)) NormalizeLayoutPerAxis(s.st, true);
  return true;
}
bool FitUniformly(DrawingSession& s) {
  if (HasLayout(s)) NormalizeLayoutUniformly(s.st);
  return true;
}
bool Resize(DrawingSession& s) {
  if (!HasLayout(s)) return true;
  double fx = 1, fy, fz;
  if (!InputReal(s.st, "Resize factor in x direction", "", fx)) return true;
  // Each answer is proposed for the next axis, so typing 2 once and confirming twice enlarges
  // evenly. ResizeLayout is called after the third answer, so Cancel at any question leaves the
  // layout as it was.
  fy = fx;
  if (!InputReal(s.st, "Resize factor in y direction", "", fy)) return true;
  fz = fy;
  if (!InputReal(s.st, "Resize factor in z direction", "", fz)) return true;
  ResizeLayout(s.st, s.ds, fx, fy, fz);
  return true;
}
bool Translate(DrawingSession& s) {
  if (!HasLayout(s)) return true;
  // The three shifts are collected before the layout is moved, so Cancel halfway moves nothing.
  // Unlike the resize factors, each question starts from 0 and not from the answer before it.
  double dx = 0, dy = 0, dz = 0;
  if (!InputReal(s.st, "Translate in x direction ", "", dx)) return true;
  if (!InputReal(s.st, "Translate in y direction ", "", dy)) return true;
  if (!InputReal(s.st, "Translate in z direction ", "", dz)) return true;
  TranslateLayout(s.st, s.ds, dx, dy, dz);
  return true;
}
bool Reflect(DrawingSession& s) {
  if (HasLayout(s)) ReflectLayoutY(s.st, s.ds);
  return true;
}
bool Rotate(DrawingSession& s) {
  double angle = 0;
  // The layout test comes first, so no question appears when there is nothing to turn. The typed
  // angle changes its sign on the way: 30 is passed on as -30.
  if (HasLayout(s) && InputReal(s.st, "Angle in degrees ", "", angle)) RotateLayout(s.st, s.ds, -angle);
  return true;
}

// The fisheyes pull the picture apart around a focus: the centre of the
// visible area, or, while the drawing shows a partition, the first vertex
// whose class is not 0. A distortion of -1 or less would fold the picture
// over (or divide by zero), so it is asked again.
template <bool Polar>
bool Fisheye(DrawingSession& s) {
  if (!HasLayout(s)) return true;
  double k = 3;
  do {
    if (!InputReal(s.st, "Amount of movement", "", k)) return true;
  } while (k <= -1);
  const VisibleArea& a = s.ds.area;
  // This is the focus if no vertex replaces it below. A visible area from 0.2 to 0.6 along x gives
  // a focus at 0.4.
  double fx = (a.XMin + a.XMax) / 2, fy = (a.YMin + a.YMax) / 2;
  const net1& net = *s.st.CurrentNetwork;
  const clu1* p = s.st.CurrentPartition;
  if (s.ds.DrawPartition && p != nullptr) {
    // Vertices count from 1 and element 0 of the partition is not used, hence the size less one.
    // The smaller of the two counts keeps the loop inside both arrays: a network of 10 vertices
    // with a partition array of 8 elements is searched from 1 to 7.
    const int n = std::min<int>(net.dimen, static_cast<int>(p->p.size()) - 1);
    for (int v = 1; v <= n; ++v)
      if (p->p[v] != 0) {
        // The search stops at the first match, so further vertices with a class other than 0 do
        // not move the focus. If there is none, the centre of the visible area remains.
        fx = net.vd[v].x, fy = net.vd[v].y;
        break;
      }
  }
  if (Polar) FisheyePolar(s.st, s.ds, fx, fy, k);
  else FisheyeCartesian(s.st, s.ds, fx, fy, k);
  return true;
}

// ---- Options > Interrupt ----

bool NoInterrupt(DrawingSession& s) {
  s.ds.InterruptOn = false;
  return false;
}
bool InterruptEvery(DrawingSession& s) {
  // The interrupt is switched on before the period is asked, so Cancel still leaves it on, with
  // the former period.
  s.ds.InterruptOn = true;
  std::int32_t p = s.o.InterruptPeriod;
  bool ok;
  // A negative period is asked again and 0 is accepted. The test on ok comes first, so Cancel ends
  // the loop even when p still holds a refused negative number.
  do ok = InputInteger(s.st, "Interrupt period in seconds", "Input period", p);
  while (ok && p < 0);
  if (ok) s.o.InterruptPeriod = p;
  // The caption is rebuilt after Cancel too, so it agrees with the period in force.
  // InterruptCaption supplies it to the menu in place of the fixed text in the item table.
  s.o.Stopevery30sek1Caption = "Every " + std::to_string(s.o.InterruptPeriod) + " seconds";
  return false;
}
bool InterruptIsOn(const DrawingSession& s) { return s.ds.InterruptOn; }
bool InterruptIsOff(const DrawingSession& s) { return !s.ds.InterruptOn; }
std::string InterruptCaption(const DrawingSession& s) { return s.o.Stopevery30sek1Caption; }

// ---- Layout > Energy ----

// The factor is asked again while it is negative; an answer of 0 (or Cancel
// after a negative one) restores the factor it had before.
bool FruchtermanReingoldFactor(DrawingSession& s) {
  const double old = s.st.options.FruchtFaktor;
  double f = old;
  bool ok;
  // The loop ends on Cancel or on a number that is not negative. Only a positive answer given with
  // OK is stored: 2.5 replaces the factor, while 0 puts the old one back.
  do ok = InputReal(s.st, "Optimal distance among vertices", "", f);
  while (ok && f < 0);
  s.st.options.FruchtFaktor = ok && f > 0 ? f : old;
  return false;
}

// ---- Spin ----

bool SpinAround(DrawingSession& s) {
  if (!HasLayout(s)) return false;
  // One full turn is proposed. The total is a whole number of degrees, while the step comes from
  // SpinStep, which may have a fraction.
  std::int32_t total = 360;
  if (!InputInteger(s.st, "Spin", "Angle in degrees", total)) return false;
  SpinLayout(s.Env(), total, s.ds.SpinStep);
  return false;
}

// The axis is typed as x y z with y growing upwards, as the user looks at the
// picture; the drawing's y grows downwards, so the second component is
// stored negated. The question proposes the stored components as they are,
// so answering it unchanged turns the axis about y; "0 0 0" is the axis
// straight out of the picture.
bool SpinNormal(DrawingSession& s) {
  const auto& k = s.ds.SpinNormal;
  std::string text = RealToStr(0, 2, k[0]) + " " + RealToStr(0, 2, k[1]) + " " + RealToStr(0, 2, k[2]);
  for (;;) {
    const auto answer = s.st.platform.InputQuery({"Spin", "Normal (x y z)", text});
    if (!answer) return false;
    text = *answer;
    std::size_t pos = 0;
    double c[3];
    bool numbers = true;
    // Once a field fails to parse, the short circuit skips the rest, so c may be partly unset. It
    // is read only after the test of numbers below.
    for (double& x : c) numbers = numbers && ParseReal(NextSignedField(text, pos), x);
    if (!numbers) {
      ShowWarning(s.st, "Three numbers expected: x y z");
      continue;
    }
    // The zero vector has no direction, so it must be caught before SetSpinNormal. It is a quick
    // way to type the axis 0 0 1.
    if (c[0] == 0 && c[1] == 0 && c[2] == 0) {
      s.ds.SpinNormal = {0, 0, 1};
      return false;
    }
    // Subtracting from 0.0 keeps a zero component positive, where a plain minus would give
    // negative zero, which can print as "-0.00" in the next proposal. If SetSpinNormal refuses the
    // axis, the question returns with the typed text.
    if (SetSpinNormal(s.st, s.ds, c[0], 0.0 - c[1], c[2])) return false;
  }
}

bool SpinStep(DrawingSession& s) {
  double step = s.ds.SpinStep;
  for (;;) {
    if (!InputReal(s.st, "Step in Degrees", "", step)) return false;
    // The sign is dropped before the check, so -5 counts as 5. The direction comes from elsewhere:
    // from the case of the key in DrawWindowKey and from the sign of arrow in NavigationScroll.
    step = std::fabs(step);
    if (SpinStepUsable(s.st, step)) break;
  }
  s.ds.SpinStep = step;
  // The caption is stored and not worked out on demand, so it has to be renewed wherever the step
  // changes.
  s.ds.SpinStepCaption = "Step in Degrees: " + RealToStr(0, 3, step);
  return false;
}
std::string SpinStepCaption(const DrawingSession& s) { return s.ds.SpinStepCaption; }

// ---- Export > 2D > SVG > Line Values > Options ----

// "Different Colors" and "GreyScale" exclude each other; the SVG export
// reads the three switches.
bool SvgColours(DrawingSession& s) {
  // As with the partition and vector switches, turning one on clears the other and both may be
  // off. These switches concern the export, so the window is not painted again.
  s.o.UseColors1 = !s.o.UseColors1;
  if (s.o.UseColors1) s.o.UseGrayScale1 = false;
  return false;
}
bool SvgGreyScale(DrawingSession& s) {
  s.o.UseGrayScale1 = !s.o.UseGrayScale1;
  if (s.o.UseGrayScale1) s.o.UseColors1 = false;
  return false;
}

// ---- GraphOnly and Redraw ----

bool GraphOnly(DrawingSession& s) {
  // The zoom is dropped first, so the whole picture shows again. Line marks, partition clusters
  // and vector values are all switched off.
  s.ds.area = VisibleArea{};
  s.o.LineMarks = 0;
  // Mark mode 5 is kept as it is; any other mode becomes 4, the one "No Labels no Arrows" sets.
  if (s.o.MarkMode != 5) s.o.MarkMode = 4;
  if (s.view) s.view->ApplyRealProportions();
  s.o.VectorValues1 = s.o.PartitionClasses1 = false;
  return true;
}
bool Redraw(DrawingSession& s) {
  s.ds.MouseBusyCount = 0;
  // A default VisibleArea replaces the zoomed part before the proportions are applied, so the view
  // works with the reset area. Without a view this step is skipped.
  s.ds.area = VisibleArea{};
  if (s.view) s.view->ApplyRealProportions();
  return true;
}

using O = DrawWindowSettings;
using D = DrawingState;

// A row gives the name used for lookup, the menu path with its levels parted by "/", the caption,
// the shortcut and the kind, then the handler, the test for the check mark and a function for a
// changing caption. Names must be unique, since the lookup stops at the first match; captions such
// as "Select" may repeat under different paths.
std::vector<Item> MakeItems() {
  return {
      // Layout > Energy
      {"Factor1", "Layout/Energy/Fruchterman Reingold", "Factor", "", K::Command,
       FruchtermanReingoldFactor, nullptr, nullptr, true},
      {"Random1", "Layout/Energy/Starting Positions", "Random", "", K::Radio, SetStartMode<'r'>,
       StartModeIs<'r'>},
      {"Circular1", "Layout/Energy/Starting Positions", "Circular", "", K::Radio, SetStartMode<'c'>,
       StartModeIs<'c'>},
      {"Given1", "Layout/Energy/Starting Positions", "Given xy", "", K::Radio, SetStartMode<'g'>,
       StartModeIs<'g'>},
      {"Givenz1", "Layout/Energy/Starting Positions", "Given z", "", K::Toggle, Toggle<&O::Givenz1, false>,
       IsOn<&O::Givenz1>, nullptr, true},
      // Options > Mark Vertices Using
      {"Labels2", "Options/Mark Vertices Using", "Labels", "Ctrl+L", K::Command, SetMarkMode<1>},
      {"Number1", "Options/Mark Vertices Using", "Numbers", "Ctrl+N", K::Command, SetMarkMode<2>},
      {"No1", "Options/Mark Vertices Using", "No Labels", "Ctrl+D", K::Command, SetMarkMode<0>},
      {"NoLabelsnoArrows1", "Options/Mark Vertices Using", "No Labels no Arrows", "", K::Command,
       SetMarkMode<4>},
      {"SelectedGroup1", "Options/Mark Vertices Using", "Mark Cluster Only", "", K::Toggle,
       Toggle<&O::SelectedGroup1, true>, IsOn<&O::SelectedGroup1>, nullptr, true},
      {"PartitionClasses1", "Options/Mark Vertices Using", "Partition Clusters", "", K::Radio,
       PartitionClasses, IsOn<&O::PartitionClasses1>, nullptr, true},
      {"VectorValues1", "Options/Mark Vertices Using", "Vector Values", "", K::Radio, VectorValues,
       IsOn<&O::VectorValues1>},
      // Options > Lines
      {"Edges2", "Options/Lines/Draw Lines", "Edges", "", K::Toggle, ToggleDs<&D::Edges2, true>,
       IsOnDs<&D::Edges2>},
      {"Arcs1", "Options/Lines/Draw Lines", "Arcs", "", K::Toggle, ToggleDs<&D::Arcs1, true>,
       IsOnDs<&D::Arcs1>},
      {"Relations2", "Options/Lines/Draw Lines", "Relations", "Ins", K::Command, Relations},
      {"No3", "Options/Lines/Mark Lines", "No", "Ctrl+O", K::Radio, SetLineMarks<0>, LineMarksAre<0>},
      {"withLabels1", "Options/Lines/Mark Lines", "with Labels", "Ctrl+B", K::Radio, SetLineMarks<1>,
       LineMarksAre<1>},
      {"withValues1", "Options/Lines/Mark Lines", "with Values", "Ctrl+V", K::Radio, SetLineMarks<2>,
       LineMarksAre<2>},
      {"DifferentWidths2", "Options/Lines", "Different Widths", "", K::Toggle, DifferentWidths,
       IsOn<&O::DifferentWidths2>},
      {"Greyscale1", "Options/Lines", "GreyScale", "", K::Toggle, Toggle<&O::Greyscale1, true>,
       IsOn<&O::Greyscale1>},
      // Options > Size
      {"ofVertices1", "Options/Size", "of Vertices", "", K::Toggle, SizeOfVertices, IsOn<&O::ofVertices1>,
       SizeOfVerticesCaption},
      {"Realsizes1", "Options/Size", "of Vertices Defined in Input File", "", K::Toggle,
       Toggle<&O::Realsizes1, true>, IsOn<&O::Realsizes1>},
      {"ofVerticesBorder1", "Options/Size", "of Vertices Border", "", K::Command, SizeOfBorder},
      {"ofLines1", "Options/Size", "of Lines", "", K::Command, SizeOfLines},
      {"ofArrows2", "Options/Size", "of Arrows", "", K::Command, SizeOfArrows},
      {"Select6", "Options/Size/of Font", "Select", "", K::Command, SizeOfFont},
      {"UseThirdPartitionforFontSize1", "Options/Size/of Font", "Use Third Partition for FontSize", "",
       K::Toggle, ThirdPartitionForFontSize, IsOn<&O::UseThirdPartitionforFontSize1>},
      {"Default1", "Options/Size", "Default", "", K::Command, DefaultSizes, nullptr, nullptr, true},
      // Options > Colors
      {"BackGround1", "Options/Colors", "BackGround", "", K::Command, BackgroundColour},
      {"Select1", "Options/Colors/Vertices", "Select", "", K::Radio, VertexColour,
       [](const DrawingSession& s) { return !s.o.DefinedonInputFile1; }},
      {"DefinedonInputFile1", "Options/Colors/Vertices", "As Defined on Input File", "", K::Radio,
       VertexColourFromFile, IsOn<&O::DefinedonInputFile1>},
      {"Select4", "Options/Colors/Vertices Border", "Select", "", K::Radio, BorderColour,
       [](const DrawingSession& s) { return !s.o.AsDefinedonInputFile1; }},
      {"AsDefinedonInputFile1", "Options/Colors/Vertices Border", "As Defined on Input File", "",
       K::Radio, BorderColourFromFile, IsOn<&O::AsDefinedonInputFile1>},
      {"Select2", "Options/Colors/Edges", "Select", "", K::Radio, SelectLineColour<&O::EdgeColor, &O::Edges1Tag>,
       TagIs<&O::Edges1Tag, 1>},
      {"DefinedonInputFile3", "Options/Colors/Edges", "As Defined on Input File", "", K::Radio,
       SetTag<&O::Edges1Tag, 2>, TagIs<&O::Edges1Tag, 2>},
      {"RelationNumber1", "Options/Colors/Edges", "Relation Number", "", K::Radio, SetTag<&O::Edges1Tag, 3>,
       TagIs<&O::Edges1Tag, 3>},
      {"Select3", "Options/Colors/Arcs", "Select", "", K::Radio, SelectLineColour<&O::ArcColor, &O::Lines1Tag>,
       TagIs<&O::Lines1Tag, 1>},
      {"DefinedonInputFile2", "Options/Colors/Arcs", "As Defined  on Input File", "", K::Radio,
       SetTag<&O::Lines1Tag, 2>, TagIs<&O::Lines1Tag, 2>},
      {"RelationNumber2", "Options/Colors/Arcs", "Relation Number", "", K::Radio, SetTag<&O::Lines1Tag, 3>,
       TagIs<&O::Lines1Tag, 3>},
      {"Select5", "Options/Colors/Font/Vertices", "Select", "", K::Command, LabelColour},
      {"SecondPartitionforFont1", "Options/Colors/Font/Vertices", "Use Second Partition for FontColor", "",
       K::Toggle, SecondPartitionForFont, IsOn<&O::SecondPartitionforFont1>},
      {"Lines2", "Options/Colors/Font", "Lines", "", K::Command, LineLabelColour},
      {"Vertices2", "Options/Colors/Partition Colors", "for Vertices", "", K::Command, ColourTable<1>},
      {"Font2", "Options/Colors/Partition Colors", "for Font", "", K::Command, ColourTable<2>},
      {"RelationColors1", "Options/Colors", "Relation Colors", "", K::Command, ColourTable<0>},
      {"Default2", "Options/Colors", "Default", "", K::Command, DefaultColours, nullptr, nullptr, true},
      // Options > Layout
      {"Redrawduringmoving1", "Options/Layout/Redraw", "during Moving", "", K::Toggle,
       Toggle<&O::Redrawduringmoving1, false>, IsOn<&O::Redrawduringmoving1>},
      {"aftermoving1", "Options/Layout/Redraw", "after Moving", "", K::Toggle, Toggle<&O::aftermoving1, false>,
       IsOn<&O::aftermoving1>},
      {"onpaint1", "Options/Layout/Redraw", "on Paint", "", K::Toggle, Toggle<&O::onpaint1, false>,
       IsOn<&O::onpaint1>},
      {"RealProportions1", "Options/Layout", "Real xy Proportions", "", K::Toggle,
       Toggle<&O::RealProportions1, false>, IsOn<&O::RealProportions1>},
      {"Arrowsinthemiddle1", "Options/Layout", "Arrows in the Middle", "", K::Toggle,
       Toggle<&O::Arrowsinthemiddle1, true>, IsOn<&O::Arrowsinthemiddle1>},
      {"Drawvertex1", "Options/Layout/Size of Vertex 0", "Hide Vertex", "", K::Toggle,
       Toggle<&O::Drawvertex1, true>, IsOn<&O::Drawvertex1>},
      {"Dreaattachedlines1", "Options/Layout/Size of Vertex 0", "Hide Attached Lines", "", K::Toggle,
       Toggle<&O::Dreaattachedlines1, true>, IsOn<&O::Dreaattachedlines1>},
      {"ShowSubLabel1", "Options/Layout", "Show SubLabel", "", K::Command, ShowSubLabel},
      {"DecimalPlaces1", "Options/Layout", "Decimal Places", "", K::Command, DecimalPlaces},
      // Options > Transform
      {"maxxmaxymaxz1", "Options/Transform/Fit Area", "max(x),max(y),max(z)", "", K::Command, FitPerAxis},
      {"maxxyz1", "Options/Transform/Fit Area", "max(x,y,z)", "", K::Command, FitUniformly},
      {"Resize1", "Options/Transform", "Resize", "", K::Command, Resize},
      {"Translate1", "Options/Transform", "Translate", "", K::Command, Translate},
      {"Reflect1", "Options/Transform", "Reflect y axis", "", K::Command, Reflect},
      {"Rotate1", "Options/Transform", "Rotate 2D", "", K::Command, Rotate},
      {"Cartesian1", "Options/Transform/Fisheye", "Cartesian", "", K::Command, Fisheye<false>},
      {"Polar1", "Options/Transform/Fisheye", "Polar", "", K::Command, Fisheye<true>},
      // Options > Values of Lines
      {"Forget2", "Options/Values of Lines", "Forget", "", K::Radio, SetLineValueMode<'n'>,
       LineValueModeIs<'n'>},
      {"Similarities2", "Options/Values of Lines", "Similarities", "", K::Radio, SetLineValueMode<'s'>,
       LineValueModeIs<'s'>},
      {"Dissimilarities1", "Options/Values of Lines", "Dissimilarities", "", K::Radio,
       SetLineValueMode<'d'>, LineValueModeIs<'d'>},
      // Options > Interrupt
      {"Donotstop1", "Options/Interrupt", "No", "", K::Radio, NoInterrupt, InterruptIsOff},
      {"Stopevery30sek1", "Options/Interrupt", "Every 30 seconds", "", K::Radio, InterruptEvery,
       InterruptIsOn, InterruptCaption},
      {"Stopafterfirstinterrupt1", "Options/Interrupt", "Stop after First Interrupt", "", K::Toggle,
       Toggle<&O::Stopafterfirstinterrupt1, false>, IsOn<&O::Stopafterfirstinterrupt1>, nullptr, true},
      {"NavigationToolbarOnOff1", "Options", "ScrollBar On/Off", "", K::Command,
       ToggleDs<&D::ScrollBarsVisible, false>},
      // Spin
      {"N3DSpin1", "Spin", "Spin around", "", K::Command, SpinAround},
      {"Fixedsizes1", "Spin", "Perspective", "", K::Toggle, ToggleDs<&D::Fixedsizes1, true>,
       IsOnDs<&D::Fixedsizes1>},
      {"Normal1", "Spin", "Normal", "", K::Command, SpinNormal},
      {"Stepindegrees21", "Spin", "Step in degrees: 2", "", K::Command, SpinStep, nullptr, SpinStepCaption},
      // Export > 2D > SVG > Line Values > Options
      {"UseColors1", "Export/2D/SVG/Line Values/Options", "Different Colors", "", K::Toggle, SvgColours,
       IsOn<&O::UseColors1>},
      {"UseGrayScale1", "Export/2D/SVG/Line Values/Options", "GreyScale", "", K::Toggle, SvgGreyScale,
       IsOn<&O::UseGrayScale1>},
      {"DifferentWidths1", "Export/2D/SVG/Line Values/Options", "Different Widths", "", K::Toggle,
       Toggle<&O::DifferentWidths1, false>, IsOn<&O::DifferentWidths1>},
      // The menu bar
      {"Edit1", "", "GraphOnly", "", K::Command, GraphOnly},
      {"Redraw1", "", "Redraw", "", K::Command, Redraw},
  };
}

}  // namespace

const std::vector<DrawMenuItem>& DrawOptionItems() {
  // The table is built on the first call and then stays unchanged until the program ends, so
  // pointers to its items remain valid and may be kept.
  static const std::vector<DrawMenuItem> items = MakeItems();
  return items;
}

const DrawMenuItem* FindDrawOptionItem(std::string_view name) {
  // The comparison is exact, including upper and lower case, and runs through the table in order.
  // An unknown name gives null.
  for (const DrawMenuItem& it : DrawOptionItems())
    if (name == it.name) return &it;
  return nullptr;
}

bool RunDrawOptionItem(DrawingSession& s, std::string_view name, bool& repaint) {
  const DrawMenuItem* it = FindDrawOptionItem(name);
  // The flag is cleared before the name is checked, so the caller may read it even when the item
  // is unknown. The return value tells whether the item exists, not whether the user went through
  // with it.
  repaint = false;
  if (it == nullptr) return false;
  repaint = it->run(s);
  return true;
}

void DrawWindowKey(DrawingSession& s, char key) {
  if (HasLayout(s)) {
    net1& net = *s.st.CurrentNetwork;
    const double d = s.ds.SpinStep;
    const auto& k = s.ds.SpinNormal;
    // A capital letter turns about the same axis the other way, by negating the axis and keeping
    // the angle. The keys s and S use the axis set by SpinNormal.
    switch (key) {
      case 'x': Rotate3D(net, 1, 0, 0, d); break;
      case 'X': Rotate3D(net, -1, 0, 0, d); break;
      case 'y': Rotate3D(net, 0, 1, 0, d); break;
      case 'Y': Rotate3D(net, 0, -1, 0, d); break;
      case 'z': Rotate3D(net, 0, 0, 1, d); break;
      case 'Z': Rotate3D(net, 0, 0, -1, d); break;
      case 's': Rotate3D(net, k[0], k[1], k[2], d); break;
      case 'S': Rotate3D(net, -k[0], -k[1], -k[2], d); break;
      default: break;
    }
  }
  // This is reached for other keys and without a layout as well, so any key draws the network
  // again.
  s.BitmapMode = true;
  s.DrawNetwork(s.o.MarkMode, false);
}

void NavigationScroll(DrawingSession& s, bool horizontal, int position, int arrow) {
  VisibleArea& a = s.ds.area;
  // The scroll position runs from 0 to 10000 and is clamped before it becomes a fraction from 0 to
  // 1.
  const double at = std::min(10000, std::max(0, position)) / 10000.0;
  if (!a.Full()) {
    if (horizontal) {
      const double w = a.XMax - a.XMin;
      // The window slides over a picture that spans 0 to 1 and keeps its width. With a width of
      // 0.25 and a position of 5000, XMin becomes 0.75 * 0.5 = 0.375 and XMax 0.625. The width
      // must be taken before XMin changes.
      a.XMin = (1 - w) * at;
      a.XMax = a.XMin + w;
    } else {
      const double h = a.YMax - a.YMin;
      a.YMin = (1 - h) * at;
      a.YMax = a.YMin + h;
    }
  } else if (HasLayout(s) && arrow != 0) {
    // When the whole picture is visible there is nothing to scroll, so the arrows turn the layout
    // instead. The horizontal bar turns it about y and the vertical one about x; an arrow of -1
    // turns one step back.
    if (horizontal) Rotate3D(*s.st.CurrentNetwork, 0, 1, 0, arrow * s.ds.SpinStep);
    else Rotate3D(*s.st.CurrentNetwork, 1, 0, 0, arrow * s.ds.SpinStep);
  }
  s.BitmapMode = true;
  s.DrawNetwork(s.o.MarkMode, !horizontal);
}

std::string WithDefaultExtension(const std::string& name, std::string_view ext) {
  const std::size_t len = name.size();
  // A dot followed by one to three characters at the end counts as an extension. "net.bmp" stays
  // as it is, while "net" and "net.jpeg" get ext added. The test k <= len keeps the unsigned index
  // from wrapping on short names.
  for (std::size_t k = 2; k <= 4 && k <= len; ++k)
    if (name[len - k] == '.') return name;
  return name + std::string(ext);
}

std::string FolderOf(const std::string& fileName) {
  // Both kinds of slash are accepted, and the last one is left out of the result: "out/net.bmp"
  // gives "out". A bare file name gives an empty string.
  const std::size_t slash = fileName.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash);
}

bool ExportBitmapDialog(DrawingSession& s) {
  if (!s.Drawable()) {
    ShowWarning(s.st, "The current network cannot be drawn!");
    return false;
  }
  FileRequest req;
  req.title = "Save Bitmap";
  req.defaultExt = "bmp";
  req.filter = "Windows bitmap (*.bmp)|*.bmp";
  req.initialDir = s.st.Export_Dir;
  const auto answer = s.st.platform.SaveFile(req);
  if (!answer || answer->files.empty()) return false;
  const std::string& chosen = answer->files.front();
  // The folder is remembered as soon as a name is chosen, even if the file then cannot be written.
  // A name without a folder leaves the former one in place.
  if (!FolderOf(chosen).empty()) s.st.Export_Dir = FolderOf(chosen);
  // The extension is completed before the probe, so the name that is tested is the one that is
  // written.
  const std::string file = WithDefaultExtension(chosen, ".bmp");
  // A name that cannot be written is told before anything is painted; the
  // probe leaves an existing picture as it was.
  std::string problem;
  if (!CanSave(file, &problem)) {
    WarnWriteFailure(s.st, CannotSaveMessage(file, problem));
    return false;
  }
  return s.ExportBitmap(file);
}

}  // namespace vexal
