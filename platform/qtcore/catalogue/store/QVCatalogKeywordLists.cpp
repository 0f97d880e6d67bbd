// Keyword photo lists: the change count in meta, the lists kept per keyword, and the SQL
// function a search statement tests its candidates with.
#include "QVCatalogKeywordLists.h"

#include "QVCatalogChangeCount.h"
#include "QVCatalogStatement.h"

namespace {

using ListMap = std::unordered_map<QString, std::shared_ptr<const QVCatalogKeywordLists::List>>;

thread_local const ListMap* tKeywordLists = nullptr;

void KeywordListDelete(void* p) { delete static_cast<std::shared_ptr<const QVCatalogKeywordLists::List>*>(p); }

// qv_keyword_list(keyword, id). The list is looked up once per statement (kept as the keyword
// argument's auxiliary data, a reference of its own).
void KeywordListFunction(sqlite3_context* context, int, sqlite3_value** values) {
  auto* held = static_cast<std::shared_ptr<const QVCatalogKeywordLists::List>*>(sqlite3_get_auxdata(context, 0));
  if (!held) {
    const unsigned char* text = sqlite3_value_text(values[0]);
    const QString keyword = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
    const auto it = tKeywordLists ? tKeywordLists->find(keyword) : ListMap::const_iterator();
    if (!tKeywordLists || it == tKeywordLists->end()) {
      sqlite3_result_error(context, "qv_keyword_list: no list prepared for this keyword", -1);
      return;
    }
    sqlite3_set_auxdata(context, 0, new std::shared_ptr<const QVCatalogKeywordLists::List>(it->second),
                        KeywordListDelete);
    held = static_cast<std::shared_ptr<const QVCatalogKeywordLists::List>*>(sqlite3_get_auxdata(context, 0));
    if (!held) {  // SQLite could not keep it (out of memory): test with the map's own reference
      sqlite3_result_int(context, it->second->contains(sqlite3_value_int64(values[1])) ? 1 : 0);
      return;
    }
  }
  sqlite3_result_int(context, (*held)->contains(sqlite3_value_int64(values[1])) ? 1 : 0);
}

// The photos carrying the folded keyword or one below it, read in db's open transaction.
int KeywordListRead(sqlite3* db, const QString& keyword, QVCatalogKeywordLists::List* out) {
  QVCatalogStatement s(db,
                       "SELECT pk.item_id FROM photo_keyword pk WHERE pk.keyword_id IN (SELECT k.id FROM keyword k "
                       "WHERE qv_fold(k.path) = ?1 OR substr(qv_fold(k.path), 1, length(?2)) = ?2)");
  s.bind(1, keyword).bind(2, keyword + QLatin1Char('|'));
  int step;
  while ((step = s.step()) == SQLITE_ROW) {
    const int64_t id = s.int64(0);
    if (id < 0) continue;
    if (!out->add(id)) return SQLITE_TOOBIG;  // an id the map does not reach: no list
  }
  return step == SQLITE_DONE ? SQLITE_OK : step;
}

}  // namespace

int QVCatalogKeywordLists::bump(sqlite3* db) { return QVCatalogChangeCount::bump(db, kChangeCountKey); }

int QVCatalogKeywordLists::install(sqlite3* db) {
  return sqlite3_create_function(db, "qv_keyword_list", 2, SQLITE_UTF8, nullptr, KeywordListFunction, nullptr, nullptr);
}

QVCatalogKeywordLists::Scope::~Scope() {
  if (fActive) tKeywordLists = fPrevious;
}

int QVCatalogKeywordLists::prepare(sqlite3* db, const QStringList& keywords, Scope* scope) {
  int64_t changes = 0;
  int rc = QVCatalogChangeCount::read(db, kChangeCountKey, &changes);
  if (rc != SQLITE_OK) return rc;
  for (const QString& keyword : keywords) {
    if (scope->fLists.count(keyword)) continue;
    {
      std::lock_guard<std::mutex> hold(fLock);
      const auto it = fKept.find(keyword);
      if (it != fKept.end() && it->second.changes == changes) {
        scope->fLists.emplace(keyword, it->second.list);
        continue;
      }
    }
    auto list = std::make_shared<List>();
    rc = KeywordListRead(db, keyword, list.get());
    if (rc != SQLITE_OK) return rc;
    scope->fLists.emplace(keyword, list);
    std::lock_guard<std::mutex> hold(fLock);
    if (fKept.size() >= kMaxKept && !fKept.count(keyword)) fKept.erase(fKept.begin());
    fKept[keyword] = Kept{changes, list};
  }
  if (!scope->fActive) {
    scope->fPrevious = tKeywordLists;
    scope->fActive = true;
  }
  tKeywordLists = &scope->fLists;
  return SQLITE_OK;
}
