// The find-similar start dialog: which photos to search (the current photos, every catalogued
// folder, a chosen folder or one catalogued root) and which search mode; "Find" starts it.
#pragma once

#include <QDialog>

#include "BRFindSimilarParams.h"
#include "QVExploreKey.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

class BRFindSimilarWizardDlg : public QDialog {
  Q_OBJECT

 public:
  // The item data of the source entries; root entries carry their folder key under kRootKeyRole.
  enum Source { kCurrentPhotos = 1, kAllFolders = 2, kChosenFolder = 3, kRoot = 4 };

  explicit BRFindSimilarWizardDlg(QWidget* parent = nullptr);
  // Shows the dialog; on "Find" writes the chosen source and method into params and answers true.
  static bool execute(BRFindSimilarParams& params, QWidget* parent);
  // The chosen method and source written into params (nothing for what is not chosen).
  void getParams(BRFindSimilarParams& params) const;
  // The folder chosen for the folder entry, as the chooser would (test tooling and the chooser).
  void setChosenFolder(const QVExploreKey& key);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onSourceChanged(int index);
  void updateFind();
  void trace() const;

  QComboBox* mSource = nullptr;
  QButtonGroup* mModes = nullptr;
  QPushButton* mDuplicate = nullptr;
  QPushButton* mSimilar = nullptr;
  QPushButton* mSameTime = nullptr;
  QPushButton* mSamePlace = nullptr;
  QPushButton* mCancel = nullptr;
  QPushButton* mOK = nullptr;
  QVExploreKey mFolderKey;
};
