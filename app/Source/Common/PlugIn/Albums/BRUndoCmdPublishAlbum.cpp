// An album tree published to the sync account or taken back, and the same undone.
#include "BRUndoCmdPublishAlbum.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BRAlbumThreadCmd.h"
#include "BRAlbumTree.h"
#include "BRAlbumsPane.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// The catalogue's sync state of a published item.
constexpr int32_t kSyncStatePublished = 4;

// Hands the code back unchanged, so callers can log and return in one expression; 0 and 1007 pass
// through without a log entry.
int PublishLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRUndoCmdPublishAlbum", line);
  return code;
}
}  // namespace

BRUndoCmdPublishAlbum::BRUndoCmdPublishAlbum(BRAlbumsPane* pane, const QVExploreKey& album, bool publish, int policy)
    : fPane(pane), fAlbum(album), fPublish(publish), fPolicy(policy) {
  setText(publish ? QApplication::translate("BRUndoCmdPublishAlbum", "Publish Album")
                  : QApplication::translate("BRUndoCmdPublishAlbum", "Unpublish Album"));
}

// Keeps only the keys of albums and smart albums and releases every item read, so each later run
// reads fresh copies. Finding no album at all counts as a failure, 1016.
int BRUndoCmdPublishAlbum::loadAlbumsToPublish() {
  QList<QVExploreBaseItem*> items;
  if (const int rc = BRAlbumTree::albumAndBelow(fAlbum, items)) return PublishLog(rc, __LINE__);
  for (QVExploreBaseItem* item : items) {
    if (item->type() == kExploreItemAlbum || item->type() == kExploreItemSmartAlbum) fAlbums.append(item->key());
    item->Release();
  }
  return fAlbums.isEmpty() ? PublishLog(1016, __LINE__) : 0;
}

int BRUndoCmdPublishAlbum::markAlbumPublished(const QVExploreKey& key, bool publish) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return PublishLog(1063, __LINE__);
  QVExploreBaseItem* read = nullptr;
  const int rc = service->readCopy(key, 0, &read);
  QVRef<QVExploreBaseItem> item(read);
  if (rc != 0) return PublishLog(rc, __LINE__);
  // An album that is no longer there counts as done, so the rest of the tree is still handled.
  if (!item) return 0;
  QString guid;
  {
    QVExploreItemLocker lock(item.get());
    guid = item->guid();
  }
  // The account first: while it cannot publish nothing in the catalogue changes.
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  const int sent = publish ? sync->publishAlbum(guid, fPolicy) : sync->unpublishAlbum(guid);
  // Returning here leaves this album's state, policy and badge untouched when the account refuses.
  // The badge is changed last, after the catalogue has taken the new state.
  if (sent != 0) return PublishLog(sent, __LINE__);
  {
    QVExploreItemLocker lock(item.get());
    item->setSyncState(publish ? kSyncStatePublished : 0);
    item->setSyncPolicy(publish ? fPolicy : 0);
  }
  if (const int written = service->update(item.get(), 0, QString())) return PublishLog(written, __LINE__);
  if (fPane) fPane->setAlbumPublishState(key, publish);
  return 0;
}

int BRUndoCmdPublishAlbum::run(bool publish) {
  // The tree is read on the first run only; later runs reuse the list, so undo addresses the same
  // albums even if others have been nested there since.
  if (fAlbums.isEmpty())
    if (const int rc = loadAlbumsToPublish()) return rc;
  // Stops at the first failure without reversing what went before: with three albums and a failure
  // on the second, the first keeps its new state and the third is not tried.
  for (const QVExploreKey& key : fAlbums)
    if (const int rc = markAlbumPublished(key, publish)) return rc;
  return 0;
}

void BRUndoCmdPublishAlbum::redo() {
  if (fSkipNextRedo) {
    // Good for one call only, so a redo after an undo does the work again. fResult keeps the value
    // of the earlier run.
    fSkipNextRedo = false;
    return;
  }
  QElapsedTimer timer;
  timer.start();
  fResult = run(fPublish);
  BRAlbumThreadCmd::traceCommand(fPublish ? QStringLiteral("publish") : QStringLiteral("unpublish"),
                                 int(fAlbums.size()), timer.elapsed());
}

void BRUndoCmdPublishAlbum::undo() {
  QElapsedTimer timer;
  timer.start();
  fResult = run(!fPublish);
  BRAlbumThreadCmd::traceCommand(fPublish ? QStringLiteral("publish-undo") : QStringLiteral("unpublish-undo"),
                                 int(fAlbums.size()), timer.elapsed());
}
