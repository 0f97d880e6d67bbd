// Moves the browse cache folder: a rename on the same file system, else a copy (links copied as
// links, never followed) then removal of the source. An existing target is refused; a failed
// copy removes what it wrote and leaves the source whole.
#pragma once

#include <QString>

// 0; 1 the source is not a folder; 2 the target exists; 3 a copy failed (errno-style detail is
// logged).
int HMBrowseCacheMove(const QString& from, const QString& to);
