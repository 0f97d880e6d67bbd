// The engine's run: the progress window begun over the active window, the worker started, the
// window's modal loop until the worker ends it; the groups stepped through with the stage
// counted, Cancel read between groups.
#include "HMFileOp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "HMFileOpRecycle.h"
#include "HMFileUtils.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {

std::mutex gFileOpHookLock;
std::function<void(int)> gFileOpAfterGroup;

// Test tooling: ZELK_TEST_FILEOP_GROUP_MS (1 to 1000) holds a run that long after each group it
// did, so that a program test reaches the run's progress window and its Cancel in an optimised build.
std::function<void(int)> FileOpGroupPause() {
  static const int heldMs = [] {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZELK_TEST_FILEOP_GROUP_MS", &ok);
    return ok && ms > 0 && ms <= 1000 ? ms : 0;
  }();
  if (heldMs == 0) return {};
  return [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(heldMs)); };
}

std::function<void(int)> FileOpAfterGroup() {
  std::lock_guard<std::mutex> lock(gFileOpHookLock);
  return gFileOpAfterGroup ? gFileOpAfterGroup : FileOpGroupPause();
}

// Whether inner is folder or lies below it.
bool EngineWithin(const QString& inner, const QString& folder) {
  return inner == folder || inner.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// Whether the tree at path holds only files, folders and links: the core's copier leaves pipes,
// sockets and devices out, so a copy of a tree holding one would be incomplete (and a move across
// file systems would lose it).
bool EngineCopyable(const QString& path) {
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)) return true;
  if (!S_ISDIR(st.st_mode)) return false;
  const QFileInfoList entries =
      QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries)
    if (!EngineCopyable(entry.filePath())) return false;
  return true;
}

// Whether two existing paths lie on one file system.
bool EngineSameFileSystem(const QString& a, const QString& b) {
  struct stat sa, sb;
  return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev;
}

}  // namespace

QVExploreKey HMFileOp::catalogueKey(const QString& path, bool folder) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning.load()) return QVExploreKey();
  QString guid;
  QVExploreKey key;
  if (service->guidFromPath(QVQtPath(path, folder), &guid) != 0 || guid.isEmpty() ||
      service->keyForGuid(guid, &key) != 0)
    return QVExploreKey();
  return key;
}

QList<QVExploreKey> HMFileOp::catalogueKeys(const QList<QVQtPath>& paths) {
  QList<QVExploreKey> keys(paths.size());
  QVExploreService* service = QVExploreService::sharedInstance();
  if (paths.isEmpty() || !service || !QVExploreService::sRunning.load()) return keys;
  QList<QVExploreKey> found;
  if (service->keysFromPaths(paths, &found) != 0 || found.size() != paths.size()) {
    // One unusable path among them: each looked up on its own, as catalogueKey would.
    for (qsizetype i = 0; i < paths.size(); ++i) keys[i] = catalogueKey(paths[i].path(), paths[i].isFolder());
    return keys;
  }
  // A row without an identifier stands for nothing the catalogue would give back.
  for (qsizetype i = 0; i < found.size(); ++i) {
    QString guid;
    if (service->guidForKey(found[i], &guid) == 0 && !guid.isEmpty()) keys[i] = found[i];
  }
  return keys;
}

void HMFileOp::catalogueFollowsAll(const QList<HMFileOpItemGroup>& groups, bool partWay) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning.load()) return;
  QList<const HMFileOpItem*> went;
  for (const HMFileOpItemGroup& group : groups)
    for (const HMFileOpItem& item : group.items)
      if (item.exploreKey.isValid() && !item.finalPath.isEmpty() && item.finalPath != item.sourcePath) went << &item;
  if (went.isEmpty()) return;
  // One commit for all of them: a commit a file would keep thousands of moves waiting on the
  // catalogue's disk far longer than the renames themselves.
  QVRef<QVExploreSession> session(went.size() > 1 ? service->makeSession(true) : nullptr);
  for (const HMFileOpItem* item : std::as_const(went)) {
    const int rc = service->updatePath(item->exploreKey, QVQtPath(item->finalPath, item->folder), session.get(),
                                       partWay ? QStringLiteral("HMFileOp progress") : QStringLiteral("HMFileOp"));
    if (rc != 0 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
  }
  if (session && session->commit() != 0) {
    // Nothing of the transaction stands: the rows follow one by one, as the files already did.
    QVLogEvent(1003, __FILE__, __LINE__);
    for (const HMFileOpItem* item : std::as_const(went))
      catalogueFollows(item->exploreKey, item->finalPath, item->folder);
  }
}

