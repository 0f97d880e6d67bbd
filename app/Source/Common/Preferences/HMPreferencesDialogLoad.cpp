// The preferences dialog's loading: every control filled once from the settings and the
// services when the dialog opens.
#include <QComboBox>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QSlider>

#include <cmath>

#include "HMHostConfig.h"
#include "HMPreferencesDialog.h"
#include "ZarvoLabel.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "PCPhotoshopPluginMgr.h"
#include "QVBookmark.h"
#include "QVCoreGraphicsDeviceManager.h"
#include "QVCoreGraphicsEngine.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "ZarvoDoubleLineEditBase.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_HMPreferencesDialog.h"

// Fills the dialog's widgets from HMSettings, HMHostConfig and the service singletons.
// initializeControls is the entry point: it calls one helper per group of controls, and host
// capabilities decide which groups are filled, hidden or left as the form made them. Several
// helpers append rows and connect signals without undoing earlier ones, so a second run on the
// same dialog would double both. The accelerator list keeps mAIDevices in step with its combo
// rows, and setupKeywordAI raises mKeywordAIFilled once its boxes hold stored values.
void HMPreferencesDialog::initializeControls() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  initializeAccentColorControls();
  initializeAppearanceLists();
  if (config->supportsAutoUpdate()) {
    ui.mCheckForUpdateOnLaunchCheckBox->setChecked(settings->checkForUpdatesOnLaunch());
  } else {
    // Unchecked as well as hidden, so the box does not keep a checked state from the form where
    // updates are not supported.
    ui.mCheckForUpdateOnLaunchCheckBox->setChecked(false);
    ui.mCheckForUpdateOnLaunchCheckBox->hide();
  }
  if (config->supportsBrowse())
    initializeDefaultBrowseLocation();
  if (config->supportsPortrait()) {
    if (config->portraitStandalone()) {
      // Standalone hosts have no use for the first row here, so the remaining rows sit one lower
      // than the style numbers: style 2 is row 1. The row has to go before the index is set,
      // because removing it afterwards would shift the selection.
      ui.mPortraitDefaultComboBox->removeItem(0);
      ui.mPortraitDefaultComboBox->setCurrentIndex(QVCoreStackBundlePortrait::sDefaultStyle.load() - 1);
    } else {
      ui.mPortraitDefaultComboBox->setCurrentIndex(QVCoreStackBundlePortrait::sDefaultStyle.load());
    }
  }
  if (config->supportsDenoise()) {
    ui.mDenoiseAIDefaultLabel->setText(tr("%1 Default").arg(QStringLiteral("Stelvo AI")));
    ui.mDenoiseAIDefaultComboBox->setCurrentIndex(QVCoreStackBundleDenoiseAI::sDefaultStyle.load());
    ui.mDenoiseAIEnableSplitScreen->setChecked(settings->denoiseAIEnableSplitScreen());
  }
  if (config->pellora())
    initializeDocEditOptions();
  else
    ui.whatToEditGroupBox->hide();
  initializeControlsPlugins();
  initializeControlsFileOptions();
  initializeControlsAIInference();
  ui.mSliderMemory->setValue(int(settings->qvImageCacheMemoryPercent()));
  ui.mSliderVRAM->setValue(settings->maxVRAMUsageHintPercent());
  // The box is not read from a setting: it is fixed as checked here and hidden further down.
  ui.mProcessIn16BitCheckBox->setChecked(true);
  initializeMemoryCacheControls();
  if (config->supportsBrowseCache())
    initializeBrowseCacheControls(settings);
  if (config->supportsPreferencesDevivIzuvaraTab()) {
    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    // A missing engine and a disabled one are treated alike: the page is not filled and its tab is
    // taken out. Tabs behind a removed one move down by one index.
    if (engine && engine->isEnabled()) {
      initializeControlsDevivIzuvara();
    } else {
      removeTab(ui.devivIzuvaraTab);
    }
  }
  QSlider* strength = ui.mPreviewVidCardStrengthSlider;
  // The range is set before the value because setValue clamps to it; with QSlider's default
  // maximum of 99, a full strength of 1.0 would end up as 99.
  strength->setMaximum(100);
  // The setting is a fraction and the slider shows percent. Rounding matters because 0.29 times
  // 100 comes out just below 29 in floating point, and a plain cast to int would show 28.
  strength->setValue(int(std::lround(double(settings->getPreviewVidCardStrength()) * 100.0)));
  ui.mFastPanningCheckBox->setChecked(settings->isFastPanningEnabled());
  ui.mFastPreviewCheckBox->setChecked(settings->isFastPreviewEnabled());
  ui.mGPURenderCheckBox->setChecked(settings->gpuRender());
  // The keyword controls are set up for browsing hosts alone; on others setupKeywordAI does not
  // run from here, so it does not raise mKeywordAIFilled.
  if (config->supportsBrowse()) {
    setupKeywordAI();
    ui.mShowFolderPreviews->setChecked(settings->browseShowFolderPreviews());
  } else {
    ui.mShowFolderPreviews->hide();
  }
  // Both steps are needed: removeWidget only ends the layout's handling of the box, which remains
  // a child of its parent and would still be drawn if it were not hidden.
  ui.mProcessIn16BitCheckBox->hide();
  ui.memUsageLayout->removeWidget(ui.mProcessIn16BitCheckBox);
  connect(ui.mChooseMemCacheLocButton, &QPushButton::clicked, this, &HMPreferencesDialog::onChooseMemoryCacheLocation);
  connect(ui.mResetMemCacheLocButton, &QPushButton::clicked, this, &HMPreferencesDialog::onResetMemoryCacheLocation);
  initializeControlsGPU();
  // Called directly for the first tab instead of waiting for a tab change, and last, so that it
  // runs after the fills and after a possible tab removal.
  onCurrentTabChanged(0);
}

