// The small modal dialog that asks for an album's name: for a new album with its "Add selected
// items" and publish options, and for a rename; names that are blank, too long or taken are
// refused with a message while the dialog stays open.
#pragma once

#include <QDialog>

#include "BRAlbumParams.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class BRAlbumNameDialog : public QDialog {
  Q_OBJECT

 public:
  // The longest name kept (UTF-8 bytes), as the catalogue stores names.
  static constexpr int kMaxNameBytes = 1024;

  explicit BRAlbumNameDialog(QWidget* parent = nullptr);

  void showSync(bool show);
  // Fills the dialog from params, runs it and, when accepted, writes name, addSelected and (with
  // the publish option enabled) publish and syncPolicy back; true when accepted.
  bool run(BRAlbumParams& params);
  int syncPolicy() const;
  // Whether name may be kept: not blank, at most kMaxNameBytes, and the starting name or one no
  // album (smart album) has yet.
  bool canSave(const QString& name) const;
  // The reason a name is refused ("" when it is fine) apart from the duplicate test.
  static QString nameProblem(const QString& name);

  QLineEdit* nameField() const { return fName; }
  QCheckBox* addSelectedBox() const { return fAddSelected; }
  QCheckBox* publishBox() const { return fPublish; }
  QComboBox* syncSizeBox() const { return fSyncSize; }
  QWidget* syncRow() const { return fSyncRow; }

 private slots:
  void onOK();

 private:
  QLineEdit* fName;
  QCheckBox* fAddSelected;
  QWidget* fAddSelectedRow;
  QWidget* fSyncRow;
  QCheckBox* fPublish;
  QComboBox* fSyncSize;
  bool fSmartAlbum = false;
  QString fStartName;
};
