// The publishing sign-in record, kept in the user's credential store (moved there from the
// settings file when an older run left it there), and the backup preferences.
#include "CredentialStore.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "KTZSettings.h"
#include "QVProduct.h"
#include "QVQtCF.h"

HM_SETTINGS_BACKUP_DIRECT_KEYS(HM_DEFINE_DIRECT)

namespace {

const QString kSignInItem = QStringLiteral("SmugMugAuth");

}  // namespace

// Files of the file backend lie in "<config home>/<domain>/credentials".
CredentialStore HMSettings::credentialStore() {
  QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
  const QString service = product ? QVQtCF::toQString(QVProductGetPrefName(product)) : QString();
  return CredentialStore(service, KTZSettings::StoreFolder(), HMConstants::kDomain + QStringLiteral("/credentials"));
}

QByteArray HMSettings::getSmugMugAuth() {
  CredentialStore credentials = credentialStore();
  CredentialStore::ReadResult stored = credentials.read(kSignInItem);
  if (stored.code == 0) return stored.bytes;
  if (!fStore || !fStore->contains(kSignInItem)) return QByteArray();
  // A record an older run kept in the settings file: into the credential store, and out of
  // the file only once it is stored there.
  const QByteArray record = fStore->value(kSignInItem).toByteArray();
  if (credentials.write(kSignInItem, record) == 0) {
    fStore->remove(kSignInItem);
    syncStore();
  }
  return record;
}

void HMSettings::setSmugMugAuth(const QByteArray& record) {
  CredentialStore credentials = credentialStore();
  if (record.isEmpty()) {
    credentials.remove(kSignInItem);
    // A sign-out also drops a copy an older run left in the settings file, which the next
    // read would otherwise move back.
    if (fStore && fStore->contains(kSignInItem)) {
      fStore->remove(kSignInItem);
      syncStore();
    }
  } else
    credentials.write(kSignInItem, record);
}

QVQtPath HMSettings::backupLocation() const {
  QVQtPath path;
  if (readBookmark("BackupLocation", path) != 0) return QVQtPath();
  return path;
}

void HMSettings::setBackupLocation(const QVQtPath& path) { writeBookmark("BackupLocation", path); }

QVQtPath HMSettings::lastBackupLocation() const {
  QVQtPath path;
  if (readBookmark("LastBackupLocation", path) != 0) return QVQtPath();
  return path;
}

void HMSettings::setLastBackupLocation(const QVQtPath& path) { writeBookmark("LastBackupLocation", path); }
