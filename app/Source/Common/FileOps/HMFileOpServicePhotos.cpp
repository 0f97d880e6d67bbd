// The file-operation service's photo commands and its one step of history: the photos grouped with
// their companions, the one question before the Trash (or before a permanent delete where there
// is none), the operations run as the delegates see them, and their undo and redo.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QPushButton>
#include <QSet>

#include <algorithm>

#include "HMFileOp.h"
#include "HMFileOpDelete.h"
#include "HMFileOpDuplicate.h"
#include "HMFileOpRecycle.h"
#include "HMFileOpRename.h"
#include "HMFileOpService.h"
#include "HMFileOpUndoCmd.h"
#include "HMFileUtils.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVQtPath.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

// Callers build the line whether or not tracing is on; the switch decides only whether it is
// written.
void PhotoOpTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("fileop: ") + line);
}

// These are the numbers HMFileOpMsg::command carries through this code, and the words serve the
// trace lines alone. Another command must be added here too, or its trace reads "none".
const char* PhotoOpName(int command) {
  switch (command) {
    case 1: return "copy";
    case 2: return "move";
    case 3: return "trash";
    case 4: return "restore";
    case 5: return "delete";
    case 6: return "newfolder";
    case 7: return "rename";
    case 8: return "duplicate";
    default: return "none";
  }
}

// The groups of the paths: each photo with its companions, a path named twice or already in an
// earlier group once.
QList<HMFileOpItemGroup> PhotoOpGroups(const QStringList& paths, bool forTrash) {
  QList<HMFileOpItemGroup> groups;
  // Holds every file placed so far, companions included, so a selection naming both a photo and
  // its companion yields one group: the companion's own turn finds it already seen and is skipped.
  QSet<QString> seen;
  QHash<QString, QStringList> listings;
  for (const QString& given : paths) {
    const QString path = QDir::cleanPath(given);
    if (path.isEmpty() || seen.contains(path)) continue;
    HMFileOpItemGroup group;
    const QStringList files = HMFileUtils::groupOf(path, forTrash, &listings);
    for (qsizetype i = 0; i < files.size(); ++i) {
      if (seen.contains(files[i])) continue;
      seen.insert(files[i]);
      HMFileOpItem item;
      // The role follows the place in groupOf's list, not in the group built here: the first file
      // gets 1 and the rest 2, even when an earlier file of the list was skipped as seen.
      item.role = i == 0 ? 1 : 2;
      item.sourcePath = files[i];
      group.items.append(item);
    }
    // An empty group is never handed out, which is why callers may take items.first() of a group
    // without a check.
    if (!group.items.isEmpty()) groups.append(group);
  }
  return groups;
}

QWidget* PhotoOpWindow() { return ZarvoMainWindow::activeWindow(); }

// An empty text shows nothing, so callers can pass their joined failures straight in after a run
// without trouble.
void PhotoOpTell(const QString& title, const QString& text) {
  if (!text.isEmpty()) ZarvoMessageBox::warning(PhotoOpWindow(), title, text);
}

// The refused kinds among the groups' files (a FIFO, a device): "" when there is none.
QString PhotoOpRefused(const QList<HMFileOpItemGroup>& groups) {
  for (const HMFileOpItemGroup& group : groups)
    for (const HMFileOpItem& item : group.items)
      if (const QString problem = HMFileUtils::kindProblem(item.sourcePath); !problem.isEmpty()) return problem;
  return QString();
}

// Counts groups, not files: one photo with two companions is named by its first file alone, while
// three such photos read "these 3 items".
QString PhotoOpNamed(const QList<HMFileOpItemGroup>& groups) {
  if (groups.size() == 1 && !groups.first().items.isEmpty())
    return QStringLiteral("\u201c%1\u201d").arg(QFileInfo(groups.first().items.first().sourcePath).fileName());
  return HMFileOp::text("these %1 items").arg(groups.size());
}

