// A change message of the edit-stack model: the changes of one operation in order (each with its
// type, group class id, bundle, layer and the bundle's settings before), and the message's flags.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <vector>

#include "CBaseCore.h"

class QVCoreStackBundle;
class QVCoreStackLayer;

// The kinds of change.
enum QVCoreStackChangeType : int {
  kQVCoreStackChangeRemoved = 1,
  kQVCoreStackChangeInserted = 2,
  kQVCoreStackChangeChanged = 3,
  kQVCoreStackChangeMoved = 4,
  kQVCoreStackChangeTargetLayer = 5,
  kQVCoreStackChangeLayerSettings = 6,
  kQVCoreStackChangeCanvas = 7
};

struct QVCoreStackChange {
  int type = 0;
  QString groupID;                      // the group's class id
  QVCoreStackBundle* bundle = nullptr;  // one reference, may be null
  QVCoreStackLayer* layer = nullptr;    // one reference, may be null
  int index = -1;
  CFDictionaryRef oldInfo = nullptr;  // one reference, may be null
};

class QVCoreStackChangeMsg : public CBaseCore {
 public:
  QVCoreStackChangeMsg() = default;
  explicit QVCoreStackChangeMsg(const QString& name) : fName(name) {}

  // Appends a change (the bundle retained).
  void addChange(int type, const QString& groupID, QVCoreStackBundle* bundle);
  void addLayerChange(int type, QVCoreStackLayer* layer, int index);
  // The bundle's settings before the last change added (retained).
  void setOldInfo(CFDictionaryRef info);

  int numChanges() const { return int(fChanges.size()); }
  const QVCoreStackChange& changeAtIndex(int index) const { return fChanges[size_t(index)]; }
  const std::vector<QVCoreStackChange>& changes() const { return fChanges; }
  bool hasGroup(const QString& groupID) const;
  bool isEmpty() const { return fChanges.empty() && !fOrientation; }

  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  // "lite" marks a light change.
  const QString& hint() const { return fHint; }
  void setHint(const QString& hint) { fHint = hint; }
  bool orientationChanged() const { return fOrientation; }
  void setOrientationChanged(bool changed) { fOrientation = changed; }
  bool rebuildChroma() const { return fRebuildChroma; }
  void setRebuildChroma(bool rebuild) { fRebuildChroma = rebuild; }
  // Whether the change needs the stack's pixels built again (a new base image).
  bool needsToBuildPixels() const { return fBuildPixels; }
  void setNeedsToBuildPixels(bool build) { fBuildPixels = build; }

 protected:
  ~QVCoreStackChangeMsg() override;

 private:
  std::vector<QVCoreStackChange> fChanges;
  QString fName;
  QString fHint;
  bool fOrientation = false;
  bool fRebuildChroma = false;
  bool fBuildPixels = false;
};
