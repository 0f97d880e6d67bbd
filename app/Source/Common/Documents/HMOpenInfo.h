// A request to open photos for editing: the photos, the folders and preset files that came
// with them, the module to open them in, the edit options and the flags the manager reads.
#pragma once

#include <QList>
#include <QString>

#include "HMDocEditOptions.h"
#include "KTZRunInfo.h"
#include "QVQtPath.h"

class KTZDocContextMap;
class QVPhotoLocation;

class HMOpenInfo {
 public:
  HMOpenInfo() = default;
  // A location for the path, sorted with load; empty when no location can be made.
  explicit HMOpenInfo(const QVQtPath& path);
  explicit HMOpenInfo(const QList<QVQtPath>& paths);
  explicit HMOpenInfo(const QList<QVPhotoLocation*>& locations);
  // The entries as they are (flags included), each location retained; nothing is sorted.
  explicit HMOpenInfo(const QList<_KTZRunInfoPhoto>& photos);
  // Copies take their own references on the locations and the contexts.
  HMOpenInfo(const HMOpenInfo& other);
  HMOpenInfo& operator=(const HMOpenInfo& other);
  ~HMOpenInfo();

  // Sorts locations into photos, folders, preset files and packages; others are logged and
  // skipped.
  void load(const QList<QVPhotoLocation*>& locations);
  // Sorts start-up arguments: paths as load does, "--plugin=ID", "--firstRun"; the rest logged.
  void parseCommandLine(const QList<QString>& arguments);
  // Retains the location and appends an entry with the two flags.
  void addDoc(QVPhotoLocation* location, bool target, bool asLayer);
  // Removes and releases the first entry of the location; nothing when it is not there.
  void removeDoc(QVPhotoLocation* location);
  void clearDocFiles();
  bool onlyPresets() const;
  void setPluginID(const QString& id) { pluginID = id; }
  // The request's own options, without a question.
  void setActionNoUI(int action);
  void setDocContexts(KTZDocContextMap* contexts);
  KTZDocContextMap* docContexts() const { return fDocContexts; }

  QList<QVQtPath> presetPaths;
  QList<QVQtPath> presetPackagePaths;
  QList<_KTZRunInfoPhoto> photos;
  QList<QVQtPath> folderPaths;
  QList<QVQtPath> extraPaths;
  QString pluginID;
  QString homePluginID;
  bool firstRun = false;
  bool applySettings = false;
  bool askEditOptions = true;
  bool useSavedEditOptions = true;
  bool answeredInDialog = false;
  HMDocEditOptions editOptions;
  bool quiet = false;
  int progressDelay = -1;
  int sourceKind = 1;  // 1 ordinary files, 2 a copy a host catalogue handed over
  bool showDocs = true;
  bool builderLoadFlag = false;
  bool keepComposite = false;
  bool stackBuildFlag = true;
  // Set by a module switch from browse, or from the edit module, to the resize module.
  bool browseToResize = false;
  bool editToResize = false;

 private:
  void copyFrom(const HMOpenInfo& other);
  void releaseAll();

  KTZDocContextMap* fDocContexts = nullptr;
};
