// The file choosers of the application: every file dialog goes through this table, which
// tests replace to answer without a dialog.
#pragma once

#include <QString>

class QWidget;

struct HMChooserFunctions {
  // parent, caption, starting folder, filter → the chosen file's path, "" when cancelled.
  QString (*getOpenFileName)(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
};

namespace HMChooser {

// A modal file-open dialog through the current table (Qt's own dialog unless replaced).
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// Replaces the table; user-interface thread. A null entry goes back to Qt's dialog.
void setFunctions(const HMChooserFunctions& functions);
// Qt's dialogs again.
void resetFunctions();

}  // namespace HMChooser
