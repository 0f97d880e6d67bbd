// The import dialog offscreen over folders that stand for cards: the source box's order and
// separators, the grid's checks and the count's texts, Eject When Done only for removable
// sources, the recent destinations and the catalogued folders offered, a destination gone before Import, and the last settings the
// dialog reopens with.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "BRImportDestinationPane.h"
#include "BRImportDlg.h"
#include "BRImportParams.h"
#include "BRImportPresetMgr.h"
#include "BRImportVolumeGridView.h"
#include "CBaseCore.h"
#include "CatalogueSuite.h"
#include "IBRImportSourceManager.h"
#include "ImportCardSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

QStringList Rows(QComboBox* box) {
  QStringList rows;
  for (int i = 0; i < box->count(); ++i)
    rows << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator" ? "---" : box->itemText(i));
  return rows;
}

class ImportDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(QVQtPathUtils::getUserAppDataPath().path() + "/ImportPresets").removeRecursively();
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
  EXPECT_EQ(grid->keyCount(), 3);
  EXPECT_EQ(count->text(), "3 of 3 files");
  grid->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(count->text(), "2 of 3 files");
  grid->selectImportNone();
  EXPECT_EQ(count->text(), "3 files");
  grid->selectImportAll();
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

TEST_F(ImportDialog, RecentDestinationsKeepFive) {
  QStringList recent;
  for (int i = 1; i <= 6; ++i) recent = BRImportDestinationPane::addRecent(recent, QString("/d%1").arg(i));
  EXPECT_EQ(recent, (QStringList{"/d6", "/d5", "/d4", "/d3", "/d2"}));
  recent = BRImportDestinationPane::addRecent(recent, "/d3");
  EXPECT_EQ(recent, (QStringList{"/d3", "/d6", "/d5", "/d4", "/d2"})) << "a recent one moves to the front";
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
  const QStringList rows = Rows(dialog.findChild<QComboBox*>("mDestinationComboBox"));
  ASSERT_GE(rows.size(), 3);
  EXPECT_EQ(rows[0], "Dest");
  EXPECT_TRUE(rows.contains("Shoots")) << qPrintable(rows.join(", "));
  EXPECT_EQ(rows.last(), "Choose...");
}
