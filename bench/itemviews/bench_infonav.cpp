// bench_infonav: the info tab filled for a catalogued photo from its stored record alone (no
// file is read), on the main thread, as selecting a photo in browse does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "HMHostConfig.h"
#include "HMInfoNavigator.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "ZarvoInfoNavigator.h"

namespace {

// Set by main once the photo's record is in the catalogue, before the benchmarks run; the timed
// function uses it without checking it.
QVExploreKey gKey;

void BM_InfoNavigatorFromRecord(benchmark::State& state) {
  // Built outside the loop, so constructing the widget is not timed; every pass after the first
  // refills a tab that already holds this photo.
  ZarvoInfoNavigator widget;
  for (auto _ : state) {
    HMInfoNavigator::loadInfoNavigator(gKey, &widget, false);
    // This lookup runs inside the timed loop, so its cost is part of the figure.
    benchmark::DoNotOptimize(widget.line(QStringLiteral("CameraMakeModel")));
  }
}
BENCHMARK(BM_InfoNavigatorFromRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a value already set in the environment. The platform must be chosen
  // before QApplication is constructed, which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid() || HMHostConfig::sharedInstance()->initialize() != 0) return 1;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
  bool upgrade = false;
  if (QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade) != 0) return 1;
  QVExploreService::sRunning = true;
  {
    const QString path = dir.path() + "/DSC00001.ARW";
    // Creates an empty file, so the path exists but holds no image data; the size and camera
    // fields come from the setters below.
    QFile(path).open(QIODevice::WriteOnly);
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
    photo->setPath(QVQtPath(path));
    photo->setName(QStringLiteral("DSC00001.ARW"));
    photo->setFileSize(25000000);
    photo->setMetadata(QJsonObject{{"make", "SONY"}, {"model", "ILCE-7M3"}, {"lens", "FE 50mm F1.8"}, {"iso", 400},
                                   {"aperture", 1.8}, {"shutter", 0.004}, {"focalLength", 50.0}, {"exposureBias", -0.7},
                                   {"width", 6000}, {"height", 4000}, {"rating", 3}, {"label", "Red"}, {"userFlag", 2}});
    if (QVExploreService::sharedInstance()->update(photo.get(), 0, QStringLiteral("bench")) != 0) return 1;
    gKey = photo->key();
  }
  {
    // The figures mean something only if the tab was really filled from the record.
    ZarvoInfoNavigator check;
    HMInfoNavigator::loadInfoNavigator(gKey, &check, false);
    // The stored make "SONY" and model "ILCE-7M3" must come out as "Sony ILCE-7M3"; a mismatch
    // ends the run before anything is timed.
    if (check.line(QStringLiteral("CameraMakeModel")) != QStringLiteral("Sony ILCE-7M3")) {
      fprintf(stderr, "the info tab was not filled from the record\n");
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs while dir still exists; its destructor removes the datastore's directory when main
  // returns.
  QVExploreService::shutdown();
  QVExploreService::sRunning = false;
  return 0;
}
