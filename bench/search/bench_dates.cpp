// Times the Dates pane's scan over a generated catalogue: the photos read and their capture days
// gathered on the scan's thread, the year, month and day albums found or made, then the tree
// built on the main thread; a second scan, which finds every album by name, beside it.
// Usage: bench_dates DATASTORE   (DATASTORE as qvcatalog gen made it)
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "BRDateAlbumCmd.h"
#include "BRDateAlbumsPaneModel.h"
#include "GeneratedCatalogue.h"
#include "QVExploreService.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_dates DATASTORE\n");
    return 2;
  }
  if (!benchcommon::OpenGeneratedCatalogue(argv[1])) return 1;
  for (const char* round : {"first scan", "second scan"}) {
    BRDateAlbumsPaneModel model;
    if (model.createRootDateAlbum() != 0) return 1;
    QElapsedTimer clock;
    clock.start();
    QHash<int32_t, int> counts;
    QHash<int64_t, int32_t> days;
    const int found = BRDateAlbumCmd::findPhotoDates(&counts, &days, {});
    const qint64 readMs = clock.elapsed();
    BRDateAlbumCmd scan(&model);
    clock.restart();
    const int rc = scan.runCmd(false);
    const qint64 scanMs = clock.elapsed();
    clock.restart();
    model.buildDateNode();
    const qint64 treeMs = clock.elapsed();
    int rows = 0;
    for (QModelIndex year = model.index(0, 0, model.index(0, 0)); year.isValid(); year = year.siblingAtRow(year.row() + 1))
      rows += 1 + model.rowCount(year);
    std::printf("%s: %d days of %d photos, read %lld ms (code %d); scan with albums %lld ms (code %d); "
                "tree %lld ms (%d year and month rows)\n",
                round, int(counts.size()), int(days.size()), (long long)readMs, found, (long long)scanMs, rc,
                (long long)treeMs, rows);
  }
  return 0;
}
