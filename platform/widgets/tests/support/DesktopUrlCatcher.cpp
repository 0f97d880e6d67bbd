// Catches the desktop's URL openings for one scheme.
#include "DesktopUrlCatcher.h"

#include <QDesktopServices>

namespace widgettest {

DesktopUrlCatcher::DesktopUrlCatcher(const QString& scheme) : fScheme(scheme) {
  QDesktopServices::setUrlHandler(fScheme, this, "open");
}

DesktopUrlCatcher::~DesktopUrlCatcher() { QDesktopServices::unsetUrlHandler(fScheme); }

void DesktopUrlCatcher::open(const QUrl& url) { opened << url; }

}  // namespace widgettest
