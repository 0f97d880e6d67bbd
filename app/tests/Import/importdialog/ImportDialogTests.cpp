// The import dialog offscreen over folders that stand for cards: the source box's order and
// separators, the grid's checks and the count's texts, Eject When Done only for removable
// sources, the recent destinations and the catalogued folders offered, a destination gone before Import, a
// folder that cannot be written refused and asked for again, the last settings the dialog reopens with,
// the backup list's choices and what it restores, the dialog's use reported, a card shown that does
// not stay among the catalogued folders, and a camera's coming or going read as a card's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QFile>

#include "BRImportDestinationPane.h"
#include "BRImportDlg.h"
#include "BRImportMgr.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPresetMgr.h"
#include "BRImportPrefs.h"
#include "BRImportVolumeController.h"
#include "BRImportVolumeGridView.h"
#include "BRImportVolumeModelAdaptor.h"
#include "BrowserItem.h"
#include "BrowserItemBadges.h"
#include "ZarvoBrowserItemEditHandler.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "HMUtils.h"
#include "KTZHostTestBase.h"
#include "IBRImportPtpSourceAddedOrRemovedListener.h"
#include "IBRImportSourceManager.h"
#include "ImportCardSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVBackgroundTaskMgr.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"

namespace {

QStringList Rows(QComboBox* box) {
  QStringList rows;
  for (int i = 0; i < box->count(); ++i)
    rows << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator" ? "---" : box->itemText(i));
  return rows;
}

// The backup list's rows, its folder row by the whole folder (the row shows it elided to fit).
QStringList BackupRows(QComboBox* box) {
  QStringList rows;
  for (int i = 0; i < box->count(); ++i)
    rows << (box->itemData(i, Qt::UserRole).toString().isEmpty() ? box->itemText(i) : box->itemData(i, Qt::UserRole).toString());
  return rows;
}

// The grid's key of the cell showing the file of that name (none when no cell shows it).
QVExploreKey KeyOf(BRImportVolumeGridView* grid, const QString& name) {
  BRImportVolumeModelAdaptor* adaptor = grid->controller() ? grid->controller()->importAdaptor() : nullptr;
  if (!adaptor) return QVExploreKey();
  for (const QVExploreKey& key : adaptor->itemKeys())
    if (adaptor->itemName(key) == name) return key;
  return QVExploreKey();
}

bool Checked(BRImportVolumeGridView* grid, const QString& name) {
  return grid->controller()->importAdaptor()->isItemChecked(KeyOf(grid, name));
}

// A click on the check box of the cell showing name, as a user makes it.
void ClickCheckBox(BRImportVolumeGridView* grid, const QString& name) {
  BRImportVolumeController* controller = grid->controller();
  const int index = controller->indexOfKey(KeyOf(grid, name));
  ASSERT_GE(index, 0) << name.toStdString();
  controller->scrollToIndex(index);
  const QRectF cell = QRectF(QPointF(0, 0), QSizeF(controller->cellRect(index).size())).adjusted(1, 1, -1, -1);
  const QPoint at = controller->cellRect(index).topLeft() + BrowserItemBadges::checkboxRect(cell).center().toPoint();
  QTest::mouseClick(grid->graphicsView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

class ImportDialog : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    // The edition names the settings' store: without it every key written at once (the recent
    // destinations among them) goes nowhere and reads back as its default.
    apptest::ConfigureEdition();
    CatalogueSuite::SetUpTestSuite();
  }
  void SetUp() override {
    QDir(QVQtPathUtils::getUserAppDataPath().path() + "/ImportPresets").removeRecursively();
    // The last settings are kept by a preset service of the test's own.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
    fCard = importcard::MakeCard(fDir.path(), "CARD");
    fCard2 = importcard::MakeCard(fDir.path(), "CARD2");
    BRImportSourceManagerLinux::setTestVolumes({fCard, fCard2});
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return QString();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    BRImportSourceManagerLinux::setTestVolumes({});
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  QTemporaryDir fDir;
  QString fCard, fCard2;
  QStringList fBoxes;
};

}  // namespace

TEST_F(ImportDialog, SourcesChecksAndCount) {
  {
    QVRef<IBRImportSourceManager> manager(IBRImportSourceManager::importSourceManagerAddRef());
    QDir().mkpath(fDir.path() + "/Shots");
    ASSERT_EQ(manager->addManuallySelectedSource(QVQtPath(fDir.path() + "/Shots", true)), 0);
  }
  BRImportDlg dialog(nullptr);
  auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Rows(box), (QStringList{"Shots", "---", "CARD", "CARD2", "---", "Choose..."}));
  // The hand-picked folder is empty: nothing to count; a card shows its photos, all checked.
  box->setCurrentIndex(2);
  emit box->activated(2);
  BRImportVolumeGridView* grid = dialog.gridView();
  auto* count = dialog.findChild<QLabel*>("mNumberOfItemsLabel");
  ASSERT_EQ(grid->keyCount(), 3);
  EXPECT_EQ(count->text(), "3 of 3 files");
  // The cells are the catalogue's: each key is the catalogue's record of the card's file.
  for (const QString& name : importcard::Fixtures()) {
    QVExploreBaseItem* file = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(KeyOf(grid, name), 0, &file), 0) << name.toStdString();
    EXPECT_EQ(file->path().path(), fCard + "/DCIM/100TEST/" + name);
    file->Release();
  }
  // A cell's check box as the cells send it: the clicked item, not selected, alone.
  grid->controller()->editHandler()->selectCheckmark({KeyOf(grid, "IMG_0102.jpg")}, false);
  EXPECT_EQ(count->text(), "2 of 3 files");
  EXPECT_FALSE(Checked(grid, "IMG_0102.jpg"));
  EXPECT_EQ(grid->controller()->editHandler()->selectCheckmark({}, true), 0) << "no key: nothing";
  grid->importController()->selectImportNone();
  EXPECT_EQ(count->text(), "3 files");
  grid->importController()->selectImportAll();
  EXPECT_EQ(grid->selectImportCount(), 3);
  EXPECT_EQ(dialog.currentSourceId(), "volume:" + fCard);
  // Eject When Done for the card, not for a folder on a fixed disk, which shows Include Subfolders.
  auto* eject = dialog.findChild<QCheckBox*>("mEjectWhenDoneCheckBox");
  auto* subfolders = dialog.findChild<QCheckBox*>("mIncludeSubfoldersCheckBox");
  EXPECT_TRUE(eject->isEnabled());
  EXPECT_TRUE(subfolders->isHidden());
  box->setCurrentIndex(0);
  emit box->activated(0);
  EXPECT_FALSE(eject->isEnabled());
  EXPECT_FALSE(subfolders->isHidden());
}

