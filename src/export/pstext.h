// Texts that go into PostScript pictures: numbers read from descriptions
// and shape files, colour operands, names and strings made safe so that no
// label, description or shapes file can break the document or inject code.
#pragma once

#include <string>
#include <string_view>

namespace vexal {

// A finite number written in full ("." decimal point, optional sign and
// exponent); false for anything else (also for an empty text).
bool ParsePsNumber(std::string_view text, double& value);
// A PostScript name: 1..30 characters of letters, digits and "-_." not
// starting with a digit or "-".
bool IsSafePsName(std::string_view text);
// A colour text the picture can use: a name (see IsSafePsName) or an RGB /
// CMYK colour text.
bool IsSafeColourText(std::string_view text);
// A figure procedure of the prolog (box, ellipse, diamond, tria, cross,
// empty, circle, square, helicopter).
bool IsPrologFigure(std::string_view text);
// True when the name is one of the colours the prolog defines.
bool IsPrologColour(std::string_view name);

// The colour operands written for a colour text: a colour name of the prolog
// stays a name; RGB/CMYK colour texts and any other colour name known to
// the program become numbers (RGB or CMYK by rgbMode); anything else gives
// the fallback's operands.
std::string PsColour(std::string_view text, bool rgbMode, std::string_view fallback = "Black");
// A font name safe to write after "/": the text when it is a name, else Helvetica.
std::string PsFontName(std::string_view text);

// The inside of a PostScript string "( ... )" for a UTF-8 text: the text in
// Windows-1252 with "(", ")" and "\" escaped and every byte below 32 or
// above 126 written as an octal escape.
std::string PsStringBody(std::string_view utf8);

}  // namespace vexal
