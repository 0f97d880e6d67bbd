// The search's keyword photo lists kept in memory: per keyword (with every keyword below it) the
// ids of the photos carrying it, valid while the catalogue's count of keyword-link changes is unchanged.
#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "QVCatalogIdBits.h"
#include "QVCatalogSetChanges.h"

class QVCatalogKeywordLists {
 public:
  // The meta row counting the committed transactions that changed a keyword or a photo's
  // keywords; absent reads as 0. The writer bumps it in the same transaction as the change, so
  // a reader's snapshot holds the count of its own links.
  static constexpr const char* kChangeCountKey = QVCatalogSetChanges::kKeywordLinksKey;
  // Adds one to the count in db's open write transaction: SQLite's result.
  static int bump(sqlite3* db);
  // Installs qv_keyword_list(keyword, id) on db: 1 when the photo id carries the folded keyword
  // or one below it, by the list prepared for this thread (Scope); an error when none is.
  static int install(sqlite3* db);

  // One item-id set: a bit per id.
  using List = QVCatalogIdBits;

  // The lists prepared for the statements this thread runs while it lives.
  class Scope {
   public:
    Scope() = default;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class QVCatalogKeywordLists;
    std::unordered_map<QString, std::shared_ptr<const List>> fLists;
    const std::unordered_map<QString, std::shared_ptr<const List>>* fPrevious = nullptr;
    bool fActive = false;
  };

  // Prepares the lists of the folded keywords for this thread's statements inside db's open
  // read transaction (the kept one when its count is the snapshot's, otherwise read now and
  // kept): SQLite's result.
  int prepare(sqlite3* db, const QStringList& keywords, Scope* scope);

 private:
  struct Kept {
    int64_t changes = -1;
    std::shared_ptr<const List> list;
  };
  static constexpr size_t kMaxKept = 32;

  std::mutex fLock;
  std::unordered_map<QString, Kept> fKept;  // guarded by fLock
};
