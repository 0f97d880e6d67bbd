/* Process services: who and where this process is (ids, main thread, versions, machine),
   other applications (launch, find, watch, kill), code loading and main-thread jobs. */
#ifndef QVCORE_QVPROCESS_H
#define QVCORE_QVPROCESS_H

#include <stddef.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* A main-thread job: called on the main thread with its context and parameter dictionary. */
typedef void (*QVMainThreadProc)(void* context, CFDictionaryRef params);
/* Called once when a watched application terminates. */
typedef void (*QVProcessTerminationProc)(void* context);

/* Launch flags of QVProcessLaunchApplication2; other bits are ignored.
   Async (either bit): every launch here returns as soon as the program runs.
   NewInstance: start a second process even when the application runs already. Without it, a
     launch with neither documents nor arguments finds a running process of this user started
     from the same program and hands out its id instead of starting another; a launch that
     carries documents or arguments always starts a process, since a running one cannot be
     given them here.
   Hidden: has no meaning on Linux and is ignored; the launched program shows what it shows
     (there is no system-wide hiding or activation of applications to ask for). */
enum {
  kQVProcessLaunchAsync = 0x1,
  kQVProcessLaunchAsyncPassThrough = 0x10000,
  kQVProcessLaunchNewInstance = 0x80000,
  kQVProcessLaunchHidden = 0x200
};

/* ---- identity and threads ---- */
/* Records the calling thread as the main thread on the first call; returns 0. */
QV_EXPORT int QVProcessInit(void);
QV_EXPORT int32_t QVProcessGetPID(void);
/* True when no process at all has the id (what one of that id left has no owner any more);
   false for ids 0 and below and for running processes of any user. */
QV_EXPORT bool QVProcessHasEnded(int32_t pid);
/* The kernel id of the calling thread (the same number as QVThreadGetCurrentThreadID). */
QV_EXPORT uint32_t QVProcessGetCurrentThreadID(void);
/* True on the process's initial thread. */
QV_EXPORT bool QVProcessGetIsMainThread(void);
QV_EXPORT uint32_t QVProcessGetMainThreadID(void);
QV_EXPORT void QVProcessSetGPUThreadID(uint32_t threadID);
QV_EXPORT uint32_t QVProcessGetGPUThreadID(void);
QV_EXPORT bool QVProcessGetIsGPUThread(void);
QV_EXPORT void QVProcessSetQVFilterThreadID(uint32_t threadID);
QV_EXPORT uint32_t QVProcessGetQVFilterThreadID(void);
QV_EXPORT bool QVProcessGetIsQVFilterThread(void);

/* ---- main-thread jobs ---- */
/* Both take over the caller's reference to params (may be NULL) and return 0. With wait
   non-zero, RunOnMainThread2 returns only after proc has run; called on the main thread it
   runs the pending jobs at once. Posting with wait from a thread the main thread waits for
   deadlocks. */
QV_EXPORT int QVProcessRunOnMainThread(QVMainThreadProc proc, void* context, CFDictionaryRef params);
QV_EXPORT int QVProcessRunOnMainThread2(QVMainThreadProc proc, void* context, CFDictionaryRef params, uint32_t wait);

/* ---- other applications ---- */
/* arguments: file URLs (documents) and strings (command-line arguments). Returns 0 and the
   new process id, or the system error number of the failed launch. */
QV_EXPORT int QVProcessLaunchApplication2(CFURLRef application, CFArrayRef arguments, uint32_t flags, int32_t* outPID);
QV_EXPORT int QVProcessLaunchApplication(CFURLRef application, CFArrayRef arguments);
/* The process id of a running application of this user with that identifier, 0 when none. */
QV_EXPORT int32_t QVProcessGetPIDWithAppID(CFStringRef bundleID);
/* A new set of CFNumbers (32-bit) with the ids of this user's running applications. */
QV_EXPORT CFSetRef QVProcessGetPIDSCopy(void);
/* Sends SIGKILL; 0 or -1. */
QV_EXPORT int QVProcessKill(int32_t pid);
/* Calls proc(context) once when the process ends; a process that does not run is not
   watched and proc is never called. Returns 0, or 1005 for a null proc. */
QV_EXPORT int QVProcessWatchProcessTermination(uint32_t pid, QVProcessTerminationProc proc, void* context);

/* ---- loading code ---- */
/* Each returns 0, or -1 with a NULL out value. Only absolute paths and plain library names
   (no slash) are loaded, and a file or folder that others may change is refused. */
QV_EXPORT int QVProcessLoadFramework(CFURLRef bundleURL, CFBundleRef* outBundle);
QV_EXPORT int QVProcessGetFunctionPointForName(CFBundleRef bundle, CFStringRef name, void** outFunction);
QV_EXPORT int QVProcessLoadDylib(CFURLRef fileURL, void** outLibrary);
QV_EXPORT int QVProcessGetDylibFunctionPointForName(void* library, CFStringRef name, void** outFunction);
QV_EXPORT int QVProcessUnloadDylib(void* library);
/* 0 (library NULL when no loaded bundle has the identifier), or the system error number. */
QV_EXPORT int QVProcessOpenFrameworkAgain(CFStringRef bundleID, void** outLibrary);

