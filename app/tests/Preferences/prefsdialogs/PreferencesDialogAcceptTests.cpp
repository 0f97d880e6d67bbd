// The preferences dialog's OK, read back by a second process: an unchanged OK writes nothing,
// a changed control writes its keys and raises its hub signal only on a real change, refused
// entries (resolution, scratch folder) write nothing, and pages that were never filled are not
// written back.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>

#include "HMAssetMgr.h"
#include "HMEmitter.h"
#include "HMChooser.h"
#include "PreferencesDialogTestSupport.h"
#include "QVBookmark.h"
#include "QVCoreGraphicsDeviceManager.h"
#include "ZarvoIntLineEditBase.h"
#include "ui_HMPreferencesDialog.h"

namespace {

using namespace prefstest;

class PreferencesAccept : public ::testing::Test {
 protected:
  void SetUp() override {
    Configure();
    HMSettings::sharedInstance()->saveToDisk();
    before = Dump();
  }
  void TearDown() override {
    HMChooser::resetFunctions();
    HMPreferencesDialog::setFreeBytesQueryForTesting({});
  }
  QString before;
};

TEST_F(PreferencesAccept, UnchangedOkWritesNothing) {
  {
    HMPreferencesDialog dialog;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ChangedKeys(before, Dump()), QStringList());
  // The sign-in record never reaches the settings file.
  QFile store(Qvsettings({"paths", "--store"}).trimmed());
  ASSERT_TRUE(store.open(QIODevice::ReadOnly));
  EXPECT_FALSE(store.readAll().contains("SmugMugAuth"));
}

TEST_F(PreferencesAccept, CancelWritesNothing) {
  {
    HMPreferencesDialog dialog;
    dialog.ui()->mFontSizeComboBox->setCurrentIndex(2);
    dialog.ui()->mLanguageComboBox->setCurrentIndex(3);
    dialog.reject();
  }
  EXPECT_EQ(ChangedKeys(before, Dump()), QStringList());
}

// Resolution texts refused by unit (the box names the minimum) write nothing at all, even the
// choices made on the General page; accepted ones are stored.
TEST_F(PreferencesAccept, ResolutionChecks) {
  if (!HMHostConfig::sharedInstance()->pellora()) GTEST_SKIP() << "the document options are the full edition's";
  const struct {
    const char* text;
    int unit;  // 1 ppi, 2 ppc
    bool accepted;
    const char* box;
  } cases[] = {
      {"71", 1, false, "The resolution must be equal to or greater than 72 ppi."},
      {"72", 1, true, nullptr},
      {"7x2", 1, false, "The resolution must be equal to or greater than 72 ppi."},
      {"99999999999", 1, false, "The resolution must be equal to or greater than 72 ppi."},
      {"27", 2, false, "The resolution must be equal to or greater than 28 ppc."},
      {"28", 2, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString start = Dump();
    Boxes boxes;
    HMPreferencesDialog dialog;
    Ui_HMPreferencesDialog& ui = *dialog.ui();
    ui.mFontSizeComboBox->setCurrentIndex(2);
    HMPreferencesDialog::setPopupCurrentIndexFromItemValue(ui.resolutionUnitFilesComboBox, c.unit);
    ui.resolutionFilesLineEdit->setText(QString::fromLatin1(c.text));
    dialog.accept();
    if (c.accepted) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join("\n").toStdString();
      EXPECT_EQ(HMSettings::sharedInstance()->docEditOptions().resolution, QString(c.text).toInt());
      EXPECT_EQ(Stored("FontSize"), "4");
    } else {
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_EQ(boxes.shown.first(), "Preferences | " + QString::fromLatin1(c.box));
      EXPECT_EQ(ChangedKeys(start, Dump()), QStringList());
    }
  }
}

// Each changed control writes its key (read by a second process) and its hub signal is raised
// only when the value really changed.
TEST_F(PreferencesAccept, ChangedControlsAndTheirSignals) {
  HMEmitter* hub = HMEmitter::getSharedInstance();
  QSignalSpy scrolling(hub, &HMEmitter::scrollingControlsOptionChanged);
  QSignalSpy rawPlusJpg(hub, &HMEmitter::groupRawPlusJpgPreferenceChangedSignal);
  {
    HMPreferencesDialog dialog;  // nothing changed: no signal
    dialog.accept();
  }
  EXPECT_EQ(scrolling.count(), 0);
  EXPECT_EQ(rawPlusJpg.count(), 0);
  {
    HMPreferencesDialog dialog;
    Ui_HMPreferencesDialog& ui = *dialog.ui();
    ui.mScrollingControlsComboBox->setCurrentIndex(2);
    ui.mFontSizeComboBox->setCurrentIndex(2);
    ui.mLanguageComboBox->setCurrentIndex(3);
    ui.mGroupRawPlusJpg->setChecked(!ui.mGroupRawPlusJpg->isChecked());
    dialog.accept();
  }
  EXPECT_EQ(scrolling.count(), 1);
  EXPECT_EQ(rawPlusJpg.count(), 1);
  EXPECT_EQ(Stored("ScrollingControls"), "2");
  EXPECT_EQ(Stored("FontSize"), "4");
  EXPECT_EQ(Stored("Language"), "German");
  // A font size stored as 1 shows "Small"; OK stores 0.
  HMSettings::sharedInstance()->setFontSizeOption(1);
  {
    HMPreferencesDialog dialog;
    EXPECT_EQ(dialog.ui()->mFontSizeComboBox->currentText(), "Small");
    dialog.accept();
  }
  EXPECT_EQ(Stored("FontSize"), "0");
}

// Pages that were not filled (the sync page without an enabled engine; the Keyword AI page in
// an edition without browsing) are not written back.
TEST_F(PreferencesAccept, UnfilledPagesAreNotWritten) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setDevivIzuvaraSyncPresets(true);
  settings->setKeywordAI_ScanFaces(true);
  HMPreferencesDialog dialog;
  EXPECT_FALSE(dialog.devivIzuvaraPageFilled());
  dialog.accept();
  EXPECT_EQ(Stored("DevivIzuvaraSyncPresets"), "true");
  EXPECT_EQ(Stored("KeywordAI_ScanFaces"), "true");
  EXPECT_EQ(dialog.keywordAIPageFilled(), HMHostConfig::sharedInstance()->supportsBrowse());
}

