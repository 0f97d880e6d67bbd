// Sandbox access to stored paths: there is no sandbox on this platform, so checking a path
// out opens nothing.
#pragma once

#include "QVQtPath.h"

namespace QVBookmarkManager {

// Opens access to the path for this run; nothing to do here; 0.
int checkOutPath(const QVQtPath& path);

}  // namespace QVBookmarkManager
