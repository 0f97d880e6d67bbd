// The catalogued-folder confirmation dialog: its form (name, size, title, the preview sizes in
// order with "Standard Sized" chosen), what OK answers without changes, the publish choice and
// its sizes, the publish box disabled while the sync service cannot be used, and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "BRCatalogedFolderConfirmDialog.h"
#include "PendingPresetCloudStubs.h"

namespace {

// Nothing is shown on screen; the dialog is read as its constructor leaves it. The item data are
// the policy numbers, so "Standard Sized" chosen reads back as 3.
TEST(CatalogedFolderConfirmDialog, FormAndDefaults) {
  BRCatalogedFolderConfirmDialog dialog(nullptr, QVQtPath("/tmp/x", true));
  EXPECT_EQ(dialog.objectName(), "BRCatalogedFolderConfirmDialog");
  EXPECT_EQ(dialog.windowTitle(), "Make Cataloged Folder");
  EXPECT_TRUE(dialog.isModal());
  auto* label = dialog.findChild<QLabel*>("label");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().endsWith("but is done in the background.\n"));
  QStringList sizes;
  for (int i = 0; i < dialog.previewPolicyBox()->count(); ++i)
    sizes << dialog.previewPolicyBox()->itemText(i) + "=" + dialog.previewPolicyBox()->itemData(i).toString();
  EXPECT_EQ(sizes, (QStringList{"Minimal=1", "Medium=2", "Standard Sized=3"}));
  EXPECT_EQ(int(dialog.getSelectedPolicy()), 3);
  EXPECT_TRUE(dialog.syncRow()->isHidden());
  EXPECT_EQ(dialog.publishBox()->text(), "Publish to Zelk Cloud Sync");
  EXPECT_FALSE(dialog.publishToSync());
  EXPECT_EQ(dialog.syncPolicy(), 1) << "\"Editable Preview\" is the first size";
  dialog.setSelectPolicy(EQVExploreCatalogPreviewPolicy(2), true);
  EXPECT_EQ(int(dialog.getSelectedPolicy()), 2);
  // Policy 9 matches no item of the box, so the 2 set just above has to survive.
  dialog.setSelectPolicy(EQVExploreCatalogPreviewPolicy(9), false);
  EXPECT_EQ(int(dialog.getSelectedPolicy()), 2) << "no item of that policy: unchanged";
}

TEST(CatalogedFolderConfirmDialog, PublishingFollowsTheSyncService) {
  struct Row {
    bool usable;
    bool tick;
    int size;
    bool publish;
    int policy;
  };
  // The policy is the chosen index plus one, whether or not the folder is published: index 1 gives
  // 2 in the first three rows, index 0 gives 1 in the last.
  const Row rows[] = {{false, true, 1, false, 2}, {true, false, 1, false, 2}, {true, true, 1, true, 2},
                      {true, true, 0, true, 1}};
  for (const Row& row : rows) {
    HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(row.usable);
    BRCatalogedFolderConfirmDialog dialog(nullptr, QVQtPath("/tmp/x", true));
    dialog.showSync(true);
    EXPECT_EQ(dialog.publishBox()->isEnabled(), row.usable);
    // The size box starts disabled even with a usable service; only the tick enables it.
    EXPECT_FALSE(dialog.syncSizeBox()->isEnabled());
    // For the first row the tick is wanted but the box is disabled, so no click is made and
    // publishing stays off.
    if (row.tick && dialog.publishBox()->isEnabled()) dialog.publishBox()->click();
    EXPECT_EQ(dialog.syncSizeBox()->isEnabled(), row.publish);
    dialog.syncSizeBox()->setCurrentIndex(row.size);
    EXPECT_EQ(dialog.publishToSync(), row.publish);
    EXPECT_EQ(dialog.syncPolicy(), row.policy);
  }
  // The configuration is shared by the whole test program, so the flag is switched off again for
  // the tests that follow.
  HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(false);
}

TEST(CatalogedFolderConfirmDialog, OkAndCancel) {
  for (QDialogButtonBox::StandardButton button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
    BRCatalogedFolderConfirmDialog dialog(nullptr, QVQtPath("/tmp/x", true));
    auto* box = dialog.findChild<QDialogButtonBox*>("mButtonBox");
    ASSERT_NE(box, nullptr);
    // exec() blocks until the dialog closes, so the click is queued beforehand and runs once the
    // dialog's event loop has started.
    QTimer::singleShot(0, &dialog, [box, button] { box->button(button)->click(); });
    const int result = dialog.exec();
    EXPECT_EQ(result, button == QDialogButtonBox::Ok ? QDialog::Accepted : QDialog::Rejected);
    // Neither button alters the chosen policy; it can still be read after the dialog has closed.
    EXPECT_EQ(int(dialog.getSelectedPolicy()), 3);
  }
}

}  // namespace
