// The file, folder and colour choosers of the application: every such dialog goes through this
// table, which tests replace to answer without a dialog.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

struct HMChooserFunctions {
  // parent, caption, starting folder, filter → the chosen file's path, "" when cancelled.
  QString (*getOpenFileName)(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
  // parent, caption, starting folder → the chosen folder's path, "" when cancelled.
  QString (*getExistingDirectory)(QWidget* parent, const QString& caption, const QString& folder);
  // initial colour, parent, title → the chosen colour, an invalid colour when cancelled.
  QColor (*getColor)(const QColor& initial, QWidget* parent, const QString& title);
};

namespace HMChooser {

// A modal file-open dialog through the current table (Qt's own dialog unless replaced).
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// A modal folder dialog showing folders only and resolving no link.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder);
// A modal colour dialog.
QColor getColor(const QColor& initial, QWidget* parent, const QString& title);
// A modal multi-selection file-open dialog: the chosen files, none when cancelled.
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// parent, caption, starting folder, filter → the chosen files; null goes back to Qt's dialog.
using OpenFileNamesFunction = QStringList (*)(QWidget*, const QString&, const QString&, const QString&);
void setOpenFileNamesFunction(OpenFileNamesFunction function);
// Replaces the table; user-interface thread. A null entry goes back to Qt's dialog.
void setFunctions(const HMChooserFunctions& functions);
// Qt's dialogs again (the multi-selection dialog too).
void resetFunctions();

}  // namespace HMChooser
