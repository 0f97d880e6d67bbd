// One photo or video a source offers: its key on the source, file name, path, size, creation
// time, kind, whether the user checked it and whether an earlier import brought it in.
#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRImportItem : public CBaseCore {
 public:
  // The origin of the keys import items carry (beside the catalogue's and the synced ones').
  static constexpr quint8 kOriginImport = 3;

  BRImportItem() = default;

  QVExploreKey key;
  QString name;
  QVQtPath path;
  qint64 size = 0;
  QDateTime creationDate;
  bool isVideo = false;
  std::atomic<bool> importChecked{true};
  std::atomic<bool> alreadyImported{false};

 protected:
  ~BRImportItem() override = default;
};
