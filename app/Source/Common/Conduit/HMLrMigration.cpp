// The placeholder conversion of a host catalogue's develop settings.
#include "HMLrMigration.h"

#include "QVLog.h"
#include "QVNDPresetWrapper.h"

HMLrMigration::~HMLrMigration() {
  if (settings) settings->Release();
}

void HMLrMigration::setStackController(PCStackDocCtrlr* stack) { (void)stack; }

int HMLrMigration::migrateLrPhoto(const QVQtPath& path, int threads, bool match, QVProgressRef progress,
                                  const QString& identifier) {
  (void)progress;
  sCalls << QStringLiteral("%1|%2|%3|%4").arg(path.path()).arg(threads).arg(match ? 1 : 0).arg(identifier);
  if (sResult != 0) {
    QVLogWithParams(1, CFSTR("HMLrMigration"), sResult, CFSTR("HMLrMigration not built"));
    return sResult;
  }
  if (sSettings) sSettings->AddRef();
  if (settings) settings->Release();
  settings = sSettings;
  return 0;
}
