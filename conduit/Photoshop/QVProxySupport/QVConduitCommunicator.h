// The client of the conduit protocol: finds or starts the application, asks which operation it
// takes, sends the photos, waits for the session's end and collects the files it wrote.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "CBaseCore.h"

class CHTTPMessage;
typedef struct __QVProduct* QVProductRef;

class QVConduitCommunicator : public CBaseCore {
 public:
  // The application's save format from "file_save_info".
  enum FileType : int32_t { kFileNone = 0, kFileJPEG = 2, kFileTIFF = 3, kFilePSD = 4 };

  QVConduitCommunicator();
  QVConduitCommunicator(const QVConduitCommunicator&) = delete;
  QVConduitCommunicator& operator=(const QVConduitCommunicator&) = delete;

  int Initialize(CFStringRef productKey, CFStringRef pluginID, CFStringRef host);
  int InitializeFromResource(int32_t resourceID, CFStringRef name, CFStringRef host);
  // The product key and module of a configuration file (new references); -1 when incomplete.
  static int readConfigInfoCopy(CFStringRef path, CFStringRef* outProductKey, CFStringRef* outPluginID);

  int connect();
  int processImages(CFArrayRef paths);

  CFStringRef savePath() const { return fSavePath; }
  CFArrayRef resultImages() const { return fResultImages; }
  void setBatchAction(int32_t action) { fBatchAction = action; }
  void setSessionTimeout(uint32_t seconds) { fSessionTimeoutS = seconds; }
  bool launched() const { return fLaunched; }

  // Save-path rules: whether the first photo's path needs another extension, and the path with it.
  bool needToModifySavePath(CFStringRef path, bool asLayers) const;
  CFStringRef createSavePath(CFStringRef path, bool asLayers) const;  // a new string
  void setFileType(int32_t type) { fFileType = type; }
  void setPluginID(CFStringRef id);

  static bool IsRawExtension(CFStringRef extension);
  static bool IsFujiExtension(CFStringRef extension);
  static bool IsRawPath(CFStringRef path);

  // The waits (milliseconds): between polls, for the application to be ready, without an answer.
  // Tests shorten them.
  uint32_t pollMs = 1000;
  uint32_t firstWaitMs = 500;
  uint32_t readyLimitMs = 120000;
  uint32_t silenceLimitMs = 30000;

 protected:
  ~QVConduitCommunicator() override;

 private:
  // One request on a new connection; the answer's dictionary (a new reference) or null.
  CFDictionaryRef exchange(CHTTPMessage& request, int* outError);
  CFDictionaryRef send(CFStringRef cmd, CFDictionaryRef params, int* outError);
  uint16_t GetPort();
  bool PingDovraLayers();
  bool LaunchDovraLayers();
  uint16_t EstablishConnection(int tries);
  uint16_t ConnectToDovraLayers(bool waitReady);
  int GetLayersAppReadyStatus();
  bool WaitForLayersAppReady();
  int GetLayersConduitStatus();
  int WaitForLayersToComplete();
  int AskDovraLayersForMode();
  int GetFileSaveInfo();
  int editSingleImage(CFArrayRef paths);
  int openAsLayers(CFArrayRef paths);
  int runBatch(CFArrayRef paths, CFStringRef command);
  int getResultPathsCopy(CFArrayRef* outPaths);
  int processBatch(CFStringRef command);
  int setAutoQuitState(bool state);
  int quitPellora();
  bool isLayers() const;
  bool isHDR() const;
  CFStringRef extensionFor(bool asLayers) const;
  void setSavePath(CFStringRef path);
  CFMutableArrayRef makeResultImages();
  void sleepMs(uint32_t ms) const;

  QVProductRef fProduct = nullptr;
  CFStringRef fPluginID = nullptr;
  CFStringRef fHost = nullptr;
  CFStringRef fToken = nullptr;
  int32_t fFileType = kFileNone;
  CFStringRef fSavePath = nullptr;
  CFMutableArrayRef fResultImages = nullptr;
  bool fLaunched = false;
  int32_t fLaunchedPID = 0;
  // Set from the process watcher's thread when the launched application ends.
  std::shared_ptr<std::atomic<bool>> fGone = std::make_shared<std::atomic<bool>>(false);
  int32_t fBatchAction = 0;
  uint32_t fSessionTimeoutS = 3600;
  // CFArrayRef of the photos of the request that is sent (borrowed while processImages runs).
  CFArrayRef fPaths = nullptr;
};
