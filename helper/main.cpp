// ZelkHelper's entry point: the bundle information it carries, the application object, and the
// event loop. A helper whose start-up failed ends at once with a non-zero status.
#include <QCoreApplication>

#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFDictionary.h>

#include "QVLog.h"
#include "QVProcess.h"
#include "ZelkHelperApp.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QVProcessInit();
  // The application's product as its edition names it (its folders are "Zelk Lumora 2023").
  const void* keys[] = {CFSTR("ZelkProductID"), CFSTR("CFBundleShortVersionString"), CFSTR("CFBundleIdentifier")};
  const void* values[] = {CFSTR("Zelk Lumora"), CFSTR(ZELK_BUNDLE_SHORT_VERSION), CFSTR("com.tesquali.ZelkHelper")};
  CFDictionaryRef info = CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks,
                                            &kCFTypeDictionaryValueCallBacks);
  CFBundleSetMainBundleInfo(info);
  CFRelease(info);
  int status = 0;
  {
    ZelkHelperApp helper;
    if (helper.startupResult() != 0) {
      QVLogWithParams(1, CFSTR("Zelk Helper"), helper.startupResult(), CFSTR("Start-up failed; the helper ends"));
      status = 1;
    } else {
      status = application.exec();
    }
  }
  return status;
}
