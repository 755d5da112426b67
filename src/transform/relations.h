// Multiple relations: every line carries a relation number (0..65535) and
// the network's relation names (`mulnet`: entries "*<r>* "<name>" ") name
// them. Net > Transform > Multiple Relations and Operations > Expand
// Partition > Make Multiple Relations Network.
//
// Relation numbers that would fall outside 0..65535 are refused before
// anything changes, never wrapped into 16 bits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vexal {

class State;

// The entries of a relation-name text in their order: (number, name without
// its quotes).
std::vector<std::pair<std::int64_t, std::string>> RelationNameEntries(const std::string& mulnet);

// MULTEXTR: one new network per relation of the bracketed list that has
// lines, with those lines. Report block "Extracting relation(s)". The last
// network made is current (the source when none was made).
void ExtractRelations(State& st, const std::string& listText);
// CANONREL: the relation numbers in use become 1, 2, ... in increasing
// order (0 stays 0 unless zeroLegal); the names follow their numbers.
void CanonicalRelationNumbering(State& st, bool makeNew, bool zeroLegal);
// LINVALTORELNUM: each line's relation number becomes |trunc(value)|; the
// names are cleared. False after a warning when a value gives no relation
// number.
bool LineValuesToRelationNumbers(State& st, bool makeNew);
// RELNUMTOLINVAL: each line's value becomes its relation number.
void RelationNumbersToLineValues(State& st, bool makeNew);
// CHRELNUMLAB: the lines whose relation is in the bracketed list get the
// relation `number`, named `name` (entities decoded). False after a warning
// when the number is outside 0..65535.
bool ChangeRelationNumberLabel(State& st, std::int32_t number, const std::string& listText,
                               const std::string& name, bool makeNew);
// PARTTOMRN: a line inside class c of the current partition gets relation
// c, any other line 0. False after a warning when the partition does not
// match the network or a class used is no relation number.
bool PartitionToMultipleRelations(State& st, bool makeNew);
// MRNTO3MODE: rows, columns (or the vertices and their copies) and one
// vertex per relation, three lines for each line; a new current partition
// tells the three modes apart. False after a warning when a line has
// relation 0, which has no relation vertex.
bool MultipleRelationsToThreeMode(State& st);

}  // namespace vexal
