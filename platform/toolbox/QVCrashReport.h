// The toolbox's crash reporter as the application sees it: who the user is, the edition and the
// consent, from start-up to shut-down. This stand-in keeps the values in memory only: there is
// no vendor crash upload, no analytics and no update check.
#pragma once

#include <QString>

// A null string means "not given" (an empty one is a given, empty value).
void QVCrashReportSetUserName(const QString& name);
void QVCrashReportSetUserEmail(const QString& email);
// Starts the reporter with the anonymous usage id, the product key, the edition's mode (0 normal,
// 1 store build, 2 beta), the kind of edition and whether the user consented to reports.
void QVCrashReportStartup(const QString& usageID, const QString& productKey, int mode, int editionKind, bool consent);
void QVCrashReportShutdown();
// Whether a crash report was sent since the last run: never, as nothing is sent.
bool QVCrashReportDidSendCrashReport();
// Crashes the process on purpose (SIGSEGV), for trying the crash handling.
[[noreturn]] void QVCrashReportTestCrash();

// What the reporter was told, for tests.
struct QVCrashReportState {
  bool running = false;
  int startups = 0;
  int shutdowns = 0;
  QString userName;
  QString userEmail;
  QString usageID;
  QString productKey;
  int mode = 0;
  int editionKind = 0;
  bool consent = false;
};
QVCrashReportState QVCrashReportGetState();
// Forgets everything (tests).
void QVCrashReportReset();
