// The one-item rename dialog over the file-operation service's check: the base name selected at
// the start, each refused name said under the field with OK disabled (empty, illegal, taken on
// disk), a free name accepted, and a raw with its JPEG twin refused where the twin's name is taken;
// naming a new subfolder: the proposed name an answer, the move and copy choices exclusive and
// remembered for the next time.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "HMFileOpService.h"
#include "HMRenameDialog.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"

namespace {

bool Touch(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(RenameDialog, RefusedNamesAreSaidAndOkWaitsForAFreeOne) {
  const QString shoot = qEnvironmentVariable("ZELK_HOME") + "/Shoot";
  ASSERT_TRUE(QDir().mkpath(shoot));
  for (const char* name : {"a.jpg", "a.zelk", "taken.jpg", "r.NEF", "r.jpg", "boat.jpg"})
    ASSERT_TRUE(Touch(shoot + "/" + name));
  HMFileOpService* service = HMFileOpService::sharedInstance();
  HMRenameDialog dialog(nullptr, "a.jpg", [&](const QString& typed) { return service->renameProblem(shoot + "/a.jpg", typed); });
  EXPECT_EQ(dialog.nameField()->selectedText(), "a") << "the base name selected";
  EXPECT_FALSE(dialog.acceptable()) << "the current name is no answer";
  const struct {
    const char* typed;
    const char* problem;  // the start of what the dialog says; "" for none
  } rows[] = {
      {"", "A name requires at least one character."},
      {"..", "\"..\" cannot be used as a name."},
      {"x/y", "A name cannot contain \"/\"."},
      {"taken.jpg", "An item named \"taken.jpg\" already exists."},
      {"taken", "An item named \"taken.jpg\" already exists."},
      {"harbour", ""},
      {"harbour.jpg", ""},
  };
  for (const auto& row : rows) {
    dialog.nameField()->setText(QString::fromUtf8(row.typed));
    EXPECT_EQ(dialog.problem().toStdString(), row.problem) << row.typed;
    EXPECT_EQ(dialog.acceptable(), !*row.problem) << row.typed;
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(), !*row.problem)
        << row.typed;
  }
  dialog.nameField()->setText(QString(256, QLatin1Char('n')));
  EXPECT_FALSE(dialog.acceptable()) << "longer than a file name";
  // The raw's twin would take the name of a file that lies there.
  EXPECT_EQ(service->renameProblem(shoot + "/r.NEF", "boat"), "An item named \"boat.jpg\" already exists.");
  EXPECT_EQ(service->renameProblem(shoot + "/r.NEF", "ship"), "");
}

TEST(RenameDialog, ANewSubfolderWithTheMoveOrCopyChoice) {
  apptest::ConfigureEdition();
  HMSettings::sharedInstance()->setBrowseAddSubFolderOption(0);
  auto taken = [](const QString& typed) { return typed == "Picks" ? QStringLiteral("taken") : QString(); };
  {
    HMRenameDialog dialog(nullptr, "untitled folder", taken, true, true);
    EXPECT_EQ(dialog.windowTitle(), "Add Subfolder");
    EXPECT_EQ(dialog.nameField()->selectedText(), "untitled folder") << "the whole name selected";
    EXPECT_TRUE(dialog.acceptable()) << "the proposed name is an answer";
    auto* move = dialog.findChild<QCheckBox*>("moveCheckBox");
    auto* copy = dialog.findChild<QCheckBox*>("copyCheckBox");
    ASSERT_TRUE(move && copy);
    EXPECT_FALSE(move->isChecked() || copy->isChecked());
    QPushButton* add = nullptr;
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
      if (button->text() == "Add") add = qobject_cast<QPushButton*>(button);
    ASSERT_NE(add, nullptr);
    dialog.nameField()->setText("Picks");
    EXPECT_FALSE(add->isEnabled()) << "a taken name";
    dialog.nameField()->setText("Picks 2");
    EXPECT_TRUE(add->isEnabled());
    move->setChecked(true);
    EXPECT_TRUE(dialog.moveToSubfolder());
    copy->setChecked(true);
    EXPECT_FALSE(move->isChecked()) << "at most one of the two";
    EXPECT_TRUE(dialog.copyToSubfolder());
    EXPECT_FALSE(dialog.moveToSubfolder());
    EXPECT_EQ(HMSettings::sharedInstance()->browseAddSubFolderOption(), 2);
  }
  HMRenameDialog next(nullptr, "untitled folder", taken, true, true);
  EXPECT_TRUE(next.copyToSubfolder()) << "the last choice is offered again";
  HMRenameDialog alone(nullptr, "untitled folder", taken, true, false);
  EXPECT_EQ(alone.findChild<QCheckBox*>("moveCheckBox"), nullptr) << "nothing selected: nothing to move";
  EXPECT_FALSE(alone.copyToSubfolder());
}

}  // namespace
