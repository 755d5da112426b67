// Exchange with R: networks and vectors are written as an R script that
// builds them as matrices and vectors, together with a small library of R
// functions that write R results back as network and vector files; R is then
// started on the script.
//
// Two files are written to the exchange folder (the network folder, or the
// working directory when that cannot be written), both as 8-bit text:
// "VexalSource.r", the profile R is started with, which sources
// "VexalR.r", the script itself. Every text placed inside an R string is
// escaped, so labels and names with quotes, backslashes or other characters
// always give a valid script.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vexal {

class State;
class TextWriter;
struct net1;
struct vec;

// Which objects are sent: only the given ones, those whose numbers are
// members of the current cluster, or all objects of the kinds given.
enum RSendMode : int { RSendCurrent = 0, RSendByCluster = 1, RSendAll = 2 };

// Writes the two scripts and starts the R program (when `rProgram` is not
// empty) on them (RStart). `network` and `vector` are the objects of mode 0; in modes 1
// and 2 a kind is sent only when an object of it is given. True when R was
// started; a script that cannot be written gives a warning, R that cannot be
// started a message telling the user to run "VexalR.r" by hand. After a
// successful start the session log gets "N 1 WRITER <program>".
bool SendObjectsToR(State& st, const net1* network, const vec* vector, int mode,
                    const std::string& rProgram);

// How R is started on the scripts: R reads the file named by R_PROFILE_USER
// (the profile "VexalSource.r") at its start, so the objects are there at its
// first prompt; no saved workspace is restored over them. R's console ("R",
// "Rterm") runs in a terminal window; other programs (a graphical R) get
// the environment only.
ProgramStart RStart(const std::string& rProgram, const std::string& sourceFile);

// True when the folder cannot be written (a file cannot be created and
// deleted there); fails safe: any doubt counts as write-protected.
bool IsFolderWriteProtected(State& st, const std::string& folder);

// The folder the scripts go to: the network folder, or the working directory
// when the network folder is empty or write-protected.
std::string RExchangeFolder(State& st);

// A double-quoted R string literal holding the text: backslash, double quote
// and control characters are escaped, characters above ASCII are written as
// \u{...} escapes, so the script is plain ASCII and valid in any locale.
std::string RStringLiteral(std::string_view text);

// The one line of "VexalSource.r" for the folder.
std::string RSourceLine(const std::string& folder);

// Writes the body of "VexalR.r" (banner, networks, vectors, function library).
void WriteRScript(State& st, TextWriter& out, const net1* network, const vec* vector, int mode);

}  // namespace vexal