// Five at most, newest first; a destination already there keeps its place (the menu marks the
// one chosen, so the list need not be reordered under the user).
TEST_F(ImportDialog, RecentDestinationsKeepFive) {
  QStringList recent;
  for (int i = 1; i <= 6; ++i) recent = BRImportDestinationPane::addRecent(recent, QString("/d%1").arg(i));
  EXPECT_EQ(recent, (QStringList{"/d6", "/d5", "/d4", "/d3", "/d2"}));
  const struct {
    QString added;
    QStringList after;
  } cases[] = {{"/d3", {"/d6", "/d5", "/d4", "/d3", "/d2"}},
               {"/d6", {"/d6", "/d5", "/d4", "/d3", "/d2"}},
               {"/d2", {"/d6", "/d5", "/d4", "/d3", "/d2"}},
               {"", {"/d6", "/d5", "/d4", "/d3", "/d2"}},
               {"/d7", {"/d7", "/d6", "/d5", "/d4", "/d3"}}};
  for (const auto& c : cases)
    EXPECT_EQ(BRImportDestinationPane::addRecent(recent, c.added), c.after) << c.added.toStdString();
}

TEST_F(ImportDialog, DestinationGoneBeforeImport) {
  const QString dest = fDir.path() + "/Dest";
  QDir().mkpath(dest);
  BRImportDlg dialog(nullptr);
  auto* pane = dialog.findChild<BRImportDestinationPane*>();
  ASSERT_NE(pane, nullptr);
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(dest, true);
  pane->setParams(params.get());
  ASSERT_EQ(pane->destination(), dest);
  auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
  ASSERT_EQ(Rows(box), (QStringList{"CARD", "CARD2", "---", "Choose..."})) << "a hand-picked folder that went is gone";
  EXPECT_EQ(dialog.currentSourceId(), "volume:" + fCard);
  QDir(dest).removeRecursively();
  dialog.accept();
  ASSERT_FALSE(fBoxes.isEmpty());
  EXPECT_EQ(fBoxes.last().toStdString(), ("Import Destination: The import destination " + dest + " does not exist.").toStdString());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ImportDialog, ReopensWithLastSettings) {
  const QString dest = fDir.path() + "/Dest";
  QDir().mkpath(dest);
  {
    BRImportDlg dialog(nullptr);
    auto* pane = dialog.findChild<BRImportDestinationPane*>();
    QVRef<BRImportParams> params(new BRImportParams());
    params->destinationPath = QVQtPath(dest, true);
    params->destinationNewSubfolder = "Trip";
    params->backupEnable = true;
    params->backupPath = QVQtPath(fDir.path(), true);
    pane->setParams(params.get());
    // Whether the name is used is the pane's own state, kept beside the parameters.
    dialog.findChild<QCheckBox*>("newFolderCheckBox")->click();
  }
  BRImportDlg again(nullptr);
  QVRef<BRImportParams> read(again.getParams());
  EXPECT_EQ(read->destinationPath.path(), dest);
  EXPECT_EQ(read->destinationNewSubfolder, "Trip");
  EXPECT_TRUE(read->backupEnable);
  EXPECT_EQ(read->backupPath.path(), fDir.path());
}

// A backup folder that is not there is asked about when the import starts (the job's question),
// not refused by the pane; closing the dialog never shows a box.
TEST_F(ImportDialog, MissingBackupIsAskedNotRefused) {
  const QString dest = fDir.path() + "/Dest";
  QDir().mkpath(dest);
  {
    BRImportDlg dialog(nullptr);
    auto* pane = dialog.findChild<BRImportDestinationPane*>();
    QVRef<BRImportParams> params(new BRImportParams());
    params->destinationPath = QVQtPath(dest, true);
    params->backupEnable = true;
    params->backupPath = QVQtPath(fDir.path() + "/NoSuchBackup", true);
    pane->setParams(params.get());
    QVRef<BRImportParams> checked(new BRImportParams());
    EXPECT_TRUE(pane->getParams(checked.get()));
    EXPECT_TRUE(checked->backupEnable);
  }
  EXPECT_TRUE(fBoxes.filter("Import Destination").isEmpty()) << fBoxes.join("\n").toStdString();
}

