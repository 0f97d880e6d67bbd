// A filter plug-in's descriptor and its out-of-process run.
#include "PCPhotoshopPlugin.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <cerrno>

#include "HMUtils.h"
#include "PCEditDocsLog.h"
#include "PCMergeLayers.h"
#include "PCPhotoshopPluginDlg.h"
#include "PCPhotoshopPluginMgr.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtRegularFile.h"
#include "QVQtServer.h"
#include "ZarvoMessageBox.h"

#ifndef ZELK_FILTER_EMULATOR_BUILT
// Reads a plug-in's descriptor and carries one run of it at a time. startPluginRun renders the
// target layer into a one-layer document, launches the emulator as a child process, opens a dialog
// and returns; the rest arrives through signals and calls. The run is then ended by runCompleted
// when the emulator reports, by onRunDialogFinished on Cancel, or by onRunProcessTerminated when
// the child exits first, and each of them goes through cleanupRun and emits runEnded. The run
// document and the completion together mark a run as in progress, so cleanupRun clears both.
#define ZELK_FILTER_EMULATOR_BUILT ""
#endif

namespace {

QString RunTr(const char* text) { return QCoreApplication::translate("PCPhotoshopPluginDlg", text); }


// 128 bits from the system's generator, as hex digits.
QString NewRunToken() {
  // Four 32-bit words make 16 bytes, so the token has 32 hex digits.
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// The working profile of a run: the document's own, else sRGB (one reference).
QVColorProfileRef WorkingProfile(PCStackDocCtrlr* doc) {
  QVColorProfileRef own = doc->doc() ? QVDocGetColorProfile(doc->doc()) : nullptr;
  QVColorProfileRef copy = nullptr;
  // The caller releases the result whichever branch made it, so the document's borrowed profile is
  // copied, not returned itself.
  if (own && QVColorProfileCreateCopy(own, &copy) == 0 && copy) return copy;
  return QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
}

}  // namespace

PCPhotoshopPlugin::PCPhotoshopPlugin() = default;

PCPhotoshopPlugin::~PCPhotoshopPlugin() { cleanupRun(); }

int PCPhotoshopPlugin::readDescriptor(const QVQtPath& path) {
  // A descriptor is a regular file of a few lines: a FIFO, a device (a link to /dev/zero) or a
  // larger file is not one, and is never read past the cap.
  QByteArray bytes;
  if (int err = QVQtRegularFile::read(path.path(), 64 * 1024, &bytes)) return err == EFBIG ? 1005 : 1059;
  QJsonParseError problem{};
  const QJsonDocument json = QJsonDocument::fromJson(bytes, &problem);
  if (problem.error != QJsonParseError::NoError || !json.isObject()) return 1005;
  const QJsonObject object = json.object();
  const QString name = object.value(QStringLiteral("name")).toString();
  if (name.isEmpty()) return 1005;
  // The fields are set only after the checks have passed, so a refused descriptor leaves the
  // object as it was.
  fDisplayName = name;
  fCategory = object.value(QStringLiteral("category")).toString();
  fRunsInProcess = object.value(QStringLiteral("runs_in_process")).toBool(false);
  fAction = object.value(QStringLiteral("action")).toString();
  fPluginPath = path;
  return 0;
}

QString PCPhotoshopPlugin::emulatorProgram() {
  const QString chosen = qEnvironmentVariable("ZELK_FILTER_EMULATOR");
  if (!chosen.isEmpty()) return chosen;
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/fake_emulator");
  if (QFileInfo(beside).isExecutable()) return beside;
  return QStringLiteral(ZELK_FILTER_EMULATOR_BUILT);
}

QStringList& PCPhotoshopPlugin::signalJournal() {
  static QStringList journal;
  return journal;
}

int PCPhotoshopPlugin::buildRunDoc(PCStackDocCtrlr* doc, QWidget* parent) {
  QVCoreStackLayer* target = doc->targetLayer();
  QVImageRef rendered = nullptr;
  _QVPointF corner{0, 0};
  if (int err = PCMergeLayers::render(doc, {target}, parent, RunTr("Preparing emulator"), rendered, corner)) return err;
  QVColorProfileRef profile = WorkingProfile(doc);
  // The renders are in ProPhoto 2.2; the emulator gets the pixels in the working profile.
  QVImageRef pixels = rendered;
  int err = profile ? 0 : 1062;
  if (err == 0 && QVColorProfileGetStandard(profile) != kQVColorProfileStandardProPhoto22) {
    QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    QVImageRef converted = nullptr;
    // The conversion needs a destination image, and a copy of the render supplies one.
    err = pp22 ? QVImageCreateCopy(rendered, &converted) : 1062;
    if (err == 0)
      err = QVColorProfileConvertProfile2(pp22, profile, rendered, converted, QVImageGetBounds(rendered), 8, 0);
    if (pp22) QVColorProfileRelease(pp22);
    // One image is released in each branch and pixels names the one that stays, so the single
    // release at the end is enough: the converted image on success, the render after a failure.
    if (err == 0) {
      pixels = converted;
      QVImageRelease(rendered);
    } else if (converted) {
      QVImageRelease(converted);
    }
  }
  QVDocRef run = nullptr;
  if (err == 0) {
    const _QVRect bounds = QVImageGetBounds(pixels);
    run = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(pixels), QVImageGetNumPlanes(pixels),
                                doc->docDensityUnits(), doc->docResolutionX(), doc->docResolutionY());
    if (!run) err = 1002;
  }
  if (err == 0) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fRunDocName));
    const _QVRect bounds = QVImageGetBounds(pixels);
    QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, QVImageGetDepth(pixels), bounds,
                                               QVImageGetNumPlanes(pixels) > 3 ? 1 : 0, 0);
    QVLayerSetImage(layer, pixels);
    QVDocAddLayer(run, layer, 0, 0);
    QVDocSetTargetLayer(run, layer);
    QVLayerRelease(layer);
    QVDocSetColorProfile(run, profile);
    if (doc->metaData()) QVDocSetMetaData(run, doc->metaData());
    QVDocSetName(run, name.get());
    // The document is stored only when every step worked; runDoc() stays null after a failure.
    fRunDoc = run;
    fRunCorner = corner;
  }
  if (pixels) QVImageRelease(pixels);
  if (profile) QVColorProfileRelease(profile);
  PC_LOG_FAILURE(err);
  return err;
}

