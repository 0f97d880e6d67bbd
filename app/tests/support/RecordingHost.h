// A host for module tests in place of the main window: both interfaces the module manager
// talks to, every call journalled, answers and state a test sets.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "HMModuleHost.h"
#include "HMToolManager.h"
#include "KTZHostTestBase.h"
#include "KTZTypes.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

class ZarvoToolButton;

namespace moduletest {

class RecordingNavigator : public KTZNavigatorCtrlr {
 public:
  void selectNavigatorView(int context) override;
};

class RecordingHost : public KTZHostTestBase, public HMModuleHost {
 public:
  RecordingHost();
  ~RecordingHost() override;

  // ---- the host of the plug-in framework ----
  void setViewByIndex(KTZViewIndex index, bool filmstripAllowed) override;
  QVCoreViewController* coreViewController() override { return withCoreView ? &coreViewCtrlr : nullptr; }
  void addUtilityToolAt(ZarvoToolButton* button, KTZUtilityToolWell well, int position) override;
  bool toolWellButtonLabelsVisible() const override { return labelsVisible; }
  void setToolWellButtonLabelsVisible(bool visible) override;
  void setShowPreviewEnabled(bool enabled) override;
  void setDisplayMode(QVPreviewDisplayMode mode, bool notify) override;
  KTZToolManager* toolManager() override { return withToolManager ? &fToolManager : nullptr; }
  void setApplyButtonsEnabled(bool enabled) override;
  KTZNavigatorCtrlr* navigatorCtrlr() override { return withNavigator ? &fNavigator : nullptr; }

  // ---- what the manager needs beyond it ----
  bool isClosing() const override { return closing; }
  bool isFilmstripExpanded() const override { return filmstripExpanded; }
  KTZFilmstrip* filmstrip() override { return strip; }
  void setFilmstripExpanded(bool expanded) override;
  void onUpdateRightBottomUtilityToolWellButtons() override;
  QString pluginEnvironment() const override { return environment; }
  void setPluginEnvironment(const QString& name) override;
  QWidget* preview2() override { return withCoreView ? static_cast<QWidget*>(&coreView) : fPreview.get(); }
  void setModuleFrameVisible(bool visible) override;
  void setResetAllButtonVisible(bool visible) override;
  void setSyncAndResetButtonsVisible(bool syncVisible, bool resetVisible) override;
  void setSaveAndCloseButtonsVisible(bool visible) override;
  bool shouldSwitchToPlugin(HMPluginSwitchInfo& info) override;
  void updateApplyButtonText(const QString& cancelText, const QString& applyText, const QString& cancelToolTip,
                             const QString& applyToolTip) override;
  void validateToolWell() override;
  void verifyUnregisteredAboutToTriggerShortcuts() override;
  bool launchedAsSinglePlugin() const override { return singlePlugin; }

  // State and answers a test sets.
  bool closing = false;
  bool filmstripExpanded = false;
  KTZFilmstrip* strip = nullptr;  // borrowed
  bool labelsVisible = true;
  bool allowSwitch = true;
  bool singlePlugin = false;
  bool withToolManager = true;
  bool withNavigator = true;
  QString environment;
  // The main window's preview as a core view with its view controller (off: a plain widget and
  // no controller).
  bool withCoreView = false;
  QVCoreView coreView;
  QVCoreViewController coreViewCtrlr;

  // What the host was told last.
  int viewIndex = -1;
  bool filmstripAllowed = false;
  bool applyButtonsEnabled = false;
  bool moduleFrameVisible = false;
  bool saveAndCloseVisible = false;
  bool syncVisible = false;
  bool resetVisible = false;
  bool resetAllVisible = false;
  QStringList applyTexts;  // cancel, apply, cancel tooltip, apply tooltip
  struct WellButton {
    ZarvoToolButton* button;
    int well;
    int position;
  };
  QList<WellButton> wellButtons;

 private:
  HMToolManager fToolManager;
  RecordingNavigator fNavigator;
  std::unique_ptr<QWidget> fPreview;
  std::unique_ptr<QWidget> fWell;  // the lower right tool well: takes the buttons put there
};

}  // namespace moduletest
