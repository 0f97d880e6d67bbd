// The application log: opened at start-up with only its newest 20,000,000 bytes kept, the
// launch lines that name the build and the machine, the screen lines, and Qt's messages.
#pragma once

#include <QString>
#include <QtGlobal>

#include "QVCoreTypes.h"
#include "QVProduct.h"

#include <CoreFoundation/CFURL.h>

// The newest bytes of the log kept at each start.
inline constexpr qint64 kHMLogKeepBytes = 20000000;

// Opens the product's log ("<name> Log.txt"): cuts it, adds the file sink and writes the launch
// lines (an empty line, "Starting build: ", "LibRaw: ", "OS: ", "Model: ", "CPU 0: " when the
// processor can be named). Without a log path only a line on standard error says why. Called
// once by the application object's start-up, before the crash reporter starts.
void HMLogInitialize(QVProductRef product);
// Keeps only the newest kHMLogKeepBytes bytes of the file at url (created empty, 0600, when
// missing; never through a symbolic link). A file that cannot be opened is left alone. 0.
int HMLogTruncateFile(CFURLRef url);
// The screen lines under the source "ScreenInfo": the count, then one line per screen.
void HMLogScreenInfo();
// The Qt message handler (install with qInstallMessageHandler): every message goes to the log
// unchanged as the argument of "%s", under "Zelk*" in release builds and "Debug" otherwise.
void QDebugMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);
