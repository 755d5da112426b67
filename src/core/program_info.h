// Facts about the program that its files carry (creator lines, defaults).
#pragma once

#include <string_view>

namespace vexal {

inline constexpr std::string_view kProgramWebAddress = "https://vexal.example.org/";

}  // namespace vexal
