// A small drawn network and the export settings of the SVG tests: three
// vertices on a 400 x 400 page, an arc, an edge and a loop, labels that
// carry XML-special characters, and a temporary working folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "export/export.h"
#include "export/exportattributes.h"
#include "export/svg.h"
#include "platform/scripted.h"

namespace vexal::testing {

inline std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

struct SvgFixture {
  ScriptedPlatform pf;
  State st{pf};
  std::filesystem::path dir;
  ExportInputs in;
  SvgExtras extras;
  net1* net = nullptr;

  explicit SvgFixture(const std::string& tag) {
    dir = std::filesystem::temp_directory_path() /
          ("vexal_svg_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    st.WorkingDirectory = dir.string();
    CreateSessionLogFile(st, dir.string());
    in.req.PageWidth = 400;
    in.req.PageHeight = 400;
    in.req.VertexScale = 1.5;
    in.req.MarkVerticesUsing = 1;
    in.req.LineLabelMode = 1;
    in.draw.SVG1Tag = 1;
  }
  ~SvgFixture() { std::filesystem::remove_all(dir); }

  // Vertex 1 red at (0.25, 0.25), vertex 2 at (0.75, 0.25), vertex 3 green at
  // (0.5, 0.75); arc 1->2 (relation 3, value 1), edge 2-3 (relation 1,
  // value 5), loop arc at 3 (value 2).
  net1* MakeNetwork() {
    net = st.NewEmptyNetwork(3, 0);
    net->vsebina = "1. test <net> & \"friends\" (3)";
    const double xy[4][2] = {{0, 0}, {0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}};
    for (int v = 1; v <= 3; ++v) net->vd[v].x = xy[v][0], net->vd[v].y = xy[v][1];
    net->vd[1].id = "a<b>&c \"q\" 'x' \xC3\xA9\x01\x1F end";
    net->vd[2].id = "plain";
    net->vd[3].id = "--dash--";
    net->vd[1].opis = net->NewDescriptionCell("ic Red");
    net->vd[3].opis = net->NewDescriptionCell("ic Green");
    AddLine(*net, 1, 2, 1, 3, 1.0, false, "", 0);
    AddLine(*net, 2, 3, 1, 1, 5.0, true, "", 0);
    AddLine(*net, 3, 3, 1, 1, 2.0, false, "", 0);
    net->mulnet = "*1* \"friend<ship>\" *3* \"work & play\" ";
    return net;
  }

  std::filesystem::path Path(const std::string& name) const { return dir / name; }

  // The export procedure with the SVG writer.
  bool Export(int kind, const std::string& name, int flag = 0) {
    in.req.SvgKind = kind;
    in.req.SvgFlag = flag;
    in.req.FileName = Path(name).string();
    in.svgWriter = MakeSvgPictureWriter(extras);
    return ExportEpsOrSvg(st, in);
  }
};

}  // namespace vexal::testing
