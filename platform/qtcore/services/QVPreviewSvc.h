// The preview service as the launch, the bad-file tracker and the shutdown reach it: it keeps
// the configuration it is given, its pause state and its exclusion list. No previews are made
// here: it holds no jobs.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "QVQtPath.h"

class QVConfig;

// What the service asks of the catalogue about a photo it renders.
class IQVPreviewSvcMetadataTools {
 public:
  virtual ~IQVPreviewSvcMetadataTools() = default;
};

// The files the service must never decode (they crashed the application before).
class IQVPreviewSvcBadFilesProvider {
 public:
  virtual ~IQVPreviewSvcBadFilesProvider() = default;
  virtual QList<QVQtPath> badFiles() const = 0;
};

// The service's workers: a count left at 0, the threads of each worker class, and a callable
// the application may leave empty.
struct QVPreviewSvcClientConfig {
  int32_t fReserved = 0;
  QMap<int, int> fThreads;
  std::function<void()> fCallback;
};

// One preview the service announces (signals between threads carry it).
struct QVPreviewSvcInfo {
  QVQtPath path;
  QSize size;
  int32_t result = 0;
};
Q_DECLARE_METATYPE(QVPreviewSvcInfo)

class QVPreviewSvc {
 public:
  static constexpr const char* kConfigPreviewSvc = "preview_service";
  // The settings key under which the photo's current edit settings are found.
  static QString sCurrentSettingsKey;

  // Starts the service for the product with the working colour space. 0, or the result a test
  // forced for "QVPreviewSvc::initialize" (then no service exists).
  static int initialize(const QString& productKey, const QString& workingColorSpace);
  // The running service, or null.
  static QVPreviewSvc* sharedInstance();
  // Stops and removes the service. 0, or the result forced for "QVPreviewSvc::shutdown".
  static int shutdown();

  // Written by the launch: the largest preview and the memory cache (units of 1024 bytes).
  QSize fMaxPreviewSize;
  uint64_t fMemoryCacheSize = 0;

  // Takes the tools over (deleted with the service or the next tools).
  void setMetadataTools(IQVPreviewSvcMetadataTools* tools);
  void setBadFilesProvider(IQVPreviewSvcBadFilesProvider* provider);
  void loadConfig(QVConfig* config);
  void setFSMConfig(const QVPreviewSvcClientConfig& config);
  // Generation held back and let go again.
  void pause();
  void resume();
  bool isPaused() const;
  // Paths never rendered.
  void setExclusionList(const QList<QVQtPath>& paths);
  QList<QVQtPath> exclusionList() const;

  // What it was given, for tests.
  QString productKey() const;
  QString workingColorSpace() const;
  QMap<int, int> workerThreads() const;
  IQVPreviewSvcMetadataTools* metadataTools() const;
  IQVPreviewSvcBadFilesProvider* badFilesProvider() const;
  bool configLoaded() const;

 private:
  QVPreviewSvc(const QString& productKey, const QString& workingColorSpace)
      : fProductKey(productKey), fWorkingColorSpace(workingColorSpace) {}
  ~QVPreviewSvc();

  mutable QMutex fLock;
  QString fProductKey;
  QString fWorkingColorSpace;
  QVPreviewSvcClientConfig fClientConfig;
  std::unique_ptr<IQVPreviewSvcMetadataTools> fMetadataTools;
  IQVPreviewSvcBadFilesProvider* fBadFilesProvider = nullptr;
  bool fConfigLoaded = false;
  bool fPaused = false;
  QList<QVQtPath> fExclusions;
};
