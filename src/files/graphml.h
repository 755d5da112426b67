// The GraphML writer (file types 8 and 9 of the network writer): labels,
// values and relation numbers, and in the complete variant also coordinates
// and the drawing keywords of vertex and line descriptions as GraphML data.
//
// The document is plain ASCII: every character of the labels and texts that
// is not ASCII is written as a numeric character reference, and "&", "'",
// "<", ">" and double quotes are escaped, so the file is well-formed XML
// and true to its declaration (UTF-8) whatever the labels hold.
#pragma once

#include <string>
#include <string_view>

#include "core/program_info.h"

namespace vexal {

class State;
class OutputBuffer;
struct net1;


// The fields of the export defaults that give the defaults of the GraphML
// keys, as texts (their start values here).
struct ExportDefaults {
  int Shape = 0;  // 0 ellipse, 1 box, 2 diamond, 3 triangle
  std::string xy = "1";
  std::string Edit11 = "1";  // size of vertices
  std::string ic = "White";
  std::string bc = "Black";
  std::string bw = "1";
  std::string lc = "Black";
  std::string la = "0";
  std::string lr = "11";
  std::string lphi = "285";
  std::string fos = "15";
  std::string linw = "2";
  std::string linc = "Blue";
  int Pattern = 0;  // 0 Solid, else Dots
  std::string ars = "1";
  std::string ap = "0";
  std::string lp = "0.5";
  std::string llr = "10";
  std::string llphi = "90";
  std::string llc = "Black";
  std::string lla = "0";
  std::string lfos = "15";
};

// Writes the whole document of the network.
void WriteGraphMLFile(State& st, const net1& net, bool complete, OutputBuffer& out,
                      const ExportDefaults& defaults);

// Text for XML character data and attribute values: "&" "&#38;", "'" "&#39;",
// "<" "&lt;", ">" "&gt;", double quote "&quot;", characters of code 128 or
// more and tab, line feed and carriage return as "&#<code>;", other control
// characters and invalid UTF-8 as "&#65533;".
std::string XmlText(std::string_view text);

// "mm-dd-yyyy, h:mm:ss" of a clock reading (days since 1899-12-30).
std::string CreationDateText(double days);

struct ExportDialogSettings;
// The GraphML keys' defaults as the export defaults window has them set.
ExportDefaults GraphMLDefaultsOf(const ExportDialogSettings& x);

}  // namespace vexal
