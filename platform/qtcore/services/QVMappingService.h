// The map page's service as the launch and the shutdown reach it: its log level and the folder
// of its tile cache. No tiles are fetched here: the cache folder is made and stays empty.
#pragma once

#include <QMutex>

#include "QVQtPath.h"

class QVMappingService {
 public:
  // The service, made on first use. Any thread.
  static QVMappingService* sharedInstance();
  // Stops the service: the cache folder is forgotten (a later sharedInstance makes a fresh
  // one). 0, or the result a test forced for "QVMappingService::shutdown".
  static int shutdown();

  // Set by the launch from the debug configuration.
  int fLogLevel = 0;

  // Makes the cache folder (0700, never through a link) and keeps it. 0; 1005 for an empty
  // path; the system's error number; or the result forced for "QVMappingService::initializeCache".
  int initializeCache(const QVQtPath& folder);
  QVQtPath cacheFolder() const;

 private:
  mutable QMutex fLock;
  QVQtPath fCacheFolder;
};
