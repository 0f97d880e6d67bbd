// bench_listing: the browse grid's listing of one catalogued folder, alone: the catalogue's search
// (searchAdvancedSync) and the model adaptor's whole listing (searchAdvanced, the search and the
// pass over its items), timed apart for each order the grid lists a folder in.
//   ZELK_HOME=H build/bench/bench/browse/bench_listing --folder DIR [--runs N] [--sorts LIST]
//                                                      [--builtin-compare] [--dump PREFIX]
// DIR must be catalogued in H (qvcatalog add, or a run of qvgrid). LIST: comma-separated of name,
// name-desc, capture, capture-desc, rating, rating-desc (all by default). The name order is the
// program's (its collator) unless --builtin-compare leaves the catalogue's own. One JSON line per
// order: {"sort","hits","hash","search_ms_min","search_ms_median","listing_ms_min",
// "listing_ms_median"}; hash is FNV-1a over the listed ids in order; --dump writes them, one a line,
// to PREFIX<sort>.txt. No loader runs: the catalogue does not change under the runs.
#include <CoreFoundation/CFURL.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BRModelAdaptor.h"
#include "QVExploreParams.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVNaturalStringCompare.h"
#include "CBaseCore.h"

namespace {

struct Order {
  const char* name;
  int32_t type;
  bool ascending;
};

constexpr Order kOrders[] = {
    {"name", QVExploreSortParams::kSortName, true},       {"name-desc", QVExploreSortParams::kSortName, false},
    {"capture", QVExploreSortParams::kSortCapture, true}, {"capture-desc", QVExploreSortParams::kSortCapture, false},
    {"rating", QVExploreSortParams::kSortRating, true},   {"rating-desc", QVExploreSortParams::kSortRating, false},
};

int Usage() {
  std::fprintf(stderr,
               "usage: bench_listing --folder DIR [--runs N] [--sorts LIST] [--builtin-compare] [--dump PREFIX]\n");
  return 2;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString folder, dump;
  QStringList sorts;
  for (const Order& order : kOrders) sorts << QString::fromLatin1(order.name);
  int runs = 5;
  bool builtin = false;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QLatin1String("--folder") && !args.isEmpty()) folder = args.takeFirst();
    else if (arg == QLatin1String("--runs") && !args.isEmpty()) runs = std::clamp(args.takeFirst().toInt(), 1, 1000);
    else if (arg == QLatin1String("--sorts") && !args.isEmpty()) sorts = args.takeFirst().split(QLatin1Char(','));
    else if (arg == QLatin1String("--dump") && !args.isEmpty()) dump = args.takeFirst();
    else if (arg == QLatin1String("--builtin-compare")) builtin = true;
    else return Usage();
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return Usage();
  const QString home = qEnvironmentVariable("ZELK_HOME");
  if (home.isEmpty()) {
    std::fprintf(stderr, "bench_listing: ZELK_HOME must name the home to run in\n");
    return 2;
  }
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(home + "/ExploreService", true)));
  bool upgrade = false;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (catalogue->initialize(nullptr, &params, false, upgrade) != 0) return 1;
  if (!builtin) {
    catalogue->fStringCompare = NaturalStringCompare;
    catalogue->fStringSortKey = NaturalStringSortKey;
  }
  QVExploreKey folderKey;
  bool catalogued = false;
  const QVQtPath folderPath(QFileInfo(folder).absoluteFilePath(), true);
  if (catalogue->keyFromPath(folderPath, &folderKey) != 0 || !folderKey.isValid() ||
      catalogue->isFolderCataloged(folderPath, &catalogued) != 0 || !catalogued) {
    std::fprintf(stderr, "bench_listing: %s is not catalogued in %s\n", qPrintable(folder), qPrintable(home));
    return 1;
  }
  int exitCode = 0;
  {
    BRModelAdaptor adaptor;
    adaptor.activate();
    for (const QString& wanted : sorts) {
      const Order* order = nullptr;
      for (const Order& o : kOrders)
        if (wanted == QLatin1String(o.name)) order = &o;
      if (!order) return Usage();
      {
        QVRef<QVExploreSortParams> sortParams(new QVExploreSortParams());
        sortParams->setSortType(order->type);
        sortParams->setAscending(order->ascending);
        sortParams->setSet(true);
        adaptor.setSortParams(*sortParams.get());
      }
      QVRef<QVExploreSortParams> sort(adaptor.createSortParams(folderKey));
      QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
      node->setParent(folderKey);
      std::vector<double> searchMs, listingMs;
      std::vector<int64_t> ids;
      for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        QVExploreResultView* view = nullptr;
        if (catalogue->searchAdvancedSync(node.get(), sort.get(), &view) != 0) exitCode = 1;
        searchMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (view) view->Release();
        clock.restart();
        view = nullptr;
        if (adaptor.searchAdvanced(node.get(), false, nullptr, view) != 0) exitCode = 1;
        listingMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (view) {
          ids = view->ids();
          view->Release();
        }
      }
      uint64_t hash = 1469598103934665603ull;
      for (int64_t id : ids)
        for (int k = 0; k < 8; ++k) hash = (hash ^ ((uint64_t(id) >> (8 * k)) & 0xff)) * 1099511628211ull;
      if (!dump.isEmpty()) {
        QFile out(dump + wanted + QStringLiteral(".txt"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
          for (int64_t id : ids) out.write(QByteArray::number(qlonglong(id)) + '\n');
      }
      const QJsonObject line{{"sort", wanted},
                             {"hits", double(ids.size())},
                             {"hash", QString::number(hash, 16)},
                             {"search_ms_min", *std::min_element(searchMs.begin(), searchMs.end())},
                             {"search_ms_median", Median(searchMs)},
                             {"listing_ms_min", *std::min_element(listingMs.begin(), listingMs.end())},
                             {"listing_ms_median", Median(listingMs)}};
      std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
      std::fflush(stdout);
    }
  }
  QVExploreService::shutdown();
  return exitCode;
}
