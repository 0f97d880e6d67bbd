// The preferences dialog fitted to the edition: controls and groups it does not offer are
// hidden and taken out of their layouts, pages it does not offer removed, the auto-mark rules
// loaded.
#include <QFormLayout>
#include <QLayout>
#include <QTabWidget>

#include "HMAutoMarkRule.h"
#include "HMAutoMarkRulesPane.h"
#include "HMHostConfig.h"
#include "HMPerCameraDefaultView.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "ui_HMPreferencesDialog.h"

namespace {

// Hides the widgets and, when the rule fails, takes them out of the layout (a form layout's
// row goes with them, so no gap stays).
void applyEditionRule(bool shown, QLayout* layout, std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets) {
    widget->setVisible(shown);
    if (shown)
      continue;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      int row = -1;
      QFormLayout::ItemRole role;
      form->getWidgetPosition(widget, &row, &role);
      if (row >= 0) {
        // The row's other widget (its label) stays a hidden child; the items are the layout's.
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        if (taken.labelItem && taken.labelItem->widget())
          taken.labelItem->widget()->hide();
        delete taken.labelItem;
        delete taken.fieldItem;
        continue;
      }
    }
    layout->removeWidget(widget);
  }
}

}  // namespace

void HMPreferencesDialog::setupSupportedUI() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  const bool browse = config->supportsBrowse();
  applyEditionRule(browse, ui.generalWidgetLayout, {ui.mCheckboxLegacyBrowseTab, ui.defaultBrowseLocationGroupBoxWidget});
  if (!browse)
    removeTab(ui.keywordAITab);
  const bool openInEdit = config->supportsOpenInEdit();
  applyEditionRule(openInEdit, ui.generalWidgetLayout,
                   {ui.label_editSingleFileIn, ui.comboBox_editSingleFileIn, ui.label_doubleClick,
                    ui.comboBox_doubleClickBehavior});
  applyEditionRule(browse, ui.generalWidgetLayout, {ui.mShowFolderPreviews});
  applyEditionRule(config->supportsWritingNonDestructiveSidecar(), ui.filesWidgetLayout, {ui.sideCardGroupBox});
  applyEditionRule(config->supportsRawPlusJpeg(), ui.filesWidgetLayout, {ui.mRawPlusJpgGroupBox});
  applyEditionRule(config->supportsPerCameraDefaults(), ui.groupBoxDefaultProcessingLayout, {ui.mPerCameraDefaultView});
  applyEditionRule(config->mLeaveOpenPreference, ui.pluginsWidgetLayout, {ui.mGroupBoxGeneral});
  applyEditionRule(config->supportsPhotoshopPlugins(), ui.pluginsWidgetLayout, {ui.groupBoxPhotoshop});
  applyEditionRule(config->supportsLightroomPlugins(), ui.pluginsWidgetLayout, {ui.groupBoxLightroom});
  applyEditionRule(config->supportsApplePhotosPlugins(), ui.pluginsWidgetLayout, {ui.mGroupBoxApplePhotos});
  applyEditionRule(config->supportsThirdPartyPlugins(), ui.pluginsWidgetLayout, {ui.mGroupBoxThirdPartyPlugins});
  applyEditionRule(config->supportsLightroomMigration(), ui.systemWidgetLayout, {ui.groupBoxLrMigration});
  applyEditionRule(config->supportsBrowseCache(), ui.systemWidgetLayout, {ui.mBrowseFastCacheBox});
  if (!config->supportsPortrait())
    applyEditionRule(false, ui.generalWidgetLayout, {ui.mPortraitDefaultLabel, ui.mPortraitDefaultComboBox});
  if (!config->supportsDenoise())
    applyEditionRule(false, ui.generalWidgetLayout,
                     {ui.mDenoiseAIDefaultLabel, ui.mDenoiseAIDefaultComboBox, ui.mDenoiseAIEnableSplitScreen});

  if (config->supportsFindSimilar()) {
    std::vector<HMAutoMarkRule> rules;
    if (!HMSettings::sharedInstance()->getAutoMarkRules(rules))
      rules = HMAutoMarkRule::defaultRules();
    ui.autoMarkWidget->setRules(rules);
  }

  if (!config->supportsPreferencesFilesTab())
    removeTab(ui.filesTab);
  if (!config->supportsPreferencesPluginsTab())
    removeTab(ui.pluginsTab);
  if (!config->supportsPreferencesDevivIzuvaraTab())
    removeTab(ui.devivIzuvaraTab);
  if (!config->supportsFindSimilar())
    removeTab(ui.autoMarkTab);
  if (!config->supportsGPUConfig())
    removeTab(ui.gpuTab);
}
