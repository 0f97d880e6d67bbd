// Application utilities.
#include "HMUtils.h"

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
  // QSettings given an empty application name opens the organisation-wide store, so a product
  // without a preference name gets null instead.
  if (prefName.isEmpty()) return nullptr;
  return new KTZSettings(QSettings::NativeFormat, QSettings::UserScope, HMConstants::kDomain, prefName);
}

}  // namespace

KTZSettings* HMUtils::CreateSettingsForProduct(const QString& productKey) {
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(productKey));
  return CreateFor(QVProductGetProduct(key.get(), nullptr));
}

KTZSettings* HMUtils::CreateSettingsForProductByID(const QString& pluginID) {
  // The local-adjustments id is swapped before the lookup, so both ids open the same store; other
  // ids pass unchanged.
  QString id = pluginID == HMConstants::kQVKTZPluginIDLocalAdjustments ? HMConstants::kQVKTZPluginIDDovraEffects
                                                                       : pluginID;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(id));
  return CreateFor(QVProductGetProductWithKTZPluginID(key.get()));
}

int HMUtils::createDataFromResource(const QString& resourcePath, CFDataRef* outData) {
  if (!outData) return 1005;
  *outData = nullptr;
  QFile file(resourcePath);
  // The -1 keeps a failed open from being returned as 0, which callers read as success.
  if (!file.open(QIODevice::ReadOnly)) return file.error() != QFileDevice::NoError ? int(file.error()) : -1;
  QByteArray bytes = file.readAll();
  // readAll returns only bytes, so a failed read shows up just in error(). Checking it before the
  // data is made leaves *outData null on failure.
  if (file.error() != QFileDevice::NoError) return int(file.error());
  *outData = QVQtCF::createData(bytes);
  return 0;
}
