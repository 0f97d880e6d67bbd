// A smart album: a named, stored search whose members the catalogue finds when asked.
#pragma once

#include <QString>

#include "QVExploreBaseItem.h"

class QVExploreSmartAlbum2 : public QVExploreBaseItem {
 public:
  QVExploreSmartAlbum2() : QVExploreBaseItem(kExploreItemSmartAlbum) {}
  // The stored search, as its text form.
  QString query() const { return fQuery; }
  void setQuery(const QString& value) { fQuery = value; }

 protected:
  ~QVExploreSmartAlbum2() override = default;

 private:
  QString fQuery;
};