// The one question before files go: true when the user agrees.
bool PhotoOpAsk(const QList<HMFileOpItemGroup>& groups, bool permanently) {
  const QString title = HMFileOp::text("Delete Item(s)");
  const QString text = permanently
                           ? HMFileOp::text("Are you sure you want to permanently delete %1? You can not undo this operation.")
                                 .arg(PhotoOpNamed(groups))
                           : HMFileOp::text("Move %1 to the Trash?").arg(PhotoOpNamed(groups));
  ZarvoMessageBox box(title, text, PhotoOpWindow());
  box.setIcon(permanently ? QMessageBox::Warning : QMessageBox::Question);
  QPushButton* yes = box.addButton(permanently ? HMFileOp::text("Delete") : HMFileOp::text("Move to Trash"),
                                   permanently ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(QMessageBox::Cancel);
  // Enter agrees to the Trash, which can be undone, but cancels a permanent delete, which can't.
  box.setDefaultButton(permanently ? no : yes);
  // Escape counts as Cancel in both forms, so leaving the box that way gives false below.
  box.setEscapeButton(no);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown ZarvoMessageBox %1")
                                             .arg(permanently ? QStringLiteral("delete") : QStringLiteral("trash")));
  // exec() blocks until the user answers, so the trace line has to be written before it to show
  // that the box is up.
  box.exec();
  return box.clickedButton() == yes;
}

// The new names of a rename's group: the typed name with the photo's extension or without it is one
// base name for the group, each file keeping its own extension.
void PhotoOpRenameTargets(HMFileOpItemGroup& group, const QString& newName) {
  if (group.items.isEmpty()) return;
  const QString path = group.items.first().sourcePath;
  const QString tail = HMFileUtils::tailOf(QFileInfo(path).fileName());
  QString stem = newName;
  // With the tail ".CR2", a typed "Beach.cr2" gives the stem "Beach", and a typed "Beach.jpg"
  // stays whole and ends as "Beach.jpg.CR2". The size test keeps a typed ".cr2" from leaving an
  // empty stem.
  if (!tail.isEmpty() && newName.endsWith(tail, Qt::CaseInsensitive) && newName.size() > tail.size())
    stem = newName.left(newName.size() - tail.size());
  // The whole group is given the first file's folder, so the rename changes names and does not
  // spread the group over folders.
  const QString folder = QFileInfo(path).absolutePath();
  for (HMFileOpItem& item : group.items)
    item.finalPath = folder + QLatin1Char('/') + stem + HMFileUtils::tailOf(QFileInfo(item.sourcePath).fileName());
}

int PhotoOpFiles(const HMFileOpMsg& msg) {
  int count = 0;
  for (const HMFileOpItemGroup& group : msg.groups) count += int(group.items.size());
  return count;
}

// The preflight of the groups' files, folder by folder (where they lie is where they are written
// or removed from): 0, else the first refusal with its reason.
int PhotoOpPreflight(const QList<HMFileOpItemGroup>& groups, bool copies, bool removes, QString* reason) {
  // The map is sorted by folder path, so when several folders would refuse, the reason given is
  // that of the first in path order, not in selection order.
  QMap<QString, QStringList> byFolder;
  for (const HMFileOpItemGroup& group : groups)
    for (const HMFileOpItem& item : group.items) byFolder[QFileInfo(item.sourcePath).absolutePath()] << item.sourcePath;
  for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
    if (const int rc = HMFileUtils::preflight(it.value(), it.key(), copies, removes, reason); rc != 0) return rc;
  return 0;
}

// Runs the operation on the groups of done, which then holds the groups that went: 0 when one at
// least went (the others' reasons in *failures), 1007 when cancelled, else the first failure.
int PhotoOpRan(HMFileOp& op, HMFileOpMsg& done, QStringList* failures) {
  const int rc = op.apply();
  // Replaced before the return code is looked at, so that after a cancel the message still lists
  // what had already gone and the caller can make an undo step of it.
  done.groups = op.processed();
  *failures << op.failures();
  if (rc == 1007) return 1007;
  // Partial success is success: with three groups and one failing, two remain in done.groups, the
  // result is 0 and the third's reason is in *failures. 1003 stands in when nothing went and no
  // failure code was recorded.
  return done.groups.isEmpty() ? (op.firstFailure() ? op.firstFailure() : 1003) : 0;
}

}  // namespace

