// Placeholder for the cache of a host catalogue's develop settings until host integration lands:
// nothing hands such data over yet, so it holds what tests put in, by identifier or file path.
#pragma once

#include <QSet>
#include <QString>

#include "QVQtPath.h"

class HMLrMigrationCacheMgr {
 public:
  // Made on first use; never null.
  static HMLrMigrationCacheMgr* sharedInstance();

  // Whether it holds any data at all.
  bool empty() const { return fIdentifiers.isEmpty() && fPaths.isEmpty(); }
  bool LrDataExists(const QString& identifier) const { return fIdentifiers.contains(identifier); }
  bool LrDataExists(const QVQtPath& path) const { return !path.isEmpty() && fPaths.contains(path.path()); }

  // Tests: data under an identifier or a path; clear forgets both.
  void addForTesting(const QString& identifier) { fIdentifiers.insert(identifier); }
  void addForTesting(const QVQtPath& path) { fPaths.insert(path.path()); }
  void clearForTesting() {
    fIdentifiers.clear();
    fPaths.clear();
  }

 private:
  QSet<QString> fIdentifiers;
  QSet<QString> fPaths;
};
