// The ordered stop of the application's long-lived services when it is about to quit: one
// fixed order on a worker thread under a progress window without Cancel, log lines with the
// milliseconds since the start around each step, never stopping early, once per process.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>

class QVBackgroundTaskMgr;
class QVDevivIzuvara;
class QVExploreService;
class QVNDCommonPresetMgr;
class QVPreviewSvc;
class QVSandboxMgr;
class QWidget;

class HMShutdownCmd : public QThread {
  Q_OBJECT

 public:
  // What the sequence stops, gathered before its worker starts: any of them may be absent
  // (null, or an empty stop), and the steps that need it are then skipped. The window's two
  // listeners and the copy buffer are reached through their stops. The analytics reports may be
  // empty.
  struct Sources {
    QWidget* window = nullptr;
    QVBackgroundTaskMgr* taskMgr = nullptr;
    QVNDCommonPresetMgr* commonPresetMgr = nullptr;
    std::function<void()> exploreListenerShutdown;
    std::function<void()> ndListenerShutdown;
    std::function<void()> copyBufferShutdown;
    QVExploreService* explore = nullptr;
    QVPreviewSvc* preview = nullptr;
    QVSandboxMgr* sandbox = nullptr;
    QVDevivIzuvara* sync = nullptr;
    std::function<void(const char* key)> trackFeatureStart;
    std::function<void(const char* key)> trackFeatureStop;
    std::function<void(const char* key, int64_t value)> trackFeatureValue;
  };
  using SourceProvider = std::function<Sources()>;

  // The stops of the services that live in folders above this one, given once as the program
  // starts (HMShutdownStops::install): a step whose stop is empty is skipped.
  struct ServiceStops {
    std::function<int()> sourcesModel;      // the browse sources' shared model, when it exists
    std::function<int()> previewDiscovery;  // the folder preview discovery
    std::function<void()> mergeManagers;    // the HDR and focus-stack managers
    std::function<void()> pixelCreator;     // the edit module's pixel creator
  };

  // Runs the whole sequence once and returns when every step has finished; a later call
  // returns at once. User-interface thread.
  static void shutdown();
  // How many times shutdown began (0 or 1).
  static std::atomic<int32_t> sShutdowns;

  // The gathering of the sources: by default the services' own (the window adds its parts
  // through its provider); tests replace it (an empty function restores the default).
  static void setSourceProvider(SourceProvider provider);
  static Sources defaultSources();
  static void setServiceStops(ServiceStops stops);
  // Tests: lets shutdown run again.
  static void resetForTesting() { sShutdowns = 0; }

  // The window and the wait on the user-interface thread, then the steps that belong there.
  void execute();

 protected:
  // The ordered steps, on the command's own thread.
  void run() override;

 private:
  HMShutdownCmd() = default;
  void trackExploreServiceAnalytics(QVExploreService* explore);
  // The progress window's stage text, queued from the worker: the window reads its stage on
  // this (the user-interface) thread, so it is also set here.
  Q_INVOKABLE void showStage(const QString& text);

  Sources fSources;
  int fProgress = 0;
};