// Each combo gets its rows first and its selection afterwards, because the selection is looked up
// by the value attached to a row and not by row number. A bitDepth of 16 therefore selects
// "16-bit" wherever that row stands.
void HMPreferencesDialog::initializeDocEditOptions() {
  Ui_HMPreferencesDialog& ui = *mUi;
  HMSettings* settings = HMSettings::sharedInstance();
  const HMDocEditOptions options = settings->docEditOptions();
  ui.bitDepthFilesComboBox->addItem(tr("8-bit"), 8);
  ui.bitDepthFilesComboBox->addItem(tr("16-bit"), 16);
  setPopupCurrentIndexFromItemValue(ui.bitDepthFilesComboBox, options.bitDepth);
  ui.resolutionUnitFilesComboBox->addItem(tr("PPI"), 1);
  ui.resolutionUnitFilesComboBox->addItem(tr("PPC"), 2);
  ui.resolutionFilesLineEdit->setText(QString::number(options.resolution));
  setPopupCurrentIndexFromItemValue(ui.resolutionUnitFilesComboBox, options.resolutionUnit);
  // A document profile that was never chosen is empty; the working color space then stands in as
  // the preselected entry.
  const QString profile = options.colorProfile.isEmpty() ? settings->workingColorSpace() : options.colorProfile;
  HMUtils::fillColorProfilePopup(ui.colorSpaceFilesComboBox, profile, false);
  ui.fileFormatFilesComboBox->addItem(tr("PSD (Supports Layers)"), 0);
  ui.fileFormatFilesComboBox->addItem(tr("TIFF (No Layers)"), 1);
  ui.fileFormatFilesComboBox->addItem(tr("JPEG (No Layers)"), 2);
  ui.askEachTimeCheckBox->setCheckState(settings->showDocEditOptions() ? Qt::Checked : Qt::Unchecked);
  // The stored format is not itself a row value, so formatToIndex translates it into the 0 to 2
  // attached to the rows above.
  setPopupCurrentIndexFromItemValue(ui.fileFormatFilesComboBox, formatToIndex(options.fileFormat));
}

