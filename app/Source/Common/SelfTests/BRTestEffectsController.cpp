// The effects regression tester: pairs by base name, both developed, compared, a row a pair.
#include "BRTestEffectsController.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <mutex>

#include "BRTestEffectsDialog.h"
#include "HMSelfTestRender.h"
#include "HMSelfTestReportFile.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVCoreTypes.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Compares two folders of photos pair by pair and writes the differences to a CSV file. runTests
// gets the folders and the results path from the dialog, or from a preset answer shared under a
// lock, and starts run inside a progress command. run opens the results file before it touches a
// photo, indexes the test photos by base name and walks the control photos. For a matched pair
// EffectsTestCompare fills a record, which EffectsTestLine turns into a row in the order of these
// columns.
const char* const BRTestEffectsController::kHeader = "Folder,Name,Status,expComp,colorComp";

namespace {

std::mutex gEffectsDialogAnswerLock;
BRTestEffectsController::DialogAnswer gEffectsDialogAnswer;

struct EffectsTestRecord {
  int status = 0;
  bool compared = false;
  // A pair that fails before the comparison keeps these values, so its row shows -1 twice beside
  // the status.
  float exposure = -1.0f, colour = -1.0f;
};

// A comma inside a field becomes a blank, so that "a,b.jpg" is written as "a b.jpg" and the
// columns stay in place. The two measures keep four significant digits: 0.123456 gives 0.1235.
QByteArray EffectsTestLine(const QString& path, const EffectsTestRecord& r) {
  const QFileInfo info(path);
  const auto field = [](QString text) { return text.replace(QLatin1Char(','), QLatin1Char(' ')) + QLatin1Char(','); };
  return (field(info.absolutePath()) + field(info.fileName()) + field(QString::number(r.status)) +
          field(QString::number(r.exposure, 'g', 4)) + field(QString::number(r.colour, 'g', 4)) + QLatin1Char('\n'))
      .toUtf8();
}

// The regular files of a folder (no links, no hidden ones) in name order.
QFileInfoList EffectsTestFiles(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}

// One pair developed and compared: the test photo first, so a brighter test gives a positive
// exposure value.
void EffectsTestCompare(QVExploreService* catalogue, const QString& control, const QString& test,
                        QVProgressRef progress, EffectsTestRecord& record) {
  QVExploreKey controlKey, testKey;
  // Both files need a catalogue key before they can be rendered. A failure here returns at once,
  // as no image exists yet to release.
  if (int err = catalogue->catalogFileSync(QVQtPath(control), &controlKey)) {
    record.status = err;
    return;
  }
  if (int err = catalogue->catalogFileSync(QVQtPath(test), &testKey)) {
    record.status = err;
    return;
  }
  QVImageRef controlImage = nullptr, testImage = nullptr;
  record.status = HMSelfTestRender::render(controlKey, progress, &controlImage);
  if (record.status == 0) record.status = HMSelfTestRender::render(testKey, progress, &testImage);
  if (record.status == 0) {
    // compare takes one width and height for both images, so pairs of different size or depth are
    // turned away before it.
    const int32_t w = QVImageGetWidth(testImage), h = QVImageGetHeight(testImage);
    if (w != QVImageGetWidth(controlImage) || h != QVImageGetHeight(controlImage)) {
      QVLogUTF8("Test Effects: photos sizes do not match\n");
      record.status = kQVResultBadParam;
    } else if (QVImageGetDepth(testImage) != QVImageGetDepth(controlImage)) {
      QVLogUTF8("Test Effects: photos depths do not match\n");
      record.status = kQVResultBadParam;
    } else {
      if (HMSelfTestRender::compare(testImage, controlImage, w, h, &record.exposure, &record.colour))
        record.compared = true;
      else
        record.status = kQVResultFailed;
    }
  }
  // The control image can exist although the test photo failed to render, so each image is
  // released on its own account.
  if (controlImage) QVImageRelease(controlImage);
  if (testImage) QVImageRelease(testImage);
}

}  // namespace

void BRTestEffectsController::setDialogAnswerForTesting(DialogAnswer answer) {
  std::lock_guard<std::mutex> hold(gEffectsDialogAnswerLock);
  gEffectsDialogAnswer = std::move(answer);
}

QString BRTestEffectsController::createCvsFileName() {
  // MM is the month and mm the minutes; hh without an AM/PM mark counts 24 hours. The dots stay
  // clear of the separators a path uses.
  return QStringLiteral("QVEffectsTest.%1.csv")
      .arg(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy.hh.mm.ss")));
}

int BRTestEffectsController::runTests() {
  BRTestEffectsDialog dialog(nullptr);
  dialog.setResultsFileName(createCvsFileName());
  DialogAnswer answer;
  {
    // Copied under the lock and called outside it: the mutex is not recursive, so an answer that
    // called setDialogAnswerForTesting would otherwise block itself.
    std::lock_guard<std::mutex> hold(gEffectsDialogAnswerLock);
    answer = gEffectsDialogAnswer;
  }
  if (!(answer ? answer(dialog) : dialog.run())) return kQVResultCancelled;
  Parameters parameters{dialog.controlFolderPath(), dialog.testFolderPath(),
                        QFileInfo(dialog.resultsPath()).absolutePath(), QFileInfo(dialog.resultsPath()).fileName()};
  HMThreadedProgressCmd command;
  command.setCancelEnabled(true);
  const int status = command.execute(
      tr("Testing Effects Photos"), true, [&](__QVProgress* progress) { return run(parameters, progress); },
      ZarvoMainWindow::activeWindow());
  // A pair that fails does not lead here, since run records it in its row and goes on. The message
  // is for a run that could not be carried out, and a cancelled one needs none.
  if (status != 0 && status != kQVResultCancelled)
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Could not test all photos"),
                             tr("Testing some photos failed with a fatal error.  Please check the app log."));
  return status;
}

