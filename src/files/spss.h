// Exchange with SPSS: a network, partitions and vectors are written as one
// SPSS syntax file, "VexalSPSS.sps" in the exchange folder (the network
// folder, or the working directory when that cannot be written), 8-bit
// text, and SPSS is started on it.
//
// The network is a MATRIX DATA block (1-mode) or a DATA LIST of cases, one
// per first-mode vertex (2-mode); partitions and vectors are a DATA LIST of
// one case per vertex. Labels and names placed in quoted strings have their
// double quotes doubled, so any label gives valid syntax; partitions are
// read as F11.0, wide enough for the missing value 999999998.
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
// file to run by hand.
bool SendObjectsToSpss(State& st, const net1* network, const clu1* partition, const vec* vector,
                       const std::string& spssProgram, int mode);

}  // namespace vexal
