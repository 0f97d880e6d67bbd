// The services the launch reaches around the application object: display and video-memory
// set-up, the crash signal handler, the log, crash reports, locale and the cloud store's name.
// The entry point and the launch chain call them through here only.
#pragma once

#include <QString>

class QWidget;
class QEvent;
class QObject;

namespace HMLaunchServices {

// ---- before the application object exists ----
// The crash signal handler for SIGSEGV and SIGBUS.
void installCrashHandler();
// High-resolution display support on or off, the monitors' density set-up, the video memory
// and the core view, in that order.
void configureDisplay(bool highDpi);

// ---- inside the application object ----
// Opens the log and writes the launch lines.
void initializeLogging();
// Starts the crash reporter with the user's identity.
void initializeCrashReporting();
// Stops it after the event loop.
void shutdownCrashReporting();
// Stores the crash reporter's user information an event carries (false: not such an event).
bool saveCrashReportUserInfo(QEvent* event);
// The screen lines of the log.
void logScreenInfo();
// The default locale, translators and core texts; languageFlags holds the ten language switches
// in the order German, Spanish, French, Italian, Japanese, Korean, Dutch, Russian, Portuguese,
// Chinese. owner keeps the translators.
void initializeLocale(const bool languageFlags[10], QObject* owner);

// ---- the main window ----
// Routes Qt's messages into the log.
void installMessageHandler();
// Creates the bad-file tracker, which opens its data folder for the crash handler.
void createBadFileTracker();

// ---- the settings reset ----
// The folder name of the cloud store inside the application-data folder.
QString cloudDatastoreName();

}  // namespace HMLaunchServices
