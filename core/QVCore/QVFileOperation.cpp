// Exported file-operation handle functions.
#include "QVFileOperation.h"

#include "BaseFileOperation.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" {

QVFileOperationRef QVFileOperationCreate(void) {
  return QVGuardValue<QVFileOperationRef>(nullptr, [] { return (new BaseFileOperationMac)->Handle(); });
}

void QVFileOperationRetain(QVFileOperationRef operation) {
  if (!operation) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  BaseFileOperation::From(operation)->AddRef();
}

void QVFileOperationRelease(QVFileOperationRef operation) {
  if (!operation) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  BaseFileOperation::From(operation)->Release();
}

int QVFileOperationCopyItems(QVFileOperationRef operation, CFArrayRef items, CFURLRef destination) {
  if (!operation || !items || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return BaseFileOperation::From(operation)->copyItems(items, destination); });
}

int QVFileOperationMoveItems(QVFileOperationRef operation, CFArrayRef items, CFURLRef destination) {
  if (!operation || !items || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return BaseFileOperation::From(operation)->moveItems(items, destination); });
}

int QVFileOperationPerformOperations(QVFileOperationRef operation, QVProgressRef progress) {
  if (!operation) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return BaseFileOperation::From(operation)->performOperations(progress); });
}

}  // extern "C"
