// The light browser module of the single-module editions: its start page as the light-browser
// environment, a File and a Help menu, and the first-run decision; its commands go to BLCtrlr.
#pragma once

#include "KTZPluginBase.h"

class BLView;
class QAction;
class QMenu;

class BLPlugin : public KTZPluginBase {
  Q_OBJECT

 public:
  BLPlugin();
  ~BLPlugin() override;
  // The one module object of the run (the module table never owns it).
  static BLPlugin* sharedInstance();
  // Registers the light browser as the built-in module of its kind.
  static void registerBuiltInModule();

  // Base start-up, then the start page made over the main window and registered as the widget
  // of the light-browser environment; the controller gets the host. The base's code.
  int startup(KTZHost* host, KTZSettings* settings) override;
  // The menus (built once) added to the menu bar, File first; the usage event. 0.
  int activate(KTZRunInfo& runInfo) override;
  // The menus taken out again, File first. 0.
  int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;
  // Whether the edition's product greets with this module as start module.
  bool needToShowFirstRunDialog();
  int info(KTZPluginInfo& info) override;
  int shutdown() override { return 0; }

  BLView* view() const { return fView; }
  QMenu* fileMenu() const { return fFileMenu; }
  QMenu* helpMenu() const { return fHelpMenu; }

 public slots:
  void openSlot();
  void exportSlot();
  void batchHdr();
  void batchPortrait();
  void exitSlot();

 private:
  void buildFileMenu();
  void buildHelpMenu();
  QAction* addHelpItem(const QString& text, void (KTZPluginBase::*slot)());

  BLView* fView = nullptr;
  QMenu* fFileMenu = nullptr;
  QMenu* fHelpMenu = nullptr;
  QAction* fOpenAction = nullptr;
  QAction* fBatchHdrAction = nullptr;
  QAction* fBatchPortraitAction = nullptr;
  QAction* fExitAction = nullptr;
  QAction* fPreferencesAction = nullptr;
  QAction* fLearningHubAction = nullptr;
  QAction* fOnlineHelpAction = nullptr;
  QAction* fVideoTutorialsAction = nullptr;
  QAction* fCheckForUpdatesAction = nullptr;
  QAction* fProvideFeedbackAction = nullptr;
  QAction* fHelpImproveAction = nullptr;
  QAction* fShowLogAction = nullptr;
  QAction* fAboutAction = nullptr;
};
