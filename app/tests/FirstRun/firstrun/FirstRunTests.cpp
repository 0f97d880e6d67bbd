// The first-run greeting: each Getting Started button through the chooser seam (a refused
// folder warns and stays, a cancel clears the choice), Escape and the close button, and the
// browse controller's requests on the recording browse stand-ins; every run clears its flag; the
// resize edition's own texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "BRPlugin.h"
#include "HMChooser.h"
#include "HMFirstRunControllerBrowse.h"
#include "HMFirstRunControllerEdit.h"
#include "HMFirstRunControllerResize.h"
#include "HMFirstRunSpringboard.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"
#include "ui_HMFirstRunSpringboard.h"

namespace {

QString gFolder;
QString gFile;

class FirstRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMChooser::setFunctions({[](QWidget*, const QString&, const QString&, const QString&) { return gFile; },
                             [](QWidget*, const QString&, const QString&) { return gFolder; }, nullptr});
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title;
      return record.buttons.value(0);
    });
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    HMChooser::resetFunctions();
    ZarvoMessageBox::setResponder({});
    HMFirstRunControllerBrowse::setRunHookForTesting({});
    HMFirstRunControllerBrowse::setBrowseActionsForTesting({});
    BRPlugin::sTestInstance = nullptr;
    gFolder.clear();
    gFile.clear();
  }
  QStringList boxes;
  QTemporaryDir folder;
};

