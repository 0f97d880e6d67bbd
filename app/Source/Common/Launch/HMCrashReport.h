// Crash reports: the signal handler that records which photo files the faulting thread was
// reading, and the toolbox crash reporter's start with who the user is.
#pragma once

#include <signal.h>

#include <QString>

using HMCrashSignalHandler = void (*)(int, siginfo_t*, void*);

// Installs handler for SIGSEGV and then SIGBUS (SA_SIGINFO | SA_ONSTACK, empty mask), with an
// alternate signal stack for the calling thread so a stack overflow can still be handled; a
// null handler restores the default actions. Called first thing by the entry point.
void installMacCrashHandler(HMCrashSignalHandler handler);
// The handler. The first thread to fault restores the default actions, has the bad-file tracker
// write the files this thread was reading, and raises the signal again so the process ends with
// it (also when the signal came from kill and would not recur). A thread that faults while the
// first one is inside returns at once and faults again under the default action.
void osxCrashHandler(int signal, siginfo_t* info, void* context);

// Starts the toolbox crash reporter with the user's name and e-mail (null when empty), the
// usage id, the edition and the consent, and logs which of them are known. After the log opens.
void HMCrashInitializeReporting();
// Stores the name and e-mail the user entered for crash reports (used from the next start).
void HMCrashSaveUserInfo(const QString& userName, const QString& userEmail);
