// The small types of the host interface: preference tabs, start-up greetings, the modal states of
// editing and the density units of a new document.
#pragma once

#include <cstdint>

// The preferences dialog's tabs.
enum KTZPrefsTab : int {
  kKTZPrefsTabGeneral = 0,
  kKTZPrefsTabBrowse = 1,
  kKTZPrefsTabEdit = 2,
  kKTZPrefsTabSync = 3,
  kKTZPrefsTabPlugins = 4,
  kKTZPrefsTabAdvanced = 5
};

// The start-up greeting pages and where they are asked for.
enum EKTZStartupGreeting : int {
  kKTZStartupGreetingNone = 0,
  kKTZStartupGreetingWelcome = 1,
  kKTZStartupGreetingWhatsNew = 2
};
enum KTZStartupGreetingContext : int { kKTZStartupGreetingContextLaunch = 0, kKTZStartupGreetingContextMenu = 1 };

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