// The backup list: "None" and "Choose..." at first; a folder chosen stands first, shown and not
// choosable, and is the parameters' backup; Cancel keeps the previous choice; "None" takes it away.
TEST_F(ImportDialog, TheBackupListChoosesKeepsAndClears) {
  const QString one = fDir.path() + "/BackupOne";
  const QString two = fDir.path() + "/BackupTwo";
  QDir().mkpath(one);
  QDir().mkpath(two);
  BRImportDlg dialog(nullptr);
  dialog.resize(1100, 700);
  dialog.show();
  auto* pane = dialog.findChild<BRImportDestinationPane*>();
  auto* backup = dialog.findChild<QComboBox*>("mBackupComboBox");
  ASSERT_NE(backup, nullptr);
  EXPECT_EQ(BackupRows(backup), (QStringList{"None", "Choose..."}));
  EXPECT_EQ(backup->currentText(), "None");
  EXPECT_FALSE(backup->isEnabled()) << "until Secondary Folder is ticked";
  dialog.findChild<QCheckBox*>("mSecondaryEnable")->click();
  ASSERT_TRUE(backup->isEnabled());
  int changes = 0;
  QObject::connect(pane, &BRImportDestinationPane::paramsChanged, [&changes] { ++changes; });
  QString answer;
  BRImportDestinationPane::setChooseFolderHook([&] { return answer; });
  const struct {
    const char* row;      // the row chosen
    QString answer;       // the chooser's answer ("": Cancel)
    QStringList rows;     // the list afterwards
    QString backup;       // the parameters' backup folder
  } steps[] = {{"Choose...", "", {"None", "Choose..."}, ""},
               {"Choose...", one, {one, "None", "Choose..."}, one},
               {"Choose...", "", {one, "None", "Choose..."}, one},
               {"Choose...", two, {two, "None", "Choose..."}, two},
               {"None", "", {"None", "Choose..."}, ""},
               {"Choose...", "", {"None", "Choose..."}, ""}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.row) + " " + step.answer.toStdString());
    answer = step.answer;
    const int before = changes;
    backup->setCurrentIndex(backup->findText(step.row));
    EXPECT_EQ(changes, before + 1) << "every choice is a change";
    EXPECT_EQ(BackupRows(backup), step.rows);
    EXPECT_EQ(backup->currentIndex(), 0) << "the folder, or None";
    QVRef<BRImportParams> params(new BRImportParams());
    pane->getParams(params.get(), false);
    EXPECT_EQ(params->backupPath.path(), step.backup);
    EXPECT_EQ(params->backupEnable, !step.backup.isEmpty());
    if (step.rows.size() == 3) {
      auto* model = qobject_cast<QStandardItemModel*>(backup->model());
      ASSERT_NE(model, nullptr);
      EXPECT_FALSE(model->item(0)->isEnabled()) << "the folder shown is not a choice";
      EXPECT_EQ(backup->toolTip(), step.backup);
      // Shown in a box narrower than the path: cut before the folder's name, which stays whole.
      EXPECT_TRUE(backup->itemText(0).endsWith("/" + QFileInfo(step.backup).fileName())) << backup->itemText(0).toStdString();
      EXPECT_TRUE(backup->itemText(0).contains(QChar(0x2026))) << backup->itemText(0).toStdString();
    } else {
      EXPECT_TRUE(backup->toolTip().isEmpty());
    }
  }
  BRImportDestinationPane::setChooseFolderHook({});
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("\n").toStdString();
}

// What is stored comes back in the list: the parameters' backup folder, and, where they name
// none, the path earlier versions kept with the dialog's own state ("backup_path_text").
TEST_F(ImportDialog, AStoredBackupFolderIsShown) {
  const QString kept = fDir.path() + "/Kept";
  const QString old = fDir.path() + "/OldBackup";
  QDir().mkpath(kept);
  QDir().mkpath(old);
  const struct {
    QString paramsBackup;
    QString prefsText;  // "-": no such key
    QString shown;
  } rows[] = {{kept, "-", kept}, {"", old, old}, {kept, old, kept}, {"", "", "None"}, {"", "-", "None"}};
  for (const auto& row : rows) {
    SCOPED_TRACE((row.paramsBackup + " | " + row.prefsText).toStdString());
    BRImportDlg dialog(nullptr);
    auto* pane = dialog.findChild<BRImportDestinationPane*>();
    QVRef<BRImportPreset> preset(new BRImportPreset());
    BRImportPrefs prefs(preset.get());
    if (row.prefsText != "-") prefs.set(IAddPhotosPrefs::kDestination, "backup_path_text", row.prefsText);
    pane->setUIPrefs(&prefs);
    QVRef<BRImportParams> params(new BRImportParams());
    params->backupEnable = true;
    params->backupPath = QVQtPath(row.paramsBackup, true);
    pane->setParams(params.get());
    auto* backup = dialog.findChild<QComboBox*>("mBackupComboBox");
    EXPECT_EQ(BackupRows(backup).value(backup->currentIndex()), row.shown);
    EXPECT_TRUE(backup->isEnabled());
    QVRef<BRImportParams> read(new BRImportParams());
    pane->getParams(read.get(), false);
    EXPECT_EQ(read->backupPath.path(), row.shown == "None" ? QString() : row.shown);
    // Written back where earlier versions look for it.
    QVRef<BRImportPreset> out(new BRImportPreset());
    BRImportPrefs outPrefs(out.get());
    pane->getUIPrefs(&outPrefs);
    EXPECT_EQ(out->gui("destination").value("backup_path_text").toString(), read->backupPath.path());
  }
}

