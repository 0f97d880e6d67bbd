// The resize module's menu bar: File, Edit, Photo, Settings, View, Window and Help, every entry
// under a numeric key, its shortcut and its handler; before a menu shows each entry is enabled by
// the validation table for the module's state, and the menus and their entries are traced.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

class GDMenuView : public QObject {
  Q_OBJECT

 public:
  enum MenuKey : int {
    kFileMenu = 0,
    kEditMenu,
    kPhotoMenu,
    kSettingsMenu,
    kViewMenu,
    kWindowMenu,
    kHelpMenu,
    kApplyPresetMenu,
    kUpdatePresetMenu,
    kDeletePresetMenu,
    kBackgroundMenu,
    kRenamePresetMenu,
    kExportPresetMenu,
    kProfilesMenu,
    kIntentMenu,
  };
  enum ActionKey : int {
    kFileApply = 38,
    kFileCancel = 39,
    kFileQuickExport = 40,
    kFileExport = 41,
    kFileExportWithPrevious = 42,
    kEditUndo = 46,
    kEditRedo = 47,
    kEditCopySettings = 49,
    kEditPasteSettings = 50,
    kPhotoPastePrevious = 51,
    kPhotoSyncSettings = 52,
    kPhotoResetSize = 53,
    kPhotoResetAll = 54,
    kPhotoRotateCW = 55,
    kPhotoRotateCCW = 48,
    kViewZoomIn = 56,
    kViewZoomOut = 57,
    kViewFit = 58,
    kViewActualPixels = 59,
    kViewCompare = 62,
    kViewBackgroundBlack = 64,
    kViewBackgroundGrey = 65,
    kViewBackgroundWhite = 67,
    kViewSoftProof = 68,
    kViewGamutWarning = 69,
    kViewSimulatePaper = 75,
    kViewImportProfile = 73,
    kViewProofEntry = 74,  // the entries of the profile and intent submenus
    kSettingsSavePreset = 70,
    kSettingsImportPresets = 71,
    kSettingsPresetEntry = 72,  // the entries of the three preset submenus
    kWindowFilmstrip = 80,
    kHelpOnlineHelp = 93,
    kHelpCheckForUpdates = 97,
    kHelpImprove = 100,
    kHelpShowLog = 101,
    kHelpAbout = 102,
    kHelpTestCrashReport = 106,  // debug builds only
  };

  // What the entries' states are read from when a menu shows.
  struct State {
    int modal = 0;  // KTZModalState; 0: none
    bool open = false;
    bool canUndo = false, canRedo = false;
    bool canPaste = false;
    bool hasPrevious = false;
    bool othersSelected = false;  // photos besides the one shown are selected in the filmstrip
    bool hasPresets = false;
    bool exportAllowed = true;
    bool hasPreviousExport = false;  // presets of an earlier export are remembered
    bool compare = false;
    int background = 1;  // 0 black, 1 grey, 2 white
    bool filmstripShown = false;
    bool autoUpdate = false;
    bool softProof = false, gamutCheck = false, simulatePaper = false;
  };
  // The proof the profile and intent submenus show when they open.
  struct Proof {
    QString profile;
    int intent = 1;  // 1 perceptual, 2 relative colorimetric
    QStringList iccProfiles, printerProfiles;
  };

  // The validation table: whether the entry of that key is enabled in that state. Help is always
  // on (Check for Updates only where the edition updates itself); in a modal state everything else
  // is off, the preset entries included.
  static bool enabledFor(int key, const State& state);

  explicit GDMenuView(QObject* parent = nullptr);
  ~GDMenuView() override;

  // Builds the menus once (a second call builds nothing): 0. Handlers run on the entries'
  // triggers, each only when the table enables it in the state of that moment (a shortcut in a
  // modal state is ignored). presetEntries lists the resize presets (id, name) for the submenus.
  // With debugEntries (a debug build showing its debug entries) Help also offers the crash-report
  // test entry.
  int initializeMenus(const QString& productName, bool analytics, bool debugEntries = false);
  void destroyMenus();
  bool built() const { return !fMenus.isEmpty(); }
  void setHandler(int key, std::function<void()> handler) { fHandlers.insert(key, std::move(handler)); }
  void setPresetHandler(int menu, std::function<void(const QString& id)> handler) {
    fPresetHandlers.insert(menu, std::move(handler));
  }
  void setStateProvider(std::function<State()> provider) { fState = std::move(provider); }
  void setPresetsProvider(std::function<QList<QPair<QString, QString>>()> provider) {
    fPresets = std::move(provider);
  }

  // The bar's seven menus in order.
  QList<QMenu*> menusInBarOrder() const;
  QMenu* menu(int key) const { return fMenus.value(key); }
  QAction* action(int key) const { return fActions.value(key); }
  // Every entry's enabled state and check mark from the state now.
  void validate();
  // Every entry enabled, so that its shortcut reaches trigger (while no menu shows).
  void enableShortcuts();
  // Runs an entry's handler when the table enables it now; false when it is refused.
  bool trigger(int key);
  // The soft-proof entries at the end of View: Enable Soft Proofing, Gamut Warning, the Profiles
  // and Intent submenus and Simulate Paper and Ink (an edition that proofs). Once.
  void addSoftProofMenus();
  void setProofProvider(std::function<Proof()> provider) { fProof = std::move(provider); }
  // A profile chosen by its name, an intent by its number; each when the table enables it.
  void setProfileHandler(std::function<void(const QString& name)> handler) { fProfileHandler = std::move(handler); }
  void setIntentHandler(std::function<void(int intent)> handler) { fIntentHandler = std::move(handler); }
  // Runs the preset command of a preset submenu (menu) on a preset, as its entry does: false when
  // the table refuses the preset entries now or the submenu has no command.
  bool triggerPreset(int menu, const QString& id);
  // "resize: menu title MENU X Y W H" for each title on the bar (test tooling, with the trace on).
  void traceTitles(QWidget* bar) const;

 private:
  QAction* add(QMenu* menu, int key, const QString& text, const QKeySequence& shortcut = {});
  void fillPresets(int menuKey);
  void fillProfiles();
  void fillIntents();
  void traceShown(QMenu* menu) const;

  QMap<int, QMenu*> fMenus;
  QMap<int, QAction*> fActions;
  QMap<int, std::function<void()>> fHandlers;
  QMap<int, std::function<void(const QString&)>> fPresetHandlers;
  std::function<State()> fState;
  std::function<QList<QPair<QString, QString>>()> fPresets;
  std::function<Proof()> fProof;
  std::function<void(const QString&)> fProfileHandler;
  std::function<void(int)> fIntentHandler;
};
