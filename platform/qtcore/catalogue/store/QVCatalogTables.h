// The catalogue's rows: looking items up by path and id, and writing them, on one connection.
// Every value goes in as a bound parameter. Results are SQLite's: SQLITE_OK, SQLITE_NOTFOUND
// for a row that is not there, or the error.
#pragma once

#include <sqlite3.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "QVCatalogRow.h"
#include "QVCatalogVolumes.h"

class QVCatalogStore;

namespace QVCatalogTables {

// Reading (any connection).
int readRow(sqlite3* db, int64_t id, bool withProps, QVCatalogRow* row);
// Of the item of id only its type, flags, parent, name and path (as readRow gives them);
// folderPaths keeps the folders' paths found, for the caller's one read transaction.
int readListedRow(sqlite3* db, int64_t id, QHash<int64_t, QString>* folderPaths, QVCatalogRow* row);
int findByGuid(sqlite3* db, const QByteArray& guid, int64_t* outId);
// The id of the folder at path, or of the file at path (in its folder).
int findFolder(sqlite3* db, const QString& path, int64_t* outId);
int findFile(sqlite3* db, const QString& path, int64_t* outId);
int typeOf(sqlite3* db, int64_t id, int32_t* outType, int32_t* outFlags);
// Children in name order (removed and not-catalogued rows left out unless asked).
int children(sqlite3* db, int64_t parentId, bool withHidden, QList<int64_t>* ids);
// The child folders in name order (removed and not-catalogued rows left out): a folder of
// photos is not read photo by photo to find the few folders among them.
int childFolders(sqlite3* db, int64_t parentId, QList<int64_t>* ids);
int itemsOfType(sqlite3* db, int32_t type, int32_t flagsSet, QList<int64_t>* ids);
int count(sqlite3* db, const char* sql, int64_t* outCount);
QString readMeta(sqlite3* db, const char* key);

// Writing (the writer's connection, inside its transaction).
int writeMeta(sqlite3* db, const char* key, const QString& value);
// A new item id, never handed out before in this catalogue.
int64_t nextId(sqlite3* db, QVCatalogStore* store);
// The volume row of a mount (made when missing; its mount path kept up to date).
int volumeOf(sqlite3* db, const QVCatalogVolumes::Mount& mount, int64_t* outId);
// The folder row of path, made (with flags) when missing, its volume too; a folder whose
// parent folder is known is linked to it. outMade tells whether it was new.
int ensureFolder(sqlite3* db, QVCatalogStore* store, const QString& path, int32_t flags, int64_t* outId,
                 bool* outMade = nullptr);
// The folder row of path as ensureFolder makes it, then marked with flags and no longer marked
// not catalogued or removed: a folder the catalogue now holds.
int ensureCataloguedFolder(sqlite3* db, QVCatalogStore* store, const QString& path, int32_t flags, int64_t* outId,
                           bool* outMade = nullptr);
// The file row of path, made as type with flags when missing (its folder made not catalogued).
int ensureFile(sqlite3* db, QVCatalogStore* store, const QString& path, int32_t type, int32_t flags, int64_t* outId,
               bool* outMade = nullptr);
// Writes the item fields of row (type, name, flags, sync and sort fields, revision, dates).
int writeItem(sqlite3* db, const QVCatalogRow& row);
// Writes the photo table's row of row.id (inserted or replaced).
int writeMedia(sqlite3* db, const QVCatalogRow& row);
int removeMedia(sqlite3* db, int64_t id);
// The id of the keyword at a condensed path, made with the levels above it when missing;
// outMade (optional) tells whether the keyword itself was made now.
int ensureKeyword(sqlite3* db, const QString& path, int64_t* outId, bool* outMade = nullptr);
// A photo row's rating and capture date, which its keyword links hold too (none: no value, or
// no photo row).
struct LinkValues {
  std::optional<int64_t> rating;
  std::optional<int64_t> capture;
};
// The photo's keywords become exactly these (condensed paths; at most the first 10,000 kept).
// known: keyword ids by path that this transaction made or found (read and grown), or null.
// fresh: the photo's row was made in this transaction (it holds no keywords yet).
// values: what the photo row holds now, when the caller knows it (else it is read).
// outMade: when given, gets the paths of the keywords made now.
int setKeywords(sqlite3* db, int64_t id, const QStringList& paths, QHash<QString, int64_t>* known = nullptr,
                bool fresh = false, const LinkValues* values = nullptr, QStringList* outMade = nullptr);
// The dictionary id of a camera, lens, author or place; 0 for empty text.
// known: ids by kind and text that this transaction made or found (read and grown), or null.
int dictId(sqlite3* db, int32_t kind, const QString& value, int64_t* outId, QHash<QString, int64_t>* known = nullptr);

// A photo row's record texts (QVCatalogSchema::kRecordTexts: its place, which is the record's
// city, country, state, sublocation, camera make and model): each the text value of its key in
// the record's JSON as SQLite reads it (what a search on the record reads), or none (null or
// empty text).
// The texts of a record's JSON text, in kRecordTexts' order (empty for none).
int recordTexts(sqlite3* db, const QString& props, QStringList* outTexts);
// Writes the record texts of id's photo row from the record props (the text the row now holds).
int writeRecordTexts(sqlite3* db, int64_t id, const QString& props);
// Sets every photo row's record texts from its stored record (the rows where one differs).
int writeAllRecordTexts(sqlite3* db);

}  // namespace QVCatalogTables
