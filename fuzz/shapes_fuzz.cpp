// The shape file "shapes.cfg": every shape block it names is read into a
// shape record, which must come out bounded (the picture writers put its
// numbers and names into PostScript and SVG) and the same when read again.
// The program writes no shape file but its default one, so there is no
// writing back.
#include <cmath>
#include <vector>

#include "core/store.h"
#include "core/text.h"
#include "export/exportattributes.h"
#include "fuzz_common.h"

namespace {

bool Bounded(double x) { return std::isfinite(x) && std::fabs(x) <= 1e9; }

std::vector<vexal::ShapeRecord> LoadAll(fuzz::Session& s, const std::string& file,
                                        const std::vector<std::string>& names) {
  vexal::ExportInputs in;
  vexal::ExportContext ctx(s.st, in);
  ctx.ShapesFileName = file;
  ctx.CreateDefaultShape();
  for (std::string name : names) ctx.LoadShapeFromFile(name);
  return ctx.shapes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz::PathOf("shapes.cfg");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(file, bytes);
  // The names of the blocks, as a vertex description would name them.
  std::vector<std::string> names;
  const std::string text = vexal::Cp1252ToUtf8(bytes);
  for (std::size_t at = 0; at < text.size() && names.size() < 40;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(at, end - at);
    std::size_t pos = 0;
    std::string word = vexal::NextWord(line, pos);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "SHAPE") names.push_back(vexal::NextWord(line, pos));
    at = end + 1;
  }

  fuzz::Session a;
  a.st.NewEmptyNetwork(2, 0);
  const std::vector<vexal::ShapeRecord> shapes = LoadAll(a, file, names);
  for (const vexal::ShapeRecord& r : shapes) {
    for (double x : {r.SSize, r.XFact, r.YFact, r.Phi, r.R, r.Q, r.BW, r.LA, r.LR, r.LPHI, r.FOS})
      fuzz::Check(Bounded(x));
    for (const std::string* t : {&r.Name, &r.IC, &r.BC, &r.LC, &r.Figure, &r.Font})
      fuzz::Check(vexal::Utf8Length(*t) <= 30);
    fuzz::Check(r.Hooks.size() <= 100000);
    for (const vexal::ShapeHook& h : r.Hooks) fuzz::Check(Bounded(h.Radius) && Bounded(h.Angle));
  }

  fuzz::Session b;
  b.st.NewEmptyNetwork(2, 0);
  const std::vector<vexal::ShapeRecord> again = LoadAll(b, file, names);
  fuzz::Check(again.size() == shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i)
    fuzz::Check(again[i].Name == shapes[i].Name && again[i].Hooks.size() == shapes[i].Hooks.size());
  return 0;
}
