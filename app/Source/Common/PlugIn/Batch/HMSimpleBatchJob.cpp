// A simple batch's file: opened, given the preset, rendered and written where the host says.
#include "HMSimpleBatchJob.h"

#include "HMConstants.h"
#include "HMExportRunner.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Takes one file from disk through the edit stack and hands the result to a writer given by the
// caller. The preset type decides where the data goes: resize settings change the opened
// document's pixels before the stack is built, other settings are given to the stack itself. Each
// return of run passes through one lambda that keeps the code and logs failures, so result and
// resultPath are to be read after run has returned.
HMSimpleBatchJob::HMSimpleBatchJob(const QVQtPath& path, const QString& writePathText, const QString& presetType,
                                   const QByteArray& presetData, const HMConduitFileOptions& options)
    : fPath(path), fWritePathText(writePathText), fPresetType(presetType), fPresetData(presetData), fOptions(options) {}

bool HMSimpleBatchJob::isResizePreset() const { return fPresetType == HMConstants::kQVKTZPluginIDResize; }

int HMSimpleBatchJob::run(const Writer& writer, QVProgressRef progress) {
  // A second run must not show the path an earlier one wrote.
  fResult = QVQtPath();
  const auto done = [this](int code) {
    fCode = code;
    if (code != 0 && code != 1007)
      QVLogWithParams(1, CFSTR("HMSimpleBatchMgr"), code, CFSTR("HMSimpleBatchJob::run() %s"),
                      fPath.path().toUtf8().constData());
    return code;
  };
  if (progress && QVProgressGetCancel(progress)) return done(1007);
  if (!writer) return done(1005);
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(fPath));
  if (!url) return done(1005);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVDocRef doc = nullptr;
  int err = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  if (err != 0) return done(err);
  const int threads = std::max(1, int(QVProcessGetNumProcessors()));
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(fPresetData));
  if (isResizePreset()) {
    // The resize module's settings: the file's pixels through the resize stack first.
    if ((err = HMExportRunner::resizeDocument(data.get(), doc, nullptr, fPath.filename(), progress, threads))) {
      if (doc) QVDocRelease(doc);
      return done(err);
    }
  }
  QVCoreStackDocCtrlr* controller = nullptr;
  // A resize preset is already in the pixels by now, so the stack starts without settings; the
  // data would otherwise reach it as edit settings.
  err = QVCoreStackDocBuilder::makeDocCtrlr(doc, isResizePreset() ? nullptr : data.get(), QVExploreKey(), threads,
                                            QVDocGetLayerCount(doc) > 1, false, true, progress, controller);
  QVDocRelease(doc);
  QVRef<QVCoreStackDocCtrlr> held(controller);
  if (err != 0) return done(err);
  // Last look at the cancel before anything is written; the writer is not given the progress.
  if (progress && QVProgressGetCancel(progress)) return done(1007);
  QVQtPath written;
  if ((err = writer(controller, fPath, fWritePathText, fOptions, written))) return done(err);
  fResult = written;
  return done(0);
}