/* ---- the OpenMP runtime's waiting ---- */
/* Called first thing in main, before any thread starts, by a program that develops raws. The
   OpenMP runtime (loaded with Qt Core, used by LibRaw's loops) reads its waiting policy once, as
   it is loaded; by default its idle threads spin for milliseconds between loops, taking processors
   from the program's own work. When neither OMP_WAIT_POLICY nor GOMP_SPINCOUNT is set, this
   executes the program again (the same file and arguments, OMP_WAIT_POLICY=passive added) and
   does not return. It returns when either is set by whoever started the program (their choice
   stands), when the process may run on one processor only (the runtime's team is then the calling
   thread alone), when the program is the restarted one (the variable is taken out of its environment
   again, so that programs it starts see the environment it was given), or when the program could
   not be executed again. */
QV_EXPORT void QVProcessPassiveOpenMPWaits(char** argv);

/* ---- the allocator's arenas ---- */
/* Called first thing in main by a program with many threads. The C library gives each thread
   that allocates an arena of its own, up to eight for every processor of the machine, and an
   arena keeps the memory freed in it; threads that share one arena per processor the process may
   use hold less of it for the same work. Returns that count as set, or 0 when it was left alone:
   MALLOC_ARENA_MAX or the tunable glibc.malloc.arena_max set by the starter (their choice
   stands), or the allocator refused it. */
QV_EXPORT int32_t QVProcessLimitMallocArenas(void);

/* ---- machine and memory ---- */
/* The logical processors the process may run on (online ones within its affinity), at least 1. */
QV_EXPORT int32_t QVProcessGetNumProcessors(void);
/* The physical cores among those processors, at least 1. */
QV_EXPORT int32_t QVProcessGetNumPhysicalProcessors(void);
QV_EXPORT int64_t QVProcessGetActualPhysicalMem(void);
/* Physical memory less locked memory, in bytes; -1 when the kernel does not tell. */
QV_EXPORT int64_t QVProcessGetPhysicalMem(void);
/* Free memory in bytes; -1 when the kernel does not tell. */
QV_EXPORT int64_t QVProcessGetAvailableMem(void);
/* Memory that work may take without swapping: free memory with the caches the kernel can give
   back (its MemAvailable), in bytes; -1 when the kernel does not tell. */
QV_EXPORT int64_t QVProcessGetReclaimableMem(void);
/* The address space this process may still map under its limit (RLIMIT_AS, as ulimit -v sets it,
   less what is mapped now and what is reserved); -1 when it has no limit. */
QV_EXPORT int64_t QVProcessGetAddressSpaceLeft(void);
/* Holds bytes of the address space left for a piece of work about to map them, so that work
   started at the same time counts on the rest only: true when they fit (always without a limit),
   after waiting for other reservations to be released when they fit only without those; false,
   with nothing reserved, when they do not fit even so. Each true is matched by one
   QVProcessReleaseAddressSpace. */
QV_EXPORT bool QVProcessReserveAddressSpace(int64_t bytes);
QV_EXPORT void QVProcessReleaseAddressSpace(int64_t bytes);
/* Page-aligned zero-filled memory; NULL on failure. */
QV_EXPORT void* QVProcessAllocateVirtualMemory(size_t size);
QV_EXPORT void QVProcessFreeVirtualMemory(void* memory, size_t size);
/* A new string with the machine model; NULL when the machine does not tell. */
QV_EXPORT CFStringRef QVProcessGetCopyHWMachineModel(void);

/* ---- environment and bundle ---- */
/* True when the environment holds the variable APP_SANDBOX_CONTAINER_ID (any value, empty
   too). Tested on the first call only; later changes of the environment do not change the
   answer. A sandboxed process keeps its application-support folders in the group container
   (see QVFileMgr.h, folder types 0, 1, 2 and 17) and finds servers and the helper through
   service discovery instead of port files (QVProduct.h). */
QV_EXPORT bool QVProcessGetSandboxed(void);
/* Borrowed. */
QV_EXPORT CFStringRef QVProcessGetUserName(void);
/* A new mutable array of the process arguments without the program path. */
QV_EXPORT CFMutableArrayRef QVProcessGetCmdLineCopy(void);
/* A new URL of the main bundle. */
QV_EXPORT CFURLRef QVProcessCreateCurrentProcessPath(void);
/* Borrowed strings, NULL when the bundle has no such value. */
QV_EXPORT CFStringRef QVProcessGetAppVersion(void);
QV_EXPORT uint32_t QVProcessGetAppVersionBCD(void);
QV_EXPORT int32_t QVProcessGetBuildNumber(void);
QV_EXPORT CFStringRef QVProcessGetBuildString(void);
QV_EXPORT CFStringRef QVProcessGetBranchName(void);
QV_EXPORT CFStringRef QVProcessGetCopyrightString(void);

/* ---- diagnostics ---- */
/* Logs the calling thread's call stack, at most maxDepth (and 128) frames. */
QV_EXPORT void QVProcessDumpStack(const char* title, int maxDepth);

QV_EXTERN_C_END

#endif