// A folder chosen as the destination is a recent destination at once: the next dialog offers
// it first, though nothing was imported into it.
TEST_F(ImportDialog, AChosenDestinationIsRecentAtOnce) {
  const QString picked = fDir.path() + "/Picked";
  QDir().mkpath(picked);
  HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths({});
  {
    BRImportDlg dialog(nullptr);
    auto* destinations = dialog.findChild<QComboBox*>("locationMenuButton");
    BRImportDestinationPane::setChooseFolderHook([&picked] { return picked; });
    destinations->setCurrentIndex(destinations->findText("Choose..."));
    BRImportDestinationPane::setChooseFolderHook({});
    EXPECT_EQ(dialog.findChild<BRImportDestinationPane*>()->destination(), picked);
    EXPECT_EQ(HMSettings::sharedInstance()->getImportRecentlyUsedDestinationPaths().value(0), picked);
    dialog.reject();
  }
  BRImportDlg again(nullptr);
  const QStringList rows = Rows(again.findChild<QComboBox*>("locationMenuButton"));
  EXPECT_TRUE(rows.contains(picked)) << rows.join("|").toStdString();
}

// The naming preset of the generated subfolders goes with the record ("subfolder_style_guid"):
// a record naming a stored preset shows it in the pane's naming editor and reads back with it.
TEST_F(ImportDialog, TheSubfolderNamingPresetComesBack) {
  QVRef<HMRenameRules> preset(new HMRenameRules());
  preset->setRename("{date_YYYY}/{date_MM}");
  preset->setStyleName("Year and month");
  ASSERT_EQ(HMRenameRulesStylesMgr::saveStyle(HMRenameRulesStylesMgr::kGenerateSubfoldersStyleCategoryGuid, preset.get()), 0);
  ASSERT_FALSE(preset->styleGuid().empty());
  BRImportDlg dialog(nullptr);
  auto* pane = dialog.findChild<BRImportDestinationPane*>();
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(fDir.path(), true);
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(true);
  rules->setRename("{date_YYYY}/{date_MM}");
  params->setGenerateSubfolders(rules.get());
  params->subfolderStyleGuid = preset->styleGuid();
  pane->setParams(params.get());
  auto* naming = pane->findChild<HMRenameWidget*>();
  ASSERT_NE(naming, nullptr);
  EXPECT_EQ(naming->styleGuid(), preset->styleGuid());
  EXPECT_TRUE(naming->presetsBox()->currentText().contains("Year and month")) << naming->presetsBox()->currentText().toStdString();
  QVRef<BRImportParams> read(new BRImportParams());
  pane->getParams(read.get(), false);
  EXPECT_EQ(read->subfolderStyleGuid, preset->styleGuid());
  EXPECT_EQ(read->generateSubfolders()->rename(), "{date_YYYY}/{date_MM}");
}

namespace {

struct CountingListener : IBRImportPtpSourceAddedOrRemovedListener {
  void ptpSourceAddedOrRemovedCallback() override { ++told; }
  int told = 0;
};

}  // namespace

// A camera or phone coming or going is news the dialog takes as it takes a card's: it reads its
// sources again (the one shown stays). The manager tells each listener as often as it was added,
// ignores null, and tells a removed one, or a dialog that closed, nothing more.
TEST_F(ImportDialog, ACameraChangeReadsTheSourcesAgain) {
  QVRef<IBRImportSourceManager> manager(IBRImportSourceManager::importSourceManagerAddRef());
  CountingListener listener;
  manager->addImportPtpSourceFoundListener(nullptr);
  manager->addImportPtpSourceFoundListener(&listener);
  manager->addImportPtpSourceFoundListener(&listener);
  manager->onCameraAddedOrRemoved();
  EXPECT_EQ(listener.told, 2);
  manager->removeImportPtpSourceFoundListener(&listener);
  manager->onCameraAddedOrRemoved();
  EXPECT_EQ(listener.told, 2) << "every occurrence removed";
  {
    BRImportDlg dialog(nullptr);
    auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
    ASSERT_EQ(Rows(box), (QStringList{"CARD", "CARD2", "---", "Choose..."}));
    const QString card3 = importcard::MakeCard(fDir.path(), "CARD3");
    BRImportSourceManagerLinux::setTestVolumes({fCard, fCard2, card3});
    manager->onCameraAddedOrRemoved();
    QCoreApplication::processEvents();
    // Well before the mount list's next poll.
    EXPECT_EQ(Rows(box), (QStringList{"CARD", "CARD2", "CARD3", "---", "Choose..."}));
    EXPECT_EQ(dialog.currentSourceId(), "volume:" + fCard) << "the source shown stays";
  }
  manager->onCameraAddedOrRemoved();
  QCoreApplication::processEvents();
}

class ImportDestinations : public apptest::CatalogueSuite {};

TEST_F(ImportDestinations, CataloguedFoldersAreOffered) {
  ASSERT_TRUE(sStarted);
  const QString root = sDir->path() + "/Shoots";
  ASSERT_TRUE(QDir().mkpath(root));
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(root, true), &item), 0);
  ASSERT_NE(item, nullptr);
  QVRef<QVExploreBaseItem> held(item);
  EXPECT_EQ(BRImportDestinationPane::cataloguedFolders(), QStringList{root});

  const QString dest = sDir->path() + "/Dest";
  QDir().mkpath(dest);
  BRImportDlg dialog(nullptr);
  auto* pane = dialog.findChild<BRImportDestinationPane*>();
  ASSERT_NE(pane, nullptr);
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(dest, true);
  pane->setParams(params.get());
  const QStringList rows = Rows(dialog.findChild<QComboBox*>("locationMenuButton"));
  ASSERT_GE(rows.size(), 3);
  EXPECT_EQ(rows.mid(0, 2), (QStringList{"Recent Locations", dest}));
  EXPECT_TRUE(rows.contains(root)) << qPrintable(rows.join(", "));
  EXPECT_EQ(rows.last(), "Choose...");
}

