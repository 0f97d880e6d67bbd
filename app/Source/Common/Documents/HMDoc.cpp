// The layered document: construction and binding, the tree node, identity, the core document,
// the target layer and the small queries.
#include "HMDoc.h"

#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <utility>

#include "HMDocEmitter.h"
#include "HMLayer.h"
#include "HMLayersLog.h"
#include "HMMask.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVCoreStackPresetSettingModel.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace {
// Shared by all documents in the process and atomic, so two documents made on different threads
// still get different numbers.
std::atomic<int32_t> sDocID{0};

// The function-local static is built on first use, so the query can be set or read during start-up
// whatever the order in which other globals are constructed.
HMDoc::ApplicationHostQuery& ApplicationHostQueryStore() {
  static HMDoc::ApplicationHostQuery query;
  return query;
}
}  // namespace

// Replaces the stored query; passing an empty function makes applicationHost() return null again.
void HMDoc::setApplicationHostQuery(ApplicationHostQuery query) { ApplicationHostQueryStore() = std::move(query); }

KTZHost* HMDoc::applicationHost() {
  const ApplicationHostQuery& query = ApplicationHostQueryStore();
  return query ? query() : nullptr;
}

// Runs from every constructor, but call_once lets only the first call register, even when several
// threads make documents at once.
void HMDoc::registerHubArgumentTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    qRegisterMetaType<HMLayer*>("HMLayer*");
    qRegisterMetaType<HMDoc*>("HMDoc*");
  });
}

// fetch_add returns the value before the addition, so the first document gets 0 + 1 = 1, the
// second 2. An identifier of 0 is not handed out at the start of the count.
HMDoc::HMDoc()
    : HMTreeItem(kTypeDocument), fDocID(sDocID.fetch_add(1) + 1), fAnchorOrientation(QVOrientationIdentity()) {
  registerHubArgumentTypes();
  fLayers = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  fEmitter = new HMDocEmitter();
  fPixelLock = QVMutexCreate();
}

// The order matters: DeleteAll() runs while the core document, the layer array, the emitter and
// the pixel lock still exist, and these are given up only afterwards. fToolManager is nulled after
// its deletion because setViewController(nullptr) still runs later and must not find a stale
// pointer.
HMDoc::~HMDoc() {
  setDocContext(nullptr);
  DeleteAll();
  if (fNativeDoc) QVDocRelease(fNativeDoc);
  fNativeDoc = nullptr;
  if (fLayers) CFRelease(fLayers);
  delete fEmitter;
  if (fPendingBrushMask) fPendingBrushMask->Release();
  if (fBookmark) fBookmark->release();
  if (fPixelLock) QVMutexRelease(fPixelLock);
  delete fToolManager;
  fToolManager = nullptr;
  if (fRawData) QVDocRawDataRelease(fRawData);
  setViewController(nullptr);
  if (fPresetSettingModel) fPresetSettingModel->Release();
}

// ---- binding ----

int HMDoc::init(QVCoreView* view) {
  // Binding to a view makes this the main previewer, which setCurrent() and setDisplayMode()
  // require before they do anything.
  fPreviewer = kKTZPreviewerMain;
  fPreviewView = view;
  // A second init() replaces the tool manager instead of leaking the earlier one; deleting null on
  // the first call does nothing.
  delete fToolManager;
  fToolManager = new HMToolManager();
  const int err = fToolManager->Init(applicationHost());
  // A controller set before init() is handed to the new tool manager here. This happens even when
  // Init() failed, and the caller still gets that failure code.
  if (fViewController) fToolManager->setViewController(fViewController);
  return err;
}

// The new reference is taken before the old one is given up, so setting the same context again
// cannot destroy it in between. setBookmark(), setPresetSettingModel() and setNativeDoc() keep the
// same order.
void HMDoc::setDocContext(KTZDocContext* context) {
  if (context) context->AddRef();
  if (fDocContext) fDocContext->Release();
  fDocContext = context;
}

void HMDoc::setBookmark(QVBookmark* bookmark) {
  if (bookmark) bookmark->retain();
  if (fBookmark) fBookmark->release();
  fBookmark = bookmark;
}

void HMDoc::setPresetSettingModel(QVCoreStackPresetSettingModel* model) {
  if (model) model->AddRef();
  if (fPresetSettingModel) fPresetSettingModel->Release();
  fPresetSettingModel = model;
}

void HMDoc::setCurrent() {
  // fPreviewView is a QPointer and reads as null once the view is destroyed, so the document may
  // outlive its view.
  if (fPreviewer == kKTZPreviewerMain && fPreviewView) fPreviewView->makeCurrent();
}

bool HMDoc::setDisplayMode(QVPreviewDisplayMode mode, bool) {
  if (fPreviewer != kKTZPreviewerMain || !fViewController) return false;
  // The controller tells whether the mode changed, so an unchanged mode is not announced again.
  return fViewController->setDisplayMode(mode);
}

