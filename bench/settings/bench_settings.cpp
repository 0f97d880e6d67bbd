// What the settings add to start-up: the settings object's first use on an empty and on a
// full store, saveToDisk with every key set, and beside them a bare QSettings reading the
// same file and converting every key (the least any store of these keys costs).
// What they add to a keyword-AI scan: the five options a photo's scan reads, on four workers
// while the main thread runs write cycles, beside one QSettings per worker thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZSettings.h"

namespace {

QTemporaryDir* sHome = nullptr;

void Prepare() {
  if (sHome) return;
  sHome = new QTemporaryDir();
  setenv("ZELK_HOME", sHome->path().toUtf8().constData(), 1);
  HMHostConfig::sharedInstance()->initialize();
}

void RemoveStore() {
  HMSettings probe;
  if (probe.store()) QFile::remove(probe.store()->fileName());
}

void FirstUseEmptyStore(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    RemoveStore();
    state.ResumeTiming();
    HMSettings settings;
    settings.load();
    benchmark::DoNotOptimize(settings.showDebug());
  }
}
BENCHMARK(FirstUseEmptyStore)->Unit(benchmark::kMillisecond);

void FirstUseFullStore(benchmark::State& state) {
  Prepare();
  {
    HMSettings settings;
    settings.load();
    settings.saveToDisk();
  }
  QString file;
  {
    HMSettings probe;
    file = probe.store()->fileName();
  }
  int bump = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A newer time stamp makes QSettings read the file again instead of its process cache.
    QFile f(file);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(++bump), QFileDevice::FileModificationTime);
    f.close();
    state.ResumeTiming();
    HMSettings settings;
    settings.load();
    benchmark::DoNotOptimize(settings.showDebug());
  }
}
BENCHMARK(FirstUseFullStore)->Unit(benchmark::kMillisecond);

void SaveToDiskEveryKey(benchmark::State& state) {
  Prepare();
  HMSettings settings;
  settings.load();
  int i = 0;
  for (auto _ : state) {
    settings.setMaskingBrushSize(++i % 100);
    benchmark::DoNotOptimize(settings.saveToDisk());
  }
}
BENCHMARK(SaveToDiskEveryKey)->Unit(benchmark::kMillisecond);

// Peer: a bare QSettings over the same full file, reading and converting every key.
void BareQSettingsReadEveryKey(benchmark::State& state) {
  Prepare();
  QString file;
  {
    HMSettings settings;
    settings.load();
    settings.saveToDisk();
    file = settings.store()->fileName();
  }
  for (auto _ : state) {
    QTemporaryDir copyFolder;  // a fresh file each time: QSettings keeps one cache per file
    QString copy = copyFolder.path() + "/copy.conf";
    QFile::copy(file, copy);
    QSettings bare(copy, QSettings::IniFormat);
    int n = 0;
    for (const QString& key : bare.allKeys()) n += bare.value(key).toString().size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BareQSettingsReadEveryKey)->Unit(benchmark::kMillisecond);

constexpr int kScanWorkers = 4;
constexpr int kPhotosPerWorker = 2000;

// Four workers each "scan" kPhotosPerWorker photos (read reads one photo's options) while the
// main thread runs write cycles; one iteration is the whole scan. Items: photos.
template <class MakeReader>
void RunScan(benchmark::State& state, MakeReader makeReader) {
  Prepare();
  HMSettings* settings = HMSettings::sharedInstance();
  for (auto _ : state) {
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kScanWorkers; ++w)
      workers.emplace_back([&] {
        auto read = makeReader();
        int on = 0;
        for (int photo = 0; photo < kPhotosPerWorker; ++photo) on += read();
        benchmark::DoNotOptimize(on);
        done.fetch_add(1);
      });
    while (done.load() < kScanWorkers) settings->writeSettings();
    for (std::thread& worker : workers) worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kScanWorkers * kPhotosPerWorker);
}

void KeywordAIScanReads(benchmark::State& state) {
  RunScan(state, [] {
    HMSettings* s = HMSettings::sharedInstance();
    return [s] {
      return int(s->getEnableKeywordAI()) + s->getKeywordAI_UseGPS() + s->getKeywordAI_ScanFaces() +
             s->getKeywordAI_ScanHistogramProperties() + s->getKeywordAI_ScanObjects();
    };
  });
}
BENCHMARK(KeywordAIScanReads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: Qt's reentrant route, one QSettings per worker over the same file, no shared lock.
void KeywordAIScanReadsQSettingsPerThread(benchmark::State& state) {
  RunScan(state, [] {
    auto own = std::make_shared<QSettings>(HMSettings::sharedInstance()->store()->fileName(), QSettings::IniFormat);
    return [own] {
      return int(own->value("EnableKeywordAI", true).toBool()) + own->value("KeywordAI_UseGPS", true).toBool() +
             own->value("KeywordAI_ScanFaces", true).toBool() +
             own->value("KeywordAI_ScanHistogramProperties", true).toBool() +
             own->value("KeywordAI_ScanObjects", true).toBool();
    };
  });
}
BENCHMARK(KeywordAIScanReadsQSettingsPerThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
