// One pass over a preset package: each folder entry gives the files after it their place (the
// table of folder names), each file entry is checked, extracted through a private staging folder
// and renamed into the user's extras, or gathered for the preset store, which takes them at the end.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include "QVZip.h"

class HMPresetPkgWalk {
 public:
  // A walk of the package at path into the user's extras under extrasRoot.
  HMPresetPkgWalk(const QString& path, const QString& extrasRoot);
  ~HMPresetPkgWalk();
  HMPresetPkgWalk(const HMPresetPkgWalk&) = delete;
  HMPresetPkgWalk& operator=(const HMPresetPkgWalk&) = delete;

  // Installs what the package holds: 0; 1005 for a package that is not a readable zip archive or
  // is too large or of too many entries (nothing installed); 1003 when the staging folder cannot
  // be made; the preset store's code when it fails.
  int run();
  // The files installed (extras stored, presets and previews taken in by the store).
  int installed() const { return fInstalled; }
  // What was not installed, "ENTRY: why", in the archive's order (the store's refusals last).
  const QStringList& notInstalled() const { return fNotInstalled; }

  // What a folder entry makes of the files that follow it.
  enum class Role {
    kNone,        // not a folder this program reads: its files are passed over
    kFiles,       // files of a kind this program has no place for (film grains, toner presets ...)
    kCategories,  // a kind's folder whose sub-folders are categories (LUTs, brushes ...)
    kCategory,    // a category of such a kind: its files are installed
    kSizes,       // a kind's folder of categories with "Large" and "Small" folders (borders ...)
    kSizeCategory,
    kSize,        // "Large" or "Small" under a category: its files are installed
    kRaw,         // presets for the preset store
    kProducts,    // "global" or "user": product folders
    kProduct,     // one product's folders
    kProductEnded,  // a folder a product does not have: the rest of that product is passed over
  };
  struct Folder {
    QString prefix;  // the folder entry's full name, with its trailing "/"
    Role role = Role::kNone;
    QString kind;      // the extras folder ("Borders") or the kind's name for kFiles
    QString category;  // kCategory, kSizeCategory, kSize
    bool small = false;
    bool extrasMode = false;  // below a product's "Extras": sized kinds hold their categories directly
  };
  // The place of a folder named name (its last component) below parent (null: at the top).
  static Folder placeFolder(const Folder* parent, const QString& name);
  // Whether a name from an archive is safe to act on: relative, no "", "." or ".." component, no
  // backslash (a folder entry's trailing "/" aside).
  static bool isSafeEntryName(const QString& name);

 private:
  void walkEntries();
  void folderEntry(const QString& name);
  void fileEntry(const QString& name, uint32_t mode, uint64_t size, uint64_t stored);
  bool installExtra(const QString& entry, const Folder& folder, const QString& leaf);
  // category: the package's category the entry lies in (empty for the raw presets' folder).
  bool gatherPreset(const QString& entry, const QString& leaf, const QString& category);
  void ingestPresets();
  void refuse(const QString& entry, const QString& why) { fNotInstalled << entry + QStringLiteral(": ") + why; }
  void keepResponsive();

  QString fPath;
  QString fExtrasRoot;
  QString fStaging;  // private, removed with the walk
  QVUnzipRef fUnzip = nullptr;
  QList<Folder> fFolders;  // the folder entries the current entry lies in, outermost first
  int fInstalled = 0;
  int fGathered = 0;
  QStringList fNotInstalled;
  QElapsedTimer fSinceEvents;
};
