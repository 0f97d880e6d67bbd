// wizard_run --op N [--module ID] [--personality ID] [--answers done,cancel,apply,...]
//            [--write-path IN=OUT ...] [--host-format psd|tiff|jpeg] [--host-depth 8|16]
//            [--host-profile NAME] FILE...
// Runs one operation of the host-driven wizard over the files with the placeholder modules and a
// recording host, in a home of its own unless ZELK_HOME is set. The edit placeholder answers each
// file it is handed in turn (done: exit mode 2, cancel: 1, apply: 3; none left: it waits). Prints
// the written paths one per line, then "complete: N" (the completion signals) and "failed: N"
// (the files that did not open or whose result was not written, each also on stderr as
// "failed: PATH"); each opened file goes to stderr as "opened: PATH". Exit 0 when the run ended
// with no file failed, 1 when it did not end or a file failed, 2 on bad usage.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDescs.h"
#include "PlaceholderModules.h"
#include "QVColorProfile.h"
#include "QVExploreService.h"
#include "QVQtCF.h"
#include "RecordingHost.h"
#include "ToolHome.h"
#include "ZarvoMessageBox.h"
#include "ZarvoVToolbar.h"

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr, "wizard_run: %s\n", problem);
  std::fprintf(stderr,
               "usage: wizard_run --op N [--module ID] [--personality ID] [--answers done,cancel,...]\n"
               "                  [--write-path IN=OUT ...] [--host-format psd|tiff|jpeg] [--host-depth N]\n"
               "                  [--host-profile NAME] FILE...\n");
  return 2;
}

QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<QTemporaryDir> home;
  if (qEnvironmentVariableIsEmpty("ZELK_HOME")) {
    home = std::make_unique<QTemporaryDir>();
    if (!moduletest::UseToolHome(*home)) return Usage("cannot make a home of its own");
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  int operation = 0;
  QString module = HMConstants::kQVKTZPluginIDProcess;
  QString personality = HMConstants::kQVKTZPluginIDDevelop;
  QList<KTZExitMode> answers;
  QList<QPair<QString, QString>> writePaths;
  int format = 4;
  int depth = 0;  // the input's
  QString profileName;
  QStringList files;
  for (int i = 0; i < args.size(); ++i) {
    const QString& word = args[i];
    const bool hasValue = i + 1 < args.size();
    if (word == QLatin1String("--op") && hasValue) {
      bool ok = false;
      operation = args[++i].toInt(&ok);
      if (!ok || operation < 1 || operation > 6) return Usage("--op takes 1 to 6");
    } else if (word == QLatin1String("--module") && hasValue) {
      module = args[++i];
    } else if (word == QLatin1String("--personality") && hasValue) {
      personality = args[++i];
    } else if (word == QLatin1String("--answers") && hasValue) {
      for (const QString& answer : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (answer == QLatin1String("done"))
          answers.append(kKTZExitModeApply);
        else if (answer == QLatin1String("cancel"))
          answers.append(kKTZExitModeCancel);
        else if (answer == QLatin1String("apply"))
          answers.append(kKTZExitModeNonDestructive);
        else
          return Usage("--answers takes done, cancel and apply");
      }
    } else if (word == QLatin1String("--write-path") && hasValue) {
      const QString pair = args[++i];
      const qsizetype equals = pair.indexOf(QLatin1Char('='));
      if (equals <= 0) return Usage("--write-path takes IN=OUT");
      // The output goes to the wizard as written: its checks are what is being run.
      writePaths.append({Absolute(pair.left(equals)), pair.mid(equals + 1)});
    } else if (word == QLatin1String("--host-format") && hasValue) {
      const QString name = args[++i];
      format = name == QLatin1String("psd")    ? 4
               : name == QLatin1String("tiff") ? 3
               : name == QLatin1String("jpeg") ? 2
                                               : 0;
      if (format == 0) return Usage("--host-format takes psd, tiff or jpeg");
    } else if (word == QLatin1String("--host-depth") && hasValue) {
      depth = args[++i].toInt();
      if (depth != 8 && depth != 16) return Usage("--host-depth takes 8 or 16");
    } else if (word == QLatin1String("--host-profile") && hasValue) {
      profileName = args[++i];
    } else if (word.startsWith(QLatin1String("--"))) {
      return Usage("unknown option");
    } else {
      files.append(Absolute(word));
    }
  }
  if (operation == 0) return Usage("--op is needed");
  if (files.isEmpty()) return Usage("no files");

  if (HMHostConfig::sharedInstance()->initialize() != 0) return Usage("the edition cannot be set up");
  // No box waits for a person: each takes its default button and is told on stderr.
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& record) {
    std::fprintf(stderr, "box: %s | %s\n", record.title.toUtf8().constData(), record.text.toUtf8().constData());
    return record.defaultButton;
  });
  QVExploreService::sRunning = true;
  moduletest::PlaceholderModuleSet modules;
  moduletest::RecordingHost host;
  ZarvoVToolbar toolBar;
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  if (manager->initialize() != 0 || manager->loadPlugins() != 0 || manager->startupPlugins(&host, &toolBar) != 0)
    return Usage("the modules cannot be started");
  manager->setHostPlugin(HMHostConfig::sharedInstance()->defaultHostPluginID());
  HMPluginSwitchInfo browse(HMConstants::kQVKTZPluginIDBrowse);
  manager->switchToPluginID(browse);

  modules.edit().onActivate = [&answers](KTZRunInfo&) {
    HMDoc* doc = HMDocMgr::sharedInstance()->current();
    std::fprintf(stderr, "opened: %s\n", doc ? doc->docPath().path().toUtf8().constData() : "");
    if (answers.isEmpty()) return;
    const KTZExitMode mode = answers.takeFirst();
    QTimer::singleShot(0, [mode] { HMPluginMgr::sharedInstance()->exitPlugin2(mode, kSwitchPluginModeUser, false); });
  };

  HMPluginWizard* wizard = HMPluginWizard::sharedInstance();
  wizard->hostInterface = &host;
  wizard->fileOptions.format = format;
  wizard->fileOptions.bitDepth = depth;
  wizard->fileOptions.resolution = 300;
  wizard->fileOptions.resolutionUnit = 1;
  if (!profileName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(profileName));
    QVColorProfileRef profile = nullptr;
    if (QVColorProfileCreateWithName(name.get(), &profile) != 0 || !profile) return Usage("unknown --host-profile");
    wizard->fileOptions.setColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  HMPluginWizardFileDescs descs;
  for (const QString& file : files) {
    QString out;
    for (const auto& pair : writePaths)
      if (pair.first == file) out = pair.second;
    QVQtCF::Ref<CFStringRef> read(QVQtCF::createString(file));
    QVQtCF::Ref<CFStringRef> write(out.isEmpty() ? nullptr : QVQtCF::createString(out));
    descs.append(read.get(), write.get());
  }

  int completions = 0;
  QObject::connect(wizard, &HMPluginWizard::pluginWizardComplete, [&completions] { ++completions; });
  QList<QVQtPath> written;
  int started = 0;
  switch (operation) {
    case 1:
      started = wizard->startOpenAsLayers(descs);
      break;
    case 2:
      started = wizard->startEditHDR(descs, module, personality, QVQtPath());
      break;
    case 3:
      started = wizard->startEditSingleImage(descs, module, personality);
      break;
    case 4:
      started = wizard->startBatchPauseOnFirstFile(descs, module, personality);
      break;
    case 5:
      started = wizard->startBatchPauseOnEveryFile(descs, module, personality);
      break;
    default:
      started = wizard->startBatchUseAIAutoForAllFoundFaces(descs, written);
      break;
  }
  if (started != 0) std::fprintf(stderr, "wizard_run: the start answered %d\n", started);
  if (operation != 6) {
    if (completions == 0 || wizard->isRunning()) {
      QEventLoop loop;
      QObject::connect(wizard, &HMPluginWizard::pluginWizardComplete, &loop,
                       [&loop] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
      QTimer::singleShot(120000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    // Whatever is still posted would show as a second completion.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    written = wizard->completedFiles();
  }
  for (const QVQtPath& path : written) std::printf("%s\n", path.path().toUtf8().constData());
  const QList<QVQtPath> failed = wizard->failedFiles();
  for (const QVQtPath& path : failed) std::fprintf(stderr, "failed: %s\n", path.path().toUtf8().constData());
  std::printf("complete: %d\n", completions);
  std::printf("failed: %d\n", int(failed.size()));
  std::fflush(stdout);
  const bool ended = !wizard->isRunning();
  if (!ended) wizard->stop(false);
  ZarvoMessageBox::setResponder({});
  return ended && failed.isEmpty() ? 0 : 1;
}