void HMFileOp::catalogueFollows(const QVExploreKey& key, const QString& to, bool folder) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!key.isValid() || !service || !QVExploreService::sRunning.load()) return;
  const int rc = service->updatePath(key, QVQtPath(to, folder), QStringLiteral("HMFileOp"));
  if (rc != 0 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
}

int HMFileOp::transferable(const QString& from, const QString& into, const QString& newName, bool copies, QString* to,
                           QString* reason) {
  const QFileInfo source(from);
  if (from.isEmpty() || (!source.exists() && !source.isSymLink()))
    return HMFileOp::fail(1016, HMFileOp::text("\"%1\" no longer exists.").arg(QDir::toNativeSeparators(from)), reason,
                      __FILE__, __LINE__);
  if (!QFileInfo(into).isDir())
    return HMFileOp::fail(1016, HMFileOp::text("The folder \"%1\" no longer exists.").arg(QDir::toNativeSeparators(into)),
                      reason, __FILE__, __LINE__);
  if (source.isDir() && EngineWithin(into, from))
    return HMFileOp::fail(1026, HMFileOp::text("A folder cannot be put into itself."), reason, __FILE__, __LINE__);
  *to = into + QLatin1Char('/') + (newName.isEmpty() ? source.fileName() : newName);
  if (*to == from) return 0;
  if (HMFileUtils::taken(*to))
    return HMFileOp::fail(1026,
                      HMFileOp::text("An item named \"%1\" already exists in \"%2\".")
                          .arg(source.fileName(), QDir::toNativeSeparators(into)),
                      reason, __FILE__, __LINE__);
  // A move inside one file system is a rename; anything the core would copy is looked at first.
  if ((copies || !EngineSameFileSystem(from, into)) && !EngineCopyable(from))
    return HMFileOp::fail(1003, HMFileOp::text("\"%1\" could not be copied.").arg(QDir::toNativeSeparators(from)), reason,
                      __FILE__, __LINE__);
  return 0;
}

int HMFileOp::keepBoth(HMFileOpItemGroup& group, const QString& into, QStringList* names, QString* reason) {
  QStringList wanted, avoid;
  for (const HMFileOpItem& item : std::as_const(group.items)) {
    wanted << item.finalPath;
    avoid << item.sourcePath;
  }
  if (wanted.isEmpty()) return 0;
  const QStringList free =
      HMFileUtils::freeNames(wanted, into, HMFileUtils::stemOf(QFileInfo(wanted.first()).fileName()), QString(), avoid);
  if (free.size() != wanted.size())
    return HMFileOp::fail(1026, HMFileOp::text("No free name was found for \"%1\".").arg(QFileInfo(wanted.first()).fileName()),
                      reason, __FILE__, __LINE__);
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    group.items[i].finalPath = free[i];
    *names << QFileInfo(free[i]).fileName();
  }
  return 0;
}

QString HMFileOp::arrivingPath(const QString& path) {
  const QFileInfo info(path);
  const QString base = info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".arriving");
  QString candidate = base;
  for (int n = 2; HMFileUtils::taken(candidate) && n < 10000; ++n) candidate = base + QString::number(n);
  return candidate;
}

