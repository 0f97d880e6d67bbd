// The file-operation service's folder operations and its copies and moves: folders made and renamed
// on disk, the collision question asked before anything moves, the groups handed to the engine.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <functional>

#include "HMFileOp.h"
#include "HMFileOpCopy.h"
#include "HMFileOpCreateFolder.h"
#include "HMFileOpMove.h"
#include "HMFileOpUndoCmd.h"
#include "HMFileUtils.h"
#include "HMUtils.h"
#include "HMFileOpService.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "QVQtPathFilter.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

HMFileOpService::NameAsker gPendingNameAsker;

QString FileOpClean(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The one item of a new folder or a rename, its catalogue keys looked up where it lies.
HMFileOpItemGroup FileOpFolderGroup(const QString& from, const QString& to, bool folder) {
  HMFileOpItem item;
  item.folder = folder;
  item.sourcePath = from;
  item.finalPath = to;
  item.exploreKey = from.isEmpty() ? QVExploreKey() : HMFileOp::catalogueKey(from, folder);
  HMFileOpItemGroup group;
  group.items.append(item);
  return group;
}

}  // namespace

QString HMFileOpService::nameProblem(const QString& name) {
  if (name.trimmed().isEmpty()) return HMFileOp::text("A name cannot be empty.");
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return HMFileOp::text("\"%1\" cannot be used as a name.").arg(name);
  if (name.contains(QLatin1Char('/'))) return HMFileOp::text("A name cannot contain \"/\".");
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return HMFileOp::text("A name cannot contain control characters.");
  if (name.toUtf8().size() > 255) return HMFileOp::text("The name is too long.");
  return QString();
}

void HMFileOpService::setNameAskerForTesting(NameAsker asker) { gPendingNameAsker = std::move(asker); }

int HMFileOpService::createDir(const QString& parent, const QString& name, QString* outPath, QString* outReason,
                               int context) {
  if (outPath) outPath->clear();
  const QString into = FileOpClean(parent);
  if (into.isEmpty() || !QFileInfo(into).isDir())
    return HMFileOp::fail(1016, HMFileOp::text("The folder \"%1\" no longer exists.").arg(QDir::toNativeSeparators(into)),
                      outReason, __FILE__, __LINE__);
  QStringList tries;
  if (!name.isEmpty()) {
    if (const QString problem = nameProblem(name); !problem.isEmpty())
      return HMFileOp::fail(1006, problem, outReason, __FILE__, __LINE__);
    tries << name;
  } else {
    const QString base = HMFileOp::text("untitled folder");
    tries << base;
    for (int n = 2; n <= 999; ++n) tries << QStringLiteral("%1 %2").arg(base).arg(n);
  }
  HMFileOpMsg msg;
  msg.command = 6;
  msg.context = context;
  return announced(msg, [&](HMFileOpMsg& done) {
    QString made;
    const int rc = HMFileOpCreateFolder::run(into, tries, &made, outReason);
    if (rc != 0) return rc;
    if (outPath) *outPath = made;
    done.groups.append(FileOpFolderGroup(QString(), made, true));
    return 0;
  });
}

