// bench_windowtitle: the window title rebuilt on the real main window (shown offscreen, the
// full edition, the host test modules): in the edit module with a current document, and in
// browse with a location suffix; each rebuild changes the title, and one case leaves it as it is.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "DocMgrTestSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMOpenInfo.h"
#include "HostWindowHarness.h"
#include "ToolHome.h"

namespace {

moduletest::HostWindowHarness* sHarness = nullptr;
QTemporaryDir* sPhotos = nullptr;

// The one-minute load average, for the run's context.
std::string LoadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "unknown";
  return file.readAll().trimmed().toStdString();
}

// The edit module current with a photo open as its document; false when either failed.
bool EditWithDocument() {
  if (!sHarness->activate(HMConstants::kQVKTZPluginIDProcess)) return false;
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  if (manager->current()) return true;
  const QString path = sPhotos->filePath(QStringLiteral("DSC04711 holiday by the sea.jpg"));
  if (!docmgrtest::WriteJpeg(path, 64, 48)) return false;
  HMOpenInfo request{QVQtPath(path)};
  request.setActionNoUI(1);
  return manager->loadDocs(request) == 1 && manager->current() != nullptr;
}

// The title differs before each rebuild (set outside the timing), so the window system hears of
// every one, as when the current document or module changes.
void BM_TitleEditDocument(benchmark::State& state) {
  if (!EditWithDocument()) {
    state.SkipWithError("the edit module with a document could not be set up");
    return;
  }
  HMMainWindow& window = *sHarness->window();
  const QString stale = QStringLiteral("-");
  for (auto _ : state) {
    state.PauseTiming();
    window.setWindowTitle(stale);
    state.ResumeTiming();
    window.updateWindowTitle();
  }
  state.SetLabel(window.windowTitle().toStdString());
}

// The same rebuild when the title comes out as it was (Qt then tells the window system nothing).
void BM_TitleEditDocumentUnchanged(benchmark::State& state) {
  if (!EditWithDocument()) {
    state.SkipWithError("the edit module with a document could not be set up");
    return;
  }
  HMMainWindow& window = *sHarness->window();
  for (auto _ : state) window.updateWindowTitle();
  state.SetLabel(window.windowTitle().toStdString());
}

// Browse with a location suffix, changed before each rebuild.
void BM_TitleBrowseSuffix(benchmark::State& state) {
  if (!sHarness->activate(HMConstants::kQVKTZPluginIDBrowse)) {
    state.SkipWithError("browse could not be made current");
    return;
  }
  HMMainWindow& window = *sHarness->window();
  const QString suffixes[] = {QStringLiteral("Holidays 2026"), QStringLiteral("Family/Birthdays")};
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.setBrowseTitleSuffix(suffixes[i]);
    i ^= 1;
    state.ResumeTiming();
    window.updateBrowseWindowTitle();
  }
  state.SetLabel(window.windowTitle().toStdString());
  window.setBrowseTitleSuffix(QString());
}

BENCHMARK(BM_TitleEditDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleEditDocumentUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleBrowseSuffix)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  QTemporaryDir photos;
  if (!moduletest::UseToolHome(home) || !photos.isValid()) return 1;
  sPhotos = &photos;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication app(argc, argv);
  // The window and the process-wide module manager are left to the end of the process, like the
  // program's.
  auto* harness = new moduletest::HostWindowHarness(1);
  if (!harness->started()) return 1;
  sHarness = harness;
  harness->window()->show();
  QApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("load average", LoadAverage());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  docmgrtest::DocMgrRecorder::CloseAll();
  return 0;
}