TEST(ImportPrefs, KeptInThePresetOnlyWhenThereIsOne) {
  BRImportPrefs none(nullptr);
  QVariant value(42);
  none.set(IAddPhotosPrefs::kDialog, "width", 1300);
  EXPECT_FALSE(none.get(IAddPhotosPrefs::kDialog, "width", value));
  EXPECT_FALSE(value.isValid()) << "the value is cleared first";

  QVRef<BRImportPreset> preset(new BRImportPreset());
  BRImportPrefs prefs(preset.get());
  prefs.set(IAddPhotosPrefs::kDialog, "splitter", "900,340");
  prefs.set(IAddPhotosPrefs::kDestination, "backup_path_text", "/b");
  ASSERT_TRUE(prefs.get(IAddPhotosPrefs::kDialog, "splitter", value));
  EXPECT_EQ(value.toString(), "900,340");
  EXPECT_FALSE(prefs.get(IAddPhotosPrefs::kDestination, "splitter", value)) << "each section keeps its own keys";
  EXPECT_FALSE(prefs.get(IAddPhotosPrefs::kRename, "PaneEnabled", value));
  EXPECT_EQ(preset->gui("destination").value("backup_path_text").toString(), "/b");
}

// The slider is the grid's column count, 3 to 8 with the big end the fewest; a move is stored
// and the next dialog opens with it, and with the window's size and splitter as they were left.
TEST_F(ImportDialog, ThumbnailSizeWindowAndSplitterComeBack) {
  HMSettings::sharedInstance()->setLastImportDialogThumbSize(0);
  QList<int> sizes;
  {
    BRImportDlg dialog(nullptr);
    auto* slider = dialog.findChild<QSlider*>("mThumbnailSizeWidget");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 3);
    EXPECT_EQ(slider->maximum(), 8);
    EXPECT_TRUE(slider->invertedAppearance());
    EXPECT_EQ(slider->value(), 7) << "a stored value below 1 counts as 7";
    EXPECT_EQ(dialog.gridView()->numColumns(), 7);
    slider->setValue(4);
    EXPECT_EQ(dialog.gridView()->numColumns(), 4);
    EXPECT_EQ(HMSettings::sharedInstance()->lastImportDialogThumbSize(), 4);
    dialog.setThumbSizeValue(12);
    EXPECT_EQ(slider->value(), 8) << "clamped to the range";
    dialog.setThumbSizeValue(3);
    dialog.resize(1300, 700);
    auto* splitter = dialog.findChild<QSplitter*>("mSplitter");
    ASSERT_NE(splitter, nullptr);
    dialog.show();
    splitter->setSizes({940, 340});
    sizes = splitter->sizes();
  }
  BRImportDlg again(nullptr);
  again.show();
  EXPECT_EQ(again.findChild<QSlider*>("mThumbnailSizeWidget")->value(), 3);
  EXPECT_EQ(again.gridView()->numColumns(), 3);
  EXPECT_EQ(again.size(), QSize(1300, 700));
  EXPECT_EQ(again.findChild<QSplitter*>("mSplitter")->sizes(), sizes);
}

// The stored "dialog" section: a size below the minimum and a splitter or location of one
// number are left alone; a size and a splitter of two numbers are taken.
TEST_F(ImportDialog, DialogPrefsTakeOnlyWhatFits) {
  BRImportDlg dialog(nullptr);
  dialog.show();
  auto* splitter = dialog.findChild<QSplitter*>("mSplitter");
  QVRef<BRImportPreset> preset(new BRImportPreset());
  BRImportPrefs prefs(preset.get());
  prefs.set(IAddPhotosPrefs::kDialog, "width", 1280);
  prefs.set(IAddPhotosPrefs::kDialog, "height", 640);
  prefs.set(IAddPhotosPrefs::kDialog, "splitter", "900,360");
  dialog.setUIPrefs(&prefs);
  EXPECT_EQ(dialog.size(), QSize(1280, 640));
  const QList<int> taken = splitter->sizes();
  ASSERT_EQ(taken.size(), 2);
  EXPECT_EQ(taken[1], 360);
  prefs.set(IAddPhotosPrefs::kDialog, "width", 200);
  prefs.set(IAddPhotosPrefs::kDialog, "splitter", "500");
  dialog.setUIPrefs(&prefs);
  EXPECT_EQ(dialog.size(), QSize(1280, 640)) << "narrower than the minimum";
  EXPECT_EQ(splitter->sizes(), taken) << "one number is no splitter";
  // What the dialog writes reads back as it is now.
  QVRef<BRImportPreset> written(new BRImportPreset());
  BRImportPrefs out(written.get());
  dialog.getUIPrefs(&out);
  EXPECT_EQ(written->gui("dialog").value("width").toInt(), 1280);
  EXPECT_EQ(written->gui("dialog").value("splitter").toString(),
            QString("%1,%2").arg(taken[0]).arg(taken[1]));
  EXPECT_EQ(written->gui("dialog").value("location").toString(), QString("%1,%2").arg(dialog.x()).arg(dialog.y()));
}