HMFileOpService::HMFileOpService() = default;
// Defined here, where HMFileOpUndoCmd is a complete type, because destroying the unique_ptr in
// fStep needs its full definition.
HMFileOpService::~HMFileOpService() = default;

// The new step replaces the one held, done or undone, so there is a single level of history.
// Raising fOperation makes numbers handed out earlier stale: after it goes from 5 to 6, undo(5)
// answers 1007 instead of undoing the newer step.
void HMFileOpService::finished(std::unique_ptr<HMFileOpUndoCmd> step) {
  fStep = std::move(step);
  fUndone = false;
  ++fOperation;
}

void HMFileOpService::dropHistory() { finished(nullptr); }

// One step object serves both directions and fUndone says which is next, so canUndo and canRedo
// are never true together.
bool HMFileOpService::canUndo() const { return fStep && !fUndone; }

bool HMFileOpService::canRedo() const { return fStep && fUndone; }

// Returns whether the rename entry is usable and puts its wording in text, which is set in either
// case.
bool HMFileOpService::getMenuRenameStatus(const QList<QVExploreKey>& keys, QString& text) {
  // The writable files and folders among keys.
  int files = 0;
  int folders = 0;
  // Without a running catalogue no key can be resolved: both counts stay 0, the text is the plain
  // rename entry and the result is false.
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  for (const QVExploreKey& key : keys) {
    if (!catalogue) break;
    QVQtPath path;
    int32_t type = 0;
    // Keys that don't resolve or aren't writable are left out of the counts, so three selected
    // files with one of them read-only are offered as "Rename 2 Items...".
    if (catalogue->pathFromKey(key, &path, &type) != 0 || path.isEmpty() || !HMUtils::isPathWriteable(path)) continue;
    ++(QVExploreService::isKeyFolderType(type) ? folders : files);
  }
  // Rows: no file, one, two or more; columns the same for folders.
  const QString* const table[3][3] = {
      {&QVMenuText::kEditMenuRename, &QVMenuText::kEditMenuRenameFolder, &QVMenuText::kEditMenuRenameFolders},
      {&QVMenuText::kEditMenuRenameFile, &QVMenuText::kEditMenuRenameFiles, &QVMenuText::kEditMenuRenameFiles},
      {&QVMenuText::kEditMenuRenameFiles, &QVMenuText::kEditMenuRenameFiles, &QVMenuText::kEditMenuRenameFiles}};
  // Counts above two share the last row or column. One file with one folder lands on the plural
  // file text, and the return below then gives false, as the sum is 2.
  text = *table[std::min(files, 2)][std::min(folders, 2)];
  // Several files at once go to the batch rename dialog; folders only one at a time.
  if (files >= 2 && folders == 0) {
    text = HMFileOp::text("Rename %1 Items...").arg(files);
    return true;
  }
  return files + folders == 1;
}

// Gives one list per photo to be renamed, the photo first and its selected JPEG twins after it, in
// the order in which a member of each first appears in the selection. Companions that were not
// selected don't appear.
QList<QStringList> HMFileOpService::renameGroups(const QStringList& paths) {
  QStringList selected;
  QSet<QString> chosen;
  for (const QString& given : paths) {
    const QString path = QDir::cleanPath(given);
    if (!path.isEmpty() && !chosen.contains(path)) {
      chosen.insert(path);
      selected << path;
    }
  }
  // A raw's selected JPEG twins, wherever they stand in the selection.
  QHash<QString, QStringList> twins;
  QHash<QString, QString> rawOf;
  QHash<QString, QStringList> listings;
  // A separate pass over the raws comes first because a twin may stand before its raw in the
  // selection; the grouping pass below needs every pairing known.
  for (const QString& path : std::as_const(selected)) {
    if (!HMFileUtils::isRaw(path)) continue;
    for (const QString& file : HMFileUtils::groupOf(path, false, &listings)) {
      const QString tail = HMFileUtils::tailOf(QFileInfo(file).fileName()).toLower();
      if (file == path || (tail != QLatin1String(".jpg") && tail != QLatin1String(".jpeg"))) continue;
      // A JPEG belongs to the first selected raw that claims it. A second raw with the same twin
      // doesn't get it, so no file ends in two groups.
      if (!chosen.contains(file) || rawOf.contains(file)) continue;
      twins[path] << file;
      rawOf.insert(file, path);
    }
  }
  QList<QStringList> groups;
  QSet<QString> placed;
  for (const QString& path : std::as_const(selected)) {
    // A twin is looked up as its raw. For B.JPG, C.PNG, B.CR2 the first entry gives the group
    // B.CR2, B.JPG, then C.PNG stands alone, and B.CR2 is skipped as placed.
    const QString photo = rawOf.value(path, path);
    if (placed.contains(photo)) continue;
    QStringList group{photo};
    group << twins.value(photo);
    for (const QString& file : std::as_const(group)) placed.insert(file);
    groups << group;
  }
  return groups;
}

