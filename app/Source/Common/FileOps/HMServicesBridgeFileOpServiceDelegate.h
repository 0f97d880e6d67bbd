// The file-operation delegate that keeps the catalogue's neighbours in step while files move:
// previews, sidecar writes and folder watchers held during the work, stale previews dropped after.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

#include "HMFileOpServiceDelegate.h"
#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"

class QVExploreService;

class HMServicesBridgeFileOpServiceDelegate : public HMFileOpServiceDelegate {
 public:
  // What the folders above this one do for it, set once by the main window: the browse grid
  // forgets the picture of a photo that went to the Trash or was deleted, and the host-catalogue
  // migration cache forgets a deleted photo (by the path it had). Unset: nothing is done.
  struct Hooks {
    std::function<void(const QVExploreKey&)> forgetBrowsePreview;
    std::function<void(const QString&)> forgetMigratedPhoto;
  };
  static void setHooks(Hooks hooks);

  HMServicesBridgeFileOpServiceDelegate();
  ~HMServicesBridgeFileOpServiceDelegate() override;
  HMServicesBridgeFileOpServiceDelegate(const HMServicesBridgeFileOpServiceDelegate&) = delete;
  HMServicesBridgeFileOpServiceDelegate& operator=(const HMServicesBridgeFileOpServiceDelegate&) = delete;

  // Told before every other delegate.
  int order() const override { return 0; }
  // Before the work (main thread): the sidecar listeners' writes are held until the end, and the
  // preparation runs under an indeterminate progress window
  // ("Preparing for File Operation", shown only when it takes long), or inline when a progress
  // already runs or the caller is not the user-interface thread. 1063 without a catalogue.
  int fileOperationBegin(HMFileOpMsg& msg) override;
  // After the work: a renamed photo's cached settings follow its new key and its stale preview
  // goes; a photo sent to the Trash or deleted loses its previews.
  int fileOperationComplete(HMFileOpMsg& msg) override;
  // At the end: album members of photos whose key changed are repointed, the held folders and the
  // previews let go. 1063 without a catalogue.
  int fileOperationEnd(HMFileOpMsg& msg) override;

  // The preparation itself: previews paused, the catalogue's changes listened to, the parent
  // folders of what moves held by the folder watcher (a folder that goes to the Trash or is
  // deleted is dropped from watching instead), the pending preview jobs of what moves cancelled.
  int fileOperationBeginImpl(HMFileOpMsg& msg);

  // Tests: the folders held for the running operation and those it dropped (lower-case keys are
  // internal; these are the paths as given), and the key pairs learnt from the catalogue.
  QStringList heldFoldersForTesting() const;
  QStringList droppedFoldersForTesting() const { return fDropped; }
  QMap<QVExploreKey, QVExploreKey> keyMapForTesting() const;
  // The catalogue's batch of changes (its bus thread): each item given a new key is remembered.
  void catalogueChanged(const QList<_QVExploreServiceChange>& changes);

 private:
  class Listener;
  int repointAlbums(QVExploreService* catalogue, const QVExploreKey& from, const QVExploreKey& to);
  int updateAlbums(QVExploreService* catalogue, const HMFileOpMsg& msg);

  Listener* fListener = nullptr;  // one reference; subscribed between begin and end only
  bool fSubscribed = false;
  bool fPreviewsPaused = false;
  bool fHoldingSidecars = false;  // the sidecar listeners' work held from begin to end
  // The affected folders by their lower-cased path (a path matches whatever its case), and the
  // folders actually held by the watcher (released at the end).
  QHash<QString, QString> fAffected;
  QStringList fHeld;
  QStringList fDropped;
  mutable std::mutex fKeyLock;
  QMap<QVExploreKey, QVExploreKey> fKeyMap;  // guarded by fKeyLock: current key -> key before
};