TEST_F(FirstRun, TheForm) {
  HMFirstRunSpringboard dialog;
  Ui_HMFirstRunSpringboard& ui = *dialog.ui();
  EXPECT_EQ(dialog.windowTitle(), "Getting Started");
  EXPECT_EQ(dialog.size(), QSize(787, 384));
  const struct {
    ZarvoLabel* image;
    int picture;
    ZarvoButton* button;
    const char* text;
    int style;
  } panels[] = {{ui.mLabel_editPhoto, 3, ui.mEditSinglePhotoButton, "Edit Photo", 12},
                {ui.mLabel_2, 1, ui.mBrowseFolderButton, "Browse Folder", 16},
                {ui.mLabel, 2, ui.mCatalogFolderButton, "Create Catalog", 16}};
  for (const auto& panel : panels) {
    EXPECT_EQ(panel.image->labelImage(), panel.picture);
    EXPECT_FALSE(panel.image->pixmap().isNull());
    EXPECT_EQ(panel.button->text(), panel.text);
    EXPECT_EQ(panel.button->buttonStyle(), panel.style);
  }
  EXPECT_TRUE(ui.mCatalogFolderLabel->text().contains("by cataloging your photos.  Zelk will not move"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// The resize edition (product 20) names its own task and product in three texts; the browse
// panel and the other texts stay those of every edition.
TEST_F(FirstRun, ResizeEditionTexts) {
  struct Row {
    const char* descriptor;
    const char* button;
    const char* heading;
    const char* product;
  };
  for (const Row& row : {Row{"<------,20,03,00,------>", "Resize Photo", "Resize a Single Photo", "Zelk Resize AI"},
                         Row{"<------,1,03,00,------>", "Edit Photo", "Edit a Single Photo", "Zelk Lumora"}}) {
    SCOPED_TRACE(row.descriptor);
    ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(QVQtCF::Ref<CFStringRef>(
                  QVQtCF::createString(QString::fromLatin1(row.descriptor))).get()), 0);
    EXPECT_EQ(HMHostConfig::sharedInstance()->resizeStandalone(), QByteArray(row.button) == "Resize Photo");
    HMFirstRunSpringboard dialog;
    Ui_HMFirstRunSpringboard& ui = *dialog.ui();
    EXPECT_EQ(ui.mEditSinglePhotoButton->text(), row.button);
    EXPECT_TRUE(ui.mEditSinglePhotoLabel->text().contains(QString(">%1<").arg(row.heading)))
        << ui.mEditSinglePhotoLabel->text().toStdString();
    EXPECT_TRUE(ui.mEditSinglePhotoLabel->text().contains("Jump straight into editing a single photo."));
    EXPECT_TRUE(ui.mCatalogFolderLabel->text().contains(
        QString("Experience everything %1 offers by cataloging your photos.  Zelk will not move or hide your photos.  "
                "You can keep your photos organized and stored how you want and Zelk will keep track of them.")
            .arg(row.product)))
        << ui.mCatalogFolderLabel->text().toStdString();
    EXPECT_TRUE(ui.mCatalogFolderLabel->text().contains("Catalog your Photos"));
    EXPECT_EQ(ui.mCatalogFolderButton->text(), "Create Catalog");
    EXPECT_EQ(ui.mBrowseFolderButton->text(), "Browse Folder");
    EXPECT_TRUE(ui.mBrowseFolderLabel->text().contains("Browse to a folder for quick viewing, culling, and editing"));
  }
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
}

TEST_F(FirstRun, ButtonsThroughTheChooser) {
  const QString photo = folder.filePath("a.jpg");
  QFile(photo).open(QIODevice::WriteOnly);
  const struct {
    const char* button;
    QString folder;
    QString file;
    int choice;
    QString path;
    bool closes;
    const char* box;
  } cases[] = {
      {"mCatalogFolderButton", folder.path(), {}, 1, folder.path(), true, nullptr},
      {"mBrowseFolderButton", folder.path(), {}, 2, folder.path(), true, nullptr},
      {"mCatalogFolderButton", "/proc", {}, 0, {}, false, "Unable to Catalog Folder"},
      {"mBrowseFolderButton", "/sys", {}, 0, {}, false, "Unable to Browse Folder"},
      {"mBrowseFolderButton", {}, {}, 0, {}, false, nullptr},  // cancelled: nothing chosen
      {"mEditSinglePhotoButton", {}, photo, 3, photo, true, nullptr},
      {"mEditSinglePhotoButton", {}, {}, 0, {}, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.folder.toStdString() + c.file.toStdString());
    boxes.clear();
    gFolder = c.folder;
    gFile = c.file;
    HMFirstRunSpringboard dialog;
    dialog.show();
    dialog.findChild<QPushButton*>(c.button)->click();
    EXPECT_EQ(dialog.result().choice, c.choice);
    EXPECT_EQ(dialog.result().path.path(), c.path);
    EXPECT_EQ(dialog.isVisible(), !c.closes);
    EXPECT_EQ(boxes, c.box ? QStringList{c.box} : QStringList());
  }
  HMFirstRunSpringboard dialog;
  dialog.show();
  emit dialog.ui()->mSamplePhotoLabel->linkActivated("sample");
  EXPECT_EQ(dialog.result().choice, 4);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FirstRun, EscapeAndItsBan) {
  HMFirstRunSpringboard dialog;
  dialog.show();
  dialog.setDisallowEscape(true);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.setDisallowEscape(false);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result().choice, 0);
  EXPECT_TRUE(dialog.result().path.isEmpty());
}

// The browse controller carries the choice out through the browse module (recorded here) and
// clears the flag, also when the dialog closed without a choice; catalogue sets the default photo
// location.
TEST_F(FirstRun, BrowseControllerCarriesTheChoiceOut) {
  QStringList catalogued;
  QStringList opened;
  HMFirstRunControllerBrowse::BrowseActions actions;
  actions.catalogFolder = [&](const QString& path, bool confirm, int previews, int sync) {
    catalogued << QStringLiteral("%1|%2|%3|%4").arg(path).arg(int(confirm)).arg(previews).arg(sync);
  };
  actions.openPath = [&](const QVQtPath& path) { opened << path.path(); };
  HMFirstRunControllerBrowse::setBrowseActionsForTesting(actions);
  HMSettings* settings = HMSettings::sharedInstance();
  const struct {
    const char* button;  // null: closed without a choice
    QStringList catalogued;
    QStringList opened;
  } cases[] = {
      {"mCatalogFolderButton", {folder.path() + "|0|3|0"}, {folder.path()}},
      {"mBrowseFolderButton", {}, {folder.path()}},
      {nullptr, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "closed");
    catalogued.clear();
    opened.clear();
    settings->setShowFirstRunBrowse(true);
    gFolder = folder.path();
    HMFirstRunControllerBrowse::setRunHookForTesting([&](HMFirstRunSpringboard& dialog) {
      if (c.button) dialog.findChild<QPushButton*>(c.button)->click();
    });
    auto* run = new HMFirstRunControllerBrowse(1, QStringLiteral("browse"), nullptr);
    run->runFirstRunGreeting(false);
    run->Release();
    EXPECT_EQ(catalogued, c.catalogued);
    EXPECT_EQ(opened, c.opened);
    EXPECT_FALSE(settings->showFirstRunBrowse());
  }
  EXPECT_EQ(settings->browseDefaultPhotoLocation().path(), folder.path());
}

// While a single photo is being edited the browse greeting shows nothing, does nothing and
// leaves its flag set.
TEST_F(FirstRun, NothingDuringASinglePhotoEdit) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setShowFirstRunBrowse(true);
  HMPluginMgr::sharedInstance()->setEditSingleImageForTesting(true);
  int shown = 0;
  HMFirstRunControllerBrowse::setRunHookForTesting([&](HMFirstRunSpringboard&) { ++shown; });
  auto* run = new HMFirstRunControllerBrowse(1, QStringLiteral("browse"), nullptr);
  run->runFirstRunGreeting(false);
  run->Release();
  HMPluginMgr::sharedInstance()->setEditSingleImageForTesting(false);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(settings->showFirstRunBrowse());
}

TEST_F(FirstRun, EditAndResizeControllersOnlyClearTheirFlags) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setShowFirstRunEdit(true);
  settings->setShowFirstRunResize(true);
  auto* edit = new HMFirstRunControllerEdit(1, QStringLiteral("edit"), nullptr);
  edit->runFirstRunGreeting(false);
  edit->setFirstRunDone();
  edit->Release();
  EXPECT_FALSE(settings->showFirstRunEdit());
  EXPECT_TRUE(settings->showFirstRunResize());
  auto* resize = new HMFirstRunControllerResize(1, QStringLiteral("resize"), nullptr);
  resize->setFirstRunDone();
  resize->Release();
  EXPECT_FALSE(settings->showFirstRunResize());
}

}  // namespace
