// Sandbox access to stored paths.
#include "QVBookmarkManager.h"

int QVBookmarkManager::checkOutPath(const QVQtPath&) { return 0; }
