// The helpers of HMUtils that the bottom of the application (the edition's configuration, the
// settings store) stands on: a product's settings store and a resource's bytes. HMUtils.h includes it.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>
#include <QtGlobal>

class KTZSettings;

namespace HMUtils {

// A new store (the caller deletes it) for the product named by key: native format, user
// scope, organisation HMConstants::kDomain, the product's preference name. Null when the
// registry has no such product. version: the product of that version (empty: this one).
KTZSettings* CreateSettingsForProduct(const QString& productKey, const QString& version = QString());
// The same by module id; the local-adjustments personality uses the effects product's store.
KTZSettings* CreateSettingsForProductByID(const QString& pluginID);
// Reads a whole Qt resource or regular file into new data (the caller releases it): 0, or the
// file error code (then *outData stays null): OpenError also for a link, a FIFO, a device or
// a folder, ResourceError for more than kMaxResourceBytes. Its callers read descriptors and
// small resources.
constexpr qint64 kMaxResourceBytes = 64 * 1024 * 1024;
int createDataFromResource(const QString& resourcePath, CFDataRef* outData);

}  // namespace HMUtils
