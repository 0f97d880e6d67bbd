// Result codes the framework's readers, writers and metadata codecs return, by name, and the
// one way they log a failure. Every source takes them from here, so that sources compiled
// together never define them twice.
#pragma once

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVProgress.h"

inline constexpr int kFailed = kQVResultGeneric;           // -1
inline constexpr int kNoMemory = kQVResultNotCreated;      // 1002
inline constexpr int kBadParam = kQVResultBadParam;        // 1005
inline constexpr int kCancelled = kQVResultCancelled;      // 1007
inline constexpr int kNoImage = kQVResultMissingEntry;     // 1016
inline constexpr int kUnsupported = kQVResultUnsupported;  // 1025
inline constexpr int kTooLarge = 1039;

// Logs a failure (anything but success and cancellation) and hands the code back.
inline int Logged(int code) {
  if (code != 0 && code != kCancelled) QV_LOG_EVENT(code);
  return code;
}

// A progress update, which the caller may answer with cancellation; no progress, no answer.
inline int ProgressStep(QVProgressRef progress, int32_t value) {
  return progress ? QVProgressDoProgressUpdateStage(progress, value) : 0;
}
