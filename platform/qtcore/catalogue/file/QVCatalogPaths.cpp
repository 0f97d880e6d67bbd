// The look-up of a catalogued file by its volume, folder and name.
#include "QVCatalogPaths.h"

#include "QVCatalogStatementCache.h"

namespace QVCatalogPaths {

void split(const std::string& path, std::string* folder, std::string* name) {
  const size_t slash = path.rfind('/');
  *folder = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int findFile(sqlite3* db, const std::string& uuid, const std::string& folder, const std::string& name, int64_t* outId) {
  // The volume, the folder and the file in one statement (each by its index), not three.
  QVCatalogStatementCache::Use s(db,
                                 "SELECT i.id FROM volume v JOIN item f ON f.volume_id = v.id AND f.type = 1 AND "
                                 "f.rel_path = ?2 JOIN item i ON i.parent_id = f.id AND i.name = ?3 AND i.type <> 1 "
                                 "WHERE v.uuid = ?1");
  int rc = s.prepared();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.get(), 1, uuid.data(), int(uuid.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.get(), 2, folder.data(), int(folder.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.get(), 3, name.data(), int(name.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *outId = sqlite3_column_int64(s.get(), 0);
  return SQLITE_OK;
}

}  // namespace QVCatalogPaths
