// Stand-in for the reprocess queue until it lands: keeps, in order, the photos (by GUID) asked
// to be processed again and those to skip; nothing is processed yet. Any thread.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"

class BRComputeQueue : public CBaseCore {
 public:
  void add(const QString& guid);
  void skip(const QString& guid);
  QStringList pending() const;
  QStringList skipped() const;

 protected:
  ~BRComputeQueue() override = default;

 private:
  mutable QMutex fLock;
  QStringList fPending;
  QStringList fSkipped;
};
