// The process-wide SQLite settings every connection of ours is opened under: made once, before
// the first connection (the catalogue's and the preview disk caches' opens call it).
#pragma once

#include "QVCoreTypes.h"

// Turns SQLite's memory statistics off for the process, once. With them on, every allocation
// and free of every connection takes one process-wide mutex around the allocator, so a reader
// on the main thread waits for any niced worker that is preempted, or sleeps in a page fault,
// inside its own allocation. Nothing of ours reads those statistics or sets a heap limit.
// Without effect (and harmless) when SQLite was already initialised by someone else.
QV_EXPORT void QVSqlitePrepareProcess();