// Renames the files of the pairs as one step, so that a single undo takes all of them back. Files
// that have gone are reported even when the rest succeeds, and the result is then still 0.
int HMFileOpService::renameBatch(const QList<QPair<QString, QString>>& renames) {
  lastReport.clear();
  QStringList froms;
  QHash<QString, QString> to;
  // A file another program took away since its name was made is told; the others go on.
  QStringList gone;
  for (const auto& [from, target] : renames) {
    const QString source = QDir::cleanPath(from);
    // When a source is named twice, its first target counts.
    if (to.contains(source)) continue;
    to.insert(source, QDir::cleanPath(target));
    if (HMFileUtils::taken(source))
      froms << source;
    else
      gone << HMFileOp::text("\"%1\" no longer exists.").arg(QFileInfo(source).fileName());
  }
  QList<HMFileOpItemGroup> groups = PhotoOpGroups(froms, false);
  // Nothing left to rename: 1007 when no pair was given at all, 1016 when each named file had
  // gone.
  if (groups.isEmpty()) {
    lastReport = gone.join(QLatin1Char('\n'));
    PhotoOpTell(HMFileOp::text("Rename"), lastReport);
    return gone.isEmpty() ? 1007 : 1016;
  }
  // One refused file stops the whole batch, before any name has changed.
  if (const QString refused = PhotoOpRefused(groups); !refused.isEmpty()) {
    lastReport = refused;
    PhotoOpTell(HMFileOp::text("Rename"), refused);
    return 1006;
  }
  // Each named file takes its name; the companions it did not name (sidecars, a twin left out)
  // take their photo's new stem with their own tails.
  for (HMFileOpItemGroup& group : groups) {
    const QString photo = group.items.first().sourcePath;
    // If IMG_1.CR2 is to become Trip_01.CR2, an unnamed IMG_1.xmp becomes Trip_01.xmp. When the
    // group's first file was not itself named, the fallback is its present name, so the unnamed
    // companions keep their stem.
    const QString stem = HMFileUtils::stemOf(QFileInfo(to.value(photo, photo)).fileName());
    const QString folder = QFileInfo(photo).absolutePath();
    for (HMFileOpItem& item : group.items)
      item.finalPath = to.contains(item.sourcePath)
                           ? to.value(item.sourcePath)
                           : folder + QLatin1Char('/') + stem + HMFileUtils::tailOf(QFileInfo(item.sourcePath).fileName());
  }
  HMFileOpMsg msg;
  msg.command = 7;
  msg.groups = groups;
  PhotoOpTrace(QStringLiteral("begin rename %1").arg(groups.size()));
  QElapsedTimer clock;
  clock.start();
  QString reason;
  fKeepHistory = true;
  const int rc = announced(msg, [&](HMFileOpMsg& done) {
    const int err = HMFileOpRename::run(done.groups, &reason);
    // The rename runs over all groups in one call and a failure counts for all of them, so the
    // message must not list any as renamed.
    if (err != 0) done.groups.clear();
    return err;
  });
  fKeepHistory = false;
  PhotoOpTrace(QStringLiteral("done rename %1 %2 %3 ms").arg(rc).arg(PhotoOpFiles(msg)).arg(clock.elapsed()));
  // Recorded only on success, so a failed batch leaves the previous step in place. By now msg
  // holds what the run left in it, which is what the undo works from.
  if (rc == 0) finished(std::make_unique<HMFileOpUndoCmd>(msg));
  // The failure joins the notes on vanished files, so the user gets one message and not two.
  if (rc != 0) gone << reason;
  lastReport = gone.join(QLatin1Char('\n'));
  PhotoOpTell(HMFileOp::text("Rename"), lastReport);
  return rc;
}

