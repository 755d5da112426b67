// Degree partitions with the degree centralization, and core partitions.
#pragma once

#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct clu1;

// "Input ", "Output ", "All " for the modes 0, 1, 2.
const char* ModeWord(int mode);

// Net > Partitions > Degree: a new current partition of the degrees in the
// mode (0 input, 1 output, 2 all) and a new current vector of the normalized
// degrees, with the degree centralization of suitable 1-mode networks
// (result slot 1, else -999999999). False (nothing made) without a network.
bool DegreePartition(State& st, clu1*& partition, int mode);

// Core numbers of the current network's vertices in the mode
// st.LineDirectionMode into core[1..n] (resized); returns the highest (0
// without lines).
int ComputeCoreNumbers(State& st, std::vector<std::int32_t>& core);
// The threads that peel the cores of a network of about `work` vertices and
// neighbours (one below a few million); tests ask for a number.
int CorePeelingThreads(double work);
void SetCorePeelingThreads(int threads);  // 0: as the work suits

// Net > Partitions > Core: a new current partition of the core numbers in the
// mode st.LineDirectionMode. False (nothing made) without a network.
bool CorePartition(State& st, clu1*& partition);

}  // namespace vexal
