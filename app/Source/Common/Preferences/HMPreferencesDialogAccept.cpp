// The preferences dialog's OK: the refusable entries are checked before anything is written,
// then every control goes back to the settings and services, the hub's change signals are
// raised for real changes only, and the store is saved.
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "HMAutoMarkRule.h"
#include "HMAutoMarkRulesPane.h"
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMPerCameraDefaultView.h"
#include "HMPreferencesDialog.h"
#include "HMSetPerCameraDefaultsCmd.h"
#include "HMSettings.h"
#include "HMToggleLensCorrectionCmd.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVCoreGraphicsEngine.h"
#include "QVCoreMLConfigureParams.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVDevivIzuvara.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "PendingPresetCloudStubs.h"
#include "QVQtCF.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_HMPreferencesDialog.h"

// Carries the form's state back to where it is kept, with accept as the driver and one helper for
// each larger group of controls. The parsed resolution leaves validateResolution through its out
// parameter and is used again when the document options are put together. Most blocks are guarded
// by what the edition supports or by whether their page was filled, and many compare with the
// stored value before they write. Such a comparison has to come before the matching setter, or it
// would find no change.
bool HMPreferencesDialog::validateResolution(int& outResolution) {
  outResolution = 0;
  // Without this feature the field is not judged, and accept does not use the resulting 0 either.
  if (!HMHostConfig::sharedInstance()->pellora())
    return true;
  bool ok = false;
  const int value = mUi->resolutionFilesLineEdit->text().toInt(&ok, 10);
  // Empty or unreadable text counts as 0, which both limits below refuse.
  outResolution = ok ? value : 0;
  const int unit = popupCurrentItemIntValue(mUi->resolutionUnitFilesComboBox);
  // The two limits are nearly the same density: 28 per centimetre is about 71 per inch. So 72
  // passes and 71 is refused for unit 1, while 28 passes and 27 is refused for unit 2. Another
  // unit value has no limit.
  if (unit == 1 && outResolution < 72) {
    warn(tr("The resolution must be equal to or greater than 72 ppi."));
    return false;
  }
  if (unit == 2 && outResolution < 28) {
    warn(tr("The resolution must be equal to or greater than 28 ppc."));
    return false;
  }
  return true;
}