// A check box clicked on a selected cell changes the whole selection, on another cell that cell
// alone; Space gives the selection the opposite of the current cell's check.
TEST_F(ImportDialog, ACheckChangeFollowsTheSelection) {
  BRImportDlg dialog(nullptr);
  dialog.resize(1100, 700);
  dialog.show();
  QCoreApplication::processEvents();
  BRImportVolumeGridView* grid = dialog.gridView();
  BRImportVolumeController* controller = grid->controller();
  auto* count = dialog.findChild<QLabel*>("mNumberOfItemsLabel");
  ASSERT_EQ(grid->keyCount(), 3);
  ASSERT_EQ(controller->count(), 3);
  EXPECT_EQ(controller->selectionKeys(), QList<QVExploreKey>{controller->keyAt(0)}) << "the first cell starts selected";
  controller->selectKeys({KeyOf(grid, "IMG_0101.jpg"), KeyOf(grid, "IMG_0102.jpg")});
  ClickCheckBox(grid, "IMG_0102.jpg");
  EXPECT_FALSE(Checked(grid, "IMG_0101.jpg"));
  EXPECT_FALSE(Checked(grid, "IMG_0102.jpg"));
  EXPECT_TRUE(Checked(grid, "IMG_0103.jpg"));
  EXPECT_EQ(count->text(), "1 of 3 files");
  ClickCheckBox(grid, "IMG_0103.jpg");
  EXPECT_FALSE(Checked(grid, "IMG_0101.jpg")) << "an unselected cell changes alone";
  EXPECT_FALSE(Checked(grid, "IMG_0103.jpg"));
  EXPECT_EQ(count->text(), "3 files");
  // The cells draw what the items hold.
  QCoreApplication::processEvents();
  BrowserItem* cell = controller->itemForKey(KeyOf(grid, "IMG_0103.jpg"));
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->metadata().checked);
  // Space: the selection takes the opposite of the most selected cell's check.
  controller->selectKeys({KeyOf(grid, "IMG_0101.jpg"), KeyOf(grid, "IMG_0102.jpg")}, KeyOf(grid, "IMG_0101.jpg"));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(grid->graphicsView(), &space);
  EXPECT_EQ(grid->selectImportCount(), 2);
  EXPECT_FALSE(Checked(grid, "IMG_0103.jpg"));
  EXPECT_EQ(count->text(), "2 of 3 files");
  QCoreApplication::processEvents();
  EXPECT_TRUE(controller->itemForKey(KeyOf(grid, "IMG_0101.jpg"))->metadata().checked);
}

