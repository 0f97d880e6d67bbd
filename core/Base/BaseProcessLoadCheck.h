// Which code files may be loaded: plain library names found by the system's search, or
// absolute paths whose file and folders no other user can change.
#pragma once

#include <string>

// True for a plain name without a slash (resolved becomes the name), or for an absolute
// path whose regular file is owned by the current user or root and not writable by group
// or others, and every folder on its given and its resolved path is trusted (resolved
// becomes the real path). Relative paths with a slash are refused. A folder is trusted when
// it is owned by the current user or root and not writable by group or others, or when it
// belongs to root and has the sticky bit (as /tmp), whoever may write to it.
bool BaseProcessMayLoadPath(const std::string& path, std::string* resolved);

// True for an absolute folder that, like every folder above it (given and resolved), is
// trusted in the sense above.
bool BaseProcessFolderTrusted(const std::string& folder);