void HMPreferencesDialog::accept() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMEmitter* hub = HMEmitter::getSharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;

  // Both refusable checks run before anything is written: a refused OK changes nothing.
  int resolution = 0;
  // Returning without QDialog::accept leaves the dialog open for a correction.
  if (!validateResolution(resolution))
    return;

  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  // The order of the tests matters: the name is checked only when the page was filled and the
  // engine exists and is enabled, so a null engine is never called.
  if (mDevivIzuvaraFilled && engine && engine->isEnabled() && !validateDevivIzuvaraMachineName())
    return;
  if (mDevivIzuvaraFilled && engine) {
    engine->setSyncPairs(!ui.syncPairs->isChecked());
    engine->setSyncPresets(ui.syncPresets->isChecked());
    engine->setSyncExtras(ui.syncPresets->isChecked());
  }
  // Written only when the page was filled: an unfilled page would switch preset sync off.
  if (mDevivIzuvaraFilled)
    settings->setDevivIzuvaraSyncPresets(ui.syncPresets->isChecked());
  if (config->supportsBrowse()) {
    // The field shows native separators, so they are turned into forward slashes before the path
    // is compared with the stored one.
    const QVQtPath location(QDir::fromNativeSeparators(ui.mDefaultBrowseLocationPath->text()), true);
    if (location != settings->browseDefaultPhotoLocation())
      settings->setBrowseDefaultPhotoLocation(location);
  }

  // Read before the setter below; afterwards the old and new values would be equal and the signal
  // would never be raised.
  const HMScrollingControlsOption oldScrolling = settings->scrollingControlsOption();
  const auto newScrolling = HMScrollingControlsOption(ui.mScrollingControlsComboBox->currentData().toInt());
  settings->setScrollingControlsOption(newScrolling);
  // Raised after the write, so a listener that asks the settings gets the new option.
  if (newScrolling != oldScrolling)
    hub->emitScrollingControlsOptionChanged(newScrolling);
  settings->setFontSizeOption(ui.mFontSizeComboBox->currentData().toInt());

  QColor preview = ui.mPreviewBackgroundColorComboBox->currentData().value<QColor>();
  // The custom entry carries mCustomPreviewColor as its data and stands for the colour held in
  // mPreviewColor, so it is exchanged before the comparison.
  if (preview == mCustomPreviewColor)
    preview = mPreviewColor;
  // An entry without a colour gives an invalid QColor and changes nothing. With a main window the
  // colour is handed to the window, otherwise it goes straight to the settings.
  if (preview.isValid() && preview != settings->previewBackgroundColor()) {
    if (KTZHost* window = HMUtils::mainHost())
      window->setPreviewBackgroundColor(preview);
    else
      settings->setPreviewBackgroundColor(preview);
  }
  // The button id is the position in mAccentColors. It is -1 when there is no group or no button
  // is checked, and the range test then skips the write.
  const int accent = mAccentButtonGroup ? mAccentButtonGroup->checkedId() : -1;
  if (accent >= 0 && accent < int(mAccentColors.size()) &&
      mAccentColors[size_t(accent)].color.name() != settings->accentColor().name())
    settings->setAccentColor(mAccentColors[size_t(accent)].color);
  if (config->supportsAutoUpdate() &&
      ui.mCheckForUpdateOnLaunchCheckBox->isChecked() != settings->checkForUpdatesOnLaunch())
    settings->setCheckForUpdatesOnLaunch(ui.mCheckForUpdateOnLaunchCheckBox->isChecked());
  // Picking another language and then returning to the stored one ends here without a write.
  if (mLanguage != settings->language())
    settings->setLanguage(mLanguage, false);
  if (config->supportsBrowse() && ui.mCheckboxLegacyBrowseTab->isChecked() != settings->showLegacyBrowseTab()) {
    settings->setShowLegacyBrowseTab(ui.mCheckboxLegacyBrowseTab->isChecked());
    hub->emitBrowseTabPreferenceChanged();
  }
  if (config->supportsPortrait())
    QVCoreStackBundlePortrait::sDefaultStyle.store(ui.mPortraitDefaultComboBox->currentIndex() +
                                                   (config->portraitStandalone() ? 1 : 0));
  if (config->supportsDenoise()) {
    QVCoreStackBundleDenoiseAI::sDefaultStyle.store(ui.mDenoiseAIDefaultComboBox->currentIndex());
    if (ui.mDenoiseAIEnableSplitScreen->isChecked() != settings->denoiseAIEnableSplitScreen())
      settings->setDenoiseAIEnableSplitScreen(ui.mDenoiseAIEnableSplitScreen->isChecked());
  }
  if (config->pellora()) {
    // Starts from a copy of the stored options, so that fields without a control here keep their
    // values. The set is then compared and written as a whole.
    HMDocEditOptions options = settings->docEditOptions();
    // The list's data is an entry number, not a format: entry 2 becomes format 2, but entry 0
    // becomes 4.
    options.fileFormat = indexToFormat(popupCurrentItemIntValue(ui.fileFormatFilesComboBox));
    options.bitDepth = popupCurrentItemIntValue(ui.bitDepthFilesComboBox);
    options.resolutionUnit = popupCurrentItemIntValue(ui.resolutionUnitFilesComboBox);
    // Already checked against the unit by validateResolution, which read the same unit list.
    options.resolution = resolution;
    options.colorProfile = ui.colorSpaceFilesComboBox->currentData().toString();
    if (!(options == settings->docEditOptions()))
      settings->setDocEditOptions(options);
    const bool ask = ui.askEachTimeCheckBox->checkState() == Qt::Checked;
    if (ask != settings->showDocEditOptions())
      settings->setShowDocEditOptions(ask);
  }
  acceptPluginsAndFiles();

  settings->setQVImageCacheMemoryPercent(double(ui.mSliderMemory->value()));
  // The store and the image cache get the same percentage, which the slider keeps between 20 and
  // 80.
  QVImageSetCacheMemPercent(double(ui.mSliderMemory->value()));
  settings->setMaxVRAMUsageHintPercent(ui.mSliderVRAM->value());
  settings->setProcessIn16Bit(ui.mProcessIn16BitCheckBox->isChecked());
  settings->saveToDisk();
  acceptSettingsAIInference();
  acceptMemoryCacheLocation();
  if (config->supportsBrowseCache()) {
    // The folder is taken from the label's tooltip, not from its visible text. An empty tooltip
    // means there is no folder to write, and the stored one stays.
    const QString folder = ui.mBrowseFastCacheLocLabel->toolTip();
    const QVQtPath stored = settings->browseDiskCacheLocation();
    if (!folder.isEmpty() && QDir::fromNativeSeparators(folder) != stored.path())
      settings->setBrowseDiskCacheLocation(QVQtPath(QDir::fromNativeSeparators(folder), true));
    // The size has a floor of 100: a value of 40 is stored as 100 and 250 stays 250.
    settings->setDiskCacheSize(std::max(100, ui.mBrowseDiskCacheHSliderEditWidget->value()));
  }
  QSlider* strength = ui.mPreviewVidCardStrengthSlider;
  // The setting is a fraction while the slider counts steps, so step 50 of 100 gives 0.5. The test
  // avoids a division by zero when the slider has no range.
  const float fraction = strength->maximum() > 0 ? float(strength->value()) / float(strength->maximum()) : 0.0f;
  // A stored float rarely equals the recomputed fraction exactly; the tolerance keeps rounding
  // differences from counting as a change.
  if (std::abs(fraction - settings->getPreviewVidCardStrength()) > 0.001f)
    settings->setPreviewVidCardStrength(fraction);
  settings->enableFastPanning(ui.mFastPanningCheckBox->checkState() == Qt::Checked);
  settings->enableFastPreview(ui.mFastPreviewCheckBox->checkState() == Qt::Checked);
  if ((ui.mGPURenderCheckBox->checkState() == Qt::Checked) != settings->gpuRender())
    settings->setGPURender(ui.mGPURenderCheckBox->checkState() == Qt::Checked);
  if (config->supportsBrowse() && ui.mShowFolderPreviews->isChecked() != settings->browseShowFolderPreviews()) {
    settings->setBrowseShowFolderPreviews(ui.mShowFolderPreviews->checkState() == Qt::Checked);
    hub->emitBrowseShowFolderPreviewsPrefsChanged();
  }
  const bool lens = ui.applyLensCorrectionToRaw->isChecked();
  const bool disableBase = ui.disableBaseCorrectionOnRaw->isChecked();
  // A change of either box runs the whole block, so toggle is also called with an unchanged lens
  // value when only the base correction differs.
  if (lens != settings->applyLensCorrectionToRaw() || disableBase != settings->disableBaseCorrectionOnRawV2()) {
    // Set before the command runs, so that anything the command does already meets the new flag.
    QVImageFormatDisableMatchReference(disableBase);
    auto* command = new HMToggleLensCorrectionCmd;
    const int result = command->toggle(lens);
    // The command is deleted when control returns to the event loop, not in the middle of this
    // method.
    command->deleteLater();
    // The results 0 and 1007 pass silently. Others are logged without stopping OK, and the
    // settings further down are still written.
    if (result != 0 && result != 1007)
      QVLogWithParams(1, CFSTR("HMPreferencesDialog"), result, CFSTR("accept() - toggle lens correction failed"));
  }
  if (config->supportsPerCameraDefaults() && ui.mPerCameraDefaultView->isDirty()) {
    // The page's changes are saved before the feature switch is read and the command applies the
    // defaults. With the feature off they are saved but no command runs.
    ui.mPerCameraDefaultView->saveCameraSettings();
    if (HMPerCameraDefaultSettings::sharedInstance()->isFeatureEnabled()) {
      auto* command = new HMSetPerCameraDefaultsCmd;
      const int result = command->setPerCameraDefaults();
      command->deleteLater();
      if (result != 0 && result != 1007)
        QVLogWithParams(1, CFSTR("HMPreferencesDialog"), result, CFSTR("accept() - per-camera defaults failed"));
    }
  }
  // These two are written only now because the block above compares the boxes with the old values.
  settings->setApplyLensCorrectionToRaw(lens);
  settings->setDisableBaseCorrectionOnRawV2(disableBase);
  if (ui.mGroupRawPlusJpg->isChecked() != settings->groupRawPlusJpg()) {
    settings->setGroupRawPlusJpg(ui.mGroupRawPlusJpg->isChecked());
    hub->emitGroupRawPlusJpgPreferenceChanged();
  }
  if (config->supportsWritingNonDestructiveSidecar()) {
    settings->setWriteNonDestructiveSidecars(ui.saveZelkSidecarFiles->isChecked());
    // The use of sidecars is reported only when the box is checked and there is a main window to
    // report through. The reference keeps the string alive until the call is over.
    if (KTZHost* window = HMUtils::mainHost(); ui.saveZelkSidecarFiles->isChecked() && window) {
      QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsUsingZelkSidecars)));
      window->trackFeatureOncePerRun(feature.get());
    }
    // The sync configuration keeps its own copy of this switch, so both are set from the same box.
    // It can be null, and then the settings alone hold the value.
    if (HMDevivIzuvaraConfig* sync = HMDevivIzuvaraConfig::sharedInstance())
      sync->setWriteSidecars(ui.saveZelkSidecarFiles->isChecked());
  }
  // Like the presets switch, written only when the sync page was filled.
  if (HMDevivIzuvaraConfig* sync = HMDevivIzuvaraConfig::sharedInstance(); sync && mDevivIzuvaraFilled)
    sync->setImageSize(ui.comboImageSize->currentIndex() == 1 ? QStringLiteral("2X") : QStringLiteral("Standard"));
  if (config->supportsFindSimilar()) {
    const std::vector<HMAutoMarkRule> rules = ui.autoMarkWidget->getRules();
    // Nothing stored stands for the default rules: they are written once they change.
    std::vector<HMAutoMarkRule> stored;
    if (!settings->getAutoMarkRules(stored))
      stored = HMAutoMarkRule::defaultRules();
    if (!(stored == rules))
      settings->setAutoMarkRules(rules);
  }
  if (config->supportsGPUConfig())
    acceptGPU();
  // Written only when the page was filled: other editions share the store and would clear it.
  if (mKeywordAIFilled)
    acceptKeywordAI();
  // Closes the dialog with the accepted result, so it comes after all the writing.
  QDialog::accept();
}

