// The "Create HDR" dialog: the merged preview of the brackets with a film strip of them (each with
// its exposure relative to the base, the base marked, a box to leave it out; a click makes it the
// key frame), deghosting, align, the ghost overlay, where the result opens, Save and Cancel.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class BRHDRMgr;
class QCheckBox;
class QImage;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class BRHDRDlg : public QDialog {
  Q_OBJECT

 public:
  // The "Open in" entries, as stored in "HDROpenIn".
  enum OpenIn : int { kOpenInDevelop = 0, kOpenInEffects = 1, kOpenInBrowse = 2 };

  BRHDRDlg(BRHDRMgr* manager, QWidget* parent);
  ~BRHDRDlg() override;

  // Merges the preview and runs the dialog modally: Accepted once Save wrote the result (the
  // manager's result key set), Rejected by Cancel. A preview merge that fails is said in the
  // manager's error box and rejects the dialog.
  int run();
  // The module the result opens in: Develop, Effects or empty ("Return to Browse").
  QString openInPluginID() const;

  // Tests: called with the dialog once it is shown (an empty function: none).
  using Driver = std::function<void(BRHDRDlg*)>;
  static void setDriverForTesting(Driver driver);

  // The controls, for tests.
  QComboBox* deghostingBox() const { return mDeghosting; }
  QCheckBox* alignBox() const { return mAlign; }
  QCheckBox* showGhostingBox() const { return mShowGhosting; }
  QComboBox* openInBox() const { return mOpenIn; }
  QPushButton* saveButton() const { return mSave; }
  QLabel* evLabel() const { return mEvLabel; }
  QLabel* previewLabel() const { return mPreview; }
  // The film strip's cells in exposure order: the thumbnail button and the box that keeps it in.
  QList<QToolButton*> stripButtons() const { return mCellButtons; }
  QList<QCheckBox*> stripUseBoxes() const { return mCellUse; }
  // The last preview merge's result code.
  int lastMergeResult() const { return mLastMerge; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Merges the preview of the brackets in use and shows it; 0 or the merge's code.
  int remerge();
  // The preview picture (with the ghost tint when asked), the strip's labels and marks, the
  // exposure range text.
  void updatePreview();
  void updateStrip();
  void buildStrip();
  void save();
  void traceControls() const;
  void storeSettings() const;

  BRHDRMgr* mManager = nullptr;
  QLabel* mPreview = nullptr;
  QWidget* mStrip = nullptr;
  QList<QToolButton*> mCellButtons;
  QList<QLabel*> mCellLabels;
  QList<QCheckBox*> mCellUse;
  QLabel* mEvLabel = nullptr;
  QComboBox* mDeghosting = nullptr;
  QCheckBox* mAlign = nullptr;
  QCheckBox* mShowGhosting = nullptr;
  QComboBox* mOpenIn = nullptr;
  QPushButton* mSave = nullptr;
  QPushButton* mCancel = nullptr;
  QImage* mMerged = nullptr;  // the last preview, 8-bit for the screen
  int mLastMerge = 0;
};
