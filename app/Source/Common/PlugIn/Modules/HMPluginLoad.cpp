// Loading a module bundle: its two entry points, its interface version and its description.
#include <CoreFoundation/CFURL.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "HMPlugin.h"
#include "KTZPluginInterface.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
using HMPluginCreateInstanceProc = KTZPluginInterface* (*)();
using HMPluginGetAPIVersionProc = int (*)();

QString HMPluginLoadText(const char* text) { return QCoreApplication::translate("HMPlugin", text); }

// Looks an entry point up in whichever form was loaded; null when it is missing.
void* HMPluginLoadSymbol(CFBundleRef bundle, void* library, const char* name) {
  // The Ref keeps the CFString alive for the look-up and releases it on return.
  QVQtCF::Ref<CFStringRef> symbol(QVQtCF::createString(QString::fromLatin1(name)));
  // Starts null and the look-ups' results are not used, so a null pointer is the one sign of a
  // missing entry point.
  void* function = nullptr;
  if (bundle)
    QVProcessGetFunctionPointForName(bundle, symbol.get(), &function);
  else if (library)
    QVProcessGetDylibFunctionPointForName(library, symbol.get(), &function);
  return function;
}
}  // namespace

// Works as a chain in which each step runs only while result is 0: load the code, compare
// versions, make the instance, read its description, check its id. Success ends in loadInternal(),
// whose code is then the answer; a refusal before that is logged with the path.
int HMPlugin::load(const QFileInfo& file, QString& message) {
  const QString path = file.absoluteFilePath();
  int result = 0;
  void* create = nullptr;
  void* version = nullptr;
  if (!file.isAbsolute()) {
    // Relative paths depend on the working folder: never loaded.
    result = kQVResultBadParam;
    message = HMPluginLoadText("An error (%1) occurred loading the plugin:\n\n%2").arg(result).arg(file.filePath());
  } else {
    result = loadBundleCode(path, file.isDir(), &create, &version, message);
  }
  if (result == 0) {
    // The version is asked before CreateInstance is called: calls through KTZPluginInterface only
    // work when host and module agree on its layout, so a module with another version never gets
    // to make an object. The match must be exact, newer or older alike.
    fAPIVersion = reinterpret_cast<HMPluginGetAPIVersionProc>(version)();
    if (fAPIVersion != kHostAPIVersion) {
      message = HMPluginLoadText(
                    "The plugin: %1 could not be loaded because the api version is %2.  The host api "
                    "version is %3")
                    .arg(path)
                    .arg(fAPIVersion)
                    .arg(kHostAPIVersion);
      result = -1;
    }
  }
  if (result == 0) {
    KTZPluginInterface* instance = reinterpret_cast<HMPluginCreateInstanceProc>(create)();
    if (!instance) {
      // A bundle that makes no module cannot be described; refused like a failed load.
      result = -1;
      message = HMPluginLoadText("An error (%1) occurred loading the plugin:\n\n%2").arg(result).arg(path);
    } else {
      // Kept in the member first, since the description is read through it into fInfo, which the
      // id check below then relies on.
      fInstance = instance;
      result = fInstance->info(fInfo);
    }
  }
  if (result == 0 && fInfo.pluginID.isEmpty()) {
    // arg() fills the lowest-numbered marker present, so the lone %2 takes the path.
    message = HMPluginLoadText("The plugin: %2 could not be loaded because no plugin id was supplied.").arg(path);
    result = -1;
  }
  if (result == 0) return loadInternal();
  QVQtCF::Ref<CFStringRef> pathText(QVQtCF::createString(path));
  QVLogWithParams(1, CFSTR("HMPlugin::load()"), result, CFSTR("%@"), pathText.get());
  return result;
}

// A folder is loaded as a framework into fBundle, a plain file as a dynamic library into fLibrary,
// so one call fills only one of them and the symbol look-up picks its way by which is set. The
// caller may use *create and *version only after a 0, as *create is already set when GetAPIVersion
// turns out to be missing.
int HMPlugin::loadBundleCode(const QString& path, bool isBundleFolder, void** create, void** version,
                             QString& message) {
  fBundlePath = path;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path, isBundleFolder)));
  // A path that gives no URL is refused here, before either loader is called with it.
  int result = url.get() ? 0 : kQVResultBadParam;
  if (result == 0)
    result = isBundleFolder ? QVProcessLoadFramework(url.get(), &fBundle) : QVProcessLoadDylib(url.get(), &fLibrary);
  if (result != 0) {
    message = HMPluginLoadText("An error (%1) occurred loading the plugin:\n\n%2").arg(result).arg(path);
    return result;
  }
  *create = HMPluginLoadSymbol(fBundle, fLibrary, "CreateInstance");
  if (!*create) {
    message = HMPluginLoadText("The plugin: %1 could not be loaded because the call CreateInstance could not be found.")
                  .arg(path);
    return -1;
  }
  *version = HMPluginLoadSymbol(fBundle, fLibrary, "GetAPIVersion");
  if (!*version) {
    message = HMPluginLoadText("The plugin: %1 could not be loaded because the call GetAPIVersion could not be found.")
                  .arg(path);
    return -1;
  }
  return 0;
}