void HMPreferencesDialog::acceptPluginsAndFiles() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  // The page is filled only where the edition offers it; an unfilled one is not written back.
  if (!config->supportsPreferencesPluginsTab())
    return;
  if (config->mLeaveOpenPreference &&
      ui.mCheckboxLeaveOpenWhenDone->isChecked() != settings->leaveOpenAfterConduitCompletes())
    settings->setLeaveOpenAfterConduitCompletes(ui.mCheckboxLeaveOpenWhenDone->isChecked());
  if (config->supportsPhotoshopPlugins()) {
    // The first entry stands for false and any other for true.
    settings->setPhotoshopTargetLayerDuplicated(ui.mPhotoshopTargetLayerPopup->currentIndex() != 0);
    settings->setPhotoshopStartWithLastUsedSettings(ui.mPhotoshopLastUsedSettingsCheckBox->isChecked());
  }
  if (config->supportsLightroomPlugins()) {
    // The colour space is stored as the list position, while the file type below comes from the
    // entry's data. Reordering the colour space entries would therefore change what stored values
    // mean.
    settings->setLightroomColorSpace(ui.mLightroomColorSpacePopup->currentIndex());
    settings->setLightroomFileType(ui.mLightroomFileTypePopup->currentData().toInt());
    settings->setLightroomResolution(int(ui.mLightroomResolutionEditText->value()));
    // The first entry is unit 1 and any other is unit 2. The bit depth follows the same pattern
    // with 8 and 16.
    settings->setLightroomResolutionUnits(ui.mLightroomResolutionPopup->currentIndex() != 0 ? 2 : 1);
    settings->setLightroomBitDepth(ui.mLightroomBitDepthPopup->currentIndex() != 0 ? 16 : 8);
    settings->setLightroomStackWithOriginal(ui.mLightroomStackWithOriginalCheckBox->isChecked());
    settings->setLightroomUseOriginalSinglePSD(ui.mLightroomUseOriginalCheckBox->isChecked());
    settings->setLightroomAskEditOptionsEveryTime(ui.mLightroomAskEditOptionsEveryTimeCheckBox->isChecked());
  }
  if (!config->mStoreBuild && config->supportsApplePhotosPlugins() &&
      ui.mCheckboxEnableApplePhotosHelper->isChecked() != settings->enableApplePhotosHelper())
    settings->setEnableApplePhotosHelper(ui.mCheckboxEnableApplePhotosHelper->isChecked());
  if (config->supportsThirdPartyPlugins()) {
    if (ui.mCheckboxSecondaryPluginFolder->isChecked() != settings->secondaryPluginFolder())
      settings->setSecondaryPluginFolder(ui.mCheckboxSecondaryPluginFolder->isChecked());
    // An empty path means there is nothing to write, so the stored folder stays; it is not cleared
    // from here.
    if (!mSecondaryPluginFolderPath.isEmpty())
      settings->setSecondaryPluginFolderPath(mSecondaryPluginFolderPath);
  }
}

