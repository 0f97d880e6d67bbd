// The raw engine's start-up: the files shipped beside the program are kept copied into the
// product's system data folder, the three camera description files are looked up and handed to
// the raw readers, the base-correction setting applied and the engine's version logged.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "HMApplication.h"
#include "HMHostConfig.h"
#include "HMRawEngineFiles.h"
#include "HMSettings.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtSysInfo.h"

void HMApplication::initializeLumora() {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  QVProductRef product = key ? QVProductGetProduct(key, nullptr) : nullptr;
  const QString userFolder = QVQtPathUtils::getUserAppDataPathForProduct(product).path();
  const QString systemFolder = QVQtPathUtils::getSystemDataPathForProduct(product).path();
  const QString programFolder = QCoreApplication::applicationDirPath();

  CFURLRef urls[3] = {};
  for (int i = 0; i < 3; ++i) {
    const QString name = QString::fromUtf8(HMRawEngineFiles::kFileNames[i]);
    const QString shipped = QDir(programFolder).filePath(name);
    if (!systemFolder.isEmpty() && QFileInfo(shipped).isFile()) {
      const int result = HMRawEngineFiles::installCopy(shipped, QDir(systemFolder).filePath(name));
      if (result != 0) QVLogEvent(result, __FILE__, __LINE__);
    }
    const QString path = HMRawEngineFiles::firstExisting(
        HMRawEngineFiles::searchPaths(name, QVQtSysInfo::isDebugBuild(), userFolder, systemFolder));
    urls[i] = QVQtPathUtils::createURL(QVQtPath(QFileInfo(path).absoluteFilePath()));
  }
  QVImageFormatSetRawConfigFiles(urls[0], urls[1], urls[2]);
  QVImageFormatDisableMatchReference(HMSettings::sharedInstance()->disableBaseCorrectionOnRawV2());
  QVQtCF::Ref<CFStringRef> version(QVImageFormatCreateQVRawVersion());
  QVLog(CFSTR("QVRaw: %@"), version.get());
  for (CFURLRef url : urls)
    if (url) CFRelease(url);
}
