// The "Getting Started" dialog of the browse module's first run: edit one photo (or the
// sample), browse a folder or catalogue one; it only collects the choice and the path.
#pragma once

#include <QDialog>

#include "QVQtPath.h"

class Ui_HMFirstRunSpringboard;

class HMFirstRunSpringboard : public QDialog {
  Q_OBJECT

 public:
  enum Choice { kNothing = 0, kCatalogFolder = 1, kBrowseFolder = 2, kEditPhoto = 3, kSamplePhoto = 4 };
  struct Result {
    int choice = kNothing;
    QVQtPath path;
  };

  explicit HMFirstRunSpringboard(QWidget* parent = nullptr);
  ~HMFirstRunSpringboard() override;

  // Runs the dialog modally; the choice and path however it ended.
  Result runDialog();
  Result result() const { return {choice, path}; }
  void setDisallowEscape(bool disallow);
  void reject() override;
  Ui_HMFirstRunSpringboard* ui() const { return mUi; }

  // The choosers, through the application's chooser table: an empty path when cancelled.
  static QVQtPath getPathToDesiredFolder();
  static QVQtPath getPathToDesiredFile();

 private:
  void onFolderChosen(int wanted, const QString& title, const QString& text);
  void onEditPhoto();
  void onSamplePhoto();

  Ui_HMFirstRunSpringboard* mUi;
  int choice = kNothing;
  QVQtPath path;
  Qt::WindowFlags mSavedFlags;
  bool disallowEscape = false;
};
