// qvfileop: the browse grid's file operations on photos with their companions (a raw's JPEG twin,
// its XMP and settings sidecars), through the file-operation service and its engine over the
// catalogue of the home, as the program's grid reaches them; one JSON object a line.
//
//   qvfileop copy SRC... DEST       (copies into the folder DEST)
//   qvfileop move SRC... DEST       (moves into the folder DEST, the catalogue following)
//   qvfileop duplicate SRC...       (a copy beside each, under a free name)
//   qvfileop trash SRC...           (into the desktop's Trash, out of the catalogue)
//   qvfileop batch-rename --template T [--start N] [--upper-ext] [--dry-run] PATH...
//                                   (the batch rename dialog's names and checks without a window,
//                                    then the service's rename as one step; a line per file,
//                                    {"from", "to"}, or the refusal, {"refused", "name", "message"})
//   --undo                          (then the operation's undo: the moves back, the copies to the
//                                    Trash, the trashed put back with their records)
//   --answer BUTTON                 (the answer to a name taken in DEST: "Keep Both", "Replace",
//                                    "Stop" (the default); "Delete" agrees to a permanent delete
//                                    where the volume has no Trash)
// A line for the operation and one for its undo: {"command", "result", "ms", "report"}.
// Exit 0; 1 when the services do not start or an operation failed; 2 for a usage error.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

#include "HMBatchRenameDialog.h"
#include "HMFileOpService.h"
#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "HMRenameRules.h"
#include "QVNDService.h"
#include "ZarvoMessageBox.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeServices.h"
#include "ZelkHomeSettings.h"
#include "ZelkToolDisplay.h"