int PCPhotoshopPlugin::launchServer() {
  QVQtServer* server = QVQtServer::sharedInstance();
  if (!server->isListening()) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  const QString program = emulatorProgram();
  // The parent is the application, not the plug-in, so the child object outlives cleanupRun and
  // can still be killed 3 s later.
  auto* process = new QProcess(qApp);
  process->setProgram(program);
  // The secrets travel on the emulator's standard input: a command line is readable by every
  // user of the machine.
  process->setArguments({QStringLiteral("--url"), QStringLiteral("http://127.0.0.1:%1").arg(server->port()),
                         QStringLiteral("--token"), QStringLiteral("-"), QStringLiteral("--run"), QStringLiteral("-")});
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->setStandardOutputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->start(QIODevice::ReadWrite);
  if (!process->waitForStarted(10000)) {
    QVLogUTF8("Launch Error %d: %s\n", int(process->error()), program.toUtf8().constData());
    // A process that failed to start emits no finished, so the deleteLater above would not run for
    // it.
    delete process;
    return 1059;
  }
  // Two lines in this order: the server's token, then the run's. Closing the channel afterwards
  // gives the emulator its end of input.
  process->write((server->token() + QLatin1Char('\n') + fRunToken + QLatin1Char('\n')).toLatin1());
  process->closeWriteChannel();
  fProcess = process;
  // The connection is kept so that cleanupRun can cut it before it ends the child; otherwise our
  // own TERM would be reported to the user as an unexpected end.
  fTerminatedConnection =
      connect(process, &QProcess::finished, this, &PCPhotoshopPlugin::runProcessTerminatedSignal);
  return 0;
}

int PCPhotoshopPlugin::startPluginRun(PCStackDocCtrlr* doc, const QString& monitorProfileName, QWidget* parent,
                                      Completion completion) {
  // A run still held from before is dropped first, since the document, token and dialog members
  // have room for one.
  cleanupRun();
  QVCoreStackLayer* target = doc ? doc->targetLayer() : nullptr;
  if (!target) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  HMUtils::QVLogQString(RunTr("Running filter %1 on layer %2").arg(fDisplayName, target->name()));
  fMonitorProfileName = monitorProfileName;
  // Set before buildRunDoc, which gives this name to the run document and its layer.
  fRunDocName = target->name();
  fStateConnection = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                             &PCPhotoshopPlugin::onApplicationStateChanged);
  // The plug-in object is used for run after run; without the unique connection a second run would
  // have the handler called twice for one exit.
  connect(this, &PCPhotoshopPlugin::runProcessTerminatedSignal, this, &PCPhotoshopPlugin::onRunProcessTerminated,
          Qt::UniqueConnection);
  int err = buildRunDoc(doc, parent);
  if (err == 0) {
    // The token has to exist before the launch, which writes it to the child.
    fRunToken = NewRunToken();
    err = launchServer();
  }
  if (err != 0) {
    // 1007 is the user's own cancel and is not logged as a failure.
    if (err != 1007) HMUtils::QVLogQString(RunTr("Running filter %1 on layer %2 Failed with error %3").arg(fDisplayName, fRunDocName).arg(err));
    cleanupRun();
    return err;
  }
  // From here inProgress() can be true and the emulator's requests are answered. With an empty
  // completion it would stay false and checkRun would refuse each request with 1006.
  fCompletion = std::move(completion);
  fRunDialog = new PCPhotoshopPluginDlg(fDisplayName, fRunDocName, parent);
  fRunDialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  connect(fRunDialog, &QDialog::finished, this, &PCPhotoshopPlugin::onRunDialogFinished);
  // open() does not wait for the dialog, so the caller gets its 0 while the filter is still
  // running.
  fRunDialog->open();
  return 0;
}

