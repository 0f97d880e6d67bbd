// The chooser table and Qt's dialogs behind it.
#include "HMChooser.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {

// Like the other Qt choosers here it blocks until the user answers; a cancelled dialog gives an
// empty string.
QString qtOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString qtExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
  // Passing options replaces Qt's default, so ShowDirsOnly has to be repeated. DontResolveSymlinks
  // returns a chosen link under its own path and not its target's.
  return QFileDialog::getExistingDirectory(parent, caption, folder,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

// Cancelling gives an invalid colour, so callers test isValid() before using it.
QColor qtColor(const QColor& initial, QWidget* parent, const QString& title) {
  return QColorDialog::getColor(initial, parent, title);
}

QStringList qtOpenFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

// The multiple-file chooser is kept apart from the table, which has no entry for it.
HMChooser::OpenFileNamesFunction& openFileNamesFunction() {
  static HMChooser::OpenFileNamesFunction function = &qtOpenFileNames;
  return function;
}

// Built on first use and returned by reference, so setFunctions changes what later calls run.
// Every entry starts as a Qt dialog and is never null, which is why the callers below do not
// check.
HMChooserFunctions& chooserTable() {
  static HMChooserFunctions table{&qtOpenFileName, &qtExistingDirectory, &qtColor};
  return table;
}

}  // namespace

QString HMChooser::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) {
  return chooserTable().getOpenFileName(parent, caption, folder, filter);
}

QString HMChooser::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
  return chooserTable().getExistingDirectory(parent, caption, folder);
}

QColor HMChooser::getColor(const QColor& initial, QWidget* parent, const QString& title) {
  return chooserTable().getColor(initial, parent, title);
}

QStringList HMChooser::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter) {
  return openFileNamesFunction()(parent, caption, folder, filter);
}

void HMChooser::setOpenFileNamesFunction(OpenFileNamesFunction function) {
  openFileNamesFunction() = function ? function : &qtOpenFileNames;
}

// Replaces the whole table: a null entry goes back to Qt's dialog and does not keep the earlier
// replacement. Setting only getColor therefore restores both file choosers. The multiple-file
// chooser is left alone.
void HMChooser::setFunctions(const HMChooserFunctions& functions) {
  HMChooserFunctions& table = chooserTable();
  table.getOpenFileName = functions.getOpenFileName ? functions.getOpenFileName : &qtOpenFileName;
  table.getExistingDirectory = functions.getExistingDirectory ? functions.getExistingDirectory : &qtExistingDirectory;
  table.getColor = functions.getColor ? functions.getColor : &qtColor;
}

// Null stands for Qt's dialog in both setters, and both are needed to cover all four choosers.
void HMChooser::resetFunctions() {
  setFunctions(HMChooserFunctions{nullptr, nullptr, nullptr});
  setOpenFileNamesFunction(nullptr);
}
