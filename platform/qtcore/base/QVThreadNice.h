// Background threads below the user's: the calling thread's niceness raised by some steps from
// the process's own, so a process started niced keeps its workers below its interface thread.
#pragma once

// Linux threads have a niceness of their own (Qt's thread priorities leave it alone); capped at
// 19. Answers the niceness set, or the one kept when it could not be changed.
int QVLowerThreadPriority(int steps);