int HMFileOp::replaceWithArrivals(HMFileOpItemGroup& group, const QStringList& waiting,
                                  const std::function<void(HMFileOpItem&)>& placed, bool* placing, QString* reason) {
  *placing = false;
  auto old = std::make_shared<HMFileOpItemGroup>();
  for (const HMFileOpItem& item : std::as_const(group.items)) {
    if (!HMFileUtils::taken(item.finalPath)) continue;
    HMFileOpItem there;
    there.role = old->items.isEmpty() ? 1 : 2;
    there.sourcePath = item.finalPath;
    old->items.append(there);
  }
  if (!old->items.isEmpty()) {
    QString why;
    if (const int rc = HMFileOpRecycle::run(*old, &why); rc != 0) return HMFileOp::fail(rc, why, reason, __FILE__, __LINE__);
    group.replaced = old;
  }
  *placing = true;
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    HMFileOpItem& item = group.items[i];
    if (const int err = HMFileUtils::moveNoReplace(waiting[i], item.finalPath); err != 0) {
      // Something took the name in between: the newcomers stay beside it under their hidden names.
      return HMFileOp::fail(1003,
                        HMFileOp::text("\"%1\" could not be put in place: %2")
                            .arg(QFileInfo(item.finalPath).fileName(), QString::fromLocal8Bit(std::strerror(err))),
                        reason, __FILE__, __LINE__);
    }
    placed(item);
  }
  return 0;
}

HMFileOp::HMFileOp(int command, QList<HMFileOpItemGroup> groups, Step step, bool stopAtFailure)
    : fCommand(command), fGroups(std::move(groups)), fStep(std::move(step)), fStopAtFailure(stopAtFailure) {}

HMFileOp::~HMFileOp() {
  wait();
  if (fProgress) QVProgressRelease(fProgress);
}

void HMFileOp::setAfterGroupForTesting(std::function<void(int)> hook) {
  std::lock_guard<std::mutex> lock(gFileOpHookLock);
  gFileOpAfterGroup = std::move(hook);
}

QString HMFileOp::operationText(int command) {
  switch (command) {
    case 1: return QCoreApplication::translate("HMFileOp", "Copy Item(s)");
    case 2: return QCoreApplication::translate("HMFileOp", "Move Item(s)");
    case 3:
    case 5: return QCoreApplication::translate("HMFileOp", "Delete Item(s)");
    case 6: return QCoreApplication::translate("HMFileOp", "Create Folder");
    case 7: return QCoreApplication::translate("HMFileOp", "Rename Item(s)");
    default: return QString();
  }
}

int HMFileOp::apply() {
  // Without a user interface (a tool) there is no window to run.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) fQuiet = true;
  if (fQuiet) {
    run();
    return fResult;
  }
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  fHandle = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  progress->setCancelEnabled(true);
  progress->setTitle(operationText(fCommand));
  fProgress = progress->copyCurrentProgress();
  start(QThread::InheritPriority);
  progress->runProgress(fHandle);
  progress->endProgress(fHandle);
  wait();
  return fResult;
}

void HMFileOp::run() {
  fResult = steps();
  if (!fQuiet) ZarvoProgressMgr::sharedInstance()->endProgress(fHandle);
}

int HMFileOp::steps() {
  const int count = int(fGroups.size());
  if (fProgress) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QCoreApplication::translate("HMFileOp", "Performing Operation")));
    if (QVProgressDoProgressBeginStage(fProgress, 0, name.get(), count) == 1007) return 1007;
  }
  const std::function<void(int)> hook = FileOpAfterGroup();
  for (int index = 0; index < count; ++index) {
    // Cancel between groups: what went stays, the rest is not touched.
    if (fProgress && QVProgressGetCancel(fProgress)) return 1007;
    HMFileOpItemGroup& group = fGroups[index];
    QString reason;
    const int rc = fStep(group, &reason);
    if (rc == 0) {
      fDone.append(group);
      fFiles += int(group.items.size());
      if (hook) hook(index);
    } else {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      if (!reason.isEmpty()) fFailures << reason;
      if (fFirstFailure == 0) fFirstFailure = rc;
      if (fStopAtFailure || rc == 1007) return rc;
    }
    if (fProgress && QVProgressDoProgressUpdateStage(fProgress, index + 1) == 1007) return 1007;
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  return fFirstFailure;
}

QString HMFileOp::text(const char* source) { return QCoreApplication::translate("HMFileOpService", source); }

int HMFileOp::fail(int rc, const QString& text, QString* reason, const char* file, int line) {
  if (reason) *reason = text;
  if (rc != 1007) QVLogEvent(rc, file, line);
  return rc;
}
