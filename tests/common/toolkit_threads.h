// Forking a test program that runs Qt. Qt's global thread pool keeps its
// idle threads (half a minute, or for good once the program's windows are
// made: QtPlatform::KeepToolkitThreads); a forked child inherits the pool's
// record of them but not the threads, and the first painting that Qt splits
// into tasks for them would wait for ever. So the parent ends them before it
// forks a child that paints.
#pragma once

#include <QThreadPool>

namespace vexal::test {

inline void EndToolkitThreads() { QThreadPool::globalInstance()->waitForDone(); }

}  // namespace vexal::test
