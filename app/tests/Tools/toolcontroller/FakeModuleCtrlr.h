// A module controller for tool controller tests that need no edit module: its host, hub, undo
// stack and preview (with its view controller) are its own; every other operation answers absent.
#pragma once

#include <QString>

#include "FakeModuleHost.h"
#include "IQVModuleCtrlr.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Hands out pointers to its own members, so whatever a tool controller takes from it is borrowed
// and ends with this object. Getters with nothing behind them return null, and the setters and
// commands discard their arguments. A test drives the controller by emitting on the public members
// and reads the results there, for example the cursor in the host's changer.
class FakeModuleCtrlr : public IQVModuleCtrlr {
 public:
  KTZUndoStack* undoStack() override { return &stack; }
  KTZUndoStack* overrideUndoStack() override { return nullptr; }
  // The argument is dropped, so overrideUndoStack() stays null whatever is set here.
  void setOverrideUndoStack(KTZUndoStack*) override {}
  // The getter is const but its callers need a hub they can emit on, hence the cast. An instance
  // must not itself be declared const, since changing it through this pointer would then be
  // undefined; the same goes for host().
  PCEmitter* emitter() const override { return const_cast<PCEmitter*>(&hub); }
  IQVModuleToolCtrlr* toolController() const override { return nullptr; }
  void setModal(KTZModalState) override {}
  KTZSettings* settings() const override { return nullptr; }
  bool canPasteMask(QVCoreStackBundle*) const override { return false; }
  void setTargetBundle(QVCoreStackBundle*) override {}
  QMenu* getMaskMenu() override { return nullptr; }
  KTZDoc* doc() const override { return nullptr; }
  void savePhotoSettingsAsPreset() override {}
  void reset() override {}
  void resetAdjustment() override {}
  KTZAssetMgr* assetMgr() override { return nullptr; }
  QString personaID() override { return QString(); }
  IQVModuleView* view() const override { return nullptr; }
  QVCoreStackCtrlr* stackCtrlr() override { return nullptr; }
  QVCoreStackDocCtrlr* docCtrlr() override { return nullptr; }
  KTZHost* host() const override { return const_cast<FakeModuleHost*>(&fakeHost); }
  QVCoreView* coreView() override { return &preview; }
  QVCoreViewController* coreViewController() override { return &viewController; }
  bool displayUI() override { return true; }
  float viewMag() override { return 1.0f; }
  void setRetouching(bool) override {}
  void docModelChanged(bool) override {}
  void setMenusEnabled(bool) override {}
  // A fixed answer: setMenusEnabled(false) does not change it, just as toggleShowMask() leaves
  // isShowMaskEnabled() false.
  bool menusEnabled() override { return true; }
  void resetText() override {}
  void updateNavInfo() override {}
  void rotate90CW() override {}
  void rotate90CCW() override {}
  void setToggleShowMaskEnabled(bool) override {}
  void invertMask() override {}
  void resetAllMasks() override {}
  void copyMask() override {}
  void pasteMask() override {}
  void createLuminosityMask() override {}
  bool isShowMaskEnabled() const override { return false; }
  void toggleShowMask() override {}
  void moveBundle(QString, int, int) override {}
  void showRedOverlayMask(bool) override {}
  void showRedOverlayMaskWhileBrushing(bool) override {}

  // The members are complete before this body runs, so the view controller can be given the
  // preview here.
  FakeModuleCtrlr() { viewController.setView(&preview); }

  FakeModuleHost fakeHost;
  PCEmitter hub;
  KTZUndoStack stack;
  // Declared before the view controller that points to it. Members are destroyed in reverse order,
  // so the preview outlives the controller; swapping the two would leave the controller with a
  // dangling view during destruction.
  QVCoreView preview;
  QVCoreViewController viewController;
};
