// Builds a batch's file tree from a folder (with its subfolders when asked) or from a list of
// files and folders: only files of a known image extension enter; links are not followed,
// hidden files and folders are passed over, and the walk is bounded in depth and in files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "HMBatchEntry.h"
#include "QVExploreKey.h"
#include "QVPhotoLocation.h"
#include "QVQtPath.h"

class HMDoc;
class KTZPluginInterface;

class HMBatchFileLoader {
 public:
  // The deepest folder level below the root that is listed, and the most files entered.
  static constexpr int kMaxDepth = 64;
  static constexpr int kMaxFiles = 100000;

  HMBatchFileLoader();
  ~HMBatchFileLoader();
  HMBatchFileLoader(const HMBatchFileLoader&) = delete;
  HMBatchFileLoader& operator=(const HMBatchFileLoader&) = delete;

  // Folders never listed (the batch's own destination inside its source), as absolute paths.
  void setExcludedFolders(const QStringList& folders) { fExcluded = folders; }
  // The tree of one folder (kind kFolder): 0; 1005 for an empty path; 1059 for a folder that
  // is not there or is no folder.
  int load(const QVQtPath& folder, bool includeSubfolders);
  // The tree of a list (kind kListRoot): each file under an entry named for its folder (files
  // of two folders of one name share the first one's), each folder listed. 0 or the first code.
  int loadFilesFolders(const QList<QVPhotoLocation*>& locations, bool includeSubfolders);
  // The tree of one file (kind kListRoot, its folder's entry holding it).
  int loadFile(const QVQtPath& file);
  // The tree of one photo by its catalogue key and path: its location carries the key (the
  // path the catalogue knows when none is given). 0; 1005 with neither; the catalogue's code.
  int loadFile(const QVExploreKey& key, const QVQtPath& path);
  // The tree of the photo a module shows: 0 and no tree when it shows none; 1005 for a null
  // module; the module's code.
  int loadFileFromPlugin(KTZPluginInterface* plugin);
  // The tree of an open document's photo: the file it was opened from, else its name as a path;
  // a document of no image file still gives one entry (its name, no extension), which the batch
  // renders from the document. -1 for a null document.
  int loadFileFromDoc(HMDoc* doc);

  // The root (borrowed; null before a load) and the files entered.
  HMBatchEntry* root() const { return fRoot; }
  int fileCount() const { return fFileCount; }
  // Image files met past kMaxFiles, left out.
  int filesLeftOut() const { return fLeftOut; }
  // Whether the extension is one the batch opens (letter case ignored).
  static bool isImageExtension(const QString& extension);

  // Adds a folder entry (its path and name from the location) or a file entry (null when the
  // extension is no image's) under parent; borrowed results.
  HMBatchEntry* addDirEntry(QVPhotoLocation* location, HMBatchEntry* parent);
  HMBatchEntry* addFileEntry(QVPhotoLocation* location, HMBatchEntry* parent);

 private:
  int listFolder(HMBatchEntry* folder, int depth);
  void setRoot(HMBatchEntry* root);
  bool excluded(const QString& path) const;
  HMBatchEntry* fRoot = nullptr;
  int fFileCount = 0;
  int fLeftOut = 0;
  bool fIncludeSubfolders = false;
  QStringList fExcluded;
};
