// The finish actions of a run: the files shown, packed into a ZIP archive beside the
// most-selected photo's output, opened in an application; and the templated text of script
// command lines and subfolder names.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include "CBaseZipWriter.h"
#include "HMExternalEditorMgr.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
struct ExportTemplateEntry {
  const char* name;
  std::function<QString(HMExportPhoto*, HMExportParams2*, const HMExportResult&)> fn;
};

QString ExportQuoted(const QString& text) {
  return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

const std::vector<ExportTemplateEntry>& ExportVariables() {
  static const std::vector<ExportTemplateEntry> kVariables = {
      {"filename",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) {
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
         if (!result.catalogued) return QStringLiteral("0");
         return result.hasMetadata ? QString::number(result.rating) : QString();
       }},
      {"userflag",
       [](HMExportPhoto*, HMExportParams2*, const HMExportResult& result) {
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
    const QString token = QStringLiteral("%%1%").arg(QLatin1String(entry.name));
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
  bool inQuotes = false, started = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == QLatin1Char('\\') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
      current += QLatin1Char('"');
      started = true;
      ++i;
    } else if (c == QLatin1Char('"')) {
      inQuotes = !inQuotes;
      started = true;
    } else if (c == QLatin1Char('%')) {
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
            i = end;
            break;
          }
      }
      if (!matched) {
        current += c;
        started = true;
      }
    } else if (c.isSpace() && !inQuotes) {
      if (started) arguments << current;
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  if (started) arguments << current;
  return arguments;
}

int HMExportMgr::runFinishActions(HMExportJobData* job,
                                  std::map<HMExportParams2*, std::vector<HMExportResult>>& results,
                                  QVProgressRef progress) {
  (void)progress;
  int status = 0;
  for (size_t i = 0; i < job->exportParamsCount(); ++i) {
    HMExportParams2* params = job->paramsAt(i);
    const auto found = results.find(params);
    if (found == results.end()) continue;
    for (HMExportAction* action : params->finishActions()) {
      if (action->basis() != HMExportAction::kPerExport || action->time() != HMExportAction::kAfterExport) continue;
      status = runFinishAction(params, action, found->second);
      if (status != 0) QV_LOG_EVENT(status);
    }
  }
  return status;
}

int HMExportMgr::runFinishAction(HMExportParams2* params, HMExportAction* action,
                                 const std::vector<HMExportResult>& results) {
  int written = 0;
  for (const HMExportResult& result : results)
    if (!result.skipped && result.errorCode == 0) ++written;
  switch (action->type()) {
    case HMExportAction::kShowFiles:
      if (written > 0 && !results.front().outputFiles.isEmpty()) {
        const QVQtPath first(results.front().outputFiles.front());
        // The file browser is the main thread's: the worker does not wait for it.
        QMetaObject::invokeMethod(
            qApp, [first]() { HMUtils::showInFileBrowser({first}); }, Qt::QueuedConnection);
      }
      return 0;
    case HMExportAction::kCreateZIP: {
      if (written == 0) return 0;
      const int err = createZipArchive(params, action, results);
      if (err != 0) QV_LOG_EVENT(err);
      return err;
    }
    case HMExportAction::kOpenInApp: {
      // Every written file, in the run's order, to the application the action names.
      QStringList files;
      for (const HMExportResult& result : results)
        if (!result.skipped && result.errorCode == 0) files << result.outputFiles;
      if (files.isEmpty()) return 0;
      return HMExternalEditorMgr::editItemsNoGUI(action->data1(), files);
    }
    case HMExportAction::kRunScript:
      return 0;
    default:
      QV_LOG_EVENT(1025);
      return 1025;
  }
}

int HMExportMgr::createZipOutputPath(const std::vector<HMExportResult>& results, QVQtPath& out) {
  for (const HMExportResult& result : results)
    if (result.mostSelected && !result.outputFolder.isEmpty()) {
      out = QVQtPath(result.outputFolder, true);
      return 0;
    }
  out = QVQtPath(results.empty() ? QString() : results.front().outputFolder, true);
  return 0;
}

int HMExportMgr::createZipArchive(HMExportParams2* params, HMExportAction* action,
                                  const std::vector<HMExportResult>& results) {
  QVQtPath folder;
  createZipOutputPath(results, folder);
  // The name keeps ".zip" last: "Photos.zip", then "Photos 1.zip", "Photos 2.zip".
  QString base = action->data1().isEmpty() ? HMExportParams2::kDefaultZipName : action->data1();
  if (base.endsWith(QLatin1String(".zip"))) base.chop(4);
  QString path;
  for (int n = 0;; ++n) {
    const QString name = (n > 0 ? QStringLiteral("%1 %2").arg(base).arg(n) : base) + QStringLiteral(".zip");
    const QString candidate = QVQtPath(folder).append(name, false).path();
    if (!QFileInfo::exists(candidate)) {
      path = candidate;
      break;
    }
    if (params->collisionAction() == HMExportParams2::kReplace) {
      if (!QFile::remove(candidate)) {
        QV_LOG_EVENT(1003);
        return 1003;
      }
      path = candidate;
      break;
    }
  }
  QVRef<QVZipArchive> archive(new QVZipArchive());
  QVQtCF::Ref<CFStringRef> cfPath(QVQtCF::createString(path));
  if (!archive->openArchive(cfPath.get(), true)) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  if (loggingLevel() >= 1) QVLogUTF8("Export: Creating zip at %s\n", path.toUtf8().constData());
  for (const HMExportResult& result : results) {
    if (result.skipped) continue;
    for (const QString& file : result.outputFiles) {
      QFile input(file);
      if (!input.open(QIODevice::ReadOnly)) {
        QVLogUTF8("Export: Could not open file %s.\n", file.toUtf8().constData());
        archive->closeArchive();
        return 1002;
      }
      const QByteArray bytes = input.readAll();
      if (bytes.isEmpty()) {
        QVLogUTF8("Export: File %s has zero length. Not adding to zip.\n", file.toUtf8().constData());
        continue;
      }
      QVQtCF::Ref<CFStringRef> entry(QVQtCF::createString(QFileInfo(file).fileName()));
      if (archive->addToArchive(entry.get(), bytes.constData(), bytes.size()) != 0) {
        archive->closeArchive();
        QV_LOG_EVENT(1003);
        return 1003;
      }
    }
  }
  if (archive->closeArchive() != 0) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  const QVQtPath zip(path);
  QMetaObject::invokeMethod(
      qApp, [zip]() { HMUtils::showInFileBrowser({zip}); }, Qt::QueuedConnection);
  return 0;
}