// Files imported before are marked in their cells and, with Don't Import Duplicates, unchecked;
// Include Subfolders opens the folder again with its tree and the checks start over.
TEST_F(ImportDialog, ImportedBeforeMarkedAndSubfoldersOpenTheTree) {
  const QString shots = fDir.path() + "/Shots";
  QDir().mkpath(shots + "/day2");
  QFile::copy(importcard::Fixture("IMG_0101.jpg"), shots + "/IMG_0101.jpg");
  QFile::copy(importcard::Fixture("IMG_0102.jpg"), shots + "/IMG_0102.jpg");
  QFile::copy(importcard::Fixture("IMG_0103.jpg"), shots + "/day2/IMG_0103.jpg");
  QVRef<IBRImportSourceManager> manager(IBRImportSourceManager::importSourceManagerAddRef());
  ASSERT_EQ(manager->addManuallySelectedSource(QVQtPath(shots, true)), 0);
  BRImportDlg dialog(nullptr);
  dialog.resize(1100, 700);
  dialog.show();
  QCoreApplication::processEvents();
  // The dialog's record of earlier imports knows IMG_0102.jpg by its name and creation time.
  const QFileInfo before(shots + "/IMG_0102.jpg");
  ASSERT_EQ(manager->setAlreadyImported("IMG_0102.jpg",
                                        (before.birthTime().isValid() ? before.birthTime() : before.lastModified()).toUTC()),
            0);
  auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
  auto* skip = dialog.findChild<QCheckBox*>("mDoNotImportDuplicatesCheckBox");
  auto* subfolders = dialog.findChild<QCheckBox*>("mIncludeSubfoldersCheckBox");
  ASSERT_NE(skip, nullptr);
  ASSERT_NE(subfolders, nullptr);
  box->setCurrentIndex(0);
  emit box->activated(0);
  BRImportVolumeGridView* grid = dialog.gridView();
  ASSERT_EQ(grid->keyCount(), 2) << "the folder alone";
  EXPECT_EQ(grid->importedBeforeCount(), 1);
  if (!skip->isChecked()) skip->click();
  EXPECT_FALSE(Checked(grid, "IMG_0102.jpg"));
  EXPECT_TRUE(Checked(grid, "IMG_0101.jpg"));
  QCoreApplication::processEvents();
  BrowserItem* cell = grid->controller()->itemForKey(KeyOf(grid, "IMG_0102.jpg"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->metadata().extraText, "Imported before");
  EXPECT_FALSE(cell->metadata().checked);
  ASSERT_NE(grid->controller()->itemForKey(KeyOf(grid, "IMG_0101.jpg")), nullptr);
  EXPECT_NE(grid->controller()->itemForKey(KeyOf(grid, "IMG_0101.jpg"))->metadata().extraText, "Imported before");
  // The tree: three items, every check back to its start (the one imported before unchecked).
  ClickCheckBox(grid, "IMG_0101.jpg");
  EXPECT_FALSE(Checked(grid, "IMG_0101.jpg"));
  subfolders->click();
  ASSERT_EQ(grid->keyCount(), 3);
  EXPECT_TRUE(Checked(grid, "IMG_0101.jpg"));
  EXPECT_TRUE(Checked(grid, "IMG_0103.jpg"));
  EXPECT_FALSE(Checked(grid, "IMG_0102.jpg"));
  EXPECT_EQ(dialog.findChild<QLabel*>("mNumberOfItemsLabel")->text(), "2 of 3 files");
  // Turned off, the duplicates filter checks it again.
  skip->click();
  EXPECT_TRUE(Checked(grid, "IMG_0102.jpg"));
}

// "Choose..." cancelled goes back to the source shown; a source that cannot be read says so and
// shows nothing.
TEST_F(ImportDialog, ChooseCancelledAndASourceThatCannotBeRead) {
  BRImportDlg dialog(nullptr);
  auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
  ASSERT_EQ(Rows(box), (QStringList{"CARD", "CARD2", "---", "Choose..."}));
  box->setCurrentIndex(1);
  emit box->activated(1);
  ASSERT_EQ(dialog.currentSourceId(), "volume:" + fCard2);
  BRImportDestinationPane::setChooseFolderHook([] { return QString(); });
  box->setCurrentIndex(3);
  emit box->activated(3);
  BRImportDestinationPane::setChooseFolderHook({});
  EXPECT_EQ(dialog.currentSourceId(), "volume:" + fCard2);
  EXPECT_EQ(dialog.gridView()->keyCount(), 3);
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("\n").toStdString();

  // The card pulled out before the mount list was read again.
  ASSERT_TRUE(QDir(fCard).removeRecursively());
  box->setCurrentIndex(0);
  emit box->activated(0);
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_EQ(fBoxes[0], "Source has no photos: No photos or videos could be read from CARD.");
  EXPECT_EQ(dialog.gridView()->keyCount(), 0);
  EXPECT_TRUE(dialog.currentSourceId().isEmpty());
  EXPECT_EQ(dialog.findChild<QLabel*>("mNumberOfItemsLabel")->text(), "");
}

// A folder this user may not write in, chosen as the destination or the backup, is refused with
// the warning and the chooser comes again: Cancel then keeps what was there, a writable folder is
// taken. A destination that became read-only after it was chosen stops Import with its box and
// the dialog stays open. (Run without root's right to write anywhere: see UNPRIVILEGED.)
TEST_F(ImportDialog, AnUnwritableFolderIsRefusedAndAskedForAgain) {
  const QString readOnly = fDir.path() + "/ReadOnly";
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(readOnly));
  if (!apptest::ReadOnlyFolderRefuses(readOnly)) {
    apptest::MakeWritable(readOnly);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  const QString first = fDir.path() + "/First";
  const QString later = fDir.path() + "/Later";
  QDir().mkpath(first);
  QDir().mkpath(later);
  BRImportDlg dialog(nullptr);
  auto* pane = dialog.findChild<BRImportDestinationPane*>();
  ASSERT_NE(pane, nullptr);
  QVRef<BRImportParams> params(new BRImportParams());
  params->destinationPath = QVQtPath(first, true);
  pane->setParams(params.get());
  ASSERT_EQ(pane->destination(), first);
  auto* destinations = dialog.findChild<QComboBox*>("locationMenuButton");
  const int choose = destinations->findText("Choose...");
  ASSERT_GE(choose, 0) << Rows(destinations).join("|").toStdString();
  const QString refused = HMHostConfig::sharedInstance()->productName() +
                          ": You do not have write permissions for the chosen directory.  Please choose another.";
  QStringList answers;
  int asked = 0;
  BRImportDestinationPane::setChooseFolderHook([&] {
    ++asked;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  });
  const struct {
    QStringList answers;
    int asked;
    QString destination;
  } rows[] = {{{readOnly, ""}, 2, first}, {{readOnly, readOnly, later}, 3, later}};
  for (const auto& row : rows) {
    fBoxes.clear();
    answers = row.answers;
    asked = 0;
    destinations->setCurrentIndex(destinations->findText("Choose..."));
    EXPECT_EQ(asked, row.asked);
    EXPECT_EQ(fBoxes, QStringList(QVector<QString>(row.asked - 1, refused).toList()));
    EXPECT_EQ(pane->destination(), row.destination);
  }

  // The backup: refused, then Cancel keeps it as it was; refused, then a writable folder taken.
  dialog.findChild<QCheckBox*>("mSecondaryEnable")->click();
  auto* backup = dialog.findChild<QComboBox*>("mBackupComboBox");
  ASSERT_TRUE(backup && backup->isEnabled());
  fBoxes.clear();
  answers = {readOnly, ""};
  asked = 0;
  backup->setCurrentIndex(backup->findText("Choose..."));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(fBoxes, QStringList{refused});
  EXPECT_EQ(backup->currentText(), "None");
  answers = {readOnly, first};
  backup->setCurrentIndex(backup->findText("Choose..."));
  EXPECT_EQ(fBoxes, (QStringList{refused, refused}));
  EXPECT_EQ(BackupRows(backup).value(backup->currentIndex()), first);
  QVRef<BRImportParams> chosen(new BRImportParams());
  pane->getParams(chosen.get(), false);
  EXPECT_EQ(chosen->backupPath.path(), first);
  BRImportDestinationPane::setChooseFolderHook({});

  // The destination chosen, then made read-only: Import says so and the dialog stays.
  fBoxes.clear();
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(later));
  dialog.accept();
  apptest::MakeWritable(later);
  apptest::MakeWritable(readOnly);
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_EQ(fBoxes[0], "Import Destination: The import destination " + later + " is not writeable.");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

namespace {

// The main window as far as usage reporting goes: the features it is given, in order.
class FeatureHost : public KTZHostTestBase {
 public:
  void trackFeature(const __CFString* feature) override { features << QVQtCF::toQString(feature); }
  QStringList features;
};

}  // namespace

// Opening the dialog is reported; an import started from it too, with the kind of its source (a
// card, a folder picked by hand); a dialog cancelled reports only its opening.
TEST_F(ImportDialog, OpeningAndImportingAreReported) {
  FeatureHost host;
  HMUtils::MainWindowHooks hooks;
  hooks.host = [&host]() -> KTZHost* { return &host; };
  HMUtils::setMainWindowHooks(hooks);
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  ASSERT_EQ(BRImportMgr::initialize(tasks.get()), 0);
  BRImportMgr* manager = BRImportMgr::sharedInstance();
  int ended = 0;
  QObject::connect(manager, &BRImportMgr::importEnded, [&ended](int, int) { ++ended; });
  const QString dest = fDir.path() + "/Dest";
  QDir().mkpath(dest);
  const QString picked = importcard::MakeCard(fDir.path(), "Picked") + "/DCIM/100TEST";
  const struct {
    const char* source;  // "card", "picked" or "" (Cancel)
    QStringList features;
  } rows[] = {{"", {"ImportActionOpen"}},
              {"card", {"ImportActionOpen", "ImportActionImport", "ImportSourceMassStorage"}},
              {"picked", {"ImportActionOpen", "ImportActionImport", "ImportSourceManual"}}};
  for (const auto& row : rows) {
    host.features.clear();
    const QString source = row.source;
    // Once the dialog runs (its grid may show a progress of its own while it is being built).
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      BRImportDlg* dialog = nullptr;
      for (QWidget* widget : QApplication::allWidgets())
        if (auto* shown = qobject_cast<BRImportDlg*>(widget); shown && shown->isVisible()) dialog = shown;
      if (!dialog) return;
      poll.stop();
      if (source.isEmpty()) {
        dialog->reject();
        return;
      }
      if (source == "picked") {
        auto* box = dialog->findChild<QComboBox*>("mSourceComboBox");
        BRImportDestinationPane::setChooseFolderHook([&picked] { return picked; });
        const int choose = box->findText("Choose...");
        box->setCurrentIndex(choose);
        emit box->activated(choose);
        BRImportDestinationPane::setChooseFolderHook({});
        EXPECT_EQ(dialog->currentSourceId().toStdString(), ("folder:" + picked).toStdString());
        // The same photos as the card's, imported the row before: offered again.
        dialog->findChild<QCheckBox*>("mDoNotImportDuplicatesCheckBox")->click();
      }
      QVRef<BRImportParams> params(new BRImportParams());
      params->destinationPath = QVQtPath(dest, true);
      dialog->findChild<BRImportDestinationPane*>()->setParams(params.get());
      dialog->accept();
      // An import that could not start leaves the dialog open: closed, with the boxes it showed.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the import did not start: " << fBoxes.join("\n").toStdString();
        dialog->reject();
      }
    });
    poll.start();
    BRImportParams* out = nullptr;
    const int endedBefore = ended;
    EXPECT_EQ(manager->openImportDialog(nullptr, 0, out), !source.isEmpty()) << row.source << " " << fBoxes.join("\n").toStdString();
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(host.features.join(" ").toStdString(), row.features.join(" ").toStdString()) << row.source;
    if (!source.isEmpty()) EXPECT_TRUE(QTest::qWaitFor([&] { return ended > endedBefore; }, 30000)) << "the import ended";
  }
  BRImportMgr::shutdown();
  tasks->shutdown();
  HMUtils::setMainWindowHooks({});
}

