// The missing-source dialogs' folder picker and its test seam.
#include "BRLocateFolder.h"

#include <QFileDialog>
#include <QFileInfo>

#include "QVQtPathUtils.h"

namespace {
// Picks the start folder for a missing source and asks for a replacement, through the stored
// chooser when one is set and otherwise through the system's directory dialog. The chooser is
// shared by all callers in the process, and storing an empty one brings the dialog back.
BRLocateFolder::Chooser gChooser;
}  // namespace

QString BRLocateFolder::startFolder(const QVQtPath& lookedFor) {
  if (!lookedFor.isEmpty()) {
    // Only the direct parent is tried: for a missing /photos/trip/day1 that is /photos/trip, and
    // if that is gone too, Pictures is used rather than /photos.
    const QString parent = lookedFor.pathOnly().path();
    if (!parent.isEmpty() && QFileInfo(parent).isDir()) return parent;
  }
  return QVQtPathUtils::picturesPath().path();
}

QString BRLocateFolder::ask(QWidget* parent, const QString& caption, const QVQtPath& lookedFor) {
  const QString start = startFolder(lookedFor);
  if (gChooser) return gChooser(caption, start);
  return QFileDialog::getExistingDirectory(parent, caption, start,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void BRLocateFolder::setChooserForTesting(Chooser chooser) { gChooser = std::move(chooser); }
