// The module manager on the main thread: the enabling pass that runs at every selection change,
// with browse current and 1, 1,000 or 10,000 keys selected (photos, or files that are not
// photos, which the pass must all look at), and a browse -> edit -> browse round trip over the
// recording host.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "PlaceholderModules.h"
#include "QVExploreService.h"
#include "RecordingHost.h"
#include "ToolHome.h"
#include "ZarvoVToolbar.h"

namespace {

// Lives on main's stack and is reached through sBench; manager points at the shared instance, so
// Bench does not own it.
struct Bench {
  moduletest::PlaceholderModuleSet modules;
  moduletest::RecordingHost host;
  ZarvoVToolbar toolBar;
  HMPluginMgr* manager = nullptr;
};
// Null until main sets it, which has to happen before the benchmarks run, since they use it
// without a check.
Bench* sBench = nullptr;

// Numbers are zero-padded to five digits: i = 7 with "jpg" gives /photos/folder/IMG_00007.jpg. The
// result of keyFromPath is not checked, so the list has count entries either way.
QList<QVExploreKey> Keys(int count, const char* extension) {
  QList<QVExploreKey> keys;
  keys.reserve(count);
  QVExploreService* service = QVExploreService::sharedInstance();
  for (int i = 0; i < count; ++i) {
    QVExploreKey key;
    service->keyFromPath(
        QVQtPath(
            QStringLiteral("/photos/folder/IMG_%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(extension))),
        &key);
    keys.append(key);
  }
  return keys;
}

void SwitchTo(const QString& id) {
  HMPluginSwitchInfo info(id);
  sBench->manager->switchToPluginID(info);
}

// Keys are built before the loop and so stay out of the timing. The selection is cleared
// afterwards so that later benchmarks do not inherit it.
void BM_SetPluginsEnabled(benchmark::State& state, const char* extension) {
  SwitchTo(HMConstants::kQVKTZPluginIDBrowse);
  sBench->modules.browse().selection = Keys(int(state.range(0)), extension);
  for (auto _ : state) sBench->manager->setPluginsEnabled(true, -1);
  sBench->modules.browse().selection.clear();
  state.SetLabel(extension);
}
BENCHMARK_CAPTURE(BM_SetPluginsEnabled, photos, "jpg")->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetPluginsEnabled, non_photos, "txt")
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// The first switch is untimed and puts browse in front, so every iteration starts and ends there
// and covers two switches.
void BM_BrowseEditRoundTrip(benchmark::State& state) {
  SwitchTo(HMConstants::kQVKTZPluginIDBrowse);
  for (auto _ : state) {
    SwitchTo(HMConstants::kQVKTZPluginIDProcess);
    SwitchTo(HMConstants::kQVKTZPluginIDBrowse);
  }
}
BENCHMARK(BM_BrowseEditRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Declared first, so it is destroyed last: the folder is removed only after bench and app are
  // gone.
  QTemporaryDir home;
  if (!moduletest::UseToolHome(home)) return 1;
  // Qt picks its platform when QApplication is constructed, so this must come before it; a value
  // already set wins.
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (HMHostConfig::sharedInstance()->initialize() != 0) return 1;
  QVExploreService::sRunning = true;
  Bench bench;
  sBench = &bench;
  bench.manager = HMPluginMgr::sharedInstance();
  // The steps run in this order, and the first non-zero code skips the rest.
  if (bench.manager->initialize() != 0 || bench.manager->loadPlugins() != 0 ||
      bench.manager->startupPlugins(&bench.host, &bench.toolBar) != 0)
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
