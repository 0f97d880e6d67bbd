// Times a keyword rename over a generated catalogue as the keywords pane runs it (its own thread
// under the progress window) and its undo, with the main thread's longest gap meanwhile; the
// pane's counts of a selection of 10,000; and plain SQLite renaming the same keyword rows and
// relinking nothing (the floor) in one transaction on a copy of the file.
// Usage: bench_keywords DATASTORE KEYWORD NEW-KEYWORD   (DATASTORE as qvcatalog gen made it)
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "BRKeywordCmd.h"
#include "BRKeywordsStatsTask.h"
#include "GapWatch.h"
#include "GeneratedCatalogue.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"

namespace {

using benchcommon::GapWatch;

int Photos(QVExploreService* service, const QString& keyword, QList<QVExploreKey>* keys) {
  auto* node = new QVExploreSearchNode();
  node->leftParams().addHierarchicalKeyword(keyword, kSearchOpIs);
  QVExploreResultView* view = nullptr;
  const int rc = service->searchAdvancedSync(node, nullptr, &view);
  if (rc == 0 && view) {
    for (int i = 0; i < view->count(); ++i) keys->append(view->keyAt(i));
  }
  if (view) view->Release();
  node->Release();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_keywords DATASTORE KEYWORD NEW-KEYWORD\n");
    return 2;
  }
  const QString datastore = QString::fromLocal8Bit(argv[1]);
  const QString from = QString::fromUtf8(argv[2]);
  const QString to = QString::fromUtf8(argv[3]);
  QVExploreService* service = benchcommon::OpenGeneratedCatalogue(argv[1]);
  if (!service) return 1;
  QList<QVExploreKey> carrying;
  if (Photos(service, from, &carrying) != 0) return 1;
  std::printf("keyword %s: %d photos carry it or one below it\n", argv[2], int(carrying.size()));
  GapWatch gaps;
  BREditKeywordCmd rename(nullptr, nullptr, from, to);
  QElapsedTimer clock;
  gaps.start();
  clock.start();
  const int rc = rename.runFirst();
  const qint64 renameMs = clock.elapsed();
  const qint64 renameGap = gaps.stop();
  std::printf("rename: %lld ms wall, code %d, %d photos changed, main-thread gap %lld ms\n", (long long)renameMs, rc,
              rename.changedPhotos(), (long long)renameGap);
  gaps.start();
  clock.restart();
  rename.undo();
  const qint64 undoMs = clock.elapsed();
  const qint64 undoGap = gaps.stop();
  std::printf("undo: %lld ms wall, code %d, main-thread gap %lld ms\n", (long long)undoMs, rename.result(),
              (long long)undoGap);
  // The pane's counts: a view of the first 10,000 photos of the keyword's, all selected.
  const QList<QVExploreKey> view = carrying.mid(0, 10000);
  clock.restart();
  const BRKeywordsStats stats = BRKeywordsStatsTask::count(view, view);
  std::printf("counts of %d selected photos: %lld ms, %d keywords\n", int(view.size()), (long long)clock.elapsed(),
              int(stats.size()));
  QVExploreService::shutdown();
  // The floor: the same keyword rows renamed by plain SQLite in one transaction on a copy.
  const QString db = datastore + "/Core/catalog.sqlite";
  const QString copy = datastore + "/Core/peer-copy.sqlite";
  QFile::remove(copy);
  if (!QFile::copy(db, copy)) return 1;
  sqlite3* peer = nullptr;
  if (sqlite3_open(copy.toUtf8().constData(), &peer) != SQLITE_OK) return 1;
  clock.restart();
  sqlite3_exec(peer, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(peer,
                     "UPDATE keyword SET path = ?2 || substr(path, length(?1) + 1) WHERE path = ?1 OR substr(path, 1, "
                     "length(?1) + 1) = ?1 || '|'",
                     -1, &update, nullptr);
  const QByteArray fromUtf8 = from.toUtf8(), toUtf8 = to.toUtf8();
  sqlite3_bind_text(update, 1, fromUtf8.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(update, 2, toUtf8.constData(), -1, SQLITE_TRANSIENT);
  const int stepped = sqlite3_step(update);
  sqlite3_finalize(update);
  sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr);
  std::printf("plain SQLite, the keyword rows renamed in one transaction: %lld ms (%s)\n", (long long)clock.elapsed(),
              stepped == SQLITE_DONE ? "done" : sqlite3_errmsg(peer));
  sqlite3_close(peer);
  QFile::remove(copy);
  return rc == 0 ? 0 : 1;
}
