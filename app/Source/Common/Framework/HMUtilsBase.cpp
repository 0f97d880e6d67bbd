// The helpers of HMUtils the bottom of the application stands on.
#include "HMUtilsBase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "HMConstants.h"
#include "KTZSettings.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace {

KTZSettings* CreateFor(QVProductRef product) {
  if (!product) return nullptr;
  QString prefName = QVQtCF::toQString(QVProductGetPrefName(product));
  if (prefName.isEmpty()) return nullptr;
  return new KTZSettings(QSettings::NativeFormat, QSettings::UserScope, HMConstants::kDomain, prefName);
}

}  // namespace

KTZSettings* HMUtils::CreateSettingsForProduct(const QString& productKey, const QString& version) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(productKey));
  QVQtCF::Ref<CFStringRef> wanted(version.isEmpty() ? nullptr : QVQtCF::createString(version));
  return CreateFor(QVProductGetProduct(key.get(), wanted.get()));
}

KTZSettings* HMUtils::CreateSettingsForProductByID(const QString& pluginID) {
  QString id =
      pluginID == HMConstants::kQVKTZPluginIDLocalAdjustments ? HMConstants::kQVKTZPluginIDDovraEffects : pluginID;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(id));
  return CreateFor(QVProductGetProductWithKTZPluginID(key.get()));
}

int HMUtils::createDataFromResource(const QString& resourcePath, CFDataRef* outData) {
  if (!outData) return 1005;
  *outData = nullptr;
  QFile file;
  if (resourcePath.startsWith(QLatin1Char(':')) || resourcePath.startsWith(QLatin1String("qrc:"))) {
    file.setFileName(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) return file.error() != QFileDevice::NoError ? int(file.error()) : -1;
  } else {
    // Only a regular file, and not through a link: a FIFO or a device could keep the caller
    // waiting (the open does not wait, and they are refused before any read).
    QByteArray native = QFile::encodeName(resourcePath);
    int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return int(QFileDevice::OpenError);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return int(QFileDevice::OpenError);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      return int(QFileDevice::OpenError);
    }
  }
  if (file.size() > kMaxResourceBytes) return int(QFileDevice::ResourceError);
  // One byte more than measured tells a file that grew since.
  QByteArray bytes = file.read(file.size() + 1);
  if (file.error() != QFileDevice::NoError) return int(file.error());
  if (bytes.size() > file.size()) return int(QFileDevice::ResourceError);
  *outData = QVQtCF::createData(bytes);
  return 0;
}