void HMPreferencesDialog::acceptSettingsAIInference() {
  // The list position is used as an index into mAIDevices, so both must be in the same order. An
  // empty list gives -1 and leaves the stored device alone.
  const int position = mUi->mAIAcceleratorCombo->currentIndex();
  if (position < 0 || position >= int(mAIDevices.size()))
    return;
  const QVCoreGraphicsDeviceID& device = mAIDevices[size_t(position)];
  if (!(device == HMSettings::sharedInstance()->aiAccelerator()))
    HMSettings::sharedInstance()->setAIAccelerator(device);
  // Runs for an unchanged device too, so the default accelerator always matches the selected entry
  // after OK.
  QVCoreMLConfigureParams::setDefaultAccelerator(device);
}

void HMPreferencesDialog::acceptGPU() {
  // The list position is cast directly to the engine type, so the entries of the three lists must
  // follow the order of the enum values.
  QVCoreGraphicsEngine::setQuickExportGraphicsEngine(QVCoreGraphicsEngine::Type(mUi->mQuickExportComboGPU->currentIndex()));
  QVCoreGraphicsEngine::setExportGraphicsEngine(QVCoreGraphicsEngine::Type(mUi->mExportComboGPU->currentIndex()));
  QVCoreGraphicsEngine::setPresetProcessorGraphicsEngine(
      QVCoreGraphicsEngine::Type(mUi->mPresetBrowserComboGPU->currentIndex()));
}