namespace {

int FileOpUsage(FILE* to = stderr) {
  std::fputs(
      "usage: qvfileop [--undo] [--answer BUTTON] copy|move SRC... DEST\n"
      "       qvfileop [--undo] duplicate|trash SRC...\n"
      "       qvfileop [--undo] batch-rename --template T [--start N] [--upper-ext] [--dry-run] PATH...\n"
      "  the file operations of the browse grid over the catalogue of the home (ZELK_HOME);\n"
      "  a photo goes with its JPEG twin, XMP and settings sidecars; --undo undoes it after;\n"
      "  --answer answers a name taken in DEST (Keep Both, Replace, Stop: the default)\n",
      to);
  return to == stdout ? 0 : 2;
}

void FileOpLine(const QString& command, int result, qint64 ms, const QString& report) {
  QJsonObject line{{"command", command}, {"result", result}, {"ms", double(ms)}};
  if (!report.isEmpty()) line.insert("report", report);
  std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

// The names the template gives the files, checked as the dialog checks them, then renamed:
// 0, 1 for a refusal or a failed rename, 2 for a usage error.
int FileOpBatchRename(QStringList args, bool undo) {
  QVRef<HMRenameRules> rules(new HMRenameRules());
  bool dryRun = false;
  bool hasTemplate = false;
  while (!args.isEmpty() && args.first().startsWith("--")) {
    const QString option = args.takeFirst();
    if (option == "--template" && !args.isEmpty()) {
      rules->setRename(args.takeFirst());
      hasTemplate = true;
    } else if (option == "--start" && !args.isEmpty()) {
      bool ok = false;
      const int start = args.takeFirst().toInt(&ok);
      if (!ok) return FileOpUsage();
      rules->setSequenceStart(start);
    } else if (option == "--upper-ext") {
      rules->setCapitalizeExtension(true);
    } else if (option == "--dry-run") {
      dryRun = true;
    } else {
      return FileOpUsage();
    }
  }
  if (!hasTemplate || rules->rename().isEmpty() || args.isEmpty()) return FileOpUsage();
  for (QString& path : args) path = QFileInfo(path).absoluteFilePath();
  HMFileOpService* service = HMFileOpService::sharedInstance();
  QElapsedTimer clock;
  clock.start();
  int errors = 0;
  QString failed;
  const QList<HMBatchRenameDialog::RenameEntry> entries =
      HMBatchRenameDialog::namesFor(service->renameGroups(args), rules.get(), &errors, &failed);
  HMBatchRenameDialog::Refusal refusal;
  if (errors > 0)
    refusal = {QStringLiteral("expand"), failed,
               QStringLiteral("The renaming rules give no name for %1 of the files (%2).").arg(errors).arg(failed)};
  else
    refusal = HMBatchRenameDialog::check(entries);
  if (refusal.refused()) {
    const QJsonObject line{{"refused", refusal.reason}, {"name", refusal.name}, {"message", refusal.message}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    return 1;
  }
  QList<QPair<QString, QString>> renames;
  for (const HMBatchRenameDialog::RenameEntry& entry : entries) {
    const QJsonObject line{{"from", entry.from}, {"to", entry.path}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    renames.append({entry.from, entry.path});
  }
  if (dryRun) {
    FileOpLine("batch-rename --dry-run", 0, clock.elapsed(), QString());
    return 0;
  }
  const int rc = service->renameBatch(renames);
  FileOpLine("batch-rename", rc, clock.elapsed(), service->lastReport);
  if (rc != 0) return 1;
  if (!undo) return 0;
  clock.restart();
  const int undone = service->undo();
  FileOpLine("undo batch-rename", undone, clock.elapsed(), service->lastReport);
  return undone == 0 ? 0 : 1;
}

int FileOpRun(const QString& command, const QStringList& paths, bool undo) {
  if (command == "batch-rename") return FileOpBatchRename(paths, undo);
  HMFileOpService* service = HMFileOpService::sharedInstance();
  QString reason;
  QElapsedTimer clock;
  clock.start();
  int rc = 2;
  if (command == "copy" || command == "move") {
    if (paths.size() < 2) return FileOpUsage();
    const QStringList sources = paths.mid(0, paths.size() - 1);
    rc = command == "copy" ? service->copySelection(sources, paths.last(), &reason)
                           : service->moveSelection(sources, paths.last(), &reason);
  } else if (command == "duplicate" || command == "trash") {
    if (paths.isEmpty()) return FileOpUsage();
    rc = command == "duplicate" ? service->duplicateSelection(paths) : service->recycleSelection(paths);
    reason = service->lastReport;
  } else {
    return FileOpUsage();
  }
  FileOpLine(command, rc, clock.elapsed(), reason);
  if (rc != 0) return 1;
  if (!undo) return 0;
  clock.restart();
  const int undone = service->undo();
  FileOpLine("undo " + command, undone, clock.elapsed(), service->lastReport);
  return undone == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return FileOpUsage(stdout);
  zelktools::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  bool undo = false;
  QString answer = QStringLiteral("Stop");
  while (!args.isEmpty() && args.first().startsWith("--")) {
    const QString option = args.takeFirst();
    if (option == "--undo") {
      undo = true;
    } else if (option == "--answer" && !args.isEmpty()) {
      answer = args.takeFirst();
    } else {
      return FileOpUsage();
    }
  }
  if (args.isEmpty()) return FileOpUsage();
  if (!zelktools::StartHomeServices("qvfileop")) return 1;
  // The questions a person answers in the program: the Trash is agreed to, a permanent delete
  // only with --answer Delete, a name taken as --answer says.
  ZarvoMessageBox::setResponder([answer](const ZarvoMessageBoxRecord& record) {
    if (record.buttons.contains(answer)) return answer;
    if (record.buttons.contains(QStringLiteral("Move to Trash"))) return QStringLiteral("Move to Trash");
    if (!record.buttons.contains(QStringLiteral("Stop")))
      std::fprintf(stderr, "qvfileop: %s\n", qPrintable(record.title + ": " + record.text));
    return QString();
  });
  const QString command = args.takeFirst();
  // The service works on whole paths, as the grid gives them (batch-rename's options first).
  if (command != "batch-rename")
    for (QString& path : args) path = QFileInfo(path).absoluteFilePath();
  const int result = FileOpRun(command, args, undo);
  ZarvoMessageBox::setResponder({});
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  QVExploreService::sRunning = false;
  QVExploreService::shutdown();
  return result;
}
