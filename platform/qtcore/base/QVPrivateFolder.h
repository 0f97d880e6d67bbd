// Folders the system makes for itself: private to the user (0700) and never reached through a
// link, so a planted link cannot send the system's files elsewhere.
#pragma once

#include <QString>

namespace QVPrivateFolder {

// Makes the folder (its missing parents as the file system allows) with mode 0700. An existing
// folder is accepted as it is; a link or a file in its place is refused with ELOOP or ENOTDIR
// and left alone. 0, 1005 for an empty path, or the system error number.
int make(const QString& path);

}  // namespace QVPrivateFolder
