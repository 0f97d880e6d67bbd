// Times the metadata pane following a selection of one photo and then of COUNT photos of a
// generated catalogue: the selection's merged record (on its worker under the progress window past
// ten photos) and the pane filled from it, with the main thread's longest gap; plain SQLite
// reading the same photos' records (the floor), on a copy of the file.
// Usage: bench_pane DATASTORE [COUNT]   (DATASTORE as qvcatalog gen made it)
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "BRGridOnlyController.h"
#include "BRMetaDataPane.h"
#include "BRUndoCmdGetMetaData.h"
#include "GapWatch.h"
#include "GeneratedCatalogue.h"
#include "PeerRecords.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "ZarvoPane.h"

namespace {

using benchcommon::GapWatch;

// What the pane asks of the browse controller: the selection and its merged record.
class PaneController : public BRGridOnlyController {
 public:
  QVExploreMetadataProperties* selectedMetaDataPropertiesCopy() const override {
    std::lock_guard<std::mutex> lock(fLock);
    if (fRecord) fRecord->AddRef();
    return fRecord;
  }
  QList<QVExploreKey> getSelectedKeysForView(bool, bool) override { return fKeys; }
  QVExploreKey mostSelectedKey() const override { return fKeys.isEmpty() ? QVExploreKey() : fKeys.first(); }
  QString fileName() const override { return fKeys.size() == 1 ? QStringLiteral("p.jpg") : QStringLiteral("<Mixed>"); }
  void select(const QList<QVExploreKey>& keys) {
    fKeys = keys;
    BRUndoCmdGetMetaData merge(nullptr, keys, {});
    merge.redo();
    std::lock_guard<std::mutex> lock(fLock);
    if (fRecord) fRecord->Release();
    fRecord = merge.merged();
    if (fRecord) fRecord->AddRef();
  }
  ~PaneController() {
    if (fRecord) fRecord->Release();
  }

  int viewPhotosCount() override { return int(fKeys.size()); }

 private:
  mutable std::mutex fLock;
  QVExploreMetadataProperties* fRecord = nullptr;
  QList<QVExploreKey> fKeys;
};
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_pane DATASTORE [COUNT]\n");
    return 2;
  }
  const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
  QVExploreService* service = benchcommon::OpenGeneratedCatalogue(argv[1]);
  if (!service) return 1;
  QList<QVExploreKey> keys;
  if (benchcommon::FirstPhotos(service, count, &keys) != 0 || keys.isEmpty()) return 1;
  std::printf("photos: %d\n", int(keys.size()));
  PaneController controller;
  {
    BRMetaDataPane pane(&controller, nullptr);
    pane.initialize(&controller);
    pane.frame()->resize(300, 1200);
    pane.frame()->show();
    QApplication::processEvents();
    GapWatch gaps;
    QElapsedTimer clock;
    for (const QList<QVExploreKey>& selection : {keys.mid(0, 1), keys}) {
      gaps.start();
      clock.start();
      controller.select(selection);
      const qint64 mergeMs = clock.elapsed();
      pane.updateUI();
      const qint64 allMs = clock.elapsed(), gap = gaps.stop();
      std::printf("selection of %d: merged %lld ms, pane filled %lld ms in all, main-thread gap %lld ms\n",
                  int(selection.size()), (long long)mergeMs, (long long)allMs, (long long)gap);
    }
  }
  const QString db = service->databasePath();
  QVExploreService::shutdown();
  // The floor: the same photos' records read by plain SQLite.
  sqlite3* peer = benchcommon::OpenPeerCopy(db);
  if (!peer) return 1;
  benchcommon::ReadPeerRecords(peer, int(keys.size()));
  benchcommon::ClosePeerCopy(peer, db);
  return 0;
}
