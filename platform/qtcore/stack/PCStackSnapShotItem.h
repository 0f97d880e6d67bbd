// One bundle in a snapshot of a group: the bundle itself (kept alive), its place, whether it is
// permanent, and its settings at the time of the snapshot.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

class QVCoreStackBundle;

class PCStackSnapShotItem {
 public:
  PCStackSnapShotItem(QVCoreStackBundle* bundle, int index);
  PCStackSnapShotItem(const PCStackSnapShotItem& other);
  PCStackSnapShotItem& operator=(const PCStackSnapShotItem& other);
  ~PCStackSnapShotItem();

  bool permanent() const { return fPermanent; }
  const QString& classID() const { return fClassID; }
  QVCoreStackBundle* bundle() const { return fBundle; }
  int index() const { return fIndex; }
  // The bundle's settings dictionary (borrowed).
  CFDictionaryRef info() const { return fInfo; }
  bool enabled() const { return fEnabled; }

 private:
  QVCoreStackBundle* fBundle = nullptr;  // one reference
  CFDictionaryRef fInfo = nullptr;       // one reference
  QString fClassID;
  int fIndex = -1;
  bool fPermanent = false;
  bool fEnabled = true;
};
