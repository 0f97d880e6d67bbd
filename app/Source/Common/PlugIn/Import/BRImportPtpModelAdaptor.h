// The camera grid's model: the camera's items as the grid's cells (name, photo or video, check
// and imported-before mark), their pictures from the device's own previews, fetched one at a
// time off the main thread for the cells that are drawn and decoded within the pixel limit.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <mutex>

#include "QVExploreKey.h"
#include "ZarvoBrowserModel.h"

class BRImportItem;
class IBRImportSourceManager;
class ZarvoBrowserCache;
class ZarvoBrowserControllerScene;

class BRImportPtpModelAdaptor : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  // manager: one reference kept.
  explicit BRImportPtpModelAdaptor(IBRImportSourceManager* manager);
  ~BRImportPtpModelAdaptor() override;

  // The source's items as listed last (a reference taken to each): 0 or the manager's code.
  int setImportSource(const QString& id);
  // A new scene of every item in listing order (one reference for the caller).
  ZarvoBrowserControllerScene* makeScene() const;
  // The cache the previews are resized into (a reference taken).
  void setCache(ZarvoBrowserCache* cache);
  // Lets the items go once the previews being fetched have ended.
  void shutdown();

  int itemCount() const { return static_cast<int>(fItems.size()); }
  int selectImportCount() const;
  int importedBeforeCount() const;
  void selectImportCheckmark(const QList<QVExploreKey>& keys, bool checked);
  void selectImportAll(bool checked);
  void doNotImportDuplicates(bool skip);
  bool isItemChecked(const QVExploreKey& key) const;
  bool isItemImported(const QVExploreKey& key) const;
  QString itemName(const QVExploreKey& key) const;
  // Previews asked for and not yet fetched (test tooling counts the grid settled by it).
  int previewsPending() const;

  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  int getTypeByID(const QVExploreKey& key) override;
  bool groupRawPlusJpg() override { return false; }
  void forgetRenderContext(ZarvoBrowserRenderContext* context) override;

 private:
  BRImportItem* item(const QVExploreKey& key) const;
  void request(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& pixels);

  IBRImportSourceManager* fManager;  // one reference
  QString fSourceId;
  QList<BRImportItem*> fItems;  // one reference each
  QHash<qint64, BRImportItem*> fByKey;
  ZarvoBrowserCache* fCache = nullptr;    // one reference
  QThreadPool fFetches;                   // one fetch at a time: the camera answers one at a time
  std::atomic<bool> fSkipFetches{false};  // set while the queued fetches are being ended
  mutable std::mutex fLock;
  QSet<QPair<qint64, quintptr>> fRequested;  // guarded by fLock
  QSet<qint64> fFailed;                      // guarded by fLock
};
