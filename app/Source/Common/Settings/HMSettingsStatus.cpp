// The settings store's trouble as the log reports it: a store file that could not be written, or
// that was found damaged when it was first read, each logged once with the file's name.
#include <QSettings>

#include "HMSettings.h"
#include "KTZSettings.h"
#include "QVLog.h"

namespace {

const char* SettingsStatusName(QSettings::Status status) {
  switch (status) {
    case QSettings::NoError:
      return "NoError";
    case QSettings::AccessError:
      return "AccessError";
    case QSettings::FormatError:
      return "FormatError";
  }
  return "unknown";
}

}  // namespace

void HMSettings::syncStore() {
  if (!fStore) return;
  fStore->sync();
  const QSettings::Status status = fStore->status();
  if (status == QSettings::NoError || fStoreWriteFailureLogged) return;
  // A damaged file stays damaged until it is written whole: the read check has said so already.
  if (status == QSettings::FormatError && fStoreDamageLogged) return;
  fStoreWriteFailureLogged = true;
  QVLogUTF8("settings: the store %s could not be written (%s); changes stay in memory for this run\n",
            fStore->fileName().toUtf8().constData(), SettingsStatusName(status));
}

void HMSettings::checkStoreRead() {
  if (!fStore || fStoreDamageLogged || fStore->status() != QSettings::FormatError) return;
  fStoreDamageLogged = true;
  QVLogUTF8("settings: the store %s is damaged (%s); what could not be read takes its default\n",
            fStore->fileName().toUtf8().constData(), SettingsStatusName(QSettings::FormatError));
}
