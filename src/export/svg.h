// The SVG picture of the drawn network, in its eight kinds, with the HTML page
// beside it (html.h).
//
//   kind 1  General: all lines, then all vertices
//   kind 2  Labels/Arcs/Edges: groups "ArcsLabels", "EdgesLabels", "Arcs",
//           "Edges", "VerticesLabels"
//   kind 3  Partition classes: "Lines among clusters", then one group per class
//   kind 4  Partition nested classes: lines under their smaller end class
//   kind 5  Partition classes with semi-lines: a line between two classes is
//           drawn as a half line in the group of each end class
//   kind 6  Line values, nested classes; kind 7 line values, classes: one
//           group per interval of line values (the dividing values are asked)
//   kind 8  Multiple relations: one group per relation number
//
// Groups are switched from check boxes of the HTML page (form 1) or, in
// form 2, also from a clickable legend drawn inside the picture.
//
// Every text taken from the network (labels, descriptions, relation names,
// fonts, colour names used as ids) is escaped, so the files are valid XML
// whatever the labels hold; a vertex's URL keyword gives a link only for
// http, https or relative addresses. No line's mark is changed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawstate.h"
#include "export/exportattributes.h"

namespace vexal {
class State;
struct clu1;
}  // namespace vexal

namespace vexal {

// What the SVG writer needs besides the export context. Every member has a
// sound default, so a replayed line can pass SvgExtras{} with the relations.
struct SvgExtras {
  // Only lines whose relation number passes are drawn (the drawing window's
  // relation selection). Taken from ExportInputs::relations when not present.
  RelationFilter relations;
  // Whether the drawing window can step to the next objects (the Next link
  // of a numbered page); computed by CanStepToNextObjects when not given.
  std::optional<bool> canStepToNext;
  // Kinds 6 and 7: the dividing values of the line values; false on Cancel.
  // When not given, the user is asked (the dividing-values question, with
  // the extremes of the line values).
  std::function<bool(std::vector<double>& thresholds)> askDividingValues;
  // The program's home page in the creator comment.
  std::string homePage = "https://vexal.sourceforge.io/";
};

// Whether the drawing window can step to the next objects for the next
// picture of a series (Previous/Next > Apply to: Network1, Partition1 and
// Both1, the vector), with P the partition in use.
bool CanStepToNextObjects(const State& st, const DrawWindowSettings& draw, bool partitionShown,
                          bool vectorShown, const clu1* P);

// The line style of the line-value kinds from the Line Values > Options
// check marks: 6 colours and widths, 5 grey and widths, 4 widths, 3 grey,
// 2 colours, 1 none.
int SvgLineValueStyle(bool useColors, bool useGrayScale, bool differentWidths);

// Writes the SVG document of the prepared context (file ctx.in.req.FileName,
// kind ctx.in.req.SvgKind, style ctx.in.req.SvgFlag, form from the drawing
// window's SVG1Tag: 1 HTML with SVG, any other value SVG with controls) and
// its HTML page. False when nothing usable was written: the file could not
// be created or written (the user was told "It is not possible to write to
// file <name>"), or the dividing values of kinds 6 and 7 were cancelled.
bool WriteSvgPicture(ExportContext& ctx, const SvgExtras& extras);

// The writer to put into ExportInputs::svgWriter (it keeps its own copy of
// the extras).
SvgPictureWriter MakeSvgPictureWriter(SvgExtras extras);

}  // namespace vexal
