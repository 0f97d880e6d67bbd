// The finish actions of a run: the files shown, packed into a ZIP archive beside the
// most-selected photo's output, opened in an application; and the templated text of script
// command lines and subfolder names.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

#include "CBaseZipWriter.h"
#include "HMExternalEditorMgr.h"
#include "HMFileOpService.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtSaveFile.h"

namespace {
// Carries out what a preset asks for after its files are written, and fills variables into text.
// runFinishActions walks the job's presets and passes each after-export action, with that preset's
// results, to runFinishAction, which shows the files, packs them or opens them in an application.
// Both text methods draw on the one table in ExportVariables: computeTemplatedString edits a
// string in place, while splitCommandLine builds separate arguments. Calls to the file browser are
// queued to the main thread. An archive is built under a temporary path and takes its final name
// only at the commit.
struct ExportTemplateEntry {
  const char* name;
  std::function<QString(HMExportPhoto*, HMExportParams2*, const HMExportResult&)> fn;
};

// A value with a space gets quotes, so that it stays together in a line of text: a b.jpg is
// quoted, ab.jpg is not. splitCommandLine takes this pair off again.
QString ExportQuoted(const QString& text) {
  return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

// Built once, on first use, and only read afterwards. A variable added here works in both
// templated strings and script command lines.
const std::vector<ExportTemplateEntry>& ExportVariables() {
  static const std::vector<ExportTemplateEntry> kVariables = {
      {"filename",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) {
         // A result can list several output files; the variable stands for the first, and for
         // empty text when there is none.
         return result.outputFiles.isEmpty() ? QString()
                                             : ExportQuoted(QFileInfo(result.outputFiles.front()).fileName());
       }},
      {"filepath",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) {
         return result.outputFiles.isEmpty() ? QString() : ExportQuoted(result.outputFiles.front());
       }},
      {"guid", [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) { return result.catalogGuid; }},
      {"size",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) { return QString::number(result.size); }},
      {"rating",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) {
         // A photo outside the catalogue rates "0", while a catalogued one without metadata gives
         // empty text.
         if (!result.catalogued) return QStringLiteral("0");
         return result.hasMetadata ? QString::number(result.rating) : QString();
       }},
      {"userflag",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) {
         // The reverse of the rating: here a photo outside the catalogue gives empty text, and a
         // catalogued one without metadata gives "none". A flag value not listed below also gives
         // empty text.
         if (!result.catalogued) return QString();
         if (!result.hasMetadata) return QStringLiteral("none");
         switch (result.pickFlag) {
           case 0:
             return QStringLiteral("none");
           case 4:
             return QStringLiteral("selected");
           case 2:
             return QStringLiteral("rejected");
           default:
             return QString();
         }
       }},
      {"preset", [](HMExportPhoto*, HMExportParams2* params,
                    const HMExportResult&) { return params ? params->name() : QString(); }},
  };
  return kVariables;
}
}  // namespace

int HMExportMgr::computeTemplatedString(HMExportPhoto* photo, HMExportParams2* params, const HMExportResult& result,
                                        QString& text) {
  for (const ExportTemplateEntry& entry : ExportVariables()) {
    // The pattern is a percent sign, the place marker %1 and a closing percent sign, so "filename"
    // gives "%filename%".
    const QString token = QStringLiteral("%%1%").arg(QLatin1String(entry.name));
    // The value is worked out only for a variable the text uses. A token that is not in the table
    // stays in the text as written.
    if (!text.contains(token)) continue;
    text.replace(token, entry.fn(photo, params, result));
  }
  return 0;
}

