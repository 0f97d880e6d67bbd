// The capture companion's message that a camera task failed: which task and the error
// code, whose upper 16 bits hold the normal error number.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <cstdint>

#include "CHTTPMessageRecords.h"

class CCameraMsgTaskFailed : public CBaseMsg {
 public:
  // The tasks a failure names.
  enum TaskCmd : int32_t {
    kTakePicture = 0,
    kUpdateProperty = 1,
    kStartLiveView = 2,
    kStopLiveView = 3,
    kDownloadLiveView = 5,
    kShutdown = 6,
    kUpdateProperties = 7,
    kExtendShutdownTimer = 8,
    kBulbStart = 9,
    kBulbEnd = 10,
    kRemoveDeletedImages = 11,
    kDeleteImage = 12,
    kDownloadImages = 13,
    kUpdateShotsAvailable = 14,
    kIdle = 15,
    kInitiateLiveViewAF = 16,
    kAutoBracket = 17,
    kBurstMode = 22,
    kShutterButton = 23,
  };

  CCameraMsgTaskFailed();  // empty, named "task_failed"
  explicit CCameraMsgTaskFailed(CFDictionaryRef fields);

  void SetTaskCmd(int32_t task) { SetField(CFSTR("task_cmd"), static_cast<int>(task)); }
  int32_t GetTaskCmd() const { return GetFieldInt(CFSTR("task_cmd")); }
  void SetError(int32_t error) { SetField(CFSTR("error"), static_cast<int>(error)); }
  int32_t GetError() const { return GetFieldInt(CFSTR("error")); }
  int32_t GetNormalError() const { return static_cast<int32_t>(static_cast<uint32_t>(GetError()) >> 16); }

  // The untranslated display text of a task ("Unknown" for one not listed).
  static const char* TaskText(int32_t task);
};
