// The "Copy to My Catalogs" dialog: the selected photos copied (or moved) into a catalogued
// folder chosen in a tree, optionally into a new subfolder, then that folder opened.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRCatalogFolderTreeModel;
class IBRController;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;

// Main thread only. Copying never replaces or removes anything in the destination: each item is
// written under a temporary name and renamed into place, and a name already taken there stops the
// job with the reason shown to the user.
class BRAddToCatalogDlg : public QDialog {
  Q_OBJECT

 public:
  struct _Params {
    QVQtPath destination;     // the catalogued folder chosen
    QString subfolderName;    // empty: no new subfolder
    QList<QVExploreKey> keys;
    QVQtPath targetFolder;    // where the photos went, set by the copy
    bool copy = true;         // false: move
  };

  BRAddToCatalogDlg(IBRController* controller, QWidget* parent);
  ~BRAddToCatalogDlg() override;

  // The whole flow: the dialog for keys, the copy or move, the destination opened in the catalog
  // tab. 0 (also when cancelled), or the failing step's code.
  static int run(IBRController* controller, QWidget* parent, bool moveAllowed, const QList<QVExploreKey>& keys);

  // The message for a number of items ("The selected 3 items ...").
  void setItemCount(int count);
  // False also unticks and disables the move box and its note.
  void setMoveEnabled(bool enabled);
  // The source volume is the one holding this file (the first selected photo).
  void setSourcePath(const QString& path) { mSourcePath = path; }
  int buildTree();
  // Selects and shows the row of path (when it has one) and updates the move controls.
  void setPath(const QVQtPath& path);
  // The first selected row's folder; empty without a selection.
  QVQtPath getPath() const;
  // Whether the chosen folder has a child of that name, letters' case ignored (empty: "untitled").
  bool checkSubfolderCollision(const QString& name) const;
  void createParams(_Params& params) const;
  // Makes the subfolder when asked, then copies or moves; the code of the first failing step.
  int startCopyJob(_Params& params);
  // Why the last job failed, for the user; empty after a success.
  const QString& failureReason() const { return mFailure; }

  // The widgets, for the program's tests and the flow.
  QLabel* messageLabel() const { return mLabel; }
  QTreeView* treeView() const { return mTree; }
  QCheckBox* subfolderBox() const { return mSubfolderBox; }
  QLineEdit* subfolderEdit() const { return mSubfolderEdit; }
  QCheckBox* moveBox() const { return mMoveBox; }
  QLabel* moveWarning() const { return mMoveWarning; }
  QPushButton* okButton() const { return mOk; }

 public slots:
  void onOK();
  void onTreeClicked(const QModelIndex& index);
  void updateActionButtion(bool copy);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void updateMoveControlsForPath(const QVQtPath& path);

  IBRController* mController;
  BRCatalogFolderTreeModel* mModel;
  QString mSourcePath;
  bool mMoveAllowed = true;
  QString mFailure;
  QLabel* mLabel = nullptr;
  QTreeView* mTree = nullptr;
  QCheckBox* mSubfolderBox = nullptr;
  QLineEdit* mSubfolderEdit = nullptr;
  QCheckBox* mMoveBox = nullptr;
  QLabel* mMoveWarning = nullptr;
  QPushButton* mCancel = nullptr;
  QPushButton* mOk = nullptr;
};
