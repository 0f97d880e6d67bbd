// One photo of an album file of the earlier product line: its file's bookmark and the date it was
// added to the album.
#pragma once

#include <QDateTime>

#include "CBaseCore.h"
#include "QVQtPath.h"

class QVBookmark;

class BRAlbumItem : public CBaseCore {
 public:
  BRAlbumItem() = default;

  // The photo's path as its bookmark holds it; empty without a bookmark.
  QVQtPath path() const;
  // A new bookmark of path in place of the one held.
  void setPath(const QVQtPath& path);
  // Holds bookmark (one reference taken), drops the one before.
  void setBookmark(QVBookmark* bookmark);
  QVBookmark* bookmark() const { return fBookmark; }
  QDateTime addDate() const { return fAddDate; }
  void setAddDate(const QDateTime& date) { fAddDate = date; }

 protected:
  ~BRAlbumItem() override;

 private:
  QVBookmark* fBookmark = nullptr;  // one reference
  QDateTime fAddDate;
};