// The file type popup gets its rows on every host, even one without a plugins tab. Everything
// after the early return depends on that tab, and each block there on a capability of its own.
void HMPreferencesDialog::initializeControlsPlugins() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  // QT_TR_NOOP only marks the texts for the translation tools; tr() translates them when the rows
  // are added. The numbers are the stored setting values, so changing one would give saved
  // preferences another meaning.
  const struct {
    int value;
    const char* text;
  } fileTypes[] = {
      {0, QT_TR_NOOP("PSD (Supports Layers, Default)")}, {1, QT_TR_NOOP("Same as Source (PSD for Raw)")},
      {2, QT_TR_NOOP("TIFF (No Layers)")},               {3, QT_TR_NOOP("JPEG (No Layers)")},
      {4, QT_TR_NOOP("Smart Photo PSD")},                {5, QT_TR_NOOP("DNG (No Layers)")},
  };
  for (const auto& type : fileTypes)
    ui.mLightroomFileTypePopup->addItem(tr(type.text), type.value);
  ui.mLightroomFileTypePopup->setCurrentIndex(0);
  if (!config->supportsPreferencesPluginsTab())
    return;
  if (config->mLeaveOpenPreference) {
    // arg() replaces the place marker in the form's own text, so this works once per dialog: on a
    // second run the marker would already be gone.
    ui.mCheckboxLeaveOpenWhenDone->setText(ui.mCheckboxLeaveOpenWhenDone->text().arg(config->productName()));
    ui.mCheckboxLeaveOpenWhenDone->setChecked(settings->leaveOpenAfterConduitCompletes());
  }
  if (config->supportsPhotoshopPlugins()) {
    ui.mPhotoshopTargetLayerPopup->setCurrentIndex(settings->photoshopTargetLayerDuplicated() ? 1 : 0);
    ui.mPhotoshopLastUsedSettingsCheckBox->setChecked(settings->photoshopStartWithLastUsedSettings());
  }
  if (config->supportsLightroomPlugins()) {
    // The stored color space is used directly as a row number, so the order of the form's rows
    // must match the stored values.
    ui.mLightroomColorSpacePopup->setCurrentIndex(settings->lightroomColorSpace());
    ui.mLightroomResolutionEditText->setValue(settings->lightroomResolution());
    // This row must go before the stored type is looked up, or a saved 4 would still select it.
    // After the removal value 5 sits in row 4, which is why the lookup below goes by value.
    if (!config->supportsSmartPhotoPSD()) {
      const int smart = ui.mLightroomFileTypePopup->findData(4);
      if (smart >= 0)
        ui.mLightroomFileTypePopup->removeItem(smart);
    }
    const int stored = ui.mLightroomFileTypePopup->findData(settings->lightroomFileType());
    // A saved type without a row, such as 4 on a host that lacks Smart Photo PSD, falls back to
    // the first row.
    ui.mLightroomFileTypePopup->setCurrentIndex(stored >= 0 ? stored : 0);
    // Units of 1 select the first row and every other value the second; the bit depth below works
    // the same way with 8.
    ui.mLightroomResolutionPopup->setCurrentIndex(settings->lightroomResolutionUnits() == 1 ? 0 : 1);
    ui.mLightroomBitDepthPopup->setCurrentIndex(settings->lightroomBitDepth() == 8 ? 0 : 1);
    ui.mLightroomStackWithOriginalCheckBox->setChecked(settings->lightroomStackWithOriginal());
    ui.mLightroomUseOriginalCheckBox->setChecked(settings->lightroomUseOriginalSinglePSD());
    ui.mLightroomAskEditOptionsEveryTimeCheckBox->setChecked(settings->lightroomAskEditOptionsEveryTime());
  }
  // Store builds hide the Apple Photos group whatever the plugin support says, so that test comes
  // first.
  if (config->mStoreBuild)
    ui.mGroupBoxApplePhotos->hide();
  else if (config->supportsApplePhotosPlugins())
    ui.mCheckboxEnableApplePhotosHelper->setChecked(settings->enableApplePhotosHelper());
  if (config->supportsThirdPartyPlugins()) {
    // The manager is fetched at the click, not when the dialog opens, and a null one makes the
    // click do nothing. Passing this as context ends the connection with the dialog.
    connect(ui.mButtonOpenDefaultFolder, &QPushButton::clicked, this, [] {
      if (PCPhotoshopPluginMgr* manager = PCPhotoshopPluginMgr::sharedInstance())
        manager->openDefaultFolder();
    });
    connect(ui.mButtonChooseSecondaryFolder, &QPushButton::clicked, this,
            &HMPreferencesDialog::chooseThirdPartySecondaryPluginFolderPath);
    ui.mCheckboxSecondaryPluginFolder->setChecked(settings->secondaryPluginFolder());
    const QVQtPath stored = settings->secondaryPluginFolderPath();
    // Without a stored path the label keeps the form's text. Otherwise the path is shown with the
    // platform's separators, C:/Plugins as C:\Plugins on Windows, and shortened in the middle so
    // that both ends stay readable.
    if (!stored.isEmpty())
      ui.mLabelSecondaryPluginFolderPath->setElidedText(QDir::toNativeSeparators(stored.path()),
                                                        Qt::ElideMiddle);
  }
}

void HMPreferencesDialog::initializeControlsFileOptions() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  // Without sidecar support the box is neither filled nor hidden here; the same holds for the RAW
  // plus JPEG box below.
  if (config->supportsWritingNonDestructiveSidecar())
    ui.saveZelkSidecarFiles->setChecked(settings->writeNonDestructiveSidecars());
  ui.applyLensCorrectionToRaw->setChecked(settings->applyLensCorrectionToRaw());
  ui.disableBaseCorrectionOnRaw->setChecked(settings->disableBaseCorrectionOnRawV2());
  if (config->supportsRawPlusJpeg())
    ui.mGroupRawPlusJpg->setChecked(settings->groupRawPlusJpg());
}