int HMFileOpService::rename(const QString& path, const QString& newName, QString* outPath, QString* outReason,
                            int context) {
  if (outPath) outPath->clear();
  const QString from = FileOpClean(path);
  const QFileInfo source(from);
  if (from.isEmpty() || !source.exists())
    return HMFileOp::fail(1016, HMFileOp::text("\"%1\" no longer exists.").arg(QDir::toNativeSeparators(from)), outReason,
                      __FILE__, __LINE__);
  QString name = newName;
  if (name.isEmpty()) {
    if (gPendingNameAsker) {
      name = gPendingNameAsker(source.fileName());
    } else {
      bool ok = false;
      name = QInputDialog::getText(nullptr, HMFileOp::text("Rename"), HMFileOp::text("New name:"), QLineEdit::Normal,
                                   source.fileName(), &ok);
      if (!ok) name.clear();
    }
    if (name.isEmpty()) return 1007;
  }
  if (name == source.fileName()) {
    if (outPath) *outPath = from;
    return 0;
  }
  if (const QString problem = nameProblem(name); !problem.isEmpty())
    return HMFileOp::fail(1006, problem, outReason, __FILE__, __LINE__);
  const QString to = source.absolutePath() + QLatin1Char('/') + name;
  const bool folder = source.isDir();
  // A name taken is refused before anything begins (the rename below never replaces either).
  if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
    return HMFileOp::fail(1026, HMFileOp::text("An item named \"%1\" already exists.").arg(name), outReason, __FILE__,
                      __LINE__);
  HMFileOpMsg msg;
  msg.command = 7;
  msg.context = context;
  msg.groups.append(FileOpFolderGroup(from, to, folder));
  return announced(msg, [&](HMFileOpMsg& done) {
    HMFileOpItem& item = done.groups.first().items.first();
    // Inside one folder the core's move is one rename that never replaces what lies at to.
    const int err = HMFileOpMove::moveFile(from, to);
    if (err != 0) done.groups.clear();
    if (err == EEXIST || err == ENOTEMPTY)
      return HMFileOp::fail(1026, HMFileOp::text("An item named \"%1\" already exists.").arg(name), outReason, __FILE__,
                        __LINE__);
    if (err != 0)
      return HMFileOp::fail(1003,
                        HMFileOp::text("\"%1\" could not be renamed: %2")
                            .arg(source.fileName(), QString::fromLocal8Bit(std::strerror(err))),
                        outReason, __FILE__, __LINE__);
    HMFileOp::catalogueFollows(item.exploreKey, to, folder);
    item.finalKey = HMFileOp::catalogueKey(to, folder);
    if (outPath) *outPath = to;
    return 0;
  });
}

namespace {

// The answers to a name collision at the destination.
enum class FileOpAnswer { Stop, KeepBoth, Replace, DontReplace };

// Test tooling (with the start-up trace): the places of a question's buttons on the screen,
// "dialog: button TEXT X Y W H", traced again whenever the box is shown, moved or resized.
class FileOpButtonPlaces : public QObject {
 public:
  explicit FileOpButtonPlaces(QMessageBox* box) : QObject(box), fBox(box) { box->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == fBox && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
      for (QAbstractButton* button : fBox->buttons()) {
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: button %1 %2 %3 %4 %5")
                                                 .arg(button->text())
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(button->width())
                                                 .arg(button->height()));
      }
    return false;
  }

 private:
  QMessageBox* fBox;
};

// The collision question of a copy or move about one group: Keep Both for files, Don't Replace
// for folders when two or more names collide, Stop, and Replace where what lies there can go to the
// Trash; "Apply to all" (into *applyToAll) when two or more names collide.
FileOpAnswer FileOpAsk(bool copy, const QString& text, bool folder, int count, bool replaceable, bool* applyToAll) {
  ZarvoMessageBox box(copy ? HMFileOp::text("Copy") : HMFileOp::text("Move"), text, ZarvoMainWindow::activeWindow());
  box.setIcon(QMessageBox::Warning);
  QString choices = folder ? HMFileOp::text("Leave it out or stop?") : HMFileOp::text("Keep both, with a new name for the one arriving, or stop?");
  if (replaceable)
    choices = folder ? HMFileOp::text("Leave it out, replace the one there (it goes to the Trash) or stop?")
                     : HMFileOp::text("Keep both, with a new name for the one arriving, replace the one there (it goes to the Trash) or stop?");
  box.setInformativeText(choices);
  QCheckBox* all = nullptr;
  if (count >= 2) {
    all = new QCheckBox(HMFileOp::text("Apply to all"));
    // Ticking it must not close the box.
    all->blockSignals(true);
    box.setCheckBox(all);
  }
  QPushButton* both = folder ? nullptr : box.addButton(HMFileOp::text("Keep Both"), QMessageBox::AcceptRole);
  QPushButton* leave = folder && count >= 2 ? box.addButton(HMFileOp::text("Don't Replace"), QMessageBox::AcceptRole) : nullptr;
  QPushButton* stop = box.addButton(HMFileOp::text("Stop"), QMessageBox::RejectRole);
  QPushButton* replace = replaceable ? box.addButton(HMFileOp::text("Replace"), QMessageBox::AcceptRole) : nullptr;
  box.setDefaultButton(both ? both : leave ? leave : stop);
  box.setEscapeButton(stop);
  if (HMUtils::startupTraceEnabled()) {
    new FileOpButtonPlaces(&box);
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown ZarvoMessageBox collision"));
  }
  box.exec();
  if (applyToAll) *applyToAll = all && all->isChecked();
  const QAbstractButton* pressed = box.clickedButton();
  if (pressed && pressed == both) return FileOpAnswer::KeepBoth;
  if (pressed && pressed == leave) return FileOpAnswer::DontReplace;
  if (pressed && pressed == replace) return FileOpAnswer::Replace;
  return FileOpAnswer::Stop;
}

