// Exported entry to the shared thread pool.
#include "QVThreadPool.h"

#include "CBaseThreadPool.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" int QVThreadPoolPush(QVThreadPoolProc proc, void* context) {
  if (!proc) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    int err = CBaseThreadPool::GetSharedInstance()->Push(proc, context);
    QV_LOG_EVENT(err);
    return err;
  });
}