// ---- tree node ----

int HMDoc::childCount() const { return layerCount(); }

HMTreeItem* HMDoc::childAtIndex(int index) const { return GetLayer(index); }

int HMDoc::indexOfChild(const HMTreeItem* child, bool* found) const {
  return indexOfChildInCFArray(fLayers, child, found);
}

// ---- identity ----

QVString HMDoc::displayNameQVString() const {
  CFStringRef name = fNativeDoc ? QVDocGetName(fNativeDoc) : nullptr;
  const bool named = name && CFStringGetLength(name) > 0;
  // A titled document shows its core name unchanged, extension included. The rest of the method
  // builds a .psd name.
  if (named && !fUntitled) return QVString(name);
  QString base;
  // The core name is kept as the base only while the document has no path. An untitled document
  // that does have a path gets the generic untitled name instead.
  if (named && !(fNativeDoc && QVDocGetPath(fNativeDoc)))
    base = QVQtCF::toQString(name);
  else
    base = HMUtils::untitled();
  const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
  // Only the last extension is replaced: "a.b.tif" has its last dot at 3, becomes "a.b" and then
  // "a.b.psd". A dot at 0 is not cut, since that would leave an empty base.
  if (dot > 0) base.truncate(dot);
  base += QStringLiteral(".psd");
  CFStringRef text = QVQtCF::createString(base);
  QVString result(text);
  if (text) CFRelease(text);
  return result;
}

QString HMDoc::displayName() const {
  const QVString name = displayNameQVString();
  return QVQtCF::toQString(name.toCFString());
}

QString HMDoc::displayNameWithInfo() const {
  // A raw is developed at 16 bits whatever its placeholder document holds.
  const int32_t bits =
      docPath().isRawPhoto() ? 16 : (hasDocOption16Bit() ? static_cast<int32_t>(fOriginalDepth) : depth());
  // The magnification only while a view shows the document (none shown: no zoom to tell).
  const double zoom = static_cast<double>(currentZoom());
  // Written as a negated comparison so that a NaN zoom also takes the form without magnification.
  if (!(zoom > 0.0)) return QStringLiteral("%1 %2-bit").arg(displayName()).arg(bits);
  // A zoom of 0.5 on a 16-bit document gives "name @ 50.0% 16-bit".
  return QStringLiteral("%1 @ %2% %3-bit").arg(displayName()).arg(zoom * 100.0, 0, 'f', 1).arg(bits);
}

// The URL from the core document is borrowed and not released, while the copied path string is
// owned here and must be. No document or no URL gives an empty path.
QVQtPath HMDoc::docPath() const {
  CFURLRef url = fNativeDoc ? QVDocGetPath(fNativeDoc) : nullptr;
  if (!url) return QVQtPath();
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  const QString text = path ? QVQtCF::toQString(path) : QString();
  if (path) CFRelease(path);
  return QVQtPath(text);
}

void HMDoc::setDocPath(const QVQtPath& path) {
  if (!fNativeDoc) return;
  CFStringRef text = QVQtCF::createString(path.path());
  // The false argument marks the path as a file, not a directory. If no URL can be made, the core
  // document is given null.
  CFURLRef url = text ? CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLPOSIXPathStyle, false) : nullptr;
  QVDocSetPath(fNativeDoc, url);
  if (url) CFRelease(url);
  if (text) CFRelease(text);
}

// Judged from the path alone, so a document without one has type 0 and canBeSmart() is false for
// it.
int32_t HMDoc::docType() const {
  CFURLRef url = fNativeDoc ? QVDocGetPath(fNativeDoc) : nullptr;
  return url ? static_cast<int32_t>(QVImageFormatGetTypeFromPath(url)) : 0;
}

bool HMDoc::canBeSmart() const {
  const int32_t type = docType();
  return type == 4 || type == 7;
}

QString HMDoc::docExtension() const {
  // Gives the lower-case text after the last dot, so "IMG.TIFF" yields "tiff" and "a.tar.gz"
  // yields "gz".
  const QString path = docPath().path();
  return path.isEmpty() ? QString() : QFileInfo(path).suffix().toLower();
}

QString HMDoc::exploreGlobalID() {
  // The path lookup below is no substitute for a missing key: without a valid key the result is
  // empty at once.
  if (!fExploreKey.isValid()) return QString();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return QString();
  QString guid;
  int err = catalogue->guidForKey(fExploreKey, &guid);
  // Code 1007 is tolerated like 0 and not reported; an identifier that is still empty then leads
  // to the lookup by path.
  if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, "HMDoc::exploreGlobalID() ");
  if (guid.isEmpty()) {
    const QVQtPath path = docPath();
    // The catalogue is asked by path only when the file exists on disk.
    if (!path.path().isEmpty() && QFileInfo::exists(path.path())) {
      err = catalogue->guidFromPath(path, &guid);
      if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, "HMDoc::exploreGlobalID() ");
    }
  }
  return guid;
}

