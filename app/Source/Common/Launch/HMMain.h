// The program's entry: prepares the process before the application object exists, refuses a
// second instance of the product, runs the application and tears the process-wide services down.
#pragma once

#include <QStringList>

// The process's exit code: the edition configuration's code when it fails (said on standard
// error and, with a display, in a box: HMLaunchFailure); 0 when another
// instance runs and took this start's files; 1 when another instance runs but did not answer
// (the files were not opened, which standard error says); otherwise the application's result.
int HMMain(int argc, char** argv);

// High-resolution display support stays on unless one argument (the program path included, and
// only with at least two arguments) is exactly "--disable-highdpi".
bool HMMainHighDpiEnabled(int argc, char** argv);

// The machine-wide settings store the factory content's location is also looked up in:
// "Zelk/<product name>.conf" in the first folder of $XDG_DATA_DIRS (default /usr/local/share,
// then /usr/share) that holds it; with ZELK_HOME set only in "$ZELK_HOME/usr/share", so that
// nothing outside it is read. Empty when there is none.
QString HMMainSystemStorePath(const QString& productName);

// The factory content of a program run where it was built: the program's own folder when it
// holds a "Samples" folder (the build makes the sample photo there); empty otherwise.
QString HMMainOwnFactoryContent();

// The line of a second start whose files the running instance did not take.
QString HMMainNotDeliveredLine(const QString& productName, const QStringList& arguments);

// Tests: each step of HMMain is reported to the observer first ("QVAccelerateInit",
// "installCrashHandler", "configureDisplay", "HMHostConfig", "setFactoryContentLocation",
// "QVConfig", "singleInstance", "run", "QVAccelerateShutdown"); null stops the reports.
void HMMainSetStepObserver(void (*observer)(const char* step));
