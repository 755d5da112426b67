// The lines of a settings file as the readers of the windows' keys see them,
// with the value checks they share.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace vexal {

struct Options;
struct Selectors;

namespace settings_lines {

// ---- Values ----

inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A line with control characters (other than tab) is binary damage.
inline bool HasControlCharacters(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 && c != '\t') return true;
  return false;
}

// Strict integer: optional "-", digits, nothing else.
inline std::optional<std::int32_t> ParseInt(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return std::nullopt;
  std::int32_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Strict finite real with "." as the decimal point.
inline std::optional<double> ParseReal(std::string_view s) {
  s = TrimBlanks(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  // Only digits, sign, point and exponent: no "inf", "nan" or hex.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

inline std::optional<std::int32_t> ParseIntIn(std::string_view s, std::int64_t lo, std::int64_t hi) {
  auto v = ParseInt(s);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

inline std::optional<double> ParseRealIn(std::string_view s, double lo, double hi) {
  auto v = ParseReal(s);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// ---- Lines ----

// One line of the file as the readers see it.
struct SettingsLine {
  const std::string* text;
  int number;       // 1-based line number
  std::string key;  // first NextToken token
  std::size_t afterKey;  // position of the character after the key
  bool blockLine;   // the second or third line of a user program block

  // The next NextSignedField token after the key.
  std::string Value() const {
    std::size_t p = afterKey;
    return NextSignedField(*text, p);
  }
  // Everything after the key and the one character that ends it.
  std::string Rest() const {
    return afterKey + 1 <= text->size() ? text->substr(afterKey + 1) : std::string();
  }
};

struct SettingsLines {
  std::vector<std::string> texts;
  std::vector<SettingsLine> lines;
};

// Collects the lines that hold a known key with a value of the wrong kind.
struct Problems {
  std::vector<int> lineNumbers;
  void Add(const SettingsLine& l) {
    if (lineNumbers.empty() || lineNumbers.back() != l.number) lineNumbers.push_back(l.number);
  }
};

// Geometry keys of one window: "<prefix>.Left" ... "<prefix>.ClientWidth".
inline bool ApplyPlaceKey(const SettingsLine& l, std::string_view prefix, WindowPlace& place,
                   Problems& problems) {
  const std::string& k = l.key;
  if (k.size() <= prefix.size() + 1 || k.compare(0, prefix.size(), prefix) != 0 ||
      k[prefix.size()] != '.')
    return false;
  const std::string_view name = std::string_view(k).substr(prefix.size() + 1);
  std::optional<int>* target = nullptr;
  if (name == "Left") target = &place.Left;
  else if (name == "Top") target = &place.Top;
  else if (name == "Height") target = &place.Height;
  else if (name == "Width") target = &place.Width;
  else if (name == "ClientHeight") target = &place.ClientHeight;
  else if (name == "ClientWidth") target = &place.ClientWidth;
  if (target == nullptr) return false;
  if (auto v = UsablePlaceValue(name, l.Value())) *target = *v;
  else problems.Add(l);
  return true;
}

// The main window's values that live in State.
struct MainTarget {
  Options& options;
  std::string *Net_Dir, *Export_Dir, *Macro_Dir, *Model_Dir;
  Selectors& selectors;
  MainWindowSettings& mw;
};

// The readers of the windows whose keys have files of their own.
void ReadMainLines(const SettingsLines& file, MainTarget t, Problems& problems);
void ReadOptionsLines(const SettingsLines& file, Options& o, WindowPlace& place,
                      Problems& problems);
void ReadDrawLines(const SettingsLines& file, Options& o, DrawWindowSettings& d,
                   Problems& problems);
void ReadExportLines(const SettingsLines& file, ExportDialogSettings& x, Problems& problems);

}  // namespace settings_lines
}  // namespace vexal
