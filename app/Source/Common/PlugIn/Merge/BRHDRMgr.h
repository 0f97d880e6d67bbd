// The browse module's HDR merge manager: its dialog configuration, the photos to merge, the looks
// and the default look's choice, a run that merges the brackets and saves "<key frame>_HDR.qvphoto"
// beside them with the look in its settings, and the two success steps a light browser's manager
// replaces. The browse's run shows the "Create HDR" dialog; the other runs save with the first-use
// settings.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include "BRHDRItems.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRModelAdaptor;
class KTZHost;
class PCStackCtrlr;
class QWidget;

// The HDR dialog's configuration; every field zero or false by default, except that a run asks
// for the default look the first time (a batch, which asks nothing, turns it off).
struct BRHDRDlgConfig {
  bool showAlignment = false;
  bool showGhostReduction = false;
  int defaultPreset = 0;
  bool askDefaultLook = true;
  // The "Create HDR" dialog is shown (the browse's merge); otherwise the run saves with the
  // first-use settings and opens the result in Develop.
  bool showPanes = false;
};

// The looks a merged photo starts from, as stored in "HDRDefaultLook" (-1: none chosen yet).
enum BRHDRLook : int {
  kBRHDRLookNone = -1,
  kBRHDRLookNatural = 0,
  kBRHDRLookNaturalAuto = 1,
  kBRHDRLookSurreal = 2,
  kBRHDRLookSurrealAuto = 3
};

class BRHDRMgr : public QObject {
  Q_OBJECT

 public:
  explicit BRHDRMgr(const BRHDRDlgConfig& config, QObject* parent = nullptr);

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
  // Loads the bracket set from the photos that resolve to a readable regular file (the others,
  // and those that do not match the first bracket, are left out): whether 2 or more loaded.
  bool preflight();

  // Stand-in test names: the dialog answers 1007 (cancel) when "BRHDRDlg::run" is forced so;
  // "BRHDRMgr::createMergeDoc" and "BRHDRMgr::save" forced to a code fail there with it.
  static constexpr const char* kDialogRun = "BRHDRDlg::run";
  static constexpr const char* kMergeRun = "BRHDRMgr::createMergeDoc";
  static constexpr const char* kSaveRun = "BRHDRMgr::save";

  // ---- the looks (BRHDRMgr.cpp) ----
  // The look of a chooser button's text (the translated names of the four looks), none for
  // another text.
  static BRHDRLook lookFromText(const QString& text);
  // Writes a look into an edit stack: its tone-and-colour bundle and the merge's own HDR look
  // bundle of the effects group (added, marked as the merge's, when there is none) are reset,
  // defringing set to 0.5, then the look's haze, vibrance, compression and detail (none for
  // kBRHDRLookNone) and automatic tone (on for the two Auto looks). 0; 1026 without a stack;
  // 1006 without a tone-and-colour bundle or an effects group.
  static int updateStackWithLook(PCStackCtrlr* stack, BRHDRLook look);
  // The chooser, modal over parent; a pressed look is stored as "HDRDefaultLook" (closed
  // without a choice: nothing stored). The look now stored.
  BRHDRLook chooseDefaultLook(QWidget* parent);
  // The brackets of the run (loaded by the run's preflight).
  BRHDRItems* items() const { return fItems.get(); }
  // The look of the run (the stored default, or the chooser's).
  BRHDRLook look() const { return fLook; }
  // Merges the brackets in use at preview size under the "Merging" progress (Cancel enabled).
  // 0 or the merge's code (1007 cancelled).
  int createMergeDoc(QWidget* parent);
  // The "HDR Error" box of a failed merge or save (nothing for 0 and 1007).
  void showMergeError(QWidget* parent, int result) { showGeneralError(parent, result); }
  // Merges the brackets at full size under the "Merging" progress and saves the result at target
  // with the look, under the "Saving" progress; on success the result key is set. 0; 1026 no
  // key frame; the merge's, the document's or the save's code (1007 cancelled).
  int save(QWidget* parent, const QVQtPath& target, BRHDRLook look);

  // Releases what the merge dialog shares (its preview view), at the end of the ordered
  // shutdown; nothing is shared yet (journalled).
  static void shutdown();

  // The steps after a successful merge: select the merged photo (through the selector when one
  // is set, else nothing); then, unless the module id is empty ("Return to Browse"), switch to
  // that module with the result. A failure of either step is logged and answered.
  virtual int handleDlgSuccessSelectKey(const QVExploreKey& key);
  virtual int handleDlgSuccess(const QString& moduleID);
  // How the browse shows the result: refreshes its grid and selects the key; 0 or the failure.
  using Selector = std::function<int(const QVExploreKey& key)>;
  void setSelector(Selector selector) { fSelector = std::move(selector); }

 private:
  BRHDRDlgConfig fConfig;
  BRModelAdaptor* fBrowseModel = nullptr;
  QVExploreKey fResultKey;
  KTZHost* fHost = nullptr;
  QList<QVExploreKey> fKeys;
  QVRef<BRHDRItems> fItems;
  Selector fSelector;
  BRHDRLook fLook = kBRHDRLookNone;
  // Runs the set's merge at full or preview size on a worker under the "Merging" progress, then
  // after (on the worker, when the merge succeeded). 0 or the first failure.
  int mergeUnderProgress(QWidget* parent, bool fullSize, const std::function<int()>& after);
  // Finds or adds the saved result in the catalogue; its key becomes the result key. 0 or the failure.
  int catalogueResult(const QVQtPath& path);
  // The message of a failed run (nothing for 0 and 1007).
  void showGeneralError(QWidget* parent, int result);
};