// Builds the accelerator combo and mAIDevices in parallel: row n stands for mAIDevices[n], with
// Auto at 0, CPU at 1 and the devices from 2 on. Code that adds, removes or sorts rows must do the
// same to the vector.
void HMPreferencesDialog::initializeControlsAIInference() {
  const QVCoreGraphicsDeviceID stored = HMSettings::sharedInstance()->aiAccelerator();
  std::vector<QVCoreGraphicsDeviceInfo> devices;
  const int result = QVCoreGraphicsDeviceManager::sharedInstance()->enumerateDevices(devices);
  // A failed enumeration returns before anything is cleared, so the combo and mAIDevices stay as
  // they were, and the Auto and CPU rows are not added either. Code 1007 ends the fill without a
  // log entry.
  if (result != 0) {
    if (result != 1007)
      QVLogWithParams(1, CFSTR("HMPreferencesDialog"), result, CFSTR("initializeControlsAIInference() - no devices"));
    return;
  }
  QComboBox* combo = mUi->mAIAcceleratorCombo;
  mAIDevices.clear();
  combo->clear();
  combo->addItem(QStringLiteral("Auto"), 0);
  mAIDevices.push_back(QVCoreGraphicsDeviceID{});
  combo->addItem(QStringLiteral("CPU"), 1);
  // The CPU is marked by three words with every bit set, which keeps it distinct from Auto's
  // default value when the stored choice is compared below.
  mAIDevices.push_back(QVCoreGraphicsDeviceID{~uint64_t(0), ~uint64_t(0), ~uint64_t(0), 0});
  for (const QVCoreGraphicsDeviceInfo& device : devices) {
    // The length is capped at the field's size, so a name that fills it without a terminating zero
    // is not read past its end.
    const QString name = QString::fromUtf8(device.name, int(qstrnlen(device.name, sizeof device.name)));
    // The label counts from one, so device number 0 reads "1: name". The row's value is the
    // vector's size before the push, which equals the row: 2 for the first device.
    combo->addItem(QStringLiteral("%1: %2").arg(device.deviceID.number + 1).arg(name), int(mAIDevices.size()));
    mAIDevices.push_back(QVCoreGraphicsDeviceID{device.deviceID.vendorID, device.deviceID.deviceID,
                                                device.deviceID.number, 0});
  }
  // The first match wins. With no match, for example when a stored device has been taken out, the
  // combo stays on Auto, because Qt selects the first row added to an empty combo box.
  for (size_t i = 0; i < mAIDevices.size(); ++i) {
    const QVCoreGraphicsDeviceID& id = mAIDevices[i];
    const bool byReserved = id.reserved != 0 && stored.reserved != 0 && id.reserved == stored.reserved;
    // Two devices with the same vendorID and deviceID are told apart by number, so all three words
    // have to agree.
    const bool byWords = id.vendorID == stored.vendorID && id.deviceID == stored.deviceID && id.number == stored.number;
    if (byReserved || byWords) {
      combo->setCurrentIndex(int(i));
      break;
    }
  }
}

// The engine's three choices are used directly as row numbers, so the form's rows must stay in the
// order of those values.
void HMPreferencesDialog::initializeControlsGPU() {
  mUi->mQuickExportComboGPU->setCurrentIndex(QVCoreGraphicsEngine::quickExportGraphicsEngine());
  mUi->mExportComboGPU->setCurrentIndex(QVCoreGraphicsEngine::exportGraphicsEngine());
  mUi->mPresetBrowserComboGPU->setCurrentIndex(QVCoreGraphicsEngine::presetProcessorGraphicsEngine());
}

