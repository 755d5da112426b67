// The program's pseudo-random generator (xoshiro256**), seeded from the
// platform clock at start and again by the commands that draw random numbers.
// A test's fixed seed makes every random command reproducible.
#pragma once

#include <cstdint>

namespace vexal {

class Random {
 public:
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  // A uniform real in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // A random integer below m: the integer part of Uniform() * m.
  int Below(int m) { return static_cast<int>(Uniform() * m); }

 private:
  std::uint64_t s_[4] = {1, 2, 3, 4};
};

}  // namespace vexal
