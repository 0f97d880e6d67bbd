// One personality's share of the edit view: its pane column with a pane controller, the
// overall-settings pane at its top, and the panes of the bundles it shows.
#pragma once

#include <QPointer>
#include <QString>

#include "CBaseCore.h"
#include "KTZOverallSettingsPane.h"
#include "QVCoreStackPaneOverallSettings.h"

class IQVModuleCtrlr;
class PCStackCtrlr;
class QVCoreStackBundle;
class QVCoreStackGroup;
class QVCoreStackPaneCtrlr;
class ZarvoPanes;

class PCSubView : public CBaseCore {
 public:
  PCSubView(const QString& personalityID, const QString& groupID, KTZOverallSettingsPane kind);

  // Binds the columns and the controller, and the pane controller to the controller's stack,
  // undo stack, group, column and personality. 0.
  virtual int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller);
  virtual int showPanels();
  virtual int hidePanels();
  // The overall-settings pane, made once and rebound afterwards. 0.
  virtual int createPanels(bool open);
  virtual int destroyPanels();
  // The pane controller takes the controller's current stack and undo stack. 0.
  virtual int stackChanged(PCStackCtrlr* stack);
  // Rebinds the panes in place; with rebuild the panes are made again. 0 or the first code.
  virtual int reload(bool rebuild);
  virtual bool hasGroupID(const QString& groupID) const { return groupID == fGroupID; }
  virtual int destroyPane(QVCoreStackBundle* bundle);
  virtual void reloadPane(QVCoreStackBundle* bundle);
  virtual int createPane(QVCoreStackBundle* bundle, int index, bool open);
  virtual int movePane(QVCoreStackBundle* bundle, int index);
  virtual bool isLocalAdjustment() const { return false; }
  virtual bool isDevelop() const { return false; }
  virtual bool isEffects() const { return false; }
  virtual bool isPortrait() const { return false; }
  virtual bool isStelvo() const { return false; }
  virtual bool isZandrel() const { return false; }
  virtual int deactivate();
  virtual int activate();
  virtual bool isOverallSettingsSelectable() const { return false; }
  // The personality's overall-settings pane; none in the base.
  virtual QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
    (void)panes;
    return nullptr;
  }
  // The pane rebound with the sub-view's record (the document or its stack changed).
  virtual void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes);
  // The record that binds the personality's overall-settings pane (at creation and on rebinding):
  // in the base, filters mode with the module's reset and nothing else.
  virtual _QVCoreStackPaneOverallSettingsParams overallSettingsParams(QVCoreStackPaneCtrlr* panes);
  // What the personality's tab fills in once it is shown over a loaded photo with no pane yet (the
  // portrait's faces, the sky persona's sky); nothing in the base. 0, or the filling's code.
  virtual int initializeShownTabIfNecessary(IQVModuleCtrlr* controller) {
    (void)controller;
    return 0;
  }

  void setSoloMode(bool solo);
  QString personalityID() const { return fPersonalityID; }
  QString groupID() const { return fGroupID; }
  KTZOverallSettingsPane overallSettingsPaneKind() const { return fKind; }
  QVCoreStackPaneCtrlr* paneController() const { return fPaneCtrlr; }
  QVCoreStackPaneOverallSettings* overallSettingsPane() const { return fOverallPane; }
  ZarvoPanes* panes() const { return fPanes; }
  IQVModuleCtrlr* controller() const { return fController; }
  bool panelsShown() const { return fPanelsShown; }

 protected:
  ~PCSubView() override;
  // A new overall-settings pane bound with overallSettingsParams.
  QVCoreStackPaneOverallSettings* newOverallSettingsPane(QVCoreStackPaneCtrlr* panes);
  // Points the filters browser at the category of a bundle of this sub-view's group (the edit
  // controller's; nothing without it or for a kind the model does not know here).
  void showFilterCategoryOf(QVCoreStackBundle* bundle);
  // What the effects and portrait columns do for a bundle entering their group: with the edit
  // controller (else 1026 logged, 0 and no pane), the base's pane, then the filters browser at the
  // bundle's category; an empty slot shows every category when placeholderShowsAll.
  int createPaneShowingCategory(QVCoreStackBundle* bundle, int index, bool open, bool placeholderShowsAll);
  // A movable column's filling: a pane for each of the group's bundles that has none (after a
  // partial filling a bundle keeps its pane), the overall pane's controls brought up to date.
  int createPanesOfGroup(QVCoreStackGroup* group, bool open);
  // A movable column's reload: the base's, then, once its panes are made, the panes follow the
  // stack and the overall pane's controls are brought up to date.
  int reloadMovableColumn(bool rebuild);
  bool fPanelsCreated = false;

 private:
  QVCoreStackPaneCtrlr* fPaneCtrlr = nullptr;  // one reference
  ZarvoPanes* fPanes = nullptr;
  ZarvoPanes* fOverallColumn = nullptr;
  KTZOverallSettingsPane fKind;
  QPointer<QVCoreStackPaneOverallSettings> fOverallPane;  // lives in the overall-settings column
  QString fPersonalityID;
  QString fGroupID;
  IQVModuleCtrlr* fController = nullptr;
  bool fPanelsShown = false;
};
