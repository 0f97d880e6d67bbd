// The simple batch placeholder: each queued file opened, given the preset's bytes and written.
#include "HMSimpleBatchMgr.h"

#include "HMConduitFileOptions.h"
#include "HMPluginWizardFileDesc.h"
#include "HMPluginWizardFileDescs.h"
#include "HMSimpleBatchResult.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

int HMSimpleBatchMgr::initialize(QWidget* /*parent*/) {
  sCalls.append(QStringLiteral("initialize"));
  return sInitializeResult;
}

int HMSimpleBatchMgr::applyPresetCopy(HMPluginWizardFileDescs& files, const QString& personality, CFDataRef presetData,
                                      HMConduitFileOptions& fileOptions, HMSimpleBatchResult*& result) {
  sCalls.append(QStringLiteral("applyPresetCopy %1 %2 %3")
                    .arg(files.size())
                    .arg(personality.isEmpty() ? QStringLiteral("-") : personality)
                    .arg(presetData ? qlonglong(CFDataGetLength(presetData)) : -1));
  if (sApplyResult != 0) return sApplyResult;
  if (!result) result = new HMSimpleBatchResult;
  for (int i = 0; i < files.size(); ++i) {
    HMPluginWizardFileDesc* desc = files.at(i);
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(desc->path));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVDocRef doc = nullptr;
    int err = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
    QVImageFormatOptionsRelease(options);
    QVCoreStackDocCtrlr* controller = nullptr;
    if (err == 0)
      err = QVCoreStackDocBuilder::makeDocCtrlr(doc, presetData, QVExploreKey(), QVProcessGetNumProcessors(),
                                                QVDocGetLayerCount(doc) > 1, false, true, nullptr, controller);
    QVQtPath written;
    if (err == 0)
      err = fWrite ? fWrite(controller, desc->path, desc->writePathText(), QVQtPath(), fileOptions, nullptr, written)
                   : 1005;
    if (controller) controller->Release();
    if (doc) QVDocRelease(doc);
    if (err != 0) {
      if (err != 1007)
        QVLogWithParams(1, CFSTR("HMSimpleBatchMgr"), err, CFSTR("HMSimpleBatchMgr::applyPresetCopy() "));
      continue;
    }
    result->addOutputFile(written);
  }
  return 0;
}