// The first name of the group taken in the destination by something else ("" when none is).
QString FileOpTakenName(const HMFileOpItemGroup& group) {
  for (const HMFileOpItem& item : group.items)
    if (item.finalPath != item.sourcePath && HMFileUtils::taken(item.finalPath)) return QFileInfo(item.finalPath).fileName();
  return QString();
}

// The catalogue's keys of the groups' items, all in one look-up: of their sources (exploreKey), or
// with arrived of where they went (finalKey).
void FileOpLookUpKeys(QList<HMFileOpItemGroup>& groups, bool arrived) {
  QList<QVQtPath> paths;
  for (const HMFileOpItemGroup& group : std::as_const(groups))
    for (const HMFileOpItem& item : group.items)
      paths.append(QVQtPath(arrived ? item.finalPath : item.sourcePath, item.folder));
  const QList<QVExploreKey> keys = HMFileOp::catalogueKeys(paths);
  qsizetype next = 0;
  for (HMFileOpItemGroup& group : groups)
    for (HMFileOpItem& item : group.items) (arrived ? item.finalKey : item.exploreKey) = keys.value(next++);
}

// One copy or move as the delegates see it, in their order: before it begins (what is to go), once
// it completed (what went, its status) and at its end. A file goes with its companions (a raw's JPEG
// twin, its sidecars). Before anything begins, a group one of whose names is taken in the
// destination is asked about (Keep Both: under the first free name; Replace: what lies there to
// the Trash; Don't Replace: left out; Stop: nothing done); a group copied into its own folder is
// kept beside itself without a question. A copy keeps the size and time of each file it made
// (*done: what was done).
int FileOpNotified(HMFileOpService* service, const QStringList& paths, const QString& destination, bool copy,
                   QString* outReason, HMFileOpMsg* done) {
  HMFileOpMsg msg;
  msg.command = copy ? 1 : 2;
  const QString into = FileOpClean(destination);
  QSet<QString> seen;
  QHash<QString, QStringList> listings;
  for (const QString& path : paths) {
    const QString from = FileOpClean(path);
    if (seen.contains(from)) continue;
    const QFileInfo info(from);
    const bool file = !info.isDir() || info.isSymLink();
    const QStringList files = file ? HMFileUtils::groupOf(from, false, &listings) : QStringList{from};
    HMFileOpItemGroup group;
    for (qsizetype i = 0; i < files.size(); ++i) {
      // A companion named itself among the sources goes with its photo, once.
      if (i > 0 && (seen.contains(files[i]) || paths.contains(files[i]))) continue;
      seen.insert(files[i]);
      HMFileOpItem item;
      item.role = i == 0 ? 1 : 2;
      item.folder = QFileInfo(files[i]).isDir() && !QFileInfo(files[i]).isSymLink();
      item.sourcePath = files[i];
      item.finalPath = into + QLatin1Char('/') + QFileInfo(files[i]).fileName();
      group.items.append(item);
    }
    msg.groups.append(group);
  }
  FileOpLookUpKeys(msg.groups, false);
  // What would be refused is refused before a byte moves.
  QStringList sources;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
    for (const HMFileOpItem& item : group.items) sources << item.sourcePath;
  {
    QString reason;
    if (const int refused = HMFileUtils::preflight(sources, into, copy, !copy, &reason); refused != 0)
      return HMFileOp::fail(refused, reason, outReason, __FILE__, __LINE__);
  }
  // The questions, before anything is done.
  int count = 0;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
    for (const HMFileOpItem& item : group.items)
      if (item.finalPath != item.sourcePath && HMFileUtils::taken(item.finalPath)) ++count;
  const bool replaceable = HMFileUtils::canTrash(into);
  bool applyToAll = false;
  FileOpAnswer applied = FileOpAnswer::Stop;
  for (HMFileOpItemGroup& group : msg.groups) {
    if (group.items.isEmpty()) continue;
    const bool folder = group.items.first().folder;
    const bool ownFolder = QFileInfo(group.items.first().sourcePath).absolutePath() == into;
    if (ownFolder) {
      // Copied into the folder it lies in: kept beside itself; moved there: nothing to do.
      if (copy && !folder) group.collision = 1;
      continue;
    }
    const QString taken = FileOpTakenName(group);
    if (taken.isEmpty()) continue;
    FileOpAnswer answer = applied;
    if (!applyToAll) {
      const QString text =
          HMFileOp::text("An item named \"%1\" already exists in \"%2\".").arg(taken, QDir::toNativeSeparators(into));
      answer = FileOpAsk(copy, text, folder, count, replaceable, &applyToAll);
      if (answer == FileOpAnswer::Stop) return HMFileOp::fail(1007, text, outReason, __FILE__, __LINE__);
      if (applyToAll) applied = answer;
    }
    // A Keep Both applied to a folder leaves it out (folders are never renamed on the way).
    if (answer == FileOpAnswer::Replace)
      group.collision = 2;
    else if (answer == FileOpAnswer::KeepBoth && !folder)
      group.collision = 1;
    else
      group.skip = true;
    for (const HMFileOpItem& item : std::as_const(group.items))
      if (item.finalPath != item.sourcePath && HMFileUtils::taken(item.finalPath)) --count;
  }
  msg.groups.removeIf([](const HMFileOpItemGroup& group) { return group.skip || group.items.isEmpty(); });
  if (msg.groups.isEmpty()) {
    if (done) *done = msg;
    return 0;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("fileop: begin %1 %2").arg(copy ? QStringLiteral("copy") : QStringLiteral("move")).arg(msg.groups.size()));
  const int rc = service->announced(msg, [&](HMFileOpMsg& result) {
    // A long move's rows follow in slices of a quarter of a second, each slice in one transaction:
    // the grid lets the photos go while the rest moves instead of showing them missing until the
    // end, and the catalogue still writes far fewer commits than files.
    QList<HMFileOpItemGroup> moved;
    QElapsedTimer slice;
    slice.start();
    HMFileOp op(result.command, result.groups, [&](HMFileOpItemGroup& group, QString* reason) {
      if (copy) return HMFileOpCopy::run(group, into, reason);
      const int moveRc = HMFileOpMove::run(group, into, reason);
      if (moveRc == 0) moved << group;
      if (!moved.isEmpty() && slice.elapsed() >= 250) {
        HMFileOp::catalogueFollowsAll(moved, true);
        moved.clear();
        slice.restart();
      }
      return moveRc;
    }, true);
    const int failed = op.apply();
    if (failed != 0 && failed != 1007 && outReason) *outReason = op.failures().value(0);
    result.groups = op.processed();
    if (!copy) HMFileOp::catalogueFollowsAll(moved);
    FileOpLookUpKeys(result.groups, true);
    return failed;
  });
  if (done) *done = msg;
  return rc;
}

