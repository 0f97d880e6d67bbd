// The gallery-wrap preview warning and its "Don't show again" setting.
#include "GDGalleryWrapWarning.h"

#include <QApplication>

#include "HMUtils.h"
#include "YBPrefsEx.h"

// Warns that tiling hides the gallery-wrap wings: the static call tests both switches and the
// stored preference, then runs this box over the active window.
GDGalleryWrapWarning::GDGalleryWrapWarning(QWidget* parent)
    : ZarvoMessageBox(tr("Resize"), tr("%1 will not preview gallery wrap wings when tiling is turned on.").arg(tr("Resize")),
                      parent) {
  setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  setDefaultButton(QMessageBox::Ok);
  setIcon(QMessageBox::Information);
  setDontShowMeThisAgainVisible(true);
}

bool GDGalleryWrapWarning::WarnDisablingPreview(bool otherOn, bool turningOn) {
  if (!otherOn || !turningOn) return false;
  bool dontWarn = false;
  YBPrefsEx prefs;
  prefs.getBool(QString::fromLatin1(YBPrefsEx::kGalleryWrapPreviewDontWarn), dontWarn, false);
  if (dontWarn) return false;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: warning gallery-wrap shown"));
  GDGalleryWrapWarning box(QApplication::activeWindow());
  // The preference is written only on OK, so a tick followed by Cancel is dropped. The return
  // value tells that the box was shown, not which button closed it.
  if (box.exec() == QMessageBox::Ok)
    prefs.putBool(QString::fromLatin1(YBPrefsEx::kGalleryWrapPreviewDontWarn), box.isDontShowMeThisAgainChecked());
  return true;
}
