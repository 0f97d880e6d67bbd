// Times 10,000 photos of a generated catalogue added to an album as the albums pane adds them (the
// command's own thread under the progress window) and the step undone, with the main thread's
// longest gap meanwhile; the albums pane's tree of 2,000 albums (one in ten inside the one before)
// built; and plain SQLite inserting the same album_member rows in one transaction on a copy of the
// file (the floor).
// Usage: bench_albums DATASTORE [MEMBERS]   (DATASTORE as qvcatalog gen made it)
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "BRAlbumsPaneModel.h"
#include "BRUndoCmdAddToAlbum.h"
#include "GapWatch.h"
#include "GeneratedCatalogue.h"
#include "QVExploreAlbum.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"

namespace {

using benchcommon::GapWatch;

QVExploreKey MakeAlbum(QVExploreService* service, const QString& name, const QVExploreKey& parent) {
  auto* album = new QVExploreAlbum();
  album->setName(name);
  album->setParentKey(parent);
  const int rc = service->update(album, 0, QStringLiteral("bench"));
  const QVExploreKey key = rc == 0 ? album->key() : QVExploreKey();
  album->Release();
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_albums DATASTORE [MEMBERS]\n");
    return 2;
  }
  const QString datastore = QString::fromLocal8Bit(argv[1]);
  const int members = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
  QVExploreService* service = benchcommon::OpenGeneratedCatalogue(argv[1]);
  if (!service) return 1;
  QVExploreResultView* view = nullptr;
  if (service->searchAdvancedSync(nullptr, nullptr, &view) != 0 || !view) return 1;
  QList<QVExploreKey> keys;
  for (int i = 0; i < view->count() && keys.size() < members; ++i) keys.append(view->keyAt(i));
  std::printf("catalogue: %d photos; %d added\n", view->count(), int(keys.size()));
  view->Release();
  const QVExploreKey album = MakeAlbum(service, QStringLiteral("Bench members"), QVExploreKey());
  GapWatch gaps;
  BRUndoCmdAddToAlbum add(nullptr, album, keys);
  QElapsedTimer clock;
  gaps.start();
  clock.start();
  add.redo();
  const qint64 addMs = clock.elapsed();
  const qint64 addGap = gaps.stop();
  std::printf("add: %lld ms wall, code %d, %d added, main-thread gap %lld ms\n", (long long)addMs, add.result(),
              add.addedCount(), (long long)addGap);
  gaps.start();
  clock.restart();
  add.undo();
  const qint64 undoMs = clock.elapsed();
  const qint64 undoGap = gaps.stop();
  std::printf("undo: %lld ms wall, code %d, main-thread gap %lld ms\n", (long long)undoMs, add.result(),
              (long long)undoGap);
  // The pane's tree of 2,000 albums, one in ten inside the album made before it.
  QVExploreKey previous;
  for (int i = 0; i < 2000; ++i)
    previous = MakeAlbum(service, QStringLiteral("Album %1").arg(i), i % 10 == 9 ? previous : QVExploreKey());
  BRAlbumsPaneModel model;
  clock.restart();
  const int built = model.rebuildAlbums();
  QList<QVExploreKey> albums;
  service->getAllAlbums(&albums);
  std::printf("albums pane of the catalogue's %d albums built: %lld ms, code %d, %d top-level rows\n",
              int(albums.size()), (long long)clock.elapsed(), built, model.rowCount(QModelIndex()));
  QVExploreService::shutdown();
  // The floor: the same album_member rows inserted by plain SQLite in one transaction on a copy.
  const QString db = datastore + "/Core/catalog.sqlite";
  const QString copy = datastore + "/Core/peer-copy.sqlite";
  QFile::remove(copy);
  if (!QFile::copy(db, copy)) return 1;
  sqlite3* peer = nullptr;
  if (sqlite3_open(copy.toUtf8().constData(), &peer) != SQLITE_OK) return 1;
  clock.restart();
  sqlite3_exec(peer, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(peer, "INSERT OR IGNORE INTO album_member (album_id, item_id, position) VALUES (?1, ?2, ?3)", -1,
                     &insert, nullptr);
  int step = SQLITE_DONE;
  for (int i = 0; i < keys.size() && step == SQLITE_DONE; ++i) {
    sqlite3_bind_int64(insert, 1, album.identifier());
    sqlite3_bind_int64(insert, 2, keys[i].identifier());
    sqlite3_bind_int64(insert, 3, i + 1);
    step = sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr);
  std::printf("plain SQLite, %d album_member rows inserted in one transaction: %lld ms (%s)\n", int(keys.size()),
              (long long)clock.elapsed(), step == SQLITE_DONE ? "done" : sqlite3_errmsg(peer));
  sqlite3_close(peer);
  QFile::remove(copy);
  return add.result() == 0 && built == 0 ? 0 : 1;
}
