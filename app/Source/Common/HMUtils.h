// Application utilities used by the edition configuration and the settings: the settings
// store of a product and the bytes of a Qt resource.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>

class KTZSettings;

namespace HMUtils {

// A new store (the caller deletes it) for the product named by key: native format, user
// scope, organisation HMConstants::kDomain, the product's preference name. Null when the
// registry has no such product.
KTZSettings* CreateSettingsForProduct(const QString& productKey);
// The same by module id; the local-adjustments personality uses the effects product's store.
KTZSettings* CreateSettingsForProductByID(const QString& pluginID);
// Reads a whole Qt resource into new data (the caller releases it): 0, or the file error
// code of the failed open or read (then *outData stays null).
int createDataFromResource(const QString& resourcePath, CFDataRef* outData);

}  // namespace HMUtils
