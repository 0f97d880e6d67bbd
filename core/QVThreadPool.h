/* The process-wide thread pool: runs a function with its context on a worker thread of
   its own, at once; the pool grows with demand and retires workers left idle. */
#ifndef QVCORE_QVTHREADPOOL_H
#define QVCORE_QVTHREADPOOL_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef void (*QVThreadPoolProc)(void* context);

/* Runs proc(context) on a pool worker; returns 0 (-108 when the job could not be made). */
QV_EXPORT int QVThreadPoolPush(QVThreadPoolProc proc, void* context);

QV_EXTERN_C_END

#endif
