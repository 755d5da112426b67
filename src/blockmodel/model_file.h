// Blockmodel model files (".mdl", 8-bit text): the allowed types and the
// penalty of every cell and the constraints.
//
//   *MODEL UserDefined
//    3                          1-mode: k; 2-mode: " kr kc"
//     1  1         1 0 1        row (3), column (3), penalty (10), type indices
//     ...
//   *CONSTRAINTS                 (only when there are constraints)
//    1 100 2 3                   kind, penalty, first, second, a final blank
//   *EOM
//
// The writer writes every cell of the grid. The reader also takes group lines
// (row 0: column 0 the diagonal, 1 the upper triangle, 2 the lower one, 3
// every cell) and reads cell lines as long as they begin with a blank; the
// line that ends them starts the constraints when its second character is
// "C" (or "c").
#pragma once

#include <string>
#include <vector>

#include "blockmodel/block_constraints.h"
#include "blockmodel/block_types.h"

namespace vexal {

class State;

// The text of a model file of a rows x columns grid (1-mode: k x k).
std::string ModelFileText(const BlockModelTable& model, int rows, int columns, bool twoMode,
                          const std::vector<BlockConstraint>& constraints);

// ".mdl" appended unless the fourth character from the end is ".".
std::string ModelFileName(const std::string& name);

// Writes the file; "File not written!" and false when it cannot be created.
bool WriteModelFile(State& st, const std::string& fileName, const std::string& text);

// What a model file holds.
struct ModelFileData {
  bool empty = false;            // an empty file: the Regular Equivalence model
  BlockModelTable model;
  int clusters = 0;              // 1-mode: k as written; 2-mode: kr
  int columnClusters = 0;        // 2-mode: kc
  int modelSize = kMaxBlockClusters;  // 1-mode: k when it is 2..20, else 20
  std::vector<BlockConstraint> constraints;
  bool constraintsFound = false;  // the file has a constraint part
};

enum class ModelFileStatus {
  Read,          // read; `message` holds a warning when constraints were left out
  CannotOpen,    // "Cannot open the file"
  Refused,       // `message` tells why; nothing of the file is to be used
};

// Reads a model file. A number that is not a number, a constraint whose kind
// or operands do not fit, and (2-mode) cluster counts outside 1..20 refuse
// the whole file with a message naming the line. Type indices beyond the
// engine's types (above 12, in 2-mode above 11) and cells outside the 20 x 20
// table are ignored. Constraints beyond the engine's room are left out.
ModelFileStatus ReadModelFile(const std::string& fileName, bool twoMode, ModelFileData& data,
                              std::string& message);

}  // namespace vexal
