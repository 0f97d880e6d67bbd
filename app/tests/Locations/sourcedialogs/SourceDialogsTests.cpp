// The missing-source dialogs: their forms and texts, where the folder picker starts, a cancelled
// picker keeping the dialog open, Locate and Delete accepting, Cancel rejecting, and the sources
// model's prompt taking the folder picked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "BRFavoriteSourceDialog.h"
#include "BRLocateFolder.h"
#include "BRNoFoldersFoundDialog.h"
#include "HMSourcesModel.h"
#include "QVQtPathUtils.h"

namespace {

// Drives the missing-source dialogs without a real folder picker: a replacement chooser notes each
// request as "caption @ start folder" and returns whatever the test put in answer. Tests open a
// dialog, press its buttons, then check whether it is still shown, its result code and the folder
// it holds. The chooser is shared by the dialogs and set through a static call, so it has to be in
// place before a Locate button is pressed.
class SourceDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    BRLocateFolder::setChooserForTesting([this](const QString& caption, const QString& start) {
      asked << caption + " @ " + start;
      return answer;
    });
  }
  // The chooser captured this fixture; left installed, it would write to members of a destroyed
  // object.
  void TearDown() override { BRLocateFolder::setChooserForTesting({}); }
  // Empty stands for a picker the user cancelled.
  QString answer;
  // One entry for each time the picker was opened, so its size also shows how often that happened.
  QStringList asked;
};

TEST_F(SourceDialogs, TheForms) {
  BRNoFoldersFoundDialog none(nullptr, QVQtPath());
  EXPECT_EQ(none.objectName(), "BRNoFoldersFoundDialog");
  EXPECT_EQ(none.windowTitle(), "Select a Folder");
  EXPECT_EQ(none.locateFolderLabel()->text(),
            "<html><head/><body><p> Click the Locate button to select a folder.</p></body></html>");
  EXPECT_TRUE(none.locateFolderLabel()->wordWrap());
  EXPECT_EQ(none.locateFolderButton()->text(), "Locate");
  EXPECT_EQ(none.windowModality(), Qt::ApplicationModal);
  auto* noneBox = none.findChild<QDialogButtonBox*>("mButtonBox");
  ASSERT_NE(noneBox, nullptr);
  // Cancel is the only standard button; Locate is checked separately through its own accessor.
  EXPECT_EQ(noneBox->standardButtons(), QDialogButtonBox::Cancel);

  BRFavoriteSourceDialog favorite(nullptr, QVQtPath());
  EXPECT_EQ(favorite.objectName(), "BRFavoriteSourceDialog");
  EXPECT_EQ(favorite.windowTitle(), "Cataloged Folders Dialog");
  EXPECT_EQ(favorite.locateFavoriteLabel()->text(),
            "<html><head/><body><p> FAVORITE_SOURCE_NAME not found. Click the Locate button to Locate it or the "
            "Delete button to delete the cataloged folder.</p></body></html>");
  EXPECT_EQ(favorite.locateFavoriteButton()->text(), "Locate");
  auto* favoriteBox = favorite.findChild<QDialogButtonBox*>("mButtonBox");
  ASSERT_NE(favoriteBox, nullptr);
  EXPECT_EQ(favoriteBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(favorite.deleteButton()->text(), "Delete");
}

TEST_F(SourceDialogs, WhereThePickerStarts) {
  QTemporaryDir dir(qEnvironmentVariable("ZELK_HOME") + "/dialogs-XXXXXX");
  // Only Shoots/June is created, because the start folder depends on what exists on disk.
  ASSERT_TRUE(QDir(dir.path()).mkpath("Shoots/June"));
  const QString pictures = QVQtPathUtils::picturesPath().path();
  // The picker starts in the parent of the folder looked for, even when that folder exists:
  // Shoots/June gives Shoots. If the parent is missing, the search does not climb further up:
  // Gone/June gives the pictures folder, not the temporary folder above Gone. An empty path gives
  // the pictures folder too.
  struct Case {
    QString lookedFor;
    QString start;
  } cases[] = {
      {dir.path() + "/Shoots/June", dir.path() + "/Shoots"},
      {dir.path() + "/Shoots/Gone", dir.path() + "/Shoots"},  // the folder itself may be missing
      {dir.path() + "/Gone/June", pictures},                   // its parent missing too
      {QString(), pictures},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BRLocateFolder::startFolder(QVQtPath(c.lookedFor, true)), c.start) << c.lookedFor.toStdString();
}

TEST_F(SourceDialogs, ACancelledPickerKeepsTheDialogOpen) {
  BRNoFoldersFoundDialog dialog(nullptr, QVQtPath());
  // open() returns at once, unlike exec(), so the test can go on to click the buttons.
  dialog.open();
  answer.clear();
  dialog.locateFolderButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.folderPath().isEmpty());
  ASSERT_EQ(asked.size(), 1);
  // Only the caption is compared, because an empty path starts in the pictures folder, which
  // depends on the environment.
  EXPECT_TRUE(asked.first().startsWith("Locate Folder @ ")) << asked.first().toStdString();
  answer = "/srv/photos";
  dialog.locateFolderButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  // 1 is QDialog::Accepted; the same button that left the dialog open after a cancelled picker now
  // ends it.
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.folderPath().path(), "/srv/photos");
  EXPECT_TRUE(dialog.folderPath().isFolder());
}