void HMPreferencesDialog::acceptKeywordAI() {
  HMSettings* settings = HMSettings::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  // A direct key is written only when its value changes, so an unchanged OK leaves the store alone.
  auto put = [](bool now, bool stored, auto setter) {
    if (now != stored)
      setter(now);
  };
  put(ui.mScanFoldersWithKeywordAI->isChecked(), settings->getEnableKeywordAI(), [&](bool v) { settings->setEnableKeywordAI(v); });
  // The box says sync and the key says block, so the value is turned round: a checked box is
  // compared and stored as false.
  put(!ui.mSyncKeywordAI->isChecked(), settings->getDevivIzuvaraBlockAI(), [&](bool v) { settings->setDevivIzuvaraBlockAI(v); });
  put(ui.mUseGPS->isChecked(), settings->getKeywordAI_UseGPS(), [&](bool v) { settings->setKeywordAI_UseGPS(v); });
  put(ui.mAddSeasons->isChecked(), settings->getKeywordAI_AddSeasons(), [&](bool v) { settings->setKeywordAI_AddSeasons(v); });
  // Nothing stored shows the first entry, which is then not written either.
  const QString hemisphere = ui.mDetectionHemisphere->currentText();
  const QString storedHemisphere = settings->getKeywordAI_HomeHemisphere();
  // With nothing stored, entry 0 is skipped but entry 1 is written. Once a value is stored, going
  // back to entry 0 is written as well.
  if (hemisphere != storedHemisphere && !(storedHemisphere.isEmpty() && ui.mDetectionHemisphere->currentIndex() == 0))
    settings->setKeywordAI_HomeHemisphere(hemisphere);
  put(ui.mAddPhotoProps->isChecked(), settings->getKeywordAI_ScanPhotographicProperties(),
      [&](bool v) { settings->setKeywordAI_ScanPhotographicProperties(v); });
  put(ui.mFindFaces->isChecked(), settings->getKeywordAI_ScanFaces(), [&](bool v) { settings->setKeywordAI_ScanFaces(v); });
  put(ui.mAddHistogramProps->isChecked(), settings->getKeywordAI_ScanHistogramProperties(),
      [&](bool v) { settings->setKeywordAI_ScanHistogramProperties(v); });
  put(ui.mDetectObjectsAndRegions->isChecked(), settings->getKeywordAI_ScanObjects(),
      [&](bool v) { settings->setKeywordAI_ScanObjects(v); });
  put(ui.mEstimateAge->isChecked(), settings->getKeywordAI_EstimateAge(), [&](bool v) { settings->setKeywordAI_EstimateAge(v); });
  put(ui.mEstimateGender->isChecked(), settings->getKeywordAI_EstimateGender(),
      [&](bool v) { settings->setKeywordAI_EstimateGender(v); });
  put(ui.mUseFolderNames->isChecked(), settings->getKeywordAI_ScanFolderNames(),
      [&](bool v) { settings->setKeywordAI_ScanFolderNames(v); });
  put(ui.mAddRelatedTerms->isChecked(), settings->getKeywordAI_AddRelatedTerms(),
      [&](bool v) { settings->setKeywordAI_AddRelatedTerms(v); });
  put(ui.mAutoAddResults->isChecked(), settings->getKeywordAI_AddResultsToStandardKeywords(),
      [&](bool v) { settings->setKeywordAI_AddResultsToStandardKeywords(v); });
}
