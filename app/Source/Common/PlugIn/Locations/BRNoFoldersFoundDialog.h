// The modal dialog that asks the user to select a folder when the one looked for is not found:
// Locate opens a folder picker; a folder picked accepts the dialog with it.
#pragma once

#include <QDialog>

#include "QVQtPath.h"

class QLabel;
class QPushButton;

class BRNoFoldersFoundDialog : public QDialog {
  Q_OBJECT

 public:
  BRNoFoldersFoundDialog(QWidget* parent, const QVQtPath& lookedFor);

  QLabel* locateFolderLabel() const { return mLocateFolderLabel; }
  QPushButton* locateFolderButton() const { return mLocateFolderButton; }
  // The folder picked; empty until Locate succeeded.
  const QVQtPath& folderPath() const { return mFolderPath; }
  const QVQtPath& lookedFor() const { return mLookedFor; }

 public slots:
  // A cancelled picker leaves the dialog open and unchanged.
  void onLocateFolderClicked();
  void onCancelClicked() { done(0); }

 private:
  QLabel* mLocateFolderLabel = nullptr;
  QPushButton* mLocateFolderButton = nullptr;
  QVQtPath mFolderPath;
  QVQtPath mLookedFor;
};
