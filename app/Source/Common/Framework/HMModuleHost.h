// What the module manager needs of the main window beyond the plug-in framework's host
// interface: the closing flag, the filmstrip, the environment, the apply and module-selector
// controls and the checks around a switch. The main window (and tests' fake hosts) implement
// both interfaces.
#pragma once

#include <QString>

class HMPluginSwitchInfo;
class QWidget;

class HMModuleHost {
 public:
  virtual ~HMModuleHost() = default;

  // True once the window has begun to close; no module is activated then.
  virtual bool isClosing() const = 0;
  virtual bool isFilmstripExpanded() const = 0;
  virtual void setFilmstripExpanded(bool expanded) = 0;
  // Brings the lower right utility tool well up to date after the module buttons changed.
  virtual void onUpdateRightBottomUtilityToolWellButtons() = 0;
  // The central-area environment shown (a kKTZPluginEnvironment* name).
  virtual QString pluginEnvironment() const = 0;
  virtual void setPluginEnvironment(const QString& environment) = 0;
  // The main preview widget a document without its own takes over.
  virtual QWidget* preview2() = 0;
  virtual void setModuleFrameVisible(bool visible) = 0;
  // Show or hide those buttons of the module's tool well.
  virtual void setResetAllButtonVisible(bool visible) = 0;
  virtual void setSyncAndResetButtonsVisible(bool syncVisible, bool resetVisible) = 0;
  virtual void setSaveAndCloseButtonsVisible(bool visible) = 0;
  // Whether a switch to a module that edits photos may happen now (the record's target set);
  // may ask the user.
  virtual bool shouldSwitchToPlugin(HMPluginSwitchInfo& info) = 0;
  // Labels the module's cancel and apply buttons: cancel text, apply text, cancel tooltip,
  // apply tooltip, in this order.
  virtual void updateApplyButtonText(const QString& cancelText, const QString& applyText, const QString& cancelToolTip,
                                     const QString& applyToolTip) = 0;
  virtual void validateToolWell() = 0;
  // Checks the window's shortcuts after a module left.
  virtual void verifyUnregisteredAboutToTriggerShortcuts() = 0;
  // True when the application runs one module for a host.
  virtual bool launchedAsSinglePlugin() const = 0;
};
