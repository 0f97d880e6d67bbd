// The small types of the host interface: Help pages, preference tabs, start-up greetings, the
// modal states of editing and the density units of a new document.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The pages the Help menus lead to.
enum KTZHelpPage : int {
  kKTZHelpPageLearningHub = 0,
  kKTZHelpPageOnlineHelp = 1,
  kKTZHelpPageVideoTutorials = 2,
  kKTZHelpPageFeedback = 3
};
// The preferences dialog's page a module asks for: its own choice, the sync service's page or
// the "Auto Mark" page.
enum KTZPrefsTab : int { kKTZPrefsTabDefault = -1, kKTZPrefsTabDevivIzuvara = 5, kKTZPrefsTabAutoMark = 6 };

// The start-up greetings: the first-run greeting (kinds 1 and 5) and the learning hub (2); other
// kinds show nothing.
enum EKTZStartupGreeting : int {
  kKTZStartupGreetingNone = 0,
  kKTZStartupGreetingFirstRun = 1,
  kKTZStartupGreetingLearningHub = 2,
  kKTZStartupGreetingFirstRunAfterUpgrade = 5
};
// What goes with a greeting, copied whole: the text handed to the first-run greeting (the start
// module's id), a flag, and a callback.
struct KTZStartupGreetingContext {
  QString text;
  bool flag = false;
  std::function<void()> callback;
};

// The modal states of editing: what the window disables while a tool holds the edit. Other
// values may travel; the host treats them as its table's "any other" row.
enum KTZModalState : int {
  kKTZModalNone = 0,          // everything usable
  kKTZModalTool = 1,          // a tool holds the edit: the left panel and the right page are off
  kKTZModalDialog = 2,        // a dialog: only the right page stays on
  kKTZModalFooters = 3,       // the tool wells are off, the footers on
  kKTZModalFootersOther = 4,  // as 3, for the second kind of tool session
  kKTZModalRightPageOff = 5   // only the edit module's right page is off
};

// The units of a document's density: none, per inch, per centimetre.
typedef int32_t QVDensityUnits;
