// The SQL functions every catalogue connection carries, and their C++ forms that the in-memory
// filter uses, so that a search and a filter compare texts and derive values alike.
#pragma once

#include <sqlite3.h>

#include <QString>

namespace QVCatalogFunctions {

// Installs qv_fold(text), qv_file_type(name), qv_join(mount, relative, name), the keyword
// lists' qv_keyword_list(keyword, id) and the searches' qv_hits(id, value) on db.
int install(sqlite3* db);
// The text folded for comparing without regard to case (full Unicode case folding).
QString fold(const QString& text);
// The search's file-type key of a file name (1 RAW ... 15 HEIC, 0 unknown).
int fileType(const QString& name);
// The full path of an item: its folder (volume mount and relative path) and its name (null
// for a folder's own path).
QString join(const QString& mount, const QString& relative, const QString& name);

}  // namespace QVCatalogFunctions
