// Screen colour profiles and the colour-profile choosers of dialogs: filling, finding,
// and importing a profile picked through the chooser's import entry.
#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

#include "HMChooser.h"
#include "HMScreenProfile.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVDevivIzuvara.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {

// The sync connection's codes for a colour profile: the user's own content, a profile.
constexpr int32_t kSyncLocationUser = 2;
constexpr int32_t kSyncAssetTypeColorProfile = 11;
constexpr int32_t kDisplayProfileType = 1;

// Releases the description on every way out of the scope that holds it. Do not copy a filled
// holder: both copies would release the same description.
struct ProfileDescHolder {
  QVColorProfileDescRef desc = nullptr;
  ~ProfileDescHolder() {
    if (desc) QVColorProfileDescRelease(desc);
  }
};

// The screen's profile registered under its display name: 0 and the name ("" without one).
int registerScreenProfile(QWidget* widget, QString& name) {
  const QByteArray icc = HMScreenProfile::iccProfileForScreen(HMScreenProfile::screenOfWidget(widget));
  if (icc.isEmpty()) return 0;
  QVColorProfileRef profile = QVColorProfileCreate();
  if (!profile) return kQVResultNotCreated;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(icc));
  int code = QVColorProfileSetICCData(profile, data.get());
  // Every path after the creation runs down to the single release below, with the first failing
  // code kept as the result.
  if (code == 0) {
    QVQtCF::Ref<CFStringRef> displayName(QVColorProfileGetDisplayNameCopy(profile));
    name = QVQtCF::toQString(displayName.get()).trimmed();
    if (!name.isEmpty()) code = QVColorRegisterProfile(displayName.get(), profile);
  }
  QVColorProfileRelease(profile);
  return code;
}

void showImportError(QWidget* dialog, const QString& text) {
  ZarvoMessageBox::critical(dialog, HMUtils::kImportColorProfileMenuItemText, text, QMessageBox::Ok);
}

// The sync connection keeps a copy of an imported profile when it is enabled: 0 or its code.
int handImportedProfileToSync(QVColorProfileDescRef desc) {
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  if (!sync || !sync->isEnabled()) return 0;
  _QVDevivIzuvaraExtraParams extra;
  extra.path = QVQtPath(QVQtCF::toQString(QVColorProfileGetPathFromDesc(desc)), false);
  extra.location = kSyncLocationUser;
  extra.assetType = kSyncAssetTypeColorProfile;
  return sync->storeExtra(extra);
}

// Test, import and hand on the chosen file: "" after any failure, which is shown and logged.
QString importProfileFile(QWidget* dialog, CFURLRef url) {
  bool valid = false;
  int code = QVColorProfileUserColorProfileValid(url, &valid);
  if (code != 0) {
    QV_LOG_EVENT(code);
    return {};
  }
  if (!valid) {
    showImportError(dialog,
                    QCoreApplication::translate(
                        "HMUtils", "The color profile is not valid (it is not in a RGB color space or corrupt."));
    return {};
  }
  ProfileDescHolder imported;
  code = QVColorProfileImportUserColorProfile(url, &imported.desc);
  // Success without a description is turned into an error, so the code below can use the
  // description without testing it again.
  if (code == 0 && !imported.desc) code = kQVResultNotCreated;
  if (code == 0) {
    code = handImportedProfileToSync(imported.desc);
    QV_LOG_EVENT(code);
  }
  if (code != 0) {
    showImportError(
        dialog,
        QCoreApplication::translate("HMUtils", "The error %1 occured while importing the color profile.").arg(code));
    QV_LOG_EVENT(code);
    return {};
  }
  return QVQtCF::toQString(QVColorProfileDescGetDisplayName(imported.desc));
}

}  // namespace

// Falls back to the sRGB name whenever the screen gives none, also on failure, so the name can be
// used while the code still tells what went wrong.
int HMUtils::GetWidgetColorProfileName(QWidget* widget, QString& name) {
  name.clear();
  const int code = registerScreenProfile(widget, name);
  QV_LOG_EVENT(code);
  if (name.isEmpty()) name = QVQtCF::toQString(kQVColorProfileDisplayNameSRGB);
  return code;
}

// On an error the profile argument is left untouched. A screen without ICC data is not an error:
// the profile is then made from the sRGB name.
int HMUtils::GetWidgetColorProfile(QWidget* widget, QVColorProfileRef& profile) {
  QString name;
  const int code = GetWidgetColorProfileName(widget, name);
  if (code != 0) return code;  // logged by the name's lookup
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  profile = QVColorProfileCreateDeviceNamed(cfName.get());
  return 0;
}

