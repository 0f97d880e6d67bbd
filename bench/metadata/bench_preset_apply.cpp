// Times a 12-field metadata preset stamped on COUNT photos of a generated catalogue as a preset is
// applied (the bulk edit on its worker under the progress window) and its undo, with the main
// thread's longest gap meanwhile; the merge of the same photos' records (the selection's merged
// record); and plain SQLite writing the same 12 keys into their records in one transaction and
// reading their records (the floor), on a copy of the file.
// Usage: bench_preset_apply DATASTORE [COUNT]   (DATASTORE as qvcatalog gen made it)
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdGetMetaData.h"
#include "GapWatch.h"
#include "GeneratedCatalogue.h"
#include "PeerRecords.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"

namespace {

using benchcommon::GapWatch;

// The preset: the contact block and the copyright texts an agency stamps.
const QJsonObject kPreset{{"artists", QJsonArray{"Ann Vik"}},
                          {"jobTitle", "Photographer"},
                          {"contactAddress", "Kaigata 1"},
                          {"contactCity", "Oslo"},
                          {"contactPostalCode", "0150"},
                          {"contactCountry", "Norway"},
                          {"contactPhone", "+47 22 00 00 00"},
                          {"contactEmail", "desk@agency.no"},
                          {"contactWebsite", "https://agency.no"},
                          {"creditLine", "Agency"},
                          {"copyright", "© 2026 Agency"},
                          {"usageTerms", "Editorial use only"}};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_preset_apply DATASTORE [COUNT]\n");
    return 2;
  }
  const QString datastore = QString::fromLocal8Bit(argv[1]);
  const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
  QVExploreService* service = benchcommon::OpenGeneratedCatalogue(argv[1]);
  if (!service) return 1;
  QList<QVExploreKey> keys;
  if (benchcommon::FirstPhotos(service, count, &keys) != 0 || keys.isEmpty()) return 1;
  std::printf("photos: %d\n", int(keys.size()));
  auto* preset = new QVExploreMetadataProperties();
  preset->fromJson(kPreset);
  GapWatch gaps;
  QElapsedTimer clock;
  BRUndoCmdEditBulkMetaData apply(nullptr, nullptr, keys, preset);
  preset->Release();
  clock.start();
  apply.preflight();
  std::printf("old records read: %lld ms\n", (long long)clock.elapsed());
  gaps.start();
  clock.restart();
  apply.redo();
  const qint64 applyMs = clock.elapsed(), applyGap = gaps.stop();
  std::printf("apply 12 fields: %lld ms wall, code %d, main-thread gap %lld ms\n", (long long)applyMs, apply.result(),
              (long long)applyGap);
  gaps.start();
  clock.restart();
  apply.undo();
  const qint64 undoMs = clock.elapsed(), undoGap = gaps.stop();
  std::printf("undo: %lld ms wall, code %d, main-thread gap %lld ms\n", (long long)undoMs, apply.result(),
              (long long)undoGap);
  gaps.start();
  clock.restart();
  BRUndoCmdGetMetaData merge(nullptr, keys, {});
  merge.redo();
  const qint64 mergeMs = clock.elapsed(), mergeGap = gaps.stop();
  std::printf("merge of %d records: %lld ms wall, main-thread gap %lld ms\n", int(keys.size()), (long long)mergeMs,
              (long long)mergeGap);
  const QString db = service->databasePath();
  QVExploreService::shutdown();
  // The floor: the same 12 keys written into the same rows' records, then the records read.
  sqlite3* peer = benchcommon::OpenPeerCopy(db);
  if (!peer) return 1;
  const QByteArray patch = QJsonDocument(kPreset).toJson(QJsonDocument::Compact);
  clock.restart();
  sqlite3_exec(peer, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(peer,
                     "UPDATE photo SET props = json_patch(coalesce(props, '{}'), ?1) WHERE item_id IN (SELECT item_id "
                     "FROM photo ORDER BY item_id LIMIT ?2)",
                     -1, &update, nullptr);
  sqlite3_bind_text(update, 1, patch.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(update, 2, int(keys.size()));
  const int stepped = sqlite3_step(update);
  sqlite3_finalize(update);
  sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr);
  std::printf("plain SQLite, 12 keys into %d records in one transaction: %lld ms (%s)\n", int(keys.size()),
              (long long)clock.elapsed(), stepped == SQLITE_DONE ? "done" : sqlite3_errmsg(peer));
  benchcommon::ReadPeerRecords(peer, int(keys.size()));
  benchcommon::ClosePeerCopy(peer, db);
  return apply.result() == 0 ? 0 : 1;
}
