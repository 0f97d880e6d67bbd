// What a start knows of the catalogue file without reading it whole: whether the file is as long
// as its own header says (a file cut short is damaged), whether it is exactly as the last process
// to close it left it (its close stamp beside it), and whether its header, length and tree roots agree.
#pragma once

#include <string>

struct sqlite3;

namespace QVCatalogFileCheck {

// Paths are names in the file system's encoding.

// False when the file at path is an SQLite file that holds fewer pages than its header counts, or
// a part of a page; true otherwise (also when a write-ahead log beside it may hold the rest).
bool wholeLength(const std::string& path);

// Writes the close stamp of the file at path (its size, change time and identity) beside it,
// 0600; the file's log must be gone. Removes it when the file cannot be read; a stamp that already
// says so is left as it is.
void writeStamp(const std::string& path);
// True when the stamp beside path names the file as it is now, with no log beside it.
bool matchesStamp(const std::string& path);
void removeStamp(const std::string& path);

// The look at a file some other writer may have changed since its last close, through db (the
// file opened at path; its pages read through SQLite's own descriptor, so that no lock of SQLite's
// is lost): the length against the pages the header counts, and the root page of every table and
// index the schema names, each a tree page whose header and cell pointers lie inside it. Empty
// when they agree, else what disagrees. A log that holds pages is SQLite's to read: nothing then.
std::string disagreement(const std::string& path, sqlite3* db);

// The marker a run that met damage in the catalogue at path leaves beside it.
std::string damageMarker(const std::string& path);

}  // namespace QVCatalogFileCheck