int PCPhotoshopPlugin::runCompleted(int result) {
  // A second report, or one that comes after a cancel, finds no run and changes nothing.
  if (!inProgress()) return 0;
  fRunResult = result;
  QWidget* window = fRunDialog ? fRunDialog->parentWidget() : nullptr;
  if (fRunDialog) {
    disconnect(fRunDialog, &QDialog::finished, this, &PCPhotoshopPlugin::onRunDialogFinished);
    fRunDialog->done(QDialog::Accepted);
  }
  if (window) {
    window->window()->raise();
    window->window()->activateWindow();
  }
  int rc = 0;
  if (result == 0 && fCompletion) {
    // Moved out and cleared before the call, so inProgress() is already false while the completion
    // runs and a repeated report cannot call it again.
    Completion completion = std::move(fCompletion);
    fCompletion = nullptr;
    rc = completion(this);
  } else if (result != 0) {
    const QString failed = RunTr("Running filter %1 on layer %2 Failed with error %3").arg(fDisplayName, fRunDocName).arg(result);
    HMUtils::QVLogQString(failed);
    ZarvoMessageBox::warning(window, RunTr("Running Photoshop Plugin"), failed);
  }
  // Cleaned up only after the completion, which receives this plug-in and can still read runDoc()
  // and runCorner().
  cleanupRun();
  emit runEnded();
  return rc;
}

void PCPhotoshopPlugin::onRunDialogFinished(int result) {
  if (result != QDialog::Rejected) return;
  // Cancelled: 1007, nothing logged.
  cleanupRun();
  PCPhotoshopPluginMgr::sharedInstance()->abortRun(this);
  emit runEnded();
}

void PCPhotoshopPlugin::onRunProcessTerminated() {
  // An exit after cleanupRun does not come here, as the connection is cut by then; with neither
  // process nor dialog left there is nothing to end.
  if (!fProcess && !fRunDialog) return;
  if (fRunDialog) {
    disconnect(fRunDialog, &QDialog::finished, this, &PCPhotoshopPlugin::onRunDialogFinished);
    ZarvoMessageBox::warning(fRunDialog, RunTr("Plugin Terminated"), RunTr("The plugin unexpectedly terminated"));
  }
  cleanupRun();
  PCPhotoshopPluginMgr::sharedInstance()->abortRun(this);
  emit runEnded();
}

void PCPhotoshopPlugin::onApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive && fRunDialog) fRunDialog->raise();
}

void PCPhotoshopPlugin::cleanupRun() {
  // Cleared first, so the run no longer counts as in progress while the rest is taken down.
  fCompletion = nullptr;
  if (PCPhotoshopPluginDlg* dialog = fRunDialog.data()) {
    // The pointer is cleared and the signals are cut before close(), because closing a visible
    // dialog rejects it, and onRunDialogFinished would then enter this cleanup again.
    fRunDialog = nullptr;
    disconnect(dialog, nullptr, this, nullptr);
    dialog->close();
    dialog->deleteLater();
  }
  if (fTerminatedConnection) disconnect(fTerminatedConnection);
  fTerminatedConnection = {};
  // Only our own child, and only while it runs: an ended emulator's pid may be another
  // process's by now.
  if (QProcess* process = fProcess.data(); process && process->state() != QProcess::NotRunning) {
    const QString pid = QString::number(process->processId());
    signalJournal() << QStringLiteral("TERM ") + pid;
    process->terminate();
    // The process is the timer's context: once it has ended and deleted itself the timer is
    // dropped, so the captured pointer is not used after the delete.
    QTimer::singleShot(3000, process, [process, pid] {
      if (process->state() == QProcess::NotRunning) return;
      signalJournal() << QStringLiteral("KILL ") + pid;
      process->kill();
    });
  }
  fProcess = nullptr;
  if (fRunDoc) {
    QVDocRelease(fRunDoc);
    fRunDoc = nullptr;
  }
  fRunToken.clear();
  if (fStateConnection) disconnect(fStateConnection);
  fStateConnection = {};
}
