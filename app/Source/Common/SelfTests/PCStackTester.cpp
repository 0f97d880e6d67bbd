// The edit-stack harness: preset leak checks counted by the live render images.
#include "PCStackTester.h"

#include <QFile>

#include "QVConfig.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVExploreKey.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
const QString kConfigCoreStack = QStringLiteral("core_stack");
const QString kConfigPresetLeakTest = QStringLiteral("preset_leak_test");
}  // namespace

PCStackTester::PCStackTester() = default;

PCStackTester::~PCStackTester() {
  if (fTestDoc) QVDocRelease(fTestDoc);
}

void PCStackTester::test() {
  if (QVConfig* config = QVConfig::sharedInstance()) (void)config->valueBool(kConfigCoreStack, kConfigPresetLeakTest);
}

int PCStackTester::loadTestImage2(const QString& path) {
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(path).constData(), false);
  if (!url) return 1005;
  QVDocRef doc = nullptr;
  const int err = QVImageFormatCreateDocFromFile(url, nullptr, nullptr, &doc);
  CFRelease(url);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (fTestDoc) QVDocRelease(fTestDoc);
  fTestDoc = doc;
  return 0;
}

int PCStackTester::testPreset(CFDataRef archive, int usage, const QString& name, const QString& identifier) {
  if (!fTestDoc) return 1005;
  const int64_t before = QVCoreImage::allocatedImageCount();
  int status = 0;
  {
    QVCoreStackDocCtrlr* made = nullptr;
    status = QVCoreStackDocBuilder::makeDocCtrlr(fTestDoc, nullptr, QVExploreKey(), QVProcessGetNumProcessors(), false,
                                                 false, true, nullptr, made);
    QVRef<QVCoreStackDocCtrlr> doc(made);
    if (status == 0 && archive) status = doc->loadArchiveWithUsage(archive, usage);
    if (status == 0) {
      QVCoreStackCreateImageParams params(QStringLiteral("Test Leaks"));
      QVCoreImage* image = nullptr;
      status = doc->createImage(params, image);
      if (image) image->Release();
    }
    if (status != 0 && status != 1007) QV_LOG_EVENT(status);
  }
  ++fTested;
  if (QVCoreImage::allocatedImageCount() == before) {
    ++fPassed;
  } else {
    QVLogUTF8("------Leaking Preset Name: %s, %s\n", name.toUtf8().constData(), identifier.toUtf8().constData());
    QVLogUTF8("%s\n", QVCoreImage::createReport().toUtf8().constData());
  }
  return status;
}

int PCStackTester::testLeaks() {
  QVLogUTF8("-------Begin Preset Leak Test-------\n");
  QVCoreImage::setTrackImages(true);
  QVLogUTF8("Tested %d  Passed: %d  Failed: %d\n", fTested, fPassed, fTested - fPassed);
  QVCoreImage::setTrackImages(false);
  QVLogUTF8("-------End Preset Leak Test-------\n");
  return 0;
}
