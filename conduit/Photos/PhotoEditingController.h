// The photo library's side of an editing session: whether stored adjustment data can be
// resumed, the start with the photo and its settings, and the finish that hands back the
// rendered JPEG and the adjustment data, or the cancel.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "QVExtCtrlr.h"

class PhotoEditingController {
 public:
  // Adjustment data as the photo library stores it: {formatIdentifier, formatVersion, data}.
  struct AdjustmentData {
    std::string formatIdentifier;
    std::string formatVersion;
    std::string data;
  };
  static constexpr const char* kFormatVersion = "10";

  explicit PhotoEditingController(std::string pluginID);
  ~PhotoEditingController();

  // True only for data of this plug-in's format and version that holds settings (not the
  // plug-in id alone, which marks an edit without settings).
  bool canHandleAdjustmentData(const AdjustmentData& adjustment) const;
  // The adjustment data a finished session stores: the settings, or the plug-in id's bytes.
  AdjustmentData adjustmentData() const;

  // Starts the session on the photo (its settings when they can be resumed): 0 or the code.
  int startContentEditing(const std::string& photoPath, const AdjustmentData* input, bool storeBuild,
                          const std::string& launchPath);
  // Waits until the application has ended the run, at most seconds: 0, or 60 on time-out.
  int waitForApplication(int seconds);
  // Hands back the JPEG and the adjustment data (both written atomically, only when a JPEG
  // arrived) and ends the session: 0, 2 when the run was cancelled, or another code.
  int finishContentEditing(const std::string& jpegPath, const std::string& adjustmentPath);
  void cancelContentEditing();

  // The run's result, the JPEG and the settings, as the application ended it.
  int runResult() const { return fRunResult; }
  bool hasJpeg() const { return !fJpeg.empty(); }

  static int readAdjustmentData(const std::string& path, AdjustmentData& out);
  static int writeAdjustmentData(const std::string& path, const AdjustmentData& adjustment);

 private:
  static void Completed(void* context, bool failed, CFDataRef jpeg, CFDataRef presetData);

  std::string fPluginID;
  QVExtCtrlrRef fCtrlr = nullptr;
  mutable std::mutex fLock;
  std::condition_variable fEnded;
  bool fDone = false;
  bool fFailed = false;
  int fRunResult = 0;
  std::string fJpeg;
  std::string fPresetData;
};
