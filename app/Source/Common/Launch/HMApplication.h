// The application object: reads the command line, prepares the process's services, builds the
// main window and drives the launch as a chain of events it posts to itself (splash, did finish
// launching, the files given at launch, the raw self-test), then answers crash-report and quit events.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "ZarvoApplication.h"

class HMMainWindow;
class HMStartupHeartbeat;
class QVSplashScreen;

class HMApplication : public ZarvoApplication {
  Q_OBJECT

 public:
  // The language switches, in the order German, Spanish, French, Italian, Japanese, Korean,
  // Dutch, Russian, Portuguese, Chinese.
  static const char* const kGermanCommandLineArg;
  static const char* const kSpanishCommandLineArg;
  static const char* const kFrenchCommandLineArg;
  static const char* const kItalianCommandLineArg;
  static const char* const kJapaneseCommandLineArg;
  static const char* const kKoreanCommandLineArg;
  static const char* const kDutchCommandLineArg;
  static const char* const kRussianCommandLineArg;
  static const char* const kPortugueseCommandLineArg;
  static const char* const kChineseCommandLineArg;
  static constexpr int kLanguageCount = 10;
  // The local data stores inside the user's application-data folder.
  static const char* const kExploreServiceDatastoreName;
  static const char* const kNDServiceDatastoreName;
  static const char* const kMapCacheDatastoreName;
  // The splash stays up at least this long.
  static constexpr qint64 kMinimumSplashMs = 2001;
  // Shift, Alt and Meta: held at "did finish launching", they bring up the settings reset.
  static constexpr unsigned kResetModifierMask = 0x1a000000;

  HMApplication(int& argc, char** argv);
  ~HMApplication() override;

  // The whole life of the application; the exit code.
  int run();

  // 0 started on its own, 1 Photoshop, 2 Lightroom, 3 the photo library, 4 Affinity Photo,
  // 5 Corel Paint, 6 Capture One; the store build run by the photo library's proxy answers 3.
  static int launchedFromHost();
  static void setLaunchedFromHost(int host);
  // The launch log's text for a host code ("Standalone", "from Photoshop", …, "Undefined").
  static QString launchHostText(int host);
  bool launchedAsSinglePlugin() const { return fSinglePlugin; }
  // Started with "--one-plugin": by a host's helper for one run, after which it may leave.
  bool startedForHostRun() const { return fStartedForHostRun; }

  // What the command line set (read at construction).
  const QStringList& arguments() const { return fArguments; }
  bool languageFlag(int index) const { return index >= 0 && index < kLanguageCount && fLanguageFlags[index]; }
  const QString& rawTestArgument() const { return fRawTestArgument; }
  HMMainWindow* mainWindow() const { return fMainWindow; }

  // Starts the raw engine with the camera description files.
  void initializeLumora();
  // Offers the settings reset (held modifier keys at launch) and acts on the choice.
  void clearSettings();
  // The full reset: English, default settings, the local data stores deleted.
  void resetApp();

  // Finds the factory content's folder in the settings stores (the machine-wide one wins).
  static void setFactoryContentLocation();

  // The keyboard modifiers the launch reads at "did finish launching"; tests replace the query
  // (an empty function restores the system's).
  static void setModifierQuery(std::function<Qt::KeyboardModifiers()> query);
  // The splash's minimum time in milliseconds for launches that follow; tests whose launch does
  // not look at the splash shorten it (a negative value restores kMinimumSplashMs).
  static void setMinimumSplashMsForTesting(qint64 milliseconds);

 signals:
  // The machine is about to sleep, or woke up (the main window passes them to its previews).
  void computerWillSleep();
  void computerDidWake();
  // A disk or network volume holding catalogued folders came or went (the browse controller
  // refreshes its sources).
  void deviceConfigChanged();

 protected:
  bool event(QEvent* event) override;

 private:
  void ParseCommandLineArgs(const QStringList& arguments);
  void InitializeUI();
  bool HandleSplashEvent();
  bool HandleDidFinishLaunchingEvent();
  bool HandleOpenFilesEvent();
  bool HandleQuitEvent();
  // The command-line raw test over the folder of "--rawtest=": its exit status.
  int RunRawTest();

  QElapsedTimer fLaunchTimer;
  QVSplashScreen* fSplashScreen = nullptr;
  HMMainWindow* fMainWindow = nullptr;
  bool fSinglePlugin = false;
  bool fStartedForHostRun = false;
  bool fLanguageFlags[kLanguageCount] = {};
  QStringList fArguments;
  QString fRawTestArgument;
  bool fMainWindowShown = false;
  bool fQuitRequested = false;
  // The exit status of a launch that failed after the splash (0: none failed).
  int fLaunchFailureStatus = 0;
  HMStartupHeartbeat* fHeartbeat = nullptr;
};