// Appends to whatever the chooser already holds and does not clear it. Each entry carries the
// profile's own display name as its data, even where the visible text is a translated one.
int HMUtils::fillColorProfilePopup(QComboBox* chooser, const QString& currentName, bool displayOnly) {
  CFArrayRef listed = nullptr;
  const int code = QVColorProfileGetICCProfilesCopy(&listed);
  // The listing may hand an array over even when it fails (no profile folders): it is ours.
  QVQtCF::Ref<CFArrayRef> profiles(listed);
  if (code != 0) return code;
  const QString proPhoto22 = QVQtCF::toQString(kQVColorProfileDisplayNameProPhoto22);
  int selected = -1;
  for (CFIndex i = 0, count = profiles ? CFArrayGetCount(profiles.get()) : 0; i < count; ++i) {
    auto desc = static_cast<QVColorProfileDescRef>(const_cast<void*>(CFArrayGetValueAtIndex(profiles.get(), i)));
    const QString displayName = QVQtCF::toQString(QVColorProfileDescGetDisplayName(desc));
    if (displayName.isEmpty()) continue;
    if (displayOnly && QVColorProfileDescGetType(desc) != kDisplayProfileType) continue;
    const QString text =
        displayName == proPhoto22 ? QCoreApplication::translate("HMUtils", "Camera Calibration Space") : displayName;
    chooser->addItem(text, displayName);
    // The index counts entries that were there before: with two existing entries, the first
    // profile added sits at 2, which is count 3 minus 1. The comparison ignores case, and the last
    // match wins.
    if (displayName.compare(currentName, Qt::CaseInsensitive) == 0) selected = chooser->count() - 1;
  }
  chooser->setCurrentIndex(selected >= 0 ? selected : 0);
  return 0;
}

// Both searches compare the visible text exactly, including case. An empty or unknown name gives
// the entry of the working colour space, or -1 when that is not listed either.
int HMUtils::findColorProfileInMenu(QComboBox* chooser, const QString& name) {
  const int index = chooser->findData(name, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0 && !name.isEmpty()) return index;
  return chooser->findData(HMSettings::sharedInstance()->workingColorSpace(), Qt::DisplayRole,
                           Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Does nothing unless the import entry was picked. Otherwise the chooser must not stay on that
// entry, so a selection is set again even when the import is cancelled or fails.
void HMUtils::checkForColorProfileImport(QWidget* dialog, QComboBox* chooser, const QString& chosenText,
                                         const QString& previousName) {
  if (chosenText != kImportColorProfileMenuItemText) return;
  const QString imported = importColorProfile(dialog);
  // Inserting and selecting below would emit the chooser's change signals and could start its
  // handlers again in the middle of this update.
  const QSignalBlocker blocker(chooser);
  auto findText = [chooser](const QString& text) {
    return chooser->findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  };
  if (!imported.isEmpty() && findText(imported) < 0) {
    const int importEntry = findText(kImportColorProfileMenuItemText);
    // The new entry goes one place ahead of the entry before the import entry: with the import
    // entry at 5 it is inserted at 4, and the import entry moves to 6. The lower bound of 1 keeps
    // the position at 0 when the import entry is first or absent.
    chooser->insertItem(std::max(importEntry, 1) - 1, QIcon(), imported, imported);
  }
  int index = -1;
  if (!imported.isEmpty()) index = findColorProfileInMenu(chooser, imported);
  // After a cancelled import the earlier choice is restored, and failing that the working colour
  // space. If neither is listed, -1 leaves the chooser without a selection.
  if (index < 0 && !previousName.isEmpty()) index = findText(previousName);
  if (index < 0) index = findText(HMSettings::sharedInstance()->workingColorSpace());
  chooser->setCurrentIndex(index);
}

// Empty when the user cancels, when no URL can be made from the path, or when the import fails;
// the caller cannot tell these apart.
QString HMUtils::importColorProfile(QWidget* dialog) {
  const QString path =
      HMChooser::getOpenFileName(dialog, kImportColorProfileMenuItemText, QString(),
                                 QCoreApplication::translate("HMUtils", "Color Profiles (*.icc *.icm)"));
  if (path.isEmpty()) return {};
  QVQtCF::Ref<CFURLRef> url(QVFileMgrCreateFileSystemRepresentation(path.toUtf8().constData(), false));
  if (!url) return {};
  return importProfileFile(dialog, url.get());
}
