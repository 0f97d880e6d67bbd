// Stand-in for the browse module's HDR merge manager until merges land: its dialog configuration,
// the photos to merge, a run with the real manager's checks, messages and codes (the merge itself
// keeps the key frame's pixels and the dialog answers by itself), and the two success steps a
// light browser's manager replaces.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRModelAdaptor;
class KTZHost;
class QWidget;

// The HDR dialog's configuration; every field zero or false by default.
struct BRHDRDlgConfig {
  bool showAlignment = false;
  bool showGhostReduction = false;
  int defaultPreset = 0;
};

class BRHDRMgr : public QObject {
  Q_OBJECT

 public:
  explicit BRHDRMgr(const BRHDRDlgConfig& config, QObject* parent = nullptr) : QObject(parent), fConfig(config) {}

  BRModelAdaptor* browseModel() const { return fBrowseModel; }
  void setBrowseModel(BRModelAdaptor* model) { fBrowseModel = model; }
  const BRHDRDlgConfig& dialogConfig() const { return fConfig; }
  // The key of the merged photo of the last successful merge.
  QVExploreKey resultKey() const { return fResultKey; }
  void setResultKey(const QVExploreKey& key) { fResultKey = key; }

  // ---- the photos and the run (BRHDRMgrRun.cpp) ----
  // Fewest and most photos one merge takes.
  // The change context of the settings an HDR merge stores for its result.
  static constexpr const char* kHDRContext = "HDRMerge";
  static constexpr int kMinPhotos = 2;
  static constexpr int kMaxPhotos = 13;
  // What a successful run hands on: the module id to open the result in and the result's key.
  using Completion = std::function<void(const QString& moduleID, const QVExploreKey& key)>;

  KTZHost* host() const { return fHost; }
  void setHost(KTZHost* host) { fHost = host; }
  const QList<QVExploreKey>& keys() const { return fKeys; }
  void setKeys(const QList<QVExploreKey>& keys) { fKeys = keys; }
  // Clears the photos and finds or adds each path in the catalogue, in order; the first failure
  // stops (logged unless 1007) and is answered, the keys found before it stay. 0 otherwise.
  int setKeysFromPaths(const QList<QVQtPath>& paths);
  // The whole merge under parent: 1007 with a message for fewer than 2 or more than 13 photos or
  // fewer than 2 usable brackets; the merge's failure code with a message; 1007 when the dialog is
  // cancelled; 0 after the result was saved and handed on (to completion, or handleDlgSuccess
  // without one). When the run did not succeed for a Lightroom or Capture One host, the host
  // leaves its module with cancel and the conduit's cancel is announced.
  int run(QWidget* parent, Completion completion);
  // The photos that make a bracket set: each resolves to a readable regular file, and those
  // whose size is known match the first one's. Photos that do not are left out.
  QList<QVQtPath> preflightPaths() const;

  // Stand-in test names: the dialog answers 1007 (cancel) when "BRHDRDlg::run" is forced so;
  // "BRHDRMgr::createMergeDoc" and "BRHDRMgr::save" forced to a code fail there with it.
  static constexpr const char* kDialogRun = "BRHDRDlg::run";
  static constexpr const char* kMergeRun = "BRHDRMgr::createMergeDoc";
  static constexpr const char* kSaveRun = "BRHDRMgr::save";

  // Releases what the merge dialog shares (its preview view), at the end of the ordered
  // shutdown; nothing is shared yet (journalled).
  static void shutdown();

  // The steps after a successful merge: select the merged photo; hand it on to a module.
  virtual int handleDlgSuccessSelectKey(const QVExploreKey& key);
  virtual int handleDlgSuccess(const QString& moduleID);

 private:
  BRHDRDlgConfig fConfig;
  BRModelAdaptor* fBrowseModel = nullptr;
  QVExploreKey fResultKey;
  KTZHost* fHost = nullptr;
  QList<QVExploreKey> fKeys;

  // The run's save: the key frame's pixels as "<key frame>_HDR.qvphoto" beside it under a free
  // name, catalogued; the result key is set. 0 or the failure.
  int save(const QVQtPath& keyFrame);
  // The message of a failed run (nothing for 0 and 1007).
  void showGeneralError(QWidget* parent, int result);
};
