// The folder the browse module shows, as the new canvas asks for it: none until the browse
// module is built; tests set one.
#pragma once

#include "QVQtPath.h"

// The browse module's current folder; an empty path when there is none.
QVQtPath HMBrowseCurrentFolder();
// Sets the folder the browse module would show (an empty path: none again). Tests only.
void HMSetBrowseCurrentFolderForTesting(const QVQtPath& folder);
