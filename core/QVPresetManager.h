// QVPresetManager: one product's tree of preset files of one kind: categories as sub-folders,
// presets as XML property-list files, favourites, hidden categories and a process-wide sort.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>
#include <deque>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVString.h"

class QVFile;
class QVPreset;

// Which folder of a product a manager looks after; kQVPresetManagerPaths marks a manager made
// from explicit paths or by the default constructor.
typedef int32_t QVPresetManagerType;
enum : int32_t {
  kQVPresetManagerPaths = -1,
  kQVPresetManagerUser = 0,       // user presets (user scope, support type 3)
  kQVPresetManagerShared = 1,     // shared presets (shared scope, support type 3)
  kQVPresetManagerFavorites = 2,  // favourites (shared scope, support type 15)
  kQVPresetManagerFactory = 3     // factory presets (shared scope, support type 10)
};

// Makes empty presets of one kind; the module deliverables provide the factories.
// The destructor is defined in the library: it anchors the class's virtual table and type
// information there, so every deliverable shares the exported ones however much is inlined.
class QV_EXPORT QVPresetFactory {
 public:
  virtual ~QVPresetFactory();
  virtual QVPreset* create() = 0;  // a new empty preset, or null
};

using QVPresetList = std::deque<QVPreset*>;
// Takes the preset names of a category in name order and answers them in the order to show.
using QVPresetSortCallback = QVStringList (*)(const QVStringList& names);

// Layout: <module data path>/<preset folder>/<category>/<name><extension>, with presets outside
// any category directly in the preset folder (category ""). Preset and category names become
// file names only through QVFileMgrCreateLegalFileName; "", ".", ".." and names holding "/" are
// refused (false, null or an empty list; 1005 logged). A manager whose folders were not found
// (empty module data path or preset folder name) does nothing and answers empty results.
// A favourites manager (type 2) reads a category without "zarvo" in its name from the user's
// own "Favorites" folder and every other category from its shared preset folder.
// Not thread-safe: one thread at a time per manager; the static values are set at start-up.
class QV_EXPORT QVPresetManager : public CBaseCore {
 public:
  static const CFStringRef kExclusionFile;          // "__exclude": a category holding it is hidden
  static QVPresetSortCallback mPresetSortCallback;  // null at start
  static QVString sMyFavorites;                     // "Favorites", localised by a favourites manager
  static QVString sZarvoFavorites;                  // "zarvo Favorite Looks", localised likewise

  QVPresetManager();  // type -1, empty paths: does nothing until initialised
  QVPresetManager(struct __QVProduct* product, bool user);
  QVPresetManager(struct __QVProduct* product, QVPresetManagerType type);
  QVPresetManager(const QVString& moduleDataPath, const QVString& presetFolderName, const QVString& fileExtension);
  ~QVPresetManager() override;

  // From a product: the support folder of the type (0 to 3); another type or a null product
  // is refused and, like a folder that cannot be found, leaves the paths empty.
  void initialize(struct __QVProduct* product, QVPresetManagerType type);
  void initialize(struct __QVProduct* product, bool user);  // type 0 when user, else 1
  // From paths: an extension without "." is stored as "." + extension; the preset folder is
  // created when missing. An empty module data path or folder name leaves the manager unset.
  void initialize(const QVString& moduleDataPath, const QVString& presetFolderName, const QVString& fileExtension);

  QVPresetManagerType getType() const { return fType; }
  QVString getModuleDataPath() const { return fModuleDataPath; }
  QVString getPresetFolderName() const { return fPresetFolderName; }
  QVString getFileExtension() const { return fFileExtension; }
  void setUseCategoryExclusionList(bool use) { fUseCategoryExclusion = use; }
  bool useCategoryExclusionList() const { return fUseCategoryExclusion; }
  static void setPresetSortCallback(QVPresetSortCallback callback);