int BRTestEffectsController::run(const Parameters& parameters, QVProgressRef progress) {
  fResultsFilePath.clear();
  fPhotosFound = fPhotosTested = 0;
  if (!QFileInfo(parameters.controlFolder).isDir()) {
    QVLogUTF8("Effects Test: Control path is not valid : %s.\n", parameters.controlFolder.toUtf8().constData());
    return 1034;
  }
  if (!QFileInfo(parameters.testFolder).isDir()) {
    QVLogUTF8("Effects Test: Test path is not valid: %s.\n", parameters.testFolder.toUtf8().constData());
    return 1034;
  }
  HMSelfTestReportFile::Appender results;
  const QFileInfo name(parameters.resultsFileName);
  // Cuts the suffix and its dot: "a.b.csv" loses four characters and leaves "a.b", while a name
  // without a suffix stays whole.
  const QString stem = name.fileName().chopped(name.suffix().isEmpty() ? 0 : name.suffix().size() + 1);
  if (results.open(parameters.resultsFolder, stem, name.suffix()) != 0 ||
      results.append(QByteArray(kHeader) + '\n') != 0) {
    QVLogUTF8("Effects Test: Results path is not valid: %s.\n", parameters.resultsFolder.toUtf8().constData());
    QV_LOG_EVENT(kQVResultPlistWrite);
    return kQVResultPlistWrite;
  }
  fResultsFilePath = results.path();
  // The header row is already written, so a run without the service leaves a results file holding
  // that row alone.
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue) {
    QV_LOG_EVENT(1036);
    return 1036;
  }
  // The test photos by base name, case-sensitive: the first in name order keeps a name, a later
  // one of the same name is reported.
  QHash<QString, QString> tests;
  QStringList shadowed;
  // completeBaseName drops just the last suffix, so IMG_1.jpg and IMG_1.tif share a key: the first
  // is paired, the second goes to shadowed.
  for (const QFileInfo& file : EffectsTestFiles(parameters.testFolder)) {
    if (tests.contains(file.completeBaseName()))
      shadowed.append(file.absoluteFilePath());
    else
      tests.insert(file.completeBaseName(), file.absoluteFilePath());
  }
  const QFileInfoList controls = EffectsTestFiles(parameters.controlFolder);
  fPhotosFound = int(controls.size());
  int status = 0;
  const auto write = [&](const QString& path, const EffectsTestRecord& record) {
    if (results.append(EffectsTestLine(path, record)) != 0) QV_LOG_EVENT(kQVResultPlistWrite);
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("selftest: row %1 %2").arg(fPhotosTested).arg(path));
  };
  for (const QFileInfo& control : controls) {
    // Leaves the loop and not the method, so the rows for shadowed photos and the closing log line
    // are still written after a cancel.
    if (progress && QVProgressGetCancel(progress)) {
      status = kQVResultCancelled;
      break;
    }
    EffectsTestRecord record;
    const QString test = tests.value(control.completeBaseName());
    if (test.isEmpty()) {
      QVLogUTF8("Effects Tester: Test and Control folders do not match for photo %s.\n",
                control.absoluteFilePath().toUtf8().constData());
      record.status = kQVResultBadParam;
      write(control.absoluteFilePath(), record);
      continue;
    }
    HMSelfTestRender::showProgressLine(
        progress, tr("Testing Effects %1 of %2 : %3").arg(fPhotosTested + 1).arg(fPhotosFound).arg(control.fileName()));
    QVLogUTF8("Effects Tester: Testing Photo %s.\n", control.absoluteFilePath().toUtf8().constData());
    EffectsTestCompare(catalogue.get(), control.absoluteFilePath(), test, progress, record);
    // A cancel during rendering still gives the pair a row with that status, but the pair is not
    // counted as tested. Other failures are counted, and the loop goes on.
    if (record.status == kQVResultCancelled) {
      status = kQVResultCancelled;
      write(test, record);
      break;
    }
    if (record.status != 0)
      QVLogUTF8("Effects Tester: Testing photo %s.  Error processing Photo: %d.\n", test.toUtf8().constData(),
                record.status);
    ++fPhotosTested;
    write(test, record);
  }
  for (const QString& path : shadowed) {
    EffectsTestRecord record;
    record.status = kQVResultBadParam;
    write(path, record);
  }
  QVLogUTF8("Effects Tests Completed: %s. Status: %d. Photos Found: %d. Photos Tested: %d.\n",
            QFileInfo(fResultsFilePath).fileName().toUtf8().constData(), status, fPhotosFound, fPhotosTested);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("selftest: results %1 %2").arg(fResultsFilePath).arg(fPhotosTested));
  return status;
}