// Companions are tested along with the photos, using the same grouping and test as
// recycleSelection, so the answer tells beforehand whether that call would use the Trash. An empty
// list gives true.
bool HMFileOpService::canTrashAll(const QStringList& paths) {
  for (const HMFileOpItemGroup& group : PhotoOpGroups(paths, true))
    for (const HMFileOpItem& item : group.items)
      if (!HMFileUtils::canTrash(item.sourcePath)) return false;
  return true;
}

// Takes the photos away with their companions. The checks run before the question, so the user
// isn't asked about something that would then be refused. With ask false no question is put, even
// where the delete is permanent.
int HMFileOpService::recycleSelection(const QStringList& paths, bool ask) {
  QList<HMFileOpItemGroup> groups = PhotoOpGroups(paths, true);
  if (groups.isEmpty()) return 1007;
  lastReport.clear();
  if (const QString refused = PhotoOpRefused(groups); !refused.isEmpty()) {
    PhotoOpTell(HMFileOp::text("Delete Item(s)"), refused);
    return 1006;
  }
  // A non-zero preflight code is returned as it is, with its reason shown and nothing touched.
  if (QString reason; const int refused = PhotoOpPreflight(groups, false, true, &reason)) {
    lastReport = reason;
    PhotoOpTell(HMFileOp::text("Delete Item(s)"), reason);
    return refused;
  }
  // One file that can't go to the Trash makes the whole run a permanent delete, so a selection is
  // never split between the two and one question covers it.
  bool trashable = true;
  for (const HMFileOpItemGroup& group : groups)
    for (const HMFileOpItem& item : group.items) trashable = trashable && HMFileUtils::canTrash(item.sourcePath);
  PhotoOpTrace(QStringLiteral("ask %1 %2").arg(trashable ? "trash" : "delete", paths.join(QLatin1Char('|'))));
  // Declining returns 1007 like a cancelled run, but before any history is touched, so the earlier
  // step can still be undone.
  if (ask && !PhotoOpAsk(groups, !trashable)) return 1007;
  HMFileOpMsg msg;
  msg.command = trashable ? 3 : 5;
  msg.groups = groups;
  PhotoOpTrace(QStringLiteral("begin %1 %2").arg(PhotoOpName(msg.command)).arg(groups.size()));
  QElapsedTimer clock;
  clock.start();
  QStringList failures;
  fKeepHistory = true;
  const int rc = announced(msg, [&](HMFileOpMsg& done) {
    HMFileOp op(done.command, done.groups, [&](HMFileOpItemGroup& group, QString* reason) {
      return trashable ? HMFileOpRecycle::run(group, reason) : HMFileOpDelete::run(group, reason);
    }, false);
    return PhotoOpRan(op, done, &failures);
  });
  fKeepHistory = false;
  PhotoOpTrace(QStringLiteral("done %1 %2 %3 %4 ms").arg(PhotoOpName(msg.command)).arg(rc).arg(PhotoOpFiles(msg)).arg(clock.elapsed()));
  // Only the Trash can be undone; a permanent delete leaves nothing to undo. A cancelled run's
  // undo covers what it did.
  const bool went = rc == 0 || (rc == 1007 && !msg.groups.isEmpty());
  // If a run is cancelled after two of five groups, rc is 1007 and msg.groups holds those two,
  // which become the step. If nothing went, neither branch runs and the older step stays.
  if (went && trashable)
    finished(std::make_unique<HMFileOpUndoCmd>(msg));
  else if (went)
    finished(nullptr);
  lastReport = failures.join(QLatin1Char('\n'));
  PhotoOpTell(HMFileOp::text("Delete Item(s)"), lastReport);
  return rc;
}

