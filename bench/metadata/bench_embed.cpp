// Times the catalogue's metadata (a title, a description, a copyright and three keywords) embedded
// into COUNT JPEG files in place as the Embed Metadata command writes them (a few at once, each
// flushed and renamed into place); and COUNT reverse look-ups of random positions in the
// offline city index (libgeonames0) through its grid, beside a look at every city for the same positions.
// Usage: bench_embed FOLDER [COUNT]   (FOLDER holds the JPEGs f1.jpg ... fCOUNT.jpg)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

#include "BREmbedMetadata.h"
#include "QVFileMgr.h"
#include "QVPlaceIndex.h"
#include "QVExploreMetadataProperties.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_embed FOLDER [COUNT]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
  auto* record = new QVExploreMetadataProperties();
  record->setTitle(QStringLiteral("Harbour at dawn"));
  record->setDescription(QStringLiteral("Fishing boats leaving the harbour"));
  record->setCopyright(QStringLiteral("(c) Vintrel bench"));
  record->setKeywords({"Harbour", "Boats", "Dawn"});
  QElapsedTimer clock;
  clock.start();
  int failed = 0;
  // As a run of Embed Metadata writes them: every file flushed before its rename, the folder once
  // at the end (inside the time).
  QList<QString> paths;
  QList<bool> videos;
  QList<const QVExploreMetadataProperties*> records;
  for (int i = 1; i <= count; ++i) {
    paths << folder + QStringLiteral("/f%1.jpg").arg(i);
    videos << false;
    records << record;
  }
  QVFileMgrBeginFolderSyncBatch();
  for (int rc : BREmbedMetadata::embedAll(paths, videos, records))
    if (rc != 0) ++failed;
  QVFileMgrEndFolderSyncBatch();
  const qint64 embedMs = clock.elapsed();
  record->Release();
  std::printf("embed, %d JPEGs in place: %lld ms (%d failed)\n", count, static_cast<long long>(embedMs), failed);

  QVPlaceIndex places;
  clock.restart();
  if (places.loadLibrary(QString::fromLatin1(QVPlaceIndex::kGeoNamesLibrary)) != 0) {
    std::fprintf(stderr, "no GeoNames library (libgeonames0)\n");
    return 1;
  }
  std::printf("GeoNames cities, %d loaded and indexed: %lld ms\n", places.cityCount(),
              static_cast<long long>(clock.elapsed()));
  QList<QPointF> positions;
  QRandomGenerator random(7);
  for (int i = 0; i < 10000; ++i) positions.append({random.bounded(180.0) - 90.0, random.bounded(360.0) - 180.0});
  int named = 0;
  clock.restart();
  for (const QPointF& p : positions) named += places.lookup(p.x(), p.y()).found() ? 1 : 0;
  const qint64 gridMs = clock.elapsed();
  int linearNamed = 0;
  clock.restart();
  for (const QPointF& p : positions) linearNamed += places.lookupLinear(p.x(), p.y()).found() ? 1 : 0;
  std::printf("reverse look-up, 10000 positions: grid %lld ms, every city %lld ms (%d and %d named)\n",
              static_cast<long long>(gridMs), static_cast<long long>(clock.elapsed()), named, linearNamed);
  return failed == 0 && named == linearNamed ? 0 : 1;
}