// Whether every path is a file (a link too): such a copy or move is a step of the history.
bool FileOpOnlyFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    const QFileInfo info(FileOpClean(path));
    if (info.isDir() && !info.isSymLink()) return false;
  }
  return !paths.isEmpty();
}

}  // namespace

int HMFileOpService::moveSelection(const QStringList& paths, const QString& destination, QString* outReason) {
  return transferred(paths, destination, false, outReason);
}

int HMFileOpService::transferred(const QStringList& paths, const QString& destination, bool copy, QString* outReason) {
  // Files (photos with their companions) are one step of the history; folders keep none.
  const bool step = FileOpOnlyFiles(paths);
  HMFileOpMsg done;
  QElapsedTimer clock;
  clock.start();
  fKeepHistory = step;
  const int rc = FileOpNotified(this, paths, destination, copy, outReason, &done);
  fKeepHistory = false;
  if (HMUtils::startupTraceEnabled()) {
    int files = 0;
    for (const HMFileOpItemGroup& group : std::as_const(done.groups)) files += int(group.items.size());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("fileop: done %1 %2 %3 %4 ms")
                                             .arg(copy ? QStringLiteral("copy") : QStringLiteral("move"))
                                             .arg(rc)
                                             .arg(files)
                                             .arg(clock.elapsed()));
  }
  // A cancelled run's step covers what it did.
  if ((rc == 0 || rc == 1007) && step && !done.groups.isEmpty()) finished(std::make_unique<HMFileOpUndoCmd>(done));
  return rc;
}