// Copies each photo with its companions. No question comes first, since nothing is removed and the
// copies can be undone.
int HMFileOpService::duplicateSelection(const QStringList& paths) {
  QList<HMFileOpItemGroup> groups = PhotoOpGroups(paths, false);
  if (groups.isEmpty()) return 1007;
  lastReport.clear();
  if (const QString refused = PhotoOpRefused(groups); !refused.isEmpty()) {
    PhotoOpTell(HMFileOp::text("Duplicate"), refused);
    return 1006;
  }
  // The preflight is told that files are written and none removed, the reverse of what
  // recycleSelection asks for.
  if (QString reason; const int refused = PhotoOpPreflight(groups, true, false, &reason)) {
    lastReport = reason;
    PhotoOpTell(HMFileOp::text("Duplicate"), reason);
    return refused;
  }
  HMFileOpMsg msg;
  msg.command = 8;
  msg.groups = groups;
  PhotoOpTrace(QStringLiteral("begin duplicate %1").arg(groups.size()));
  QElapsedTimer clock;
  clock.start();
  QStringList failures;
  fKeepHistory = true;
  const int rc = announced(msg, [&](HMFileOpMsg& done) {
    HMFileOp op(done.command, done.groups, [](HMFileOpItemGroup& group, QString* reason) {
      return HMFileOpDuplicate::run(group, reason);
    }, false);
    return PhotoOpRan(op, done, &failures);
  });
  fKeepHistory = false;
  PhotoOpTrace(QStringLiteral("done duplicate %1 %2 %3 ms").arg(rc).arg(PhotoOpFiles(msg)).arg(clock.elapsed()));
  // Copies made before a cancel form a step too, so undo can take them back.
  if (rc == 0 || (rc == 1007 && !msg.groups.isEmpty())) finished(std::make_unique<HMFileOpUndoCmd>(msg));
  lastReport = failures.join(QLatin1Char('\n'));
  PhotoOpTell(HMFileOp::text("Duplicate"), lastReport);
  return rc;
}

// Renames exactly one photo, with its companions, or one folder; any other number of paths gives
// 1007. Several photos go through renameBatch.
int HMFileOpService::renameItems(const QStringList& paths, const QString& newName) {
  lastReport.clear();
  if (paths.size() != 1) return 1007;
  const QString path = QDir::cleanPath(paths.first());
  // A folder is renamed as a folder.
  if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
    QString outPath, reason;
    const int rc = rename(path, newName, &outPath, &reason);
    lastReport = reason;
    return rc;
  }
  QList<HMFileOpItemGroup> groups = PhotoOpGroups(paths, false);
  if (groups.isEmpty() || newName.isEmpty()) return 1007;
  // The name is tested as typed, before the group's tails are attached to it.
  if (const QString problem = nameProblem(newName); !problem.isEmpty()) {
    lastReport = problem;
    PhotoOpTell(HMFileOp::text("Rename"), problem);
    return 1006;
  }
  // One path makes at most one group, so the first is the only one.
  PhotoOpRenameTargets(groups.first(), newName);
  HMFileOpMsg msg;
  msg.command = 7;
  msg.groups = groups;
  PhotoOpTrace(QStringLiteral("begin rename 1"));
  QElapsedTimer clock;
  clock.start();
  QString reason;
  fKeepHistory = true;
  const int rc = announced(msg, [&](HMFileOpMsg& done) {
    const int err = HMFileOpRename::run(done.groups, &reason);
    // As in renameBatch, a failed rename leaves no group in the message, and the trace below then
    // counts 0 files.
    if (err != 0) done.groups.clear();
    return err;
  });
  fKeepHistory = false;
  PhotoOpTrace(QStringLiteral("done rename %1 %2 %3 ms").arg(rc).arg(PhotoOpFiles(msg)).arg(clock.elapsed()));
  if (rc == 0) finished(std::make_unique<HMFileOpUndoCmd>(msg));
  lastReport = reason;
  PhotoOpTell(HMFileOp::text("Rename"), rc == 0 ? QString() : reason);
  return rc;
}

