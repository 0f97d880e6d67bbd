// The settings reset offered when Shift, Alt or Meta is held at launch: reset everything,
// restore a backup, delete the settings only, or cancel. Both resets also forget the stored
// sign-in (the settings' reset removes it from the credential store).
#include <QDir>
#include <QLocale>
#include <QPushButton>

#include "HMApplication.h"
#include "HMHostConfig.h"
#include "HMLaunchServices.h"
#include "HMMainWindow.h"
#include "HMRestore.h"
#include "HMSettings.h"
#include "QVCoreTypes.h"
#include "QVFileMgr.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// One folder name inside the application-data folder: never empty, a path or "." / "..",
// which would reach the folder itself or beyond it.
bool IsOneLegalFolderName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..") && !name.contains(QChar(0));
}

// Takes out one store's folder below the given one. Nothing is returned: a refused name or a
// failed deletion only reaches the log, so the caller goes on to the next store.
void DeleteDatastore(const QString& folder, const QString& name) {
  if (!IsOneLegalFolderName(name)) {
    QVLogUTF8("Resetting Application: no store folder named \"%s\" is deleted\n", name.toUtf8().constData());
    return;
  }
  // A URL that can't be made counts as a bad parameter, so it is logged below like any other
  // failure and the delete call never sees a null.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(QDir(folder).filePath(name), true)));
  const int result = url.get() ? QVFileMgrDeleteFolder(url.get()) : kQVResultBadParam;
  if (result != 0 && result != kQVResultCancelled) QVLogEvent(result, __FILE__, __LINE__);
}

}  // namespace

// Called from the launch before the main window is shown. The box only picks a branch; each branch
// does its own work, and nothing tells the caller which one ran.
void HMApplication::clearSettings() {
  const QString product = HMHostConfig::sharedInstance()->productName();
  ZarvoMessageBox box(product, tr("Delete Settings?"), fMainWindow, false);
  box.setInformativeText(
      tr("Are you sure you want to delete the %1 settings file? This will reset your preferences to the default.")
          .arg(product));
  // The standard buttons are used for their codes, with new texts put on them. The switch below
  // reads the codes: Yes is the full reset, Apply the backup, No the settings alone. Changing a
  // button here means changing its case there.
  box.addButton(QMessageBox::Yes)->setText(tr("Reset %1").arg(product));
  box.addButton(QMessageBox::Cancel)->setText(tr("Cancel"));
  box.addButton(QMessageBox::Apply)->setText(tr("Restore Backup"));
  box.addButton(QMessageBox::No)->setText(tr("Delete Settings"));
  // Cancel answers both Enter and Escape, so a key pressed without reading changes nothing.
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      // Only the full reset asks a second time, as it also deletes databases. Any answer but Ok
      // ends here with everything untouched.
      if (ZarvoMessageBox::question(&box, tr("Confirm Reset"),
                                    tr("Resetting Lumora will remove your local databases and trigger a migration from "
                                       "the previous version of the application if installed. This cannot be undone."),
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        resetApp();
      break;
    case QMessageBox::Apply:
      HMRestore::restore(fMainWindow);
      break;
    case QMessageBox::No:
      HMSettings::sharedInstance()->reset();
      break;
    default:
      break;
  }
}

void HMApplication::resetApp() {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  const QString folder =
      QVQtPathUtils::getUserAppDataPathForProduct(key ? QVProductGetProduct(key, nullptr) : nullptr).path();
  QVLogUTF8("Resetting Application.\n");

  // The locale is set for the process before the settings and the translations follow. Without
  // group separators a number such as 1234 is written "1234", not "1,234".
  QLocale english(QLocale::English, QLocale::AnyScript, QLocale::AnyTerritory);
  english.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(english);
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setLanguage(QLocale::English, true);
  settings->setToolWellButtonLabelsVisible(true);
  QVLocaleSetDefaultLanguageCode(CFSTR("en"));
  HMLaunchServices::initializeLocale(fLanguageFlags, this);

  settings->reset();

  // An empty folder would turn the store names into relative paths, and the deletions would look
  // in the working directory. The language and settings are already reset by then.
  if (folder.isEmpty()) return;
  DeleteDatastore(folder, QString::fromUtf8(kExploreServiceDatastoreName));
  // This name is asked for at run time, while its neighbours are constants, so the name check in
  // DeleteDatastore matters most here.
  DeleteDatastore(folder, HMLaunchServices::cloudDatastoreName());
  DeleteDatastore(folder, QString::fromUtf8(kNDServiceDatastoreName));
}
