// The document manager's list of documents, the current one and the look-ups.
#include "HMDocMgr.h"

#include <QCoreApplication>
#include <QThread>

#include "CBaseTaskQueue.h"
#include "HMDoc.h"
#include "HMEmitter.h"
#include "HMLayersLog.h"
#include "QVDoc.h"
#include "QVPhotoLocation.h"
#include "QVQtPathUtils.h"

HMDocMgr* HMDocMgr::sharedInstance() {
  // Made on first use and never destroyed: documents may still be held at exit.
  static HMDocMgr* sManager = new HMDocMgr();
  return sManager;
}

HMDocMgr::HMDocMgr() {
  // The signals cross threads with custom argument types, which Qt can queue only once they are
  // registered.
  HMDoc::registerHubArgumentTypes();
  // The first use may be on a worker. Moving to the application's thread makes the slots run
  // there, as the blocking connections below need; emitting these signals from that same thread
  // would deadlock.
  if (QCoreApplication* app = QCoreApplication::instance()) moveToThread(app->thread());
  // The slot takes the request from the hand-over member, not from the signal's arguments: the
  // worker publishes it through an atomic, so the order is seen by every checker.
  connect(
      this, &HMDocMgr::loadDocsOnMainThread, this,
      [this] {
        if (HMOpenInfo* request = fCrossThreadRequest.load(std::memory_order_acquire)) loadDocsSlot(*request);
      },
      Qt::BlockingQueuedConnection);
  connect(this, &HMDocMgr::closeCurrentDocOnMainThread, this, &HMDocMgr::closeCurrentDocSlot,
          Qt::BlockingQueuedConnection);
}

HMDocMgr::~HMDocMgr() {
  // The queue stops before the documents are released, so no task is left running on one of them.
  shutdown();
  for (HMDoc* doc : fDocs) doc->Release();
  fDocs.clear();
}

void HMDocMgr::shutdown() {
  // The flag first: a worker blocked on the main thread is answered before Stop waits for it.
  fStopping.store(true);
  if (fTaskQueue) {
    fTaskQueue->Stop();
    fTaskQueue->Release();
    fTaskQueue = nullptr;
  }
  fInitialized = false;
}

// Repeated calls return 0 without a second queue, and after shutdown() the answer stays 1007. If
// the start fails the queue is dropped, so a later call begins with a new one.
int HMDocMgr::initialize() {
  if (fInitialized) return 0;
  if (fStopping.load()) return 1007;
  if (!fTaskQueue) fTaskQueue = new CBaseTaskQueue();
  int err = fTaskQueue->Initialize(CFSTR("HMDocMgr"), 100, 1);
  if (err == 0) err = fTaskQueue->Start();
  if (err != 0) {
    HM_LAYERS_FAIL(err, "HMDocMgr::initialize() ");
    fTaskQueue->Release();
    fTaskQueue = nullptr;
    return err;
  }
  fInitialized = true;
  return 0;
}

// The pointer is stored without a reference; the document lives through the list's reference, and
// removeDoc() clears the pointer before giving that up.
void HMDocMgr::setCurrent(HMDoc* doc, bool announce) {
  if (doc == fCurrent) return;
  fCurrent = doc;
  if (announce) HMEmitter::getSharedInstance()->emitTargetDocumentChanged(doc);
}

int HMDocMgr::count() const { return int(fDocs.size()); }

HMDoc* HMDocMgr::docAtIndex(int index) const {
  return index >= 0 && index < fDocs.size() ? fDocs.at(index) : nullptr;
}

int HMDocMgr::indexForDoc(HMDoc* doc) const { return int(fDocs.indexOf(doc)); }

int HMDocMgr::insertDoc(HMDoc* doc, int index) {
  if (!doc) return 1005;
  doc->AddRef();
  // With three documents, index 3 inserts at the end, while 4 or -1 is out of range and appends,
  // with the same outcome.
  if (index < 0 || index > fDocs.size())
    fDocs.append(doc);
  else
    fDocs.insert(index, doc);
  HMEmitter::getSharedInstance()->emitDocAdded(doc->docID());
  return 0;
}

