// The program's entry: prepares the process before the application object exists, refuses a
// second instance of the product, runs the application and tears the process-wide services down.
#pragma once

#include <QStringList>

// The process's exit code: the edition configuration's code when it fails; 0 when another
// instance runs and took this start's files; 1 when another instance runs but did not answer
// (the files were not opened, which standard error says); otherwise the application's result.
int HMMain(int argc, char** argv);

// High-resolution display support stays on unless one argument (the program path included, and
// only with at least two arguments) is exactly "--disable-highdpi".
bool HMMainHighDpiEnabled(int argc, char** argv);

// The line of a second start whose files the running instance did not take.
QString HMMainNotDeliveredLine(const QString& productName, const QStringList& arguments);

// Tests: each step of HMMain is reported to the observer first ("QVAccelerateInit",
// "installCrashHandler", "configureDisplay", "HMHostConfig", "setFactoryContentLocation",
// "QVConfig", "singleInstance", "run", "QVAccelerateShutdown"); null stops the reports.
void HMMainSetStepObserver(void (*observer)(const char* step));
