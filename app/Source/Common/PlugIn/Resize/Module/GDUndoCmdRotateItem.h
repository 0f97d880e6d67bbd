// One photo a rotation of resize settings turned: its catalogue id and key, and the settings it
// had before (null: none), which the undo puts back as they were.
#pragma once

#include <QByteArray>
#include <QString>

#include "QVExploreKey.h"

class GDUndoCmdRotateItem {
 public:
  GDUndoCmdRotateItem() = default;
  explicit GDUndoCmdRotateItem(const QString& id) : fID(id) {}

  const QString& photoID() const { return fID; }
  const QVExploreKey& key() const { return fKey; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  // The settings archive before the turn (empty: the photo had none).
  const QByteArray& before() const { return fBefore; }
  void setBefore(const QByteArray& before) { fBefore = before; }

 private:
  QString fID;
  QVExploreKey fKey;
  QByteArray fBefore;
};
