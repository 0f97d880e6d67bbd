// What a damaged catalogue's indexes still hold of rows whose table pages are lost: folders by
// their volume and path, files by their folder and name, items' GUIDs, photos' ratings, labels
// and flags; so that a lost page of the item or photo table loses neither the photos under it
// nor their marks.
#pragma once

#include <sqlite3.h>

#include <QHash>
#include <QSet>

#include <cstdint>
#include <vector>

namespace QVCatalogSalvageIndexes {

// An item rebuilt from the indexes and the folder it lies in (0 for a root).
struct Rebuilt {
  int64_t id;
  int64_t parent;
};

// Makes in target the folders (on the volumes that came through) and the photos and videos
// under folders whose item rows did not come through from db, from the item table's indexes;
// adds them to items (by type) and folders. The rebuilt items are returned with their parents,
// for the caller to link. SQLite's result of writing.
int rebuildItems(sqlite3* db, sqlite3* target, const QSet<int64_t>& volumes, QHash<int64_t, int32_t>* items,
                 QSet<int64_t>* folders, std::vector<Rebuilt>* rebuilt);

// Makes in target a photo row for each photo among items that has none, with the rating, label
// and flags the photo table's indexes still hold of it; records counts those made.
int rebuildMarks(sqlite3* db, sqlite3* target, const QHash<int64_t, int32_t>& items, int64_t* records);

}  // namespace QVCatalogSalvageIndexes
