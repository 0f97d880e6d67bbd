// What a start knows of the catalogue file before SQLite reads it: whether the file is as long
// as its own header says (a file cut short is damaged), and whether it is exactly as the last
// process to close it left it (its close stamp beside it), so that its check can be skipped.
#pragma once

#include <QString>

namespace QVCatalogFileCheck {

// False when the file at path is an SQLite file that holds fewer pages than its header counts, or
// a part of a page; true otherwise (also when a write-ahead log beside it may hold the rest).
bool wholeLength(const QString& path);

// Writes the close stamp of the file at path (its size, change time and identity) beside it,
// 0600; the file's log must be gone. Removes it when the file cannot be read; a stamp that already
// says so is left as it is.
void writeStamp(const QString& path);
// True when the stamp beside path names the file as it is now, with no log beside it.
bool matchesStamp(const QString& path);
void removeStamp(const QString& path);

}  // namespace QVCatalogFileCheck
