// The preset manager's set-up from a product or from paths, the class-wide values, and how
// category and preset names become folder and file paths (legal names, favourites redirection).
#include "QVPresetManager.h"

#include <cstdarg>
#include <cstdlib>
#include <string>

#include "BaseCF.h"
#include "BaseFileMgrUtil.h"
#include "QVDir.h"
#include "QVFile.h"
#include "QVFileMgr.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVSystem.h"

const CFStringRef QVPresetManager::kExclusionFile = CFSTR("__exclude");
QVPresetSortCallback QVPresetManager::mPresetSortCallback = nullptr;
QVString QVPresetManager::sMyFavorites("Favorites");
QVString QVPresetManager::sZarvoFavorites("zarvo Favorite Looks");

QVPresetFactory::~QVPresetFactory() = default;

namespace {

const CFStringRef kSource = CFSTR("QVPresetManager");

// The file-system path of a URL, empty when it has none.
QVString PathOf(CFURLRef url) {
  std::string path;
  if (!url || !BaseURLToPath(url, &path)) return QVString("");
  return QVString(path.c_str());
}

// A new URL of the file's path, or null.
CFURLRef CreateURLOfFile(const QVFile* file) {
  if (!file) return nullptr;
  char* path = file->filename().utf8Copy();
  CFURLRef url = path ? BaseCreateURLFromPath(path, false) : nullptr;
  free(path);
  return url;
}

}  // namespace

void QVPresetManager::LogMessage(int level, CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  CFHolder<CFStringRef> text(CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, format, args));
  va_end(args);
  if (text) QVLogWithParams(level, kSource, 0, CFSTR("%@"), text.get());
}

// ---- construction and set-up ----

QVPresetManager::QVPresetManager() = default;

QVPresetManager::QVPresetManager(__QVProduct* product, bool user) : QVPresetManager() { initialize(product, user); }

QVPresetManager::QVPresetManager(__QVProduct* product, QVPresetManagerType type) : QVPresetManager() {
  initialize(product, type);
}

QVPresetManager::QVPresetManager(const QVString& moduleDataPath, const QVString& presetFolderName,
                                 const QVString& fileExtension)
    : QVPresetManager() {
  initialize(moduleDataPath, presetFolderName, fileExtension);
}

QVPresetManager::~QVPresetManager() = default;

void QVPresetManager::setPresetSortCallback(QVPresetSortCallback callback) { mPresetSortCallback = callback; }

void QVPresetManager::initialize(__QVProduct* product, bool user) {
  initialize(product, user ? kQVPresetManagerUser : kQVPresetManagerShared);
}

void QVPresetManager::initialize(__QVProduct* product, QVPresetManagerType type) {
  // Whatever was set before is dropped: a failed set-up leaves a manager that does nothing.
  fModuleDataPath = QVString("");
  fUserDataPath = QVString("");
  fPresetFolderName = QVString("");
  fUseCategoryExclusion = true;
  fType = type;
  if (!product || type < kQVPresetManagerUser || type > kQVPresetManagerFactory) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFStringRef ext = QVProductGetPresetExt(product);
  QVString extension(ext ? ext : CFSTR(""));

  bool userScope = type == kQVPresetManagerUser;
  QVProductSupportType support = kQVProductSupportPresets;
  if (type == kQVPresetManagerFavorites) support = kQVProductSupportFavorites;
  if (type == kQVPresetManagerFactory) support = kQVProductSupportFactoryPresets;

  CFURLRef found = nullptr;
  int err = QVProductGetSupportURLCopy(product, userScope, support, nullptr, false, &found);
  CFHolder<CFURLRef> url(found);
  if (err || !url) {
    QVLogWithParams(1, kSource, err,
                    CFSTR("initialize: Could not get support URL for product: %@, user: %s, supportType: %d"),
                    QVProductGetName(product), userScope ? "true" : "false", static_cast<int>(support));
    return;
  }
  CFHolder<CFURLRef> parent(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url.get()));
  CFHolder<CFStringRef> folder(CFURLCopyLastPathComponent(url.get()));
  if (!parent || !folder) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return;
  }
  initialize(PathOf(parent.get()), QVString(folder.get()), extension);

  if (type != kQVPresetManagerFavorites) return;
  CFURLRef dataFound = nullptr;
  err = QVProductGetSupportURLCopy(product, true, kQVProductSupportData, nullptr, false, &dataFound);
  CFHolder<CFURLRef> data(dataFound);
  if (err || !data) {
    QVLogWithParams(1, kSource, err,
                    CFSTR("initialize: Could not get support url for product: %@, user: true, supportType: %d"),
                    QVProductGetName(product), static_cast<int>(kQVProductSupportData));
  } else {
    fUserDataPath = PathOf(data.get());
    QVDir userData(fUserDataPath);
    QVDir favorites(fUserDataPath, QVString(kQVProductFavorites), QVString(""));
    if (!favorites.exists() && !userData.mkdir(QVString(kQVProductFavorites)))
      LogMessage(0, CFSTR("initialize: Could not create '%@' directory '%@'"), kQVProductFavorites,
                 fUserDataPath.toCFString());
  }
  sMyFavorites = QVString(QVLocaleGetString(CFSTR("Favorites")));
  sZarvoFavorites = QVString(QVLocaleGetString(CFSTR("zarvo Favorite Looks")));
}

