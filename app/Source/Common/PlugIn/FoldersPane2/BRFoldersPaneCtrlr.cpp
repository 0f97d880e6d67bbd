// The local drives' pane: its expanded key and its drag rule.
#include "BRFoldersPaneCtrlr.h"

#include <QDir>

#include "BRSourcesSharedModel.h"
#include "HMSettings.h"

bool BRFoldersPaneCtrlr::canDropOnto(const QString& target, const QStringList& dragged) {
  const QString into = QDir::cleanPath(target);
  if (into.isEmpty()) return false;
  for (const QString& path : dragged) {
    const QString folder = QDir::cleanPath(path);
    // The added slash keeps a sibling with the same beginning apart: with "/a/b" dragged, "/a/b/c"
    // is refused and "/a/bc" allowed. A dragged "/" gets no second slash, so it matches every
    // absolute target.
    if (into == folder || into.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/')))
      return false;
  }
  return true;
}

void BRFoldersPaneCtrlr::saveExpanded(bool open) { HMSettings::sharedInstance()->setBrowseFoldersPaneExpanded(open); }

void BRFoldersPaneCtrlr::onDrop(const QString& targetGuid, const QStringList& paths, bool copy) {
  QVQtPath target;
  BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton();
  // One refused path stops the whole drop, so no part of the batch reaches the base class.
  if (!shared || !shared->getPath(targetGuid, target) || !canDropOnto(target.path(), paths)) return;
  BRSourcesPaneCtrlr::onDrop(targetGuid, paths, copy);
}
