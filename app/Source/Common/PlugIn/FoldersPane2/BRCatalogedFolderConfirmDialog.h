// The dialog shown before folders become catalogued folders: what cataloguing does, the size of
// the previews the catalogue keeps, and, with the sync service in use, whether to publish them.
#pragma once

#include <QDialog>

#include "QVExploreFolder.h"
#include "QVQtPath.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QWidget;

class BRCatalogedFolderConfirmDialog : public QDialog {
  Q_OBJECT

 public:
  BRCatalogedFolderConfirmDialog(QWidget* parent, const QVQtPath& folder);

  // Shows or hides the sync row (hidden after construction).
  void showSync(bool show);
  // The chosen preview size: the current item's policy, 3 when it has none.
  EQVExploreCatalogPreviewPolicy getSelectedPolicy() const;
  // Selects the item of policy (nothing when there is none), with the box's signals blocked
  // when block is set.
  void setSelectPolicy(EQVExploreCatalogPreviewPolicy policy, bool block);
  // The publish box is ticked.
  bool publishToSync() const;
  // 1 for "Editable Preview", 2 for "Originals", else 0.
  int syncPolicy() const;
  QComboBox* previewPolicyBox() const { return mUserPreviewPolicy; }
  QCheckBox* publishBox() const { return mPublishToSync; }
  QComboBox* syncSizeBox() const { return mSyncSize; }
  QWidget* syncRow() const { return mSyncWidget; }

 private:
  QVQtPath mFolder;
  QComboBox* mUserPreviewPolicy = nullptr;
  QWidget* mSyncWidget = nullptr;
  QCheckBox* mPublishToSync = nullptr;
  QComboBox* mSyncSize = nullptr;
  QDialogButtonBox* mButtonBox = nullptr;
};
