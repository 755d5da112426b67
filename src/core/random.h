// The program's pseudo-random generator (xoshiro256**), seeded from the
// platform clock at start and again by the commands that draw random numbers.
// A test's fixed seed makes every random command reproducible.
#pragma once

#include <cstdint>

namespace vexal {

class Random {
 public:
  void Seed(std::uint64_t seed);
  // Inline: the generators of large random networks draw tens of millions
  // of numbers in tight loops.
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // A uniform real in [0, 1).
  double Uniform() { return UniformOf(Next()); }
  // A random integer below m: the integer part of Uniform() * m.
  int Below(int m) { return BelowOf(Next(), m); }
  // What Uniform and Below give for a number Next drew.
  static double UniformOf(std::uint64_t drawn) { return static_cast<double>(drawn >> 11) * 0x1.0p-53; }
  static int BelowOf(std::uint64_t drawn, int m) { return static_cast<int>(UniformOf(drawn) * m); }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4] = {1, 2, 3, 4};
};

}  // namespace vexal
