// The pane at the top of a persona's filter stack: the master opacity of the combined filters, the
// stack-wide buttons (Filters or add, blending and masking toggles, reset) and the blending options.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "QVCoreStackPane.h"

class IQVModuleCtrlr;
class KTZUndoStack;
class QBoxLayout;
class QToolButton;
class QVBoxLayout;
class QVCoreStackBundle;
class QVCoreStackCtrlr;
class QVCoreStackPaneCtrlr;
class ZarvoResetToolButton;

// How a persona's sub-view binds its overall-settings pane (at creation and on each rebinding).
struct _QVCoreStackPaneOverallSettingsParams {
  bool filtersMode = false;         // filters come through the Filters dialog; reset is the full reset
  bool savePresetShown = false;     // the save-preset button
  bool maskingButtonShown = false;  // the mask toggle (shown only for a bundle that can hold a mask)
  bool ownBundle = false;           // bound to the overall-settings bundle: opacity and blending shown
  bool filterButtonShown = false;   // the Filters button (filters mode)
  KTZUndoStack* undoStack = nullptr;
  IQVModuleCtrlr* moduleCtrlr = nullptr;
  QVCoreStackPaneCtrlr* paneRegistry = nullptr;
  QVCoreStackBundle* bundle = nullptr;  // the stack's overall-settings bundle
  QVCoreStackCtrlr* stackCtrlr = nullptr;
  QWidget* extraWidget = nullptr;  // shown in place of the pane's own controls (taken as a child)
};

class QVCoreStackPaneOverallSettings : public QVCoreStackPane {
  Q_OBJECT

 public:
  explicit QVCoreStackPaneOverallSettings(QWidget* parent = nullptr);
  ~QVCoreStackPaneOverallSettings() override;

  // Binds the pane (with own bundle its opacity and blending controls to the bundle's
  // "blending_options" through the options widget's control table). Always 0; failures are logged.
  int initialize(const _QVCoreStackPaneOverallSettingsParams& params);
  // Rebinds the pane to another registry and bundle (the document changed). Always 0.
  int reinitialize(const _QVCoreStackPaneOverallSettingsParams& params);
  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasResetButton() const override { return false; }
  bool hasDeleteButton() const override { return false; }

  // What the Filters button runs (the sub-view's add-filter dialog); a second click while it runs
  // opens nothing.
  void setFiltersAction(std::function<void()> action) { fFiltersAction = std::move(action); }
  // Enabled while the registry holds panes: reset, save preset, the toggles, the opacity row and
  // the blending and masking blocks; the add and Filters buttons stay enabled.
  void enableDisableControls();
  void setBlendingOptionsVisible(bool visible);
  void setMaskingOptionsVisible(bool visible);
  // The reset button's tool tip: "Reset " and the text.
  void setResetButtonTooltip(const QString& text);
  QString resetButtonTooltip() const;
  // A master-opacity change made outside the pane as one undo step: the bundle holds the old
  // value as the step's start, the slider moves to the new one (percent, truncated).
  void newMasterOpacityUndo(float oldOpacity, float newOpacity);

  QToolButton* filtersButton() const { return fFilterButton; }
  QToolButton* addButton() const { return fAddButton; }
  QToolButton* blendingButton() const { return fBlendingButton; }
  QToolButton* maskingButton() const { return fMaskingButton; }
  QToolButton* savePresetButton() const { return fSavePresetButton; }
  ZarvoResetToolButton* resetButton() const { return fResetButton; }
  QWidget* opacityRow() const { return fOpacityRow; }
  bool filtersDialogOpen() const { return fDialogOpen; }

 public slots:
  void onAddOrMaskingOrBlendingButtonClicked();
  void onSavePresetButtonClicked();
  void onResetButtonClicked();
  void onFiltersButtonClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  // The first show hides the optional blocks; without own bundle the opacity row goes.
  void firstShow();
  // The pane's bundle binds: the options widget's opacity moves to the opacity row, the widget
  // below the buttons.
  void placeOptionsWidget();
  _QVCoreStackPaneParams baseParams(const _QVCoreStackPaneOverallSettingsParams& params) const;

  QVBoxLayout* fLayout = nullptr;
  QWidget* fOpacityRow = nullptr;
  QBoxLayout* fOpacityLayout = nullptr;
  QWidget* fButtonRow = nullptr;
  QToolButton* fSavePresetButton = nullptr;
  QToolButton* fMaskingButton = nullptr;
  QToolButton* fAddButton = nullptr;
  QToolButton* fFilterButton = nullptr;
  QToolButton* fBlendingButton = nullptr;
  ZarvoResetToolButton* fResetButton = nullptr;
  QPointer<QWidget> fExtraWidget;
  bool fFirstShow = true;
  bool fFiltersMode = false;
  bool fSavePresetShown = false;
  bool fMaskingButtonShown = false;
  bool fOwnBundle = false;
  bool fFilterButtonShown = false;
  bool fDialogOpen = false;
  bool fOptionsPlaced = false;
  QVCoreStackPaneCtrlr* fRegistry = nullptr;  // not owned
  IQVModuleCtrlr* fModule = nullptr;          // not owned
  std::function<void()> fFiltersAction;
};