// ---- core document ----

void HMDoc::setNativeDoc(QVDocRef doc) {
  // Only the core reference changes here; the HMLayer array and the target layer are left as they
  // are, so the caller has to bring them into line.
  if (doc) QVDocRetain(doc);
  if (fNativeDoc) QVDocRelease(fNativeDoc);
  fNativeDoc = doc;
}

// The options value is compared as a whole with 2, not tested as a bit.
bool HMDoc::hasDocOption16Bit() const { return fNativeDoc && QVDocGetOptions(fNativeDoc) == 2; }

int32_t HMDoc::depth() const { return fNativeDoc ? QVDocGetDepth(fNativeDoc) : 0; }

QVColorProfileRef HMDoc::colorProfile() const { return fNativeDoc ? QVDocGetColorProfile(fNativeDoc) : nullptr; }

// No previewer here draws from raw data, so no document is staged for one: every load gets its
// layer objects, raw data or not.
bool HMDoc::stagedForGPU() const { return false; }

// Null stands both for a missing core document and for a failed copy, so callers cannot tell the
// two apart.
QVDocRef HMDoc::deepCopy() const {
  QVDocRef copy = nullptr;
  if (!fNativeDoc || QVDocCreateCopy(fNativeDoc, &copy) != 0) return nullptr;
  return copy;
}

QVDocRef HMDoc::shallowCopy() const {
  QVDocRef copy = nullptr;
  if (!fNativeDoc || QVDocCreateShallowCopy(fNativeDoc, &copy) != 0) return nullptr;
  return copy;
}

// Returns -1 only for a null argument of its own accord. When either side lacks a core document or
// metadata there is nothing to merge and the result is 0, so 0 does not prove that a merge took
// place.
int HMDoc::setMetadata(HMDoc* other) {
  if (!other) return -1;
  QVDocRef theirs = other->nativeDoc();
  if (!fNativeDoc || !theirs) return 0;
  QVMetaDataRef mine = QVDocGetMetaData(fNativeDoc);
  QVMetaDataRef given = QVDocGetMetaData(theirs);
  if (!mine || !given) return 0;
  return QVMetaDataMerge(mine, given);
}

// The origin of the bounds is dropped; without a core document the size is 0 by 0.
_QVSize HMDoc::GetCanvasSize() const {
  const _QVRect bounds = fNativeDoc ? QVDocGetBounds(fNativeDoc) : _QVRect{0, 0, 0, 0};
  return _QVSize{bounds.width, bounds.height};
}

int HMDoc::cropImage(const _QVRect& rect) {
  // With no core document the result is 1026, which is reported below like a failed crop. 1007 is
  // returned to the caller but not reported.
  const int err = fNativeDoc ? QVDocCrop(fNativeDoc, rect, nullptr) : 1026;
  if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, "HMDoc::cropImage failed");
  return err;
}

// ---- target layer ----

void HMDoc::setTarget(HMLayer* layer) {
  // All the target setters come through here, so the core document's target and fTargetLayer
  // change together. The layer pointer is stored without taking a reference. A null layer clears
  // both.
  if (fNativeDoc) QVDocSetTargetLayer(fNativeDoc, layer ? layer->GetLayerRef() : nullptr);
  fTargetLayer = layer;
}

int HMDoc::targetLayer() const { return fTargetLayer ? fTargetLayer->GetLayerID() : -1; }

// If the lookup finds no layer, the current target is cleared rather than kept.
void HMDoc::setTargetLayer(int id) { setTarget(layerWithID(id)); }

void HMDoc::SetTargetLayer(int index) { setTarget(GetLayer(index)); }

void HMDoc::ClearTargetLayer() { setTarget(nullptr); }

// ---- diagnostics ----

bool HMDoc::showDebugMenu() const {
  HMSettings* settings = HMSettings::sharedInstance();
  return settings && settings->showDebug() != 0;
}

void HMDoc::logLayers() const {
  QVLogWithParams(2, CFSTR("Layers"), 0, CFSTR("%@"), CFSTR("------Layers Begin--------"));
  for (int i = 0; i < layerCount(); ++i) {
    HMLayer* layer = GetLayer(i);
    // The layer is used without a null check, which relies on GetLayer() returning a layer for
    // each index below layerCount().
    CFStringRef name = layer->LayerName();
    QVLogWithParams(2, CFSTR("Layers"), 0, CFSTR("index:%d id:%d name:%@ filter:%d"), i, layer->GetLayerID(),
                    name ? name : CFSTR(""), layer->filter() ? 1 : 0);
  }
  QVLogWithParams(2, CFSTR("Layers"), 0, CFSTR("%@"), CFSTR("------Layers End--------"));
}

void HMDoc::clearLayerFilter() {
  for (int i = 0; i < layerCount(); ++i) GetLayer(i)->setFilter(false);
}