  // ---- listing ----
  // Sub-folders of the preset folder in name order (a favourites manager: sMyFavorites, then
  // sZarvoFavorites when the shared folder holds a file), less the hidden ones.
  QVStringList getCategories() const;
  // Preset names of a category's files in name order, then through the sort callback if set.
  QVStringList getPresets(const QVString& category) const;
  // The same names ordered by their stored "sortOrder" (equal values keep name order); files
  // that give no dictionary are left out.
  QVStringList getPresetsByCustomSortOrder(const QVString& category) const;
  // "Warm.Tone.QVEffects" gives "Warm.Tone": a file is a preset when the last "."-piece of its
  // name equals the last piece of the extension.
  QVStringList presetNamesFromFileNames(const QVStringList& fileNames) const;
  // The categories whose folder holds a file named "__exclude"; empty while the flag is off.
  QVStringList buildCategoryExclusionList(const QVStringList& categories) const;
  bool categoryExists(const QVString& category) const;
  bool presetExists(const QVString& category, const QVString& name) const;
  // New URLs (the caller releases them), or null: <category>/<name>.png whether or not it
  // exists, and the preset file (favourites redirected).
  CFURLRef getCategoryImagePath(const QVString& category, const QVString& name) const;
  CFURLRef copyPresetURL(const QVString& category, const QVString& name) const;
  // The favourites become the preset names of the preset folder's own files, in name order.
  void loadFavorites();
  bool checkFavorites(const QVString& name) const;  // case-sensitive, canonical forms equal

  // ---- loading and storing ----
  // A preset made by the factory and filled from its file; null when the file is missing (no
  // message) or does not load (logged). The caller frees presets with releasePreset.
  QVPreset* loadPreset(const QVString& category, QVPresetFactory* factory, const QVString& name) const;
  QVPresetList loadCategory(QVPresetFactory* factory, const QVString& category) const;
  QVPresetList loadCategoryByCustomSortOrder(QVPresetFactory* factory, const QVString& category) const;
  QVPreset* load(QVFile& file, QVPresetFactory* factory) const;
  // Writes the preset's data as XML property-list text (with its DOCTYPE) to <category>/<the
  // preset's name><extension>, replacing the file whole (temporary file, then rename).
  bool savePreset(const QVString& category, QVPreset* preset);
  // Loads the old preset, saves it under the new name and removes the old file. Old and new
  // names that are one file (a case-only change on a case-insensitive volume) end as the one
  // new file; a new name that is another existing preset is refused. On failure the old file
  // stays.
  bool renamePreset(const QVString& category, const QVString& oldName, const QVString& newName,
                    QVPresetFactory* factory);
  bool deletePreset(const QVString& category, const QVString& name);
  bool addCategory(const QVString& category);     // "" is refused
  bool deleteCategory(const QVString& category);  // its files, then the folder; "" is refused
  static void releasePreset(QVPreset* preset);    // the preset's deletePreset; null ignored
  static void releasePresetList(QVPresetList& list);
  // A new QVFile of the preset file (favourites redirected), or null; the caller deletes it.
  QVFile* createQVFile(const QVString& category, const QVString& name) const;
  // The file's property-list dictionary (mutable containers), or null; the caller releases it.
  CFMutableDictionaryRef createDictionary(QVFile& file) const;
  // The whole file in a new zero-filled buffer (free it) of *outSize bytes; true when all of
  // it was read. After a short read the partly filled buffer is handed on all the same.
  bool read(QVFile& file, uint8_t** outBytes, uint64_t* outSize) const;
  bool write(QVFile& file, const void* bytes, uint64_t size) const;  // true when all was written
  // Opens the preset folder in the file manager; the launcher's result, 1001 when unset.
  int launchFileBrowser() const;

 private:
  // Where a category's presets lie: <base>/<folder>/<category>.
  struct Place {
    QVString base, folder, category;
  };
  bool IsUsable() const;
  bool ResolvePlace(const QVString& category, bool redirect, Place* out) const;
  QVFile* CreateFileAt(const QVString& category, const QVString& name, bool redirect, const QVString& extension) const;
  QVStringList ListFiles(const Place& place) const;
  bool StoredSortOrder(const QVString& category, const QVString& name, int* outOrder) const;
  QVPresetList LoadNamed(QVPresetFactory* factory, const QVString& category, CFStringRef plainFormat,
                         CFStringRef categoryFormat) const;
  static bool IsSameFile(const QVFile& a, const QVFile& b);
  bool ReplaceSameFile(const QVString& category, QVPreset* preset, const QVFile& oldFile);
  static bool MakeLegalName(const QVString& name, QVString* out);
  static void LogMessage(int level, CFStringRef format, ...);

  QVPresetManagerType fType = kQVPresetManagerPaths;
  QVString fModuleDataPath;
  QVString fUserDataPath;
  QVString fPresetFolderName;
  QVString fFileExtension;
  QVString fCategoryImageExtension;
  QVStringList fFavorites;
  bool fUseCategoryExclusion = true;
};