// Tells beforehand why a rename would fail, without changing anything; an empty result means no
// objection was found. It builds its targets with the same helper as renameItems, so both judge
// the same final names.
QString HMFileOpService::renameProblem(const QString& path, const QString& newName) {
  if (newName.isEmpty()) return HMFileOp::text("A name requires at least one character.");
  if (const QString problem = nameProblem(newName); !problem.isEmpty()) return problem;
  const QString from = QDir::cleanPath(path);
  const QFileInfo info(from);
  if (!HMFileUtils::taken(from)) return HMFileOp::text("\"%1\" no longer exists.").arg(info.fileName());
  if (info.isDir() && !info.isSymLink()) {
    const QString to = info.absolutePath() + QLatin1Char('/') + newName;
    // Keeping the folder's present name is no conflict, although the path is of course taken.
    return to != from && HMFileUtils::taken(to) ? HMFileOp::text("An item named \"%1\" already exists.").arg(newName)
                                                : QString();
  }
  QList<HMFileOpItemGroup> groups = PhotoOpGroups({from}, false);
  if (groups.isEmpty()) return QString();
  PhotoOpRenameTargets(groups.first(), newName);
  // The group's present names. A target among them is not held against the rename, because the
  // file that has it belongs to the same rename.
  QSet<QString> sources;
  for (const HMFileOpItem& item : std::as_const(groups.first().items)) sources.insert(item.sourcePath);
  for (const HMFileOpItem& item : std::as_const(groups.first().items)) {
    if (item.finalPath == item.sourcePath || sources.contains(item.finalPath)) continue;
    // The typed name passed above, but stem plus tail makes a different name for each file, so
    // each is tested again.
    if (const QString problem = nameProblem(QFileInfo(item.finalPath).fileName()); !problem.isEmpty()) return problem;
    // A name counts as taken when a file lies there or when the catalogue still has a key for that
    // path, even with no file on the disk.
    if (HMFileUtils::taken(item.finalPath) || HMFileOpRecordSnapshot::keyOf(item.finalPath).isValid())
      return HMFileOp::text("An item named \"%1\" already exists.").arg(QFileInfo(item.finalPath).fileName());
  }
  return QString();
}

// One step undone as the delegates see it: a Trash put back is a restore, copies or a new folder
// taken back a Trash, a move undone a move from where the files were to where they are.
int HMFileOpService::undoOne(HMFileOpUndoCmd& step, QString* reason, QStringList* renamed) {
  HMFileOpMsg msg = step.message();
  const int command = step.command();
  // So 3 is announced as 4, and 1, 6 and 8 as 3, while 2 and 7 keep their number.
  msg.command = command == 3 ? 4 : (command == 8 || command == 1 || command == 6) ? 3 : command;
  return announced(msg, [&](HMFileOpMsg& done) {
    const int err = step.undo(reason, renamed);
    // The step updates its own message as it runs, so the groups are fetched again afterwards; the
    // copy taken at the top would show the places from before the undo. This happens on failure
    // too.
    done.groups = step.message().groups;
    // What goes away here is the copy or the new folder, so the item's key must be that of the
    // final place, not of the source.
    if (done.command == 3)
      for (HMFileOpItemGroup& group : done.groups)
        for (HMFileOpItem& item : group.items) item.exploreKey = item.finalKey;
    if (done.command == 2)
      for (HMFileOpItemGroup& group : done.groups)
        for (HMFileOpItem& item : group.items) {
          // Only the announced copy is turned round. The step keeps its own direction, which its
          // redo relies on. A rename needs no swap here, as the step flips its items itself on
          // each turn.
          std::swap(item.sourcePath, item.finalPath);
          std::swap(item.exploreKey, item.finalKey);
        }
    return err;
  });
}

// A redo is announced under the step's own command, since it does again what was first done, and
// as in undoOne the groups are read back after the run.
int HMFileOpService::redoOne(HMFileOpUndoCmd& step, QString* reason, QStringList* notes) {
  HMFileOpMsg msg = step.message();
  return announced(msg, [&](HMFileOpMsg& done) {
    const int err = step.redo(reason, notes);
    done.groups = step.message().groups;
    return err;
  });
}

