// Versions (virtual copies) of catalogued photos as one undo step ("Create Version"): each a new
// catalogue item under its original with a name of its own, the source's settings (or the archive
// handed in) and metadata; undo removes the versions again.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QList>

#include "PCUndoCmdMultiPhoto.h"
#include "QVExploreKey.h"

class QWidget;
class QVExplorePhoto;
class QVExploreVersion;

class HMUndoCmdCreateVersion : public PCUndoCmdMultiPhoto {
 public:
  // The archives (each retained; used only when there is one per key) replace the sources'
  // stored settings; the album, when valid, receives the versions.
  HMUndoCmdCreateVersion(const QList<QVExploreKey>& sources, const QList<CFDataRef>& archives,
                         const QVExploreKey& album, IQVNDProgressProvider* provider, std::function<void()> callback);
  ~HMUndoCmdCreateVersion() override;

  // On the user-interface thread before the push: the multi-layer documents are dropped (a box
  // when nothing is left); false when the command is not to be pushed.
  bool preflight(QWidget* parent);
  void redo() override;

  const QList<QVExploreKey>& sourceKeys() const { return fSources; }
  // The versions the last do pass made, in order.
  const QList<QVExploreKey>& createdKeys() const { return fCreated; }

  // The number a version name carries after its source's base name ("IMG_0001v12.CR3" of
  // "IMG_0001.CR3": 12): 0; 1005 for an empty name; 1078 for a name that is no version of it.
  static int getVersionForSource(const QString& sourceName, const QString& versionName, int& outNumber);
  // The name the next version of a photo takes ("IMG_0001v1.CR3", the number moved on past
  // taken names and files of its folder); empty when none of 100 is free.
  static QString getNameForNextVersion(QVExplorePhoto* photo);
  // A version of a catalogued photo or version outside any undo step, with the source's metadata
  // and no settings of its own (a host catalogue's virtual copy, whose develop settings come
  // through the migration): its key in outVersion; 0 or the code (nothing is left made then).
  static int createWithMetadata(const QVExploreKey& source, QVExploreKey* outVersion);

 protected:
  QString progressTitle() const override;
  int doRedoPersistedPhotos() override;
  int doUndoPersistedPhotos() override;

 private:
  int createVersion(const QVExploreKey& source, CFDataRef archive, QVExploreKey& outVersion);
  static int addVersionToDb(const QVExploreKey& source, QVExploreVersion*& outVersion);
  int copySettingsToVersion(const QVExploreKey& source, CFDataRef archive, QVExploreVersion* version);
  static int copyMetadataToVersion(const QVExploreKey& source, QVExploreVersion* version);
  int associateVersion(QVExploreVersion* version);
  static int getNamesOfVersions(QVExplorePhoto* photo, QStringList& outNames);

  QList<QVExploreKey> fSources;
  QList<QVExploreKey> fCreated;
  QVExploreKey fAlbum;
  QList<CFDataRef> fArchives;  // one retain each
};
