/*
 * Runs the gs command on a PostScript file and hands the rendered pixels back to the tests.
 * RenderWithGhostscript runs gs twice, first for a PNG and then for a PPM, and leaves the pictures
 * and the error logs in the work folder. An empty return value means success, other text is the
 * reason for failure. ReadPpm fills the Png from the second run, so it stays untouched when gs
 * itself fails.
 */
#include <cstdio>

#include "export_fixture.h"

namespace vexal::testing_export {

bool Png::Dark(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return R(x, y) < 100 || G(x, y) < 100 || B(x, y) < 100;
}

namespace {
bool ReadPpm(const fs::path& p, Png& out) {
  const std::string data = ReadAll(p);
  std::istringstream in(data);
  std::string magic;
  int maxv = 0;
  auto skipComments = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
  };
  in >> magic;
  skipComments();
  in >> out.width;
  skipComments();
  in >> out.height;
  skipComments();
  in >> maxv;
  if (magic != "P6" || out.width <= 0 || out.height <= 0) return false;
  // One whitespace byte ends the header; skipping more would eat pixel bytes that happen to look
  // like blanks.
  in.get();
  const std::size_t n = static_cast<std::size_t>(out.width) * out.height * 3;
  out.rgb.resize(n);
  in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}
}  // namespace

std::string RenderWithGhostscript(const fs::path& file, const fs::path& work, Png& out, bool eps,
                                  const fs::path& prolog) {
  // The PNG run is the one a user makes; the PPM run gives the pixels.
  std::string errors;
  for (const char* device : {"png16m", "ppmraw"}) {
    const std::string ext = device[0] == 'p' && device[1] == 'n' ? ".png" : ".ppm";
    const fs::path target = work / (file.filename().string() + ext);
    const fs::path err = work / (file.filename().string() + ext + ".err");
    std::string cmd = "gs -dSAFER -dBATCH -dNOPAUSE ";
    if (eps) cmd += "-dEPSCrop ";
    cmd += std::string("-sDEVICE=") + device + " -r72 -sOutputFile='" + target.string() + "' ";
    if (!prolog.empty()) cmd += "'" + prolog.string() + "' ";
    cmd += "'" + file.string() + "' >/dev/null 2>'" + err.string() + "'";
    const int rc = std::system(cmd.c_str());
    errors += ReadAll(err);
    if (rc != 0 && errors.empty()) errors = "gs exit status " + std::to_string(rc);
    // Text on stderr counts as a failure even when the exit status is 0.
    if (!errors.empty()) return errors;
    if (ext == ".ppm" && !ReadPpm(target, out)) return "no picture written";
  }
  return errors;
}

}  // namespace vexal::testing_export
