// Exchange with SPSS: a network, partitions and vectors are written as one
// SPSS syntax file, "VexalSPSS.sps" in the exchange folder (the network
// folder, or the working directory when that cannot be written), UTF-8 with
// its byte-order mark (which its header also names), and SPSS is started on
// it.
//
// The network is a MATRIX DATA block (1-mode) or a DATA LIST of cases, one
// per first-mode vertex (2-mode); partitions and vectors are a DATA LIST of
// one case per vertex. Labels and names placed in quoted strings have their
// double quotes doubled, so any label gives valid syntax; partitions are
// read as F11.0, wide enough for the missing value 999999998.
//
// Every value reads back in SPSS as itself: a value whose usual text (an
// integer, or 7 decimals) would read back otherwise is written in its
// shortest exact form, and the string and number columns are as wide as
// their widest text. Labels and descriptions are written alike in every
// section: as they are, but for line breaks and NUL, written as their
// entities ("&#10;", "&#13;", "&#0;") so that every record keeps its place,
// and an "&" that begins an entity's text, written "&#38;". What SPSS
// cannot read as it is (the infinities, NaN, its system-missing value
// -1.7976931348623157e+308, values below the smallest normal double, which
// it reads as 0, labels that it would read as the end of the data or with a
// tab taken as blanks, and texts that are no UTF-8) refuses the whole export
// before anything is written, with a warning that names the vertex and the
// value or label.
#pragma once

#include <string>

namespace vexal {

class State;
struct net1;
struct clu1;
struct vec;

// Which partitions and vectors are sent: the given ones, those whose
// numbers are members of the current cluster, or all of the given kinds.
enum SpssSendMode : int { SpssSendCurrent = 0, SpssSendByCluster = 1, SpssSendAll = 2 };

// Checks that the partitions and vectors sent are of one dimension (before
// anything is written), writes the syntax file and starts `spssProgram` on
// it. True when SPSS was started; the session log then gets
// "N 1 WRITESPSSNET <net> <program>" (a network sent) or
// "V 1 WRITESPSSVECPAR <program>". A syntax file that cannot be written
// gives a warning; a program that cannot be started a message naming the
// file to run by hand. `written` (when given) says whether the syntax file
// was written: false after a refusal.
bool SendObjectsToSpss(State& st, const net1* network, const clu1* partition, const vec* vector,
                       const std::string& spssProgram, int mode, bool* written = nullptr);

}  // namespace vexal
