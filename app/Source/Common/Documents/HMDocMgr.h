// The owner of the open layered documents: their list in tab order and the current one, with
// announcements; opening from open requests, validation, saving and closing, look-ups.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

#include "HMDocMsg.h"
#include "HMOpenInfo.h"
#include "QVDocumentTypes.h"
#include "QVQtPath.h"

class CBaseTaskQueue;
class HMDoc;
class HMDocCloseHandler;
class HMDocEditOptions;
class HMDocOpenedHandler;
class HMSaveInfo;
class IHMFeatureTracker;
class QVNDPresetWrapper;
class QVPhotoLocation;
class QWidget;

// What close does with the current document: 0 close it, 1 save then close, 2 ask the user.
typedef int HMCloseOption;

class HMDocMgr : public QObject {
  Q_OBJECT

 public:
  static HMDocMgr* sharedInstance();
  ~HMDocMgr() override;

  // Once: the task queue "HMDocMgr" (1 worker, at most 100 queued). 0 or the queue's code.
  int initialize();

  // ---- list and current (HMDocMgr.cpp) ----
  HMDoc* current() const { return fCurrent; }
  // Nothing when already current; else stores it and, with announce, emits the change.
  void setCurrent(HMDoc* doc, bool announce);
  int count() const;
  HMDoc* docAtIndex(int index) const;
  int indexForDoc(HMDoc* doc) const;
  // Inserts (retained) at the index, or appends for a negative one; announces it. 0.
  int insertDoc(HMDoc* doc, int index);
  // Announces the removal, clears the current document when it is this one, removes (and
  // releases) it; with announce emits the (possibly null) current document.
  void removeDoc(HMDoc* doc, bool announce);
  void removeAllDocs();
  HMDoc* docWithID(int docID) const;
  HMDoc* docWithPath(CFURLRef url) const;
  HMDoc* docWithPath(const QVQtPath& path) const;
  HMDoc* docWithInfo(QVPhotoLocation* location) const;
  // The core-document paths of the documents that have one (the caller releases the array of
  // CFURLs).
  CFArrayRef openDocPathsCopy() const;
  // The document before the current one (the last when the current one is first or not
  // listed); null with fewer than two.
  HMDoc* previousOpenDoc() const;
  void setHomePluginID(const QString& id);
  // The analytics the opened and saved documents' features go to (the window's toolbox); none
  // at first.
  void setToolbox(IHMFeatureTracker* toolbox) { fToolbox = toolbox; }
  IHMFeatureTracker* toolbox() const { return fToolbox; }

  // ---- opening (HMDocMgrLoad.cpp) ----
  // The number of documents opened (0: nothing). Main thread.
  int loadDocs(HMOpenInfo& request);
  // From any thread: on another thread the main thread runs it while the caller waits; 1007
  // once the manager is stopping.
  int loadDocsFromAnyThread(HMOpenInfo& request);
  void unloadCurrentDocFromAnyThread();
  int loadProxyDoc(QVDocRef doc);
  // Drops the photos that need no document for an external edit; true when any remain.
  bool externalEditNeedLoadDoc(HMOpenInfo& request);
  // Ends the shared progress; the file operation calls it when it has run.
  void taskCompleted();

  // ---- validation and the questions (HMDocMgrValidate.cpp) ----
  bool multipleFilesWarning(int count);
  bool acquireEditOptions(HMOpenInfo& request, HMDocEditOptions& options);
  bool validateDoc(QWidget* parent, HMDocMsg& message, bool quiet, const QString& pluginID);
  bool validateDocSmart(QWidget* parent, QVDocRef doc, bool quiet, const QString& pluginID);

  // ---- saving and closing (HMDocMgrSave.cpp) ----
  // Saves on the task queue under a progress; the save's code.
  int saveDoc(QWidget* parent, HMDoc* doc, QVQtPath& path, HMSaveInfo& saveInfo);
  HMSaveInfo createSaveInfo(HMDoc* doc);
  int save(HMDoc* doc);
  int saveAs(HMDoc* doc, QVNDPresetWrapper* preset, bool saveAsOption, bool secondOption);
  bool close(HMCloseOption option);
  bool closeAll(HMCloseOption option);
  void closeMarkedDoc();

  // ---- names and analytics (HMDocMgrNames.cpp) ----
  // New URLs the caller releases.
  CFURLRef createUniqueFileName(CFURLRef url, bool smart, QVQtPath& fallbackFolder);
  CFURLRef createPathWithSmartInName(CFURLRef url);
  void trackDocOpened(QVDocRef doc, CFURLRef path);
  void trackDocSaved(QVDocRef doc, CFURLRef path);
  void trackDocFeature(const QString& key, QVDocRef doc, CFURLRef path);
  // The size value of an opened document: width times height in mebipixels, rounded.
  static long docSizeValue(int64_t width, int64_t height);

  // ---- seams ----
  // The window's document-open step; null: the plain one (HMDocOpenedPlain).
  void setOpenedHandler(HMDocOpenedHandler* handler) { fOpenedHandler = handler; }
  HMDocOpenedHandler* openedHandler();
  // The window's close, save and question; null: the plain ones (HMDocClosePlain).
  void setCloseHandler(HMDocCloseHandler* handler) { fCloseHandler = handler; }
  HMDocCloseHandler* closeHandler();
  // The keyboard modifiers the edit-options question reads (tests set their own).
  void setModifiersSource(std::function<Qt::KeyboardModifiers()> source) { fModifiers = std::move(source); }
  // Told of each request loadDocs is given, before anything is done with it (tests, tools).
  void setLoadObserver(std::function<void(const HMOpenInfo&)> observer) { fLoadObserver = std::move(observer); }
  // Stops the queue for good: cross-thread calls answer 1007 from then on.
  void shutdown();
  bool stopping() const { return fStopping.load(); }

 signals:
  void loadDocsOnMainThread(HMOpenInfo& request);
  void closeCurrentDocOnMainThread();

 private slots:
  void loadDocsSlot(HMOpenInfo& request);
  void closeCurrentDocSlot();

 private:
  HMDocMgr();
  Qt::KeyboardModifiers keyboardModifiers() const;

  QList<HMDoc*> fDocs;  // one reference each
  CBaseTaskQueue* fTaskQueue = nullptr;
  HMDoc* fSavingDoc = nullptr;
  bool fInitialized = false;
  // The hand-over of a cross-thread call: the worker publishes its request before the signal,
  // the main thread its result before the slot returns (atomics, so every checker sees the
  // order the blocking connection gives).
  std::atomic<int> fCrossThreadResult{0};
  std::atomic<int> fCrossThreadSerial{0};
  std::atomic<HMOpenInfo*> fCrossThreadRequest{nullptr};
  std::mutex fCrossThreadCalls;  // one worker's call at a time (the main thread never takes it)
  IHMFeatureTracker* fToolbox = nullptr;
  HMDoc* fCurrent = nullptr;
  HMDocOpenedHandler* fOpenedHandler = nullptr;
  HMDocCloseHandler* fCloseHandler = nullptr;
  std::function<Qt::KeyboardModifiers()> fModifiers;
  std::function<void(const HMOpenInfo&)> fLoadObserver;
  std::atomic<bool> fStopping{false};
};