// Connects the two boxes that control others, then fills everything from the settings. setChecked
// does not emit clicked, so the dependent states have to be applied by hand during the fill.
void HMPreferencesDialog::setupKeywordAI() {
  HMSettings* settings = HMSettings::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  // Hidden, yet both boxes are still filled further down, so their checked state agrees with the
  // stored settings.
  ui.mAutoAddResults->hide();
  ui.mAddSeasons->hide();
  connect(ui.mScanFoldersWithKeywordAI, &QCheckBox::clicked, this, &HMPreferencesDialog::onScanFoldersWithKeywordAI);
  ui.mScanFoldersWithKeywordAI->setToolTip(
      tr("Scans photos in your cataloged folders to extract AI Keywords based on your What to Scan settings below."));
  // Age and gender depend on face finding. Only their enabled state follows the click; their check
  // marks are kept, so turning faces off and on again brings back the earlier choice.
  connect(ui.mFindFaces, &QCheckBox::clicked, this, [this](bool checked) {
    mUi->mEstimateAge->setEnabled(checked);
    mUi->mEstimateGender->setEnabled(checked);
  });
  const bool scan = settings->getEnableKeywordAI();
  ui.mScanFoldersWithKeywordAI->setChecked(scan);
  // Called directly because the setChecked above does not reach the slot; without it the dependent
  // boxes would not reflect the stored state on opening.
  onScanFoldersWithKeywordAI(scan);
  // The setting says "block" and the box says "sync", so the value is inverted: a stored true
  // shows as unchecked. Code that writes it back has to invert it again.
  ui.mSyncKeywordAI->setChecked(!settings->getDevivIzuvaraBlockAI());
  ui.mSyncKeywordAI->setToolTip(
      tr("Keyword AI results will be viewable, searchable, and editable on other devices on your account."));
  ui.mUseGPS->setChecked(settings->getKeywordAI_UseGPS());
  ui.mUseGPS->setToolTip(tr("For photos with GPS metadata, we can find the city, state/province, and the country as "
                            "well as points of interest."));
  ui.mAddSeasons->setChecked(settings->getKeywordAI_AddSeasons());
  ui.mAddSeasons->setToolTip(tr("Determines the relative time of day such as morning or evening and the season."));
  // The hemisphere is stored as text and matched exactly, including case, against the row texts.
  // Changed row texts would no longer match saved values, and the form's selection would then
  // stay.
  const int hemisphere = ui.mDetectionHemisphere->findText(settings->getKeywordAI_HomeHemisphere());
  if (hemisphere >= 0)
    ui.mDetectionHemisphere->setCurrentIndex(hemisphere);
  ui.mDetectionHemisphere->setToolTip(tr("For photos without GPS metadata, this option is used to determine the season."));
  ui.mAddPhotoProps->setChecked(settings->getKeywordAI_ScanPhotographicProperties());
  ui.mAddPhotoProps->setToolTip(tr("Adds AI Keywords for the settings and filters used as well as they class of "
                                   "camera, lens, and exposure."));
  ui.mFindFaces->setChecked(settings->getKeywordAI_ScanFaces());
  ui.mFindFaces->setToolTip(tr("Finds large faces and can classify each faces age and gender."));
  ui.mAddHistogramProps->setChecked(settings->getKeywordAI_ScanHistogramProperties());
  ui.mAddHistogramProps->setToolTip(tr("Adds AI Keywords for the key, contrast, and predominant colors."));
  ui.mDetectObjectsAndRegions->setChecked(settings->getKeywordAI_ScanObjects());
  ui.mDetectObjectsAndRegions->setToolTip(tr("Finds objects in your photos like people and animals as well as "
                                             "regions like the sky, water, trees, etc."));
  ui.mEstimateAge->setChecked(settings->getKeywordAI_EstimateAge());
  ui.mEstimateGender->setChecked(settings->getKeywordAI_EstimateGender());
  const bool faces = settings->getKeywordAI_ScanFaces();
  // Repeats for the stored state what the click handler above does for a user's click.
  ui.mEstimateAge->setEnabled(faces);
  ui.mEstimateGender->setEnabled(faces);
  ui.mUseFolderNames->setChecked(settings->getKeywordAI_ScanFolderNames());
  ui.mUseFolderNames->setToolTip(tr("Adds the containing folder name as an AI Keyword. This is often a job, event, "
                                    "or subject."));
  ui.mAddRelatedTerms->setChecked(settings->getKeywordAI_AddRelatedTerms());
  ui.mAddRelatedTerms->hide();
  ui.mAutoAddResults->setChecked(settings->getKeywordAI_AddResultsToStandardKeywords());
  ui.mAutoAddResults->setToolTip(tr("Automatically adds AI Keywords to the keywords. Note, once added to keywords, "
                                    "changing these settings will not change them."));
  // Raised last, when every keyword box has received its stored value.
  mKeywordAIFilled = true;
}

// Serves both as the click handler and as a direct call during the fill. Disabling a group box
// disables the widgets inside it, and enabling it again leaves those that were disabled on their
// own as they are.
void HMPreferencesDialog::onScanFoldersWithKeywordAI(bool on) {
  mUi->mWhatToScanBox->setEnabled(on);
  mUi->mAddingAndSyncBox->setEnabled(on);
}
