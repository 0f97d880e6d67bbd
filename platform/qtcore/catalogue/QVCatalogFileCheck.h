// What a start knows of the catalogue file without reading it whole: whether the file is as long
// as its own header says (a file cut short is damaged), whether it is exactly as the last process
// to close it left it (its close stamp beside it), and whether its header, length and tree roots agree.
#pragma once

#include <QString>

struct sqlite3;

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

// The look at a file some other writer may have changed since its last close, through db (the
// file opened at path; its pages read through SQLite's own descriptor, so that no lock of SQLite's
// is lost): the length against the pages the header counts, and the root page of every table and
// index the schema names, each a tree page whose header and cell pointers lie inside it. Empty
// when they agree, else what disagrees. A log that holds pages is SQLite's to read: nothing then.
QString disagreement(const QString& path, sqlite3* db);

}  // namespace QVCatalogFileCheck