QStringList HMExportMgr::splitCommandLine(const QString& line, HMExportPhoto* photo, HMExportParams2* params,
                                          const HMExportResult& result) {
  // The line is split as written, and each token's variables are replaced in one pass over the
  // original text: a value is one argument and is never read again as a token or a quote.
  QStringList arguments;
  QString current;
  // started tells an empty argument from no argument: "" in the line yields an empty one, while a
  // run of blanks yields nothing. For a file a b.jpg, the line tool "%filename%" "" gives three
  // arguments: tool, a b.jpg and an empty one.
  bool inQuotes = false, started = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    // A backslash is special only before a double quote; anywhere else it is kept, so a path such
    // as C:\dir comes through unchanged.
    if (c == QLatin1Char('\\') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
      current += QLatin1Char('"');
      started = true;
      ++i;
    } else if (c == QLatin1Char('"')) {
      inQuotes = !inQuotes;
      started = true;
    } else if (c == QLatin1Char('%')) {
      // -1 when no further percent sign follows; the test below then fails and the sign is kept as
      // text.
      const int end = line.indexOf(QLatin1Char('%'), i + 1);
      bool matched = false;
      if (end > i) {
        const QString name = line.mid(i + 1, end - i - 1);
        for (const ExportTemplateEntry& entry : ExportVariables())
          if (name == QLatin1String(entry.name)) {
            QString value = entry.fn(photo, params, result);
            // The quotes that keep a value with blanks together in a shell line are not part of it.
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
              value = value.mid(1, value.size() - 2);
            current += value;
            started = true;
            matched = true;
            // Moves to the closing percent sign, which the loop's own step then passes. The
            // inserted value is never scanned.
            i = end;
            break;
          }
      }
      // Only the opening percent sign is copied, and the scan goes on right after it, so the next
      // one can still open a variable: 50%%filename% gives 50%a.jpg for a file a.jpg.
      if (!matched) {
        current += c;
        started = true;
      }
    } else if (c.isSpace() && !inQuotes) {
      // Blanks inside quotes never get here; they fall to the last branch and stay in the
      // argument.
      if (started) arguments << current;
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  // The last argument has no blank after it to end it. A quote left open runs to the end of the
  // line and ends here too.
  if (started) arguments << current;
  return arguments;
}

int HMExportMgr::runFinishActions(HMExportJobData* job,
                                  std::map<HMExportParams2*, std::vector<HMExportResult>>& results,
                                  QVProgressRef progress, QString* message) {
  (void)progress;
  int status = 0;
  for (size_t i = 0; i < job->exportParamsCount(); ++i) {
    HMExportParams2* params = job->paramsAt(i);
    // The map is keyed by pointer, so it must have been filled with the same preset objects the
    // job holds. A preset without an entry has no results, and its actions are passed over.
    const auto found = results.find(params);
    if (found == results.end()) continue;
    for (HMExportAction* action : params->finishActions()) {
      // Actions with another basis or time are not run from here.
      if (action->basis() != HMExportAction::kPerExport || action->time() != HMExportAction::kAfterExport) continue;
      // The first action that fails answers for the run; the others still run.
      QString said;
      const int err = runFinishAction(params, action, found->second, &said);
      if (err == 0) continue;
      QV_LOG_EVENT(err);
      // A later failure is logged, but it must not replace the code and message already kept.
      if (status != 0) continue;
      status = err;
      if (message) *message = said;
    }
  }
  return status;
}

int HMExportMgr::runFinishAction(HMExportParams2* params, HMExportAction* action,
                                 const std::vector<HMExportResult>& results, QString* message) {
  // Counts results that were neither skipped nor failed; at zero, the show and ZIP actions end as
  // done without doing anything.
  int written = 0;
  for (const HMExportResult& result : results)
    if (!result.skipped && result.errorCode == 0) ++written;
  switch (action->type()) {
    case HMExportAction::kShowFiles:
      if (written > 0 && !results.front().outputFiles.isEmpty()) {
        // Copied into the queued call, because the results may be gone by the time the main thread
        // runs it.
        const QVQtPath first(results.front().outputFiles.front());
        // The file browser is the main thread's: the worker does not wait for it.
        QMetaObject::invokeMethod(
            qApp, [first]() { HMUtils::showInFileBrowser({first}); }, Qt::QueuedConnection);
      }
      return 0;
    case HMExportAction::kCreateZIP: {
      if (written == 0) return 0;
      return createZipArchive(params, action, results, message);
    }
    case HMExportAction::kOpenInApp: {
      // Every written file, in the run's order, to the application the action names.
      QStringList files;
      for (const HMExportResult& result : results)
        if (!result.skipped && result.errorCode == 0) files << result.outputFiles;
      // With nothing written, the application is not started and the action counts as done.
      if (files.isEmpty()) return 0;
      const int err = HMExternalEditorMgr::editItemsNoGUI(action->data1(), files);
      if (err != 0 && message)
        *message = QCoreApplication::translate("HMExportMgr", "The exported files could not be opened in %1 (%2).")
                       .arg(action->data1())
                       .arg(err);
      return err;
    }
    // Nothing is done for a script at this point, but the type needs its own case: the default
    // would fail the run with 1025.
    case HMExportAction::kRunScript:
      return 0;
    default:
      QV_LOG_EVENT(1025);
      return 1025;
  }
}

// Takes the folder of the most-selected photo when it has one, else that of the first result, else
// an empty path. The answer is 0 in each case.
int HMExportMgr::createZipOutputPath(const std::vector<HMExportResult>& results, QVQtPath& out) {
  for (const HMExportResult& result : results)
    if (result.mostSelected && !result.outputFolder.isEmpty()) {
      out = QVQtPath(result.outputFolder, true);
      return 0;
    }
  out = QVQtPath(results.empty() ? QString() : results.front().outputFolder, true);
  return 0;
}

QString HMExportMgr::zipArchiveName(HMExportAction* action, QString* problem) {
  if (problem) problem->clear();
  QString base = action->data1();
  // The suffix is taken off so that both "Photos" and "Photos.zip" give "Photos"; the caller adds
  // it back after any number.
  if (base.endsWith(QLatin1String(".zip"))) base.chop(4);
  // No name of its own (blanks alone, or ".zip"): the archive's usual name.
  if (base.trimmed().isEmpty()) base = HMExportParams2::kDefaultZipName;
  // One file name in the folder of the photos: never a path, nor one the folder cannot hold.
  const QString fault = HMFileOpService::nameProblem(base + QStringLiteral(".zip"));
  // An empty fault means nameProblem had no objection to the name with its suffix. NUL and the
  // backslash are refused here whatever it answered.
  if (!fault.isEmpty() || base.contains(QChar(0)) || base.contains(QLatin1Char('\\'))) {
    if (problem)
      *problem = QCoreApplication::translate("HMExportMgr", "The ZIP archive's name \"%1\" cannot be used: %2")
                     .arg(action->data1(),
                          fault.isEmpty() ? QCoreApplication::translate("HMExportMgr", "A name cannot contain \"\\\".")
                                          : fault);
    // Empty is the sign of refusal. A blank name cannot be mistaken for it, since that was
    // replaced by the default above.
    return QString();
  }
  return base;
}

int HMExportMgr::createZipArchive(HMExportParams2* params, HMExportAction* action,
                                  const std::vector<HMExportResult>& results, QString* message) {
  // Each failure below leaves through here, so the log, the event, the caller's message and the
  // returned code agree.
  const auto failed = [message](int code, const QString& text) {
    QVLogUTF8("Export: %s (%d)\n", text.toUtf8().constData(), code);
    QV_LOG_EVENT(code);
    if (message) *message = text;
    return code;
  };
  QString problem;
  // The name keeps ".zip" last: "Photos.zip", then "Photos 1.zip", "Photos 2.zip".
  const QString base = zipArchiveName(action, &problem);
  if (base.isEmpty()) return failed(1005, problem);
  QVQtPath folder;
  createZipOutputPath(results, folder);
  QString path;
  // Ends at the first usable name. After 100000 taken names the path is still empty, and the
  // action fails with 1002 below.
  for (int n = 0; n < 100000 && path.isEmpty(); ++n) {
    const QString name = (n > 0 ? QStringLiteral("%1 %2").arg(base).arg(n) : base) + QStringLiteral(".zip");
    const QString candidate = QVQtPath(folder).append(name, false).path();
    // A link counts as a file there, dangling or not; "Replace" replaces it as a name.
    const QFileInfo there(candidate);
    // exists() follows a link and answers false for a dangling one, so isSymLink() is needed to
    // see it. With "Replace" the first candidate is taken at once.
    if ((!there.exists() && !there.isSymLink()) || params->collisionAction() == HMExportParams2::kReplace)
      path = candidate;
  }
  const QString shown = QDir::toNativeSeparators(path);
  if (path.isEmpty())
    return failed(1002, QCoreApplication::translate("HMExportMgr", "No free name for the ZIP archive."));
  // The archive is made in the save writer's temporary file beside its place and put there by
  // one rename: a link there is replaced, never written through; a FIFO, device or folder refused.
  QVQtSaveFile save;
  // Must come before the archive is opened, because tempPath() is used for that below. The error
  // is a system error number, which strerror puts into words.
  if (int err = save.begin(path))
    return failed(err, QCoreApplication::translate("HMExportMgr", "The ZIP archive %1 cannot be written: %2.")
                           .arg(shown, QString::fromLocal8Bit(std::strerror(err))));
  QVRef<QVZipArchive> archive(new QVZipArchive());
  QVQtCF::Ref<CFStringRef> cfPath(QVQtCF::createString(save.tempPath()));
  const QString unwritten =
      QCoreApplication::translate("HMExportMgr", "The ZIP archive %1 could not be written.").arg(shown);
  if (!archive->openArchive(cfPath.get(), true)) return failed(1003, unwritten);
  if (loggingLevel() >= 1) QVLogUTF8("Export: Creating zip at %s\n", path.toUtf8().constData());
  for (const HMExportResult& result : results) {
    if (result.skipped) continue;
    for (const QString& file : result.outputFiles) {
      QFile input(file);
      // One unreadable file fails the whole archive. It returns before the commit, so no partial
      // archive takes the final name.
      if (!input.open(QIODevice::ReadOnly)) {
        archive->closeArchive();
        return failed(1002, QCoreApplication::translate("HMExportMgr", "Could not open file %1 for the ZIP archive.")
                                .arg(QDir::toNativeSeparators(file)));
      }
      // The whole file is held in memory while it is added, so the largest exported file sets the
      // memory needed.
      const QByteArray bytes = input.readAll();
      // An empty file is logged and left out, without failing the archive.
      if (bytes.isEmpty()) {
        QVLogUTF8("Export: File %s has zero length. Not adding to zip.\n", file.toUtf8().constData());
        continue;
      }
      // Entries carry the bare file name, so the archive is flat even when the files lie in
      // different folders.
      QVQtCF::Ref<CFStringRef> entry(QVQtCF::createString(QFileInfo(file).fileName()));
      if (archive->addToArchive(entry.get(), bytes.constData(), bytes.size()) != 0) {
        archive->closeArchive();
        return failed(1003, unwritten);
      }
    }
  }
  // Closing comes before the commit: a ZIP's directory is written at its end, so a file renamed
  // earlier would be incomplete.
  if (archive->closeArchive() != 0) return failed(1003, unwritten);
  // A full disk gets its own code, 1079; any other failure of the commit is 1003. The message is
  // the same for both.
  if (int err = save.commit()) return failed(err == ENOSPC ? 1079 : 1003, unwritten);
  const QVQtPath zip(path);
  QMetaObject::invokeMethod(
      qApp, [zip]() { HMUtils::showInFileBrowser({zip}); }, Qt::QueuedConnection);
  return 0;
}
