// The photos' paths of the find-similar file commands and their keys after a file operation.
#include "BRFindSimilarResolvePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "BRFindSimilarDlg.h"
#include "HMFileOpRecordSnapshot.h"
#include "HMFileUtils.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

// Turns the catalogue keys of photos into cleaned paths before a file command, and afterwards
// sorts the same keys by whether those paths are still occupied. collect() rewrites the key list
// so that a key and its path share an index. gone() and returned() pair the two lists by that
// index, so they have to be handed on together and in the same order. goneText() makes one
// sentence of the names collect() set aside. No state is kept between calls: the lists belong to
// the caller.
QString BRFindSimilarResolvePaths::goneText(const QStringList& gone) {
  if (gone.isEmpty()) return QString();
  return QCoreApplication::translate("BRFindSimilarResolvePaths", "No longer on disk, left as they are: %1")
      .arg(gone.join(QStringLiteral(", ")));
}

bool BRFindSimilarResolvePaths::collect(BRFindSimilarDlg* window, QList<QVExploreKey>* keys, QStringList* paths,
                                        QStringList* gone) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> kept;
  paths->clear();
  for (qsizetype index = 0; index < keys->size(); ++index) {
    QVQtPath path;
    const int rc = service ? service->pathFromKey(keys->at(index), &path) : 1063;
    // Index 0 is the strict case: a catalogue failure here ends the call with *paths empty and
    // *keys as it came. The same failure at a later index drops that one photo.
    if (index == 0 && (rc != 0 || path.isEmpty())) {
      // Without the first photo there is no folder to check: nothing is done.
      QVLogUTF8("Vized Uzodeziv: the first photo cannot be read from the catalogue (%d).\n", rc != 0 ? rc : 1016);
      return false;
    }
    // A first photo that the catalogue knows but the disk has lost lands here too, so it is left
    // out like the others and the loop goes on.
    if (rc != 0 || path.isEmpty() || !HMFileUtils::taken(path.path())) {
      QVLogUTF8("Vized Uzodeziv: a photo is no longer on disk (%d), it is left where it is.\n", rc != 0 ? rc : 1016);
      if (gone) gone->append(path.isEmpty() ? QCoreApplication::translate("BRFindSimilarResolvePaths", "a photo") : path.filename());
      continue;
    }
    kept.append(keys->at(index));
    paths->append(QDir::cleanPath(path.path()));
  }
  *keys = kept;
  if (paths->isEmpty()) return false;
  // This is the first photo left, not the first asked for: with A lost and B and C present, B's
  // folder is tested.
  const QString folder = QFileInfo(paths->first()).absolutePath();
  if (!HMUtils::isPathWriteable(folder)) {
    ZarvoMessageBox::critical(window, QCoreApplication::translate("BRFindSimilarResolvePaths", "Folder is not writeable"),
                              QCoreApplication::translate("BRFindSimilarResolvePaths", "The folder %1 is not writeable.")
                                  .arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  return true;
}

// Looks at the disk only, not the catalogue. The shorter list sets the end, so a key without a
// path is passed over.
QList<QVExploreKey> BRFindSimilarResolvePaths::gone(const QList<QVExploreKey>& keys, const QStringList& paths) {
  QList<QVExploreKey> gone;
  for (qsizetype index = 0; index < keys.size() && index < paths.size(); ++index)
    if (!HMFileUtils::taken(paths.at(index))) gone.append(keys.at(index));
  return gone;
}

QList<QVExploreKey> BRFindSimilarResolvePaths::returned(BRFindSimilarDlg* window, QList<QVExploreKey>* keys,
                                                        const QStringList& paths) {
  QList<QVExploreKey> back;
  QHash<QVExploreKey, QVExploreKey> renamed;
  for (qsizetype index = 0; index < keys->size() && index < paths.size(); ++index) {
    if (!HMFileUtils::taken(paths.at(index))) continue;
    const QVExploreKey now = HMFileOpRecordSnapshot::keyOf(paths.at(index));
    // A file can come back under another catalogue key than it had. The old key is then exchanged
    // in *keys, which keeps the index pairing with paths, and noted for the window.
    if (now.isValid() && now != keys->at(index)) {
      renamed.insert(keys->at(index), now);
      (*keys)[index] = now;
    }
    // Read after the exchange above, so the answer holds the new key.
    back.append(keys->at(index));
  }
  if (window) window->replaceKeys(renamed);
  return back;
}