// Hands the step over to the caller, leaving nothing to undo or redo here. An undone step is not
// given out: the result is null and the history is unchanged. The raised number makes any held
// operation number stale.
std::unique_ptr<HMFileOpUndoCmd> HMFileOpService::takeLastStep() {
  if (!canUndo()) return nullptr;
  std::unique_ptr<HMFileOpUndoCmd> step = std::move(fStep);
  ++fOperation;
  return step;
}

int HMFileOpService::undoStep(HMFileOpUndoCmd& step, QString* reason, QStringList* renamed) {
  // The earlier value is put back at the end, not just cleared, so a caller that had already set
  // the flag keeps it.
  const bool kept = fKeepHistory;
  fKeepHistory = true;
  // What was done as part of the step (the items put into a new folder) is taken back first.
  int rc = step.then() ? undoOne(*step.then(), reason, renamed) : 0;
  // Runs only if the follow-up was taken back; otherwise the main step would be undone beneath
  // items that still depend on it.
  if (rc == 0) rc = undoOne(step, reason, renamed);
  fKeepHistory = kept;
  return rc;
}

int HMFileOpService::redoStep(HMFileOpUndoCmd& step, QString* reason, QStringList* notes) {
  const bool kept = fKeepHistory;
  fKeepHistory = true;
  // The reverse order of undoStep: the main step first, as a new folder must exist again before
  // items can be put into it.
  int rc = redoOne(step, reason, notes);
  if (rc == 0 && step.then()) rc = redoOne(*step.then(), reason, notes);
  fKeepHistory = kept;
  return rc;
}

// Undoes the last step. An operation of 0 means whichever step is held; any other number must
// equal fOperation, so a caller with an older number can't undo something newer. undoCount rises
// for refused calls as well.
int HMFileOpService::undo(quint64 operation) {
  ++undoCount;
  if (!canUndo() || (operation != 0 && operation != fOperation)) return 1007;
  QString reason;
  QStringList renamed;
  const int rc = undoStep(*fStep, &reason, &renamed);
  // Traced before the failure branch, which resets fStep and with it the command to name.
  PhotoOpTrace(QStringLiteral("undo %1 %2").arg(PhotoOpName(fStep->command())).arg(rc));
  if (rc != 0) {
    lastReport = reason;
    // For 516 and 4 the reason is shown as it stands; other codes get the general sentence around
    // it.
    const QString shown = rc == 516 || rc == 4 ? reason : HMFileOp::text("The operation could not be undone: %1").arg(reason);
    // A failed undo may have taken back some groups and not others, so the step fits neither state
    // any more and is dropped: neither undo nor redo is offered after it.
    fStep.reset();
    ++fOperation;
    ZarvoMessageBox::warning(PhotoOpWindow(), HMFileOp::text("Undo Error"), shown);
    return rc;
  }
  // The step stays for the redo and fOperation is unchanged, so the same number is valid for
  // redo().
  fUndone = true;
  lastReport.clear();
  // Coming back under another name is still a success: the user is told the new file names and the
  // result is 0.
  if (!renamed.isEmpty()) {
    QStringList names;
    for (const QString& path : renamed) names << QFileInfo(path).fileName();
    lastReport = HMFileOp::text("An item of the same name lies there now, so it came back as: %1").arg(names.join(QStringLiteral(", ")));
    ZarvoMessageBox::information(PhotoOpWindow(), HMFileOp::text("Undo"), lastReport);
  }
  return 0;
}

// Mirrors undo(), with the same meaning of operation, but for a step that has been undone. On
// failure the step is dropped in the same way.
int HMFileOpService::redo(quint64 operation) {
  ++redoCount;
  if (!canRedo() || (operation != 0 && operation != fOperation)) return 1007;
  QString reason;
  QStringList notes;
  const int rc = redoStep(*fStep, &reason, &notes);
  PhotoOpTrace(QStringLiteral("redo %1 %2").arg(PhotoOpName(fStep->command())).arg(rc));
  if (rc != 0) {
    lastReport = reason;
    fStep.reset();
    ++fOperation;
    ZarvoMessageBox::warning(PhotoOpWindow(), HMFileOp::text("Redo Error"), reason);
    return rc;
  }
  // The step counts as done again and can be undone once more under the same number.
  fUndone = false;
  return 0;
}
