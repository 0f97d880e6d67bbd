// The browse module's delegate of the file-operation service: made at the module's start-up,
// active while the module is; after each operation it keeps the view, the previews, the album
// shown and the order of the grid in step, and it follows the catalogue's key changes.
#pragma once

#include <QMap>

#include <mutex>

#include "HMGridControllerFileOpDelegate.h"
#include "QVExploreKey.h"

class BRController;
class BRPlugin;

class BRFileOpServiceDelegate : public HMGridControllerFileOpDelegate {
 public:
  BRFileOpServiceDelegate(BRPlugin* plugin, BRController* controller);
  ~BRFileOpServiceDelegate() override;
  void activate();
  void deactivate();
  bool isActive() const { return fActive; }

  int order() const override { return 2; }
  // The grid's drop; an operation it started is one step on the browse history.
  void onBrowserDropSignal(const ZarvoFileOpMsg& message) override;
  // Empties the key map; the grid's step; folders moved, trashed, deleted or renamed first stop
  // the grid's preview work on them.
  int fileOperationBegin(HMFileOpMsg& msg) override;
  // A rename refreshes the most-selected photo's information; a duplicate's completion.
  int fileOperationEnd(HMFileOpMsg& msg) override;
  int fileOperationEndCopyMove(HMFileOpMsg&) override { return 0; }
  // The grid's keys follow; a renamed folder keeps the photo that stands for it (under its new
  // key); the renamed files' cached pictures and views follow them; the grid re-sorted unless the
  // rename came from the sources pane.
  int fileOperationCompleteRename(HMFileOpMsg& msg) override;
  // The restored photos that lie in the view are selected; the view is refreshed.
  int fileOperationCompleteRestoreRecycle(HMFileOpMsg& msg) override;
  // The folders pane shows the new folder.
  int fileOperationCompleteCreateFolder(HMFileOpMsg& msg) override;
  // "Replace" copies get new previews; the folder shown moved or copied itself: nothing more,
  // else the grid's selection step and the grid view (only while active).
  int fileOperationCompleteCopyMove(HMFileOpMsg& msg) override;
  // The folder shown trashed: its parent opens before its key goes; the removed photos leave
  // the single-photo view's list and the disk caches; the view is refreshed.
  int fileOperationCompleteRecycle(HMFileOpMsg& msg) override;
  // Duplicates made while an album is shown join it; a duplicated folder gets the photo that
  // stood for its source (the copy of it).
  int fileOperationCompleteDuplicate(HMFileOpMsg& msg);

  // The catalogue's changes (its bus thread): an item's previous key to its new key.
  void keyChanges(const QList<QPair<QVExploreKey, QVExploreKey>>& changes);
  QVExploreKey mappedKey(const QVExploreKey& previous) const;

  // What the steps did, for tests.
  int gridSteps = 0;
  int resorts = 0;
  int albumAdds = 0;
  int revealedFolders = 0;
  int previewCancels = 0;
  int folderPreviews = 0;

 private:
  // Folder cells whose picture was a photo that a move took out of them: forgotten, found again.
  void forgetPicturesOfThoseGone(const HMFileOpMsg& msg);
  class Listener;
  int duplicateFolderSetPreview(const HMFileOpItemGroup& group);
  BRPlugin* fPlugin;  // the module it serves
  BRController* fController;
  bool fActive = false;
  Listener* fListener = nullptr;
  mutable std::mutex fKeyMapLock;
  QMap<QVExploreKey, QVExploreKey> fKeyMap;
};
