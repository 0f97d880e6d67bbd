// A catalogued file found by its path: the path split into its folder and name, and the id of the
// file's row under its folder's row on its volume, through the SQLite C interface.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace QVCatalogPaths {

// An absolute path's folder ("/" for a name at the top) and name.
void split(const std::string& path, std::string* folder, std::string* name);
// The id of the file, photo or video named name in the folder of relative path folder (below
// its volume's root) on the volume of uuid, in UTF-8: SQLITE_OK, SQLITE_NOTFOUND, or the error.
int findFile(sqlite3* db, const std::string& uuid, const std::string& folder, const std::string& name, int64_t* outId);

}  // namespace QVCatalogPaths
