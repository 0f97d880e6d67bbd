// qvgrid debugpage: the home's catalogue (the one qvcatalog fills) opened, the item's key found by its path, and
// the page printed.
#include "DebugPageCommand.h"

#include <QFileInfo>

#include <cstdio>

#include "BRDebugPage.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVProduct.h"
#include "QVQtPathUtils.h"

// Turns one path into a catalogue key, then into HTML on standard output. Each catalogue step runs
// only when the one before returned 0, so the first failing code is the one reported. Once the
// catalogue has opened, every outcome shuts it down before anything is printed.
int RunDebugPageCommand(const QStringList& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: qvgrid debugpage PATH\n");
    return 2;
  }
  const QString home = qEnvironmentVariable("ZELK_HOME");
  if (home.isEmpty()) {
    std::fprintf(stderr, "qvgrid: ZELK_HOME must name the home to run in\n");
    return 2;
  }
  const QFileInfo info(args.first());
  // The catalogue qvcatalog fills: the full edition's in the home.
  const QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(QVProductGetProductByID(1, nullptr));
  // An empty folder would make the location below "/ExploreService", at the root of the file
  // system.
  if (folder.isEmpty()) return 1;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(folder.path() + "/ExploreService", true)));
  bool upgrade = false;
  if (QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade) != 0) return 1;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey key;
  int rc = catalogue->keyFromPath(QVQtPath(info.absoluteFilePath(), info.isDir()), &key);
  bool held = false;
  // A key alone does not prove the item is catalogued: with rc 0 and held false, the message below
  // ends in "(0)".
  if (rc == 0) rc = catalogue->exists(key, &held);
  QString page;
  if (rc == 0 && held) rc = BRDebugPage::build(key, nullptr, &page, nullptr);
  QVExploreService::shutdown();
  if (rc != 0 || !held) {
    std::fprintf(stderr, "qvgrid: %s is not catalogued (%d)\n", qPrintable(info.absoluteFilePath()), rc);
    return 1;
  }
  // The length is in UTF-8 bytes, not QString units: "é" counts one there but two here.
  std::fwrite(page.toUtf8().constData(), 1, static_cast<size_t>(page.toUtf8().size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}
