// The missing cloud-drive folder's box: its texts with the service's name, its buttons in order,
// the buttons that end it and those that leave it open, and the box closed without a button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QTimer>

#include "BRCloudSourceDialog.h"
#include "BRLocateFolder.h"

namespace {

class CloudSourceDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    BRLocateFolder::setChooserForTesting([this](const QString& caption, const QString&) {
      captions << caption;
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    BRCloudSourceDialog::setOpenerForTesting([this](const QString& address) { opened << address; });
  }
  void TearDown() override {
    BRLocateFolder::setChooserForTesting({});
    BRCloudSourceDialog::setOpenerForTesting({});
  }
  QStringList answers, captions, opened;
};

TEST_F(CloudSourceDialog, TheTextsNameTheService) {
  BRCloudSourceDialog box("Dropbox", "https://example.invalid/info", nullptr);
  EXPECT_EQ(box.windowTitle(), "Dropbox");
  EXPECT_EQ(box.text(), "Dropbox cannot be found. Would you like to locate your Dropbox folder?");
  EXPECT_EQ(box.informativeText(),
            "Dropbox does not appear to be installed or is not using the default configuration. Press Locate to "
            "choose your Dropbox location.");
  QStringList texts;
  for (QAbstractButton* button : box.findChild<QDialogButtonBox*>()->buttons()) texts << button->text();
  EXPECT_EQ(texts.size(), 4);
  EXPECT_EQ(box.infoButton()->text(), "Dropbox Info");
  EXPECT_EQ(box.buttonRole(box.cancelButton()), QMessageBox::RejectRole);
  for (const QString& text : {"Dropbox Info", "Locate", "Hide", "Cancel"}) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
}

// Each button on a shown box: what it chooses and whether the box stays open.
TEST_F(CloudSourceDialog, OnlyHideCancelAndAChosenFolderEndTheBox) {
  struct Row {
    const char* name;
    QStringList clicks;     // "info", "locate", "hide", "cancel", in order
    QStringList answers;    // the folder picker's answers ("" cancels it)
    int choice;
    bool open;              // still shown afterwards
    int opened;             // information pages opened
  } rows[] = {
      {"info twice", {"info", "info"}, {}, BRCloudSourceDialog::kNone, true, 2},
      {"locate cancelled", {"locate"}, {""}, BRCloudSourceDialog::kNone, true, 0},
      {"locate cancelled then chosen", {"locate", "locate"}, {"", "/tmp"}, BRCloudSourceDialog::kLocate, false, 0},
      {"info then hide", {"info", "hide"}, {}, BRCloudSourceDialog::kHide, false, 1},
      {"cancel", {"cancel"}, {}, BRCloudSourceDialog::kCancel, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answers = row.answers;
    opened.clear();
    BRCloudSourceDialog box("OneDrive", "https://example.invalid/onedrive", nullptr);
    box.show();
    for (const QString& click : row.clicks) {
      QAbstractButton* button = click == "info"     ? box.infoButton()
                                : click == "locate" ? box.locateButton()
                                : click == "hide"   ? box.hideButton()
                                                    : box.cancelButton();
      button->click();
    }
    EXPECT_EQ(box.choice(), row.choice);
    EXPECT_EQ(box.isVisible(), row.open);
    EXPECT_EQ(opened.size(), row.opened);
    EXPECT_EQ(box.userChoice(), row.clicks.last() == "locate");
    if (row.choice == BRCloudSourceDialog::kLocate) {
      EXPECT_EQ(box.locatedFolder().path(), "/tmp");
      EXPECT_EQ(box.result(), 1);
    }
  }
  EXPECT_TRUE(captions.contains("Locate cloud source"));
}

// Closed by the window (no button pressed), the choice stays 1.
TEST_F(CloudSourceDialog, ClosingWithoutAButtonYieldsNone) {
  BRCloudSourceDialog box("Google Drive", "https://example.invalid/drive", nullptr);
  QTimer::singleShot(0, &box, [&box] { box.close(); });
  EXPECT_EQ(box.run(), BRCloudSourceDialog::kNone);
}

}  // namespace
