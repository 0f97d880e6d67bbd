// The records of a damaged edit-settings store copied into a new one: the damaged file read as
// the catalogue's salvage reads (read-only, untrusted, by key ranges that split around what fails
// to read, a lost header mended), each row's values type- and length-checked before it is kept.
#pragma once

#include <sqlite3.h>

#include <QString>

#include <cstdint>

struct QVNDSettingsSalvageCounts {
  int64_t records = 0;  // records copied
  int64_t photos = 0;   // photos with at least one record copied
  int64_t skipped = 0;  // rows refused or unreadable
};

namespace QVNDSettingsSalvage {

// Copies every record that can be read from the file at damaged into target (a store of the
// current table, inside the caller's transaction). SQLite's result of writing; reading failures
// only lower the counts. A FIFO, a device or a folder is never opened.
int salvage(const QString& damaged, sqlite3* target, QVNDSettingsSalvageCounts* counts);

}  // namespace QVNDSettingsSalvage
