// Running one computation per source vertex on several threads.
//
// Commands that repeat a search from many vertices (centralities, distances,
// geodesics, influence domains, flows between the members of a cluster) hand
// the sources to ForSources. Each worker thread takes the next source from a
// shared counter, so the order in which sources are computed varies from run
// to run; callers therefore keep per-thread scratch (indexed by the thread
// number `t`) and write each source's result into a slot of its own, then
// combine the slots on the calling thread in the order of the sources. That
// way every result, and every progress line written while combining, is the
// same whatever the number of threads.
//
// The work function must not touch the State or the platform: reports,
// questions and new objects stay on the calling thread.
#pragma once

#include "core/threads.h"
