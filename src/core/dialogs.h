// Messages, parameter questions and the selector routines that commands use.
// Every question goes through the platform, so tests answer them from a queue.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;
struct Selector;
struct net1;
struct clu1;
struct vec;
struct skupina;
struct hier;

// ---- Messages ----
void ShowWarning(State& st, const std::string& text);
// Shows the warning, sets ok to false and leaves the busy state.
void WarnAndAbort(State& st, const std::string& text, bool& ok);
// The same for a file that was not written: the warning goes through
// WarnWriteFailure (core/safesave.h), which fails the macro line.
void WarnWriteFailureAndAbort(State& st, const std::string& text, bool& ok);
bool AskYesNo(State& st, const std::string& text);
// "Still want to continue?" of a long run; a run without a display answers No.
bool AskToContinue(State& st);

// ---- Parameter questions: false on Cancel, true for a valid answer ----
bool InputInteger(State& st, const std::string& caption, const std::string& prompt,
                  std::int32_t& value);
bool InputIntegerInRange(State& st, const std::string& caption, const std::string& prompt,
                         std::int32_t& value, std::int32_t minimum, std::int32_t maximum);
bool InputSingle(State& st, const std::string& caption, const std::string& prompt, float& value);
bool InputReal(State& st, const std::string& caption, const std::string& prompt, double& value);
bool InputRealInRange(State& st, const std::string& caption, double& value, double minimum,
                      double maximum);
bool InputThresholdAndStep(State& st, double& first, double& step);
bool InputHighestLowest(State& st, const std::string& caption, const std::string& prompt,
                        std::int32_t& first, std::int32_t& second);
bool InputVertexNumberOrLabel(State& st, const std::string& caption, std::string& prompt,
                              std::int32_t& vertex);
bool InputVertex(State& st, std::int32_t& vertex, const std::string& caption);
bool InputDividingValuesText(State& st, double& maximum, double& minimum, bool fromVector,
                             std::string& answer);
// The name part of an object title "<n>. <name> (<dimension>)": after the
// first blank, before the blank that precedes the last "(".
std::string TitleNamePart(const std::string& title);
// The name part of an object title, then asked to be changed; on Cancel the
// old name part.
std::string InputObjectName(State& st, const std::string& title);

// Strict parsing of a typed answer (blanks around it allowed).
bool ParseInteger(const std::string& text, std::int32_t& value);
bool ParseReal(const std::string& text, double& value);

// ---- Selectors ----
void FillNetworkCombo(State& st, net1*& var, Selector& combo);
void FillPartitionCombo(State& st, clu1*& var, Selector& combo, bool partitions);
void FillClusterCombo(State& st, skupina*& var, Selector& combo);
void FillHierarchyCombo(State& st, hier*& var, Selector& combo);
void FillVectorCombo(State& st, vec*& var, Selector& combo);
void ShowNetworkInCombo(State& st, net1*& var, Selector& combo, bool append);
void RefreshObjectCombos(State& st);

}  // namespace vexal