TEST_F(PreferencesAccept, KeywordAIChoices) {
  if (!HMHostConfig::sharedInstance()->supportsBrowse()) GTEST_SKIP() << "the page is the browsing editions'";
  HMPreferencesDialog dialog;
  Ui_HMPreferencesDialog& ui = *dialog.ui();
  // Faces off disables age and gender at once; scanning off disables both groups.
  ui.mFindFaces->setChecked(true);
  ui.mFindFaces->click();
  EXPECT_FALSE(ui.mEstimateAge->isEnabled());
  EXPECT_FALSE(ui.mEstimateGender->isEnabled());
  ui.mScanFoldersWithKeywordAI->setChecked(true);
  ui.mScanFoldersWithKeywordAI->click();
  EXPECT_FALSE(ui.mWhatToScanBox->isEnabled());
  EXPECT_FALSE(ui.mAddingAndSyncBox->isEnabled());
  ui.mDetectionHemisphere->setCurrentIndex(1);
  dialog.accept();
  EXPECT_EQ(Stored("KeywordAI_ScanFaces"), "false");
  EXPECT_EQ(Stored("EnableKeywordAI"), "false");
  EXPECT_EQ(Stored("KeywordAI_HomeHemisphere"), "Southern");
}

// The scratch folder: refused when not writable or with under 2 GiB free, accepted at exactly
// 2 GiB, then stored through its bookmark.
TEST_F(PreferencesAccept, ScratchFolderChecks) {
  const QString writable = QDir::tempPath() + "/zelk-scratch-" + QString::number(QCoreApplication::applicationPid());
  ASSERT_TRUE(QDir().mkpath(writable));
  // The factory extras folder is never writable for the application, whoever runs it.
  const QString readOnly = HMAssetMgr::sharedInstance()->extrasPath(false).path();
  ASSERT_FALSE(readOnly.isEmpty());
  ASSERT_TRUE(QDir().mkpath(readOnly));
  static QString sChosen;
  HMChooser::setFunctions({nullptr, [](QWidget*, const QString&, const QString&) { return sChosen; }, nullptr});
  static uint64_t sFree = 0;
  HMPreferencesDialog::setFreeBytesQueryForTesting([](const QString&, uint64_t& out) {
    out = sFree;
    return 0;
  });
  const struct {
    QString folder;
    uint64_t free;
    const char* box;
  } cases[] = {
      {readOnly, 1ULL << 40, "The selected location is not writable.  The default location is used."},
      {writable, 2147483647ULL, "The selected location must have at least 2GB of free space.  The default location is used."},
      {writable, 2147483648ULL, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    sChosen = c.folder;
    sFree = c.free;
    Boxes boxes;
    HMPreferencesDialog dialog;
    Ui_HMPreferencesDialog& ui = *dialog.ui();
    const QString label = ui.mMemCacheLocLabel->toolTip();
    ui.mChooseMemCacheLocButton->click();
    if (c.box) {
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_EQ(boxes.shown.first(), "Preferences | " + QString::fromLatin1(c.box));
      EXPECT_EQ(ui.mMemCacheLocLabel->toolTip(), label);
    } else {
      EXPECT_TRUE(boxes.shown.isEmpty());
      EXPECT_EQ(ui.mMemCacheLocLabel->toolTip(), c.folder);
      dialog.accept();
      QVBookmarkHolder stored(HMSettings::sharedInstance()->memoryCachePath());
      ASSERT_NE(stored.get(), nullptr);
      EXPECT_EQ(stored.get()->path(), c.folder);
    }
  }
  // A cancelled chooser changes nothing.
  sChosen.clear();
  HMPreferencesDialog dialog;
  const QString label = dialog.ui()->mMemCacheLocLabel->toolTip();
  dialog.ui()->mChooseMemCacheLocButton->click();
  EXPECT_EQ(dialog.ui()->mMemCacheLocLabel->toolTip(), label);
  QDir(writable).removeRecursively();
}

// "Auto", "CPU", then "<number + 1>: <name>" per device; "CPU" is stored as all ones and read
// so by a second process; a stored device no longer present shows "Auto".
TEST_F(PreferencesAccept, AIProcessorChoices) {
  std::vector<QVCoreGraphicsDeviceInfo> devices(3);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (size_t i = 0; i < devices.size(); ++i) {
    devices[i].deviceID = {0x10de + i, 0x2000 + i, i, 0};
    std::snprintf(devices[i].name, sizeof devices[i].name, "%s", names[i]);
  }
  QVCoreGraphicsDeviceManager::sharedInstance()->setDevicesForTesting(devices);
  {
    HMPreferencesDialog dialog;
    QComboBox* combo = dialog.ui()->mAIAcceleratorCombo;
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    EXPECT_EQ(texts, (QStringList{"Auto", "CPU", "1: Alpha", "2: Beta", "3: Gamma"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    dialog.accept();
  }
  HMSettings::sharedInstance()->syncStore();
  EXPECT_EQ(Qvsettings({"get", "--as", "uint64", "AIAcceleratorVenderID"}).trimmed(), "18446744073709551615");
  {
    HMPreferencesDialog dialog;
    EXPECT_EQ(dialog.ui()->mAIAcceleratorCombo->currentText(), "CPU");
    dialog.ui()->mAIAcceleratorCombo->setCurrentIndex(3);
    dialog.accept();
  }
  devices.resize(1);
  QVCoreGraphicsDeviceManager::sharedInstance()->setDevicesForTesting(devices);
  {
    HMPreferencesDialog dialog;
    EXPECT_EQ(dialog.ui()->mAIAcceleratorCombo->currentText(), "Auto");
  }
  QVCoreGraphicsDeviceManager::sharedInstance()->clearDevicesForTesting();
}

}  // namespace