int HMFileOpService::addSubfolder(const QString& parent, const QString& name, const QStringList& paths, int transfer,
                                  QString* outPath, QString* outReason) {
  QString made;
  fKeepHistory = true;
  int rc = createDir(parent, name, &made, outReason);
  fKeepHistory = false;
  if (outPath) *outPath = made;
  if (rc != 0) return rc;
  // A catalogued parent lists the new folder among its children at once.
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (catalogue && QVExploreService::sRunning.load() && HMFileOp::catalogueKey(FileOpClean(parent), true).isValid()) {
    QVExploreService::ExploreParams params;
    QVExploreKey listed;
    if (const int err = catalogue->explore(QVQtPath(FileOpClean(parent), true), QVQtPathFilter(), params, nullptr, &listed);
        err != 0)
      QVLogEvent(err, __FILE__, __LINE__);
  }
  HMFileOpMsg folder;
  folder.command = 6;
  folder.groups.append(FileOpFolderGroup(QString(), made, true));
  folder.groups.first().items.first().finalKey = HMFileOp::catalogueKey(made, true);
  auto step = std::make_unique<HMFileOpUndoCmd>(folder);
  if (transfer != 0 && !paths.isEmpty()) {
    HMFileOpMsg done;
    fKeepHistory = true;
    rc = FileOpNotified(this, paths, made, transfer == 2, outReason, &done);
    fKeepHistory = false;
    if (!done.groups.isEmpty()) step->setThen(std::make_unique<HMFileOpUndoCmd>(done));
  }
  finished(std::move(step));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("fileop: done newfolder %1 %2").arg(rc).arg(QFileInfo(made).fileName()));
  return rc;
}

int HMFileOpService::pasteToTarget(const QString& target, QString* outReason) {
  QStringList paths;
  for (const QVQtPath& path : HMUtils::clipboardPaths()) paths.append(path.path());
  if (paths.isEmpty() || target.isEmpty()) return 1007;
  return copySelection(paths, target, outReason);
}

int HMFileOpService::copySelection(const QStringList& paths, const QString& destination, QString* outReason) {
  return transferred(paths, destination, true, outReason);
}

namespace {

void FileOpDelegateFailed(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

int HMFileOpService::announced(HMFileOpMsg& msg, const std::function<int(HMFileOpMsg&)>& work) {
  const QList<HMFileOpServiceDelegate*> told = delegates();
  for (HMFileOpServiceDelegate* delegate : told) FileOpDelegateFailed(delegate->fileOperationBegin(msg), __FILE__, __LINE__);
  msg.status = work(msg);
  // What changed the disk without a step of its own leaves nothing older to undo.
  // (A cancelled run changed what it reached.)
  if ((msg.status == 0 || (msg.status == 1007 && !msg.groups.isEmpty())) && !fKeepHistory) dropHistory();
  for (HMFileOpServiceDelegate* delegate : told)
    FileOpDelegateFailed(delegate->fileOperationComplete(msg), __FILE__, __LINE__);
  for (HMFileOpServiceDelegate* delegate : told) FileOpDelegateFailed(delegate->fileOperationEnd(msg), __FILE__, __LINE__);
  return msg.status;
}
