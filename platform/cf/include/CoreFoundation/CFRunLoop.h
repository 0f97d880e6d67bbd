/* Minimal per-thread run loops of the CoreFoundation stand-in: run, stop, wake up and
   queue functions to run on a run loop's thread (posted to Qt for the main loop when a
   Qt application object exists). */
#ifndef ZELKCF_CFRUNLOOP_H
#define ZELKCF_CFRUNLOOP_H

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFString.h>

CF_EXTERN_C_BEGIN

typedef CFStringRef CFRunLoopMode;

typedef SInt32 CFRunLoopRunResult;
enum { kCFRunLoopRunFinished = 1, kCFRunLoopRunStopped = 2, kCFRunLoopRunTimedOut = 3, kCFRunLoopRunHandledSource = 4 };

CF_EXPORT const CFRunLoopMode kCFRunLoopDefaultMode;
CF_EXPORT const CFRunLoopMode kCFRunLoopCommonModes;

CF_EXPORT CFTypeID CFRunLoopGetTypeID(void);
/* Borrowed references; a thread's run loop lives as long as the thread (the main one forever). */
CF_EXPORT CFRunLoopRef CFRunLoopGetCurrent(void);
CF_EXPORT CFRunLoopRef CFRunLoopGetMain(void);
CF_EXPORT CFRunLoopMode CFRunLoopCopyCurrentMode(CFRunLoopRef rl);

/* Runs queued functions until CFRunLoopStop. */
CF_EXPORT void CFRunLoopRun(void);
/* Runs queued functions for up to seconds (0: only what is already queued). Returns
   kCFRunLoopRunHandledSource after the first function when returnAfterSourceHandled,
   kCFRunLoopRunStopped after CFRunLoopStop, kCFRunLoopRunTimedOut when the time ran out,
   kCFRunLoopRunFinished when seconds is 0 and nothing was queued. All modes behave alike. */
CF_EXPORT CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                                                Boolean returnAfterSourceHandled);
CF_EXPORT Boolean CFRunLoopIsWaiting(CFRunLoopRef rl);
CF_EXPORT void CFRunLoopWakeUp(CFRunLoopRef rl);
CF_EXPORT void CFRunLoopStop(CFRunLoopRef rl);

/* Queues fn(ctx) to run once on rl's thread. For the main run loop while a
   QCoreApplication exists it is posted to the Qt event loop; otherwise it runs the next
   time that thread runs CFRunLoopRun or CFRunLoopRunInMode. Callable from any thread. */
CF_EXPORT void CFRunLoopPerformFunction(CFRunLoopRef rl, void (*fn)(void* ctx), void* ctx);

CF_EXTERN_C_END

#endif
