// The chooser table and Qt's dialogs behind it.
#include "HMChooser.h"

#include <QFileDialog>

namespace {

QString qtOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

HMChooserFunctions& chooserTable() {
  // Starts out with Qt's dialog, so choosing works before anyone calls setFunctions.
  static HMChooserFunctions table{&qtOpenFileName};
  return table;
}

}  // namespace

QString HMChooser::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) {
  return chooserTable().getOpenFileName(parent, caption, folder, filter);
}

void HMChooser::setFunctions(const HMChooserFunctions& functions) {
  // A null entry means Qt's dialog, so the table never holds a null pointer and getOpenFileName
  // can call it unchecked.
  chooserTable().getOpenFileName = functions.getOpenFileName ? functions.getOpenFileName : &qtOpenFileName;
}

// Relies on that null rule to restore the default.
void HMChooser::resetFunctions() { setFunctions(HMChooserFunctions{nullptr}); }