TEST_F(SourceDialogs, LocateDeleteAndCancel) {
  struct Case {
    const char* press;  // "locate", "delete", "cancel"
    int result;
    bool deleted;
    const char* chosen;
  } cases[] = {
      {"locate", 1, false, "/srv/moved"},
      {"delete", 1, true, ""},
      {"cancel", 0, false, ""},
  };
  answer = "/srv/moved";
  for (const Case& c : cases) {
    // A new dialog for each case, so no result, delete flag or folder carries over.
    BRFavoriteSourceDialog dialog(nullptr, QVQtPath("/srv/photos", true));
    dialog.open();
    const QString press = QString::fromLatin1(c.press);
    if (press == "locate")
      dialog.locateFavoriteButton()->click();
    else if (press == "delete")
      dialog.deleteButton()->click();
    else
      dialog.findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog.isVisible()) << c.press;
    EXPECT_EQ(dialog.result(), c.result) << c.press;
    // Locate and Delete both end with result 1, so this flag is what tells them apart.
    EXPECT_EQ(dialog.wasDeletePressed(), c.deleted) << c.press;
    EXPECT_EQ(dialog.favoriteSource().path(), QString::fromLatin1(c.chosen)) << c.press;
  }
  // One entry after three dialogs: only Locate opens the picker. It starts in /srv, the parent of
  // /srv/photos, which must exist on the machine, since a missing parent would lead to the
  // pictures folder.
  EXPECT_EQ(asked, QStringList{"Locate Cataloged Folder @ /srv"});
}

TEST_F(SourceDialogs, TheSourcesModelTakesThePickedFolder) {
  // The prompt runs the dialog modally; the user presses Locate once it shows.
  auto pressLocate = [] {
    // The prompt creates its dialog internally and gives no pointer to it, so it is searched for
    // among the application's top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<BRNoFoldersFoundDialog*>(top))
        if (dialog->isVisible()) dialog->locateFolderButton()->click();
  };
  answer = "/srv/found";
  // Queued before the call because the prompt blocks; the timer fires once the dialog's own event
  // loop is running.
  QTimer::singleShot(0, pressLocate);
  EXPECT_EQ(HMSourcesModel::instance()->noFolderFoundPromptUser(QVQtPath("/srv/lost", true)).path(), "/srv/found");
  // Closed without a folder: an empty path.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<BRNoFoldersFoundDialog*>(top))
        if (dialog->isVisible()) dialog->reject();
  });
  // The chooser would still answer /srv/found, so the empty path shows that rejecting does not
  // consult it.
  EXPECT_TRUE(HMSourcesModel::instance()->noFolderFoundPromptUser(QVQtPath("/srv/lost", true)).isEmpty());
}

}  // namespace