// A card shown in the dialog is no catalogued folder afterwards (it would stay among them,
// offline, once the card is out); a folder the catalogue held before it was picked stays held.
TEST_F(ImportDialog, ACardShownLeavesNoCataloguedFolder) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // A folder catalogued before it is picked.
  const QString kept = importcard::MakeCard(fDir.path(), "Kept") + "/DCIM/100TEST";
  QVExploreBaseItem* keptFolder = nullptr;
  ASSERT_EQ(catalogue->discoverFolder(QVQtPath(kept, true), &keptFolder), 0);
  ASSERT_NE(keptFolder, nullptr);
  const QVExploreKey keptKey = keptFolder->key();
  keptFolder->Release();
  ASSERT_EQ(catalogue->catalogFolderSync({keptKey}, 0, 1, {}), 0);
  const auto roots = [catalogue] {
    QList<QVExploreKey> keys;
    EXPECT_EQ(catalogue->getRootCatalogedFolders(&keys), 0);
    QStringList paths;
    for (const QVExploreKey& key : keys) {
      QVQtPath path;
      int32_t type = 0;
      if (catalogue->pathFromKey(key, &path, &type) == 0) paths << QDir::cleanPath(path.path());
    }
    return paths;
  };
  const QStringList before = roots();
  {
    BRImportDlg dialog(nullptr);
    ASSERT_EQ(dialog.currentSourceId(), "volume:" + fCard);
    ASSERT_EQ(dialog.gridView()->keyCount(), 3);
    EXPECT_TRUE(roots().contains(fCard + "/DCIM")) << "shown through the catalogue";
    auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
    BRImportDestinationPane::setChooseFolderHook([&kept] { return kept; });
    const int choose = box->findText("Choose...");
    box->setCurrentIndex(choose);
    emit box->activated(choose);
    BRImportDestinationPane::setChooseFolderHook({});
    ASSERT_EQ(dialog.currentSourceId(), "folder:" + kept);
    EXPECT_EQ(dialog.gridView()->keyCount(), 3);
    EXPECT_FALSE(roots().contains(fCard + "/DCIM")) << "another source shown";
  }
  EXPECT_EQ(roots(), before);
  QVExploreKey key;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(kept + "/IMG_0101.jpg"), &key), 0);
  QVExploreBaseItem* photo = nullptr;
  EXPECT_EQ(catalogue->readCopy(key, 0, &photo), 0);
  EXPECT_NE(photo, nullptr) << "the picked folder's photos are still catalogued";
  if (photo) photo->Release();
}