void QVPresetManager::initialize(const QVString& moduleDataPath, const QVString& presetFolderName,
                                 const QVString& fileExtension) {
  fModuleDataPath = moduleDataPath;
  fUseCategoryExclusion = true;
  fFileExtension = fileExtension;
  if (fileExtension.indexOf(static_cast<UniChar>('.')) < 0) {
    fFileExtension = QVString(".");
    fFileExtension += fileExtension;
  }
  fPresetFolderName = presetFolderName;
  fCategoryImageExtension = QVString(".png");
  if (!IsUsable()) {
    // Without both a folder and a name there is no tree to work in, never one below "/".
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  QVDir preset(fModuleDataPath, fPresetFolderName, QVString(""));
  if (!preset.exists() && !QVDir(fModuleDataPath).mkdir(fPresetFolderName))
    LogMessage(0, CFSTR("initialize: Could not create '%@' directory in '%@'"), fPresetFolderName.toCFString(),
               fModuleDataPath.toCFString());
}

// ---- names and places ----

bool QVPresetManager::IsUsable() const { return !fModuleDataPath.isEmpty() && !fPresetFolderName.isEmpty(); }

bool QVPresetManager::MakeLegalName(const QVString& name, QVString* out) {
  CFStringRef text = name.toCFString();
  // A separator would make the name a path: refused, not mended. The legal name must then be
  // one name ("" for a name of full stops, or one holding NUL, is refused as well).
  bool refused = !text || CFStringGetLength(text) == 0 || name.indexOf(static_cast<UniChar>('/')) >= 0;
  if (!refused) {
    CFHolder<CFStringRef> legal(QVFileMgrCreateLegalFileName(text));
    std::string utf8;
    refused = !legal || !BaseStringToUTF8(legal.get(), &utf8) || !BaseIsSingleName(utf8);
    if (!refused) *out = QVString(legal.get());
  }
  if (refused) QV_LOG_EVENT(kQVResultBadParam);
  return !refused;
}

bool QVPresetManager::ResolvePlace(const QVString& category, bool redirect, Place* out) const {
  if (!IsUsable()) return false;
  out->base = fModuleDataPath;
  out->folder = fPresetFolderName;
  out->category = QVString("");
  if (redirect && fType == kQVPresetManagerFavorites) {
    // Favourites are files directly in a "Favorites" folder: the user's own, or the shared
    // one (this manager's preset folder) for a category naming "zarvo".
    if (!category.isEmpty() && !category.contains(QVString("zarvo"))) {
      if (fUserDataPath.isEmpty()) return false;
      out->base = fUserDataPath;
      out->folder = QVString(kQVProductFavorites);
    }
    return true;
  }
  return category.isEmpty() || MakeLegalName(category, &out->category);
}

QVFile* QVPresetManager::CreateFileAt(const QVString& category, const QVString& name, bool redirect,
                                      const QVString& extension) const {
  Place place;
  QVString legal;
  if (!ResolvePlace(category, redirect, &place) || !MakeLegalName(name, &legal)) return nullptr;
  return new QVFile(place.base, place.folder, place.category, legal, extension);
}

QVFile* QVPresetManager::createQVFile(const QVString& category, const QVString& name) const {
  return CreateFileAt(category, name, true, fFileExtension);
}

CFURLRef QVPresetManager::copyPresetURL(const QVString& category, const QVString& name) const {
  QVFile* file = CreateFileAt(category, name, true, fFileExtension);
  CFURLRef url = CreateURLOfFile(file);
  delete file;
  return url;
}

CFURLRef QVPresetManager::getCategoryImagePath(const QVString& category, const QVString& name) const {
  QVFile* file = CreateFileAt(category, name, false, fCategoryImageExtension);
  CFURLRef url = CreateURLOfFile(file);
  delete file;
  return url;
}

bool QVPresetManager::categoryExists(const QVString& category) const {
  Place place;
  return ResolvePlace(category, false, &place) && QVDir(place.base, place.folder, place.category).exists();
}

bool QVPresetManager::presetExists(const QVString& category, const QVString& name) const {
  QVFile* file = CreateFileAt(category, name, false, fFileExtension);
  bool found = file && file->exists();
  delete file;
  return found;
}

int QVPresetManager::launchFileBrowser() const {
  if (!IsUsable()) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  return QVUtilsLaunchFileBrowserAtLocation(QVDir(fModuleDataPath, fPresetFolderName, QVString("")).getPath());
}