void HMDocMgr::removeDoc(HMDoc* doc, bool announce) {
  const qsizetype index = fDocs.indexOf(doc);
  if (index < 0) return;
  // Sent while the document is still listed, so a receiver can look it up by its identifier. The
  // release comes last because it may destroy the document.
  HMEmitter::getSharedInstance()->emitDocWillBeRemoved(doc->docID());
  if (fCurrent == doc) fCurrent = nullptr;
  fDocs.removeAt(index);
  if (announce) HMEmitter::getSharedInstance()->emitTargetDocumentChanged(fCurrent);
  doc->Release();
}

void HMDocMgr::removeAllDocs() {
  while (!fDocs.isEmpty()) removeDoc(fDocs.first(), true);
}

HMDoc* HMDocMgr::docWithID(int docID) const {
  for (HMDoc* doc : fDocs)
    if (doc->docID() == docID) return doc;
  return nullptr;
}

HMDoc* HMDocMgr::docWithPath(CFURLRef url) const {
  if (!url) return nullptr;
  for (HMDoc* doc : fDocs) {
    CFURLRef own = doc->nativeDoc() ? QVDocGetPath(doc->nativeDoc()) : nullptr;
    if (own && CFEqual(own, url)) return doc;
  }
  return nullptr;
}

HMDoc* HMDocMgr::docWithPath(const QVQtPath& path) const {
  if (path.isEmpty()) return nullptr;
  for (HMDoc* doc : fDocs)
    if (doc->docPath().path() == path.path()) return doc;
  return nullptr;
}

// A document with a valid key is matched by key alone. The path is compared only when neither side
// has a key, so a keyed document is not found through its file path.
HMDoc* HMDocMgr::docWithInfo(QVPhotoLocation* location) const {
  if (!location) return nullptr;
  const bool keyLocation = location->exploreKey().isValid();
  for (HMDoc* doc : fDocs) {
    const QVExploreKey key = doc->exploreKey();
    if (key.isValid()) {
      if (key == location->exploreKey()) return doc;
      continue;
    }
    if (!keyLocation) {
      // A document without a path of its own yet is recognised by the path it came from.
      const QVQtPath path = doc->docPath().isEmpty() ? doc->originalPath() : doc->docPath();
      if (!path.isEmpty() && path.path() == location->path().path()) return doc;
    }
  }
  return nullptr;
}

CFArrayRef HMDocMgr::openDocPathsCopy() const {
  CFMutableArrayRef paths = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (HMDoc* doc : fDocs) {
    CFURLRef url = doc->nativeDoc() ? QVDocGetPath(doc->nativeDoc()) : nullptr;
    // Documents without a path are left out, so positions in this array need not match those in
    // the list.
    if (url) CFArrayAppendValue(paths, url);
  }
  return paths;
}

HMDoc* HMDocMgr::previousOpenDoc() const {
  if (fDocs.size() < 2) return nullptr;
  const qsizetype index = fDocs.indexOf(fCurrent);
  // Wraps round: with A, B, C open, the answer is C when A is current and B when C is. An unlisted
  // current document has index -1 and also gives the last.
  if (index <= 0) return fDocs.last();
  return fDocs.at(index - 1);
}

void HMDocMgr::setHomePluginID(const QString& id) {
  for (HMDoc* doc : fDocs) doc->homePluginID = id;
}

bool HMDocMgr::externalEditNeedLoadDoc(HMOpenInfo& request) {
  // A location needs no document for an external edit when it has no file of its own (a
  // version is rendered from its original).
  QList<QVPhotoLocation*> drop;
  for (const _KTZRunInfoPhoto& photo : request.photos)
    if (photo.location && photo.location->isVersion()) drop << photo.location;
  // Removed in a second pass, because dropping a photo changes the list the first loop walks.
  for (QVPhotoLocation* location : drop) request.removeDoc(location);
  return !request.photos.isEmpty();
}
