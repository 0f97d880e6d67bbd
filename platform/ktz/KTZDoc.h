// The plug-in framework's document interface (an open document as modules see it), its records
// and the draw message a document's emitter carries to the views.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <deque>

#include <QVariant>

#include <utility>

#include "CBaseCore.h"
#include "QVAffineTransform.h"
#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVQtPath.h"
#include "QVString.h"

class KTZToolManager;
struct __QVDoc;
struct __QVDocRawData;
class QVCoreView;
class QVCoreViewController;
enum QVPreviewContentMode : uint32_t;
enum QVPreviewZoomStop : uint32_t;
enum QVPreviewDisplayModeFacet : int32_t;

// What a view is asked to draw again: the command, the document rectangle concerned (empty:
// everything) and the layer it belongs to (-1: any).
struct KTZDrawMsg {
  int32_t command = 0;
  _QVRect rect = {0, 0, 0, 0};
  int32_t layerID = -1;
};

Q_DECLARE_METATYPE(KTZDrawMsg)

// What the module framework hands over with a document and back with its save message: the
// values the module that opened it put there (counted).
class KTZDocContext : public CBaseCore {
 public:
  KTZDocContext() = default;
  explicit KTZDocContext(QVariantList values) : values(std::move(values)) {}
  QVariantList values;
};

// The photo's camera and lens as lens correction needs them.
struct KTZLensData {
  QVString cameraMake;
  QVString cameraModel;
  QVString lensMake;
  QVString lensModel;
  float aperture = 0.0f;
  float focalLength = 0.0f;      // millimetres
  float focalLength35mm = 0.0f;  // the 35 mm equivalent
};

// The kinds of mask of a layer.
typedef int32_t KTZMaskType;
enum : int32_t { kKTZMaskTypeBrush = 0, kKTZMaskTypeBug = 1, kKTZMaskTypeHidden = 2 };

// How pixels are handed out: write access, a copy the caller owns (masks only), else read access.
typedef int32_t KTZPixelOption;
enum : int32_t { kKTZPixelOptionRead = 0, kKTZPixelOptionWrite = 1, kKTZPixelOptionCopy = 2 };

// What follows a tool's write: the reduced levels over the rectangle, or all levels marked.
typedef int32_t KTZPixelsChangedOptions;
enum : int32_t { kKTZPixelsChangedRect = 1, kKTZPixelsChangedAll = 2 };

// Bits of a document built from chosen layers.
typedef uint32_t KTZCreateImageForLayersFlags;
enum : uint32_t { kKTZCreateImageNoBackground = 1, kKTZCreateImageTransparentBackground = 2 };

// An open document as modules see it. The operations keep the framework's table order: modules
// built against the table call them by their place in it. Layers are addressed by identifier,
// masks by an identifier within their layer.
class KTZDoc {
 public:
  virtual ~KTZDoc() = default;

  virtual void dumpLayerInfo() {}

  // ---- identity ----
  virtual QString exploreGlobalID() = 0;
  virtual QVExploreKey exploreKey() const = 0;
  virtual QString displayNameWithInfo() const = 0;
  virtual QString displayName() const = 0;
  virtual QVString displayNameQVString() const = 0;
  virtual QVQtPath docPath() const = 0;
  virtual QVQtPath originalPath() const = 0;

  // ---- lens ----
  virtual int lensData(KTZLensData& data) = 0;
  virtual bool lensCorrectionBurned() const = 0;
  virtual void setLensCorrectionBurned(bool burned) = 0;

  // ---- core document ----
  virtual __QVDoc* nativeDoc() const = 0;
  virtual __QVDocRawData* rawData() const = 0;
  virtual bool stagedForGPU() const = 0;

  virtual void setMaskMode(QVPreviewContentMode mode, QVPreviewDisplayModeFacet facet, bool notify) = 0;
  virtual QVPreviewContentMode maskMode(QVPreviewDisplayModeFacet facet) const = 0;

  virtual QVColorProfileRef colorProfile() const = 0;

  // ---- zoom ----
  virtual float currentZoom() const = 0;
  virtual QVPreviewZoomStop currentZoomStop() const = 0;
  virtual QVPreviewZoomStop zoomStopFromMag(float magnification) const = 0;
  virtual float magFromZoomStop(QVPreviewZoomStop stop) const = 0;
  virtual void zoomToStop(QVPreviewZoomStop stop) = 0;
  virtual void zoomTo(float magnification) = 0;
  virtual void zoomToMagCurrentCenter(float magnification) = 0;

  // ---- layer properties ----
  virtual void setLayerVisible(int id, bool visible, QVPreviewDisplayModeFacet facet) = 0;
  virtual bool layerVisible(int id, QVPreviewDisplayModeFacet facet) const = 0;
  virtual uint32_t layerBlendMode(int id) const = 0;
  virtual void setLayerOpacity(int id, int opacity, QVPreviewDisplayModeFacet facet) = 0;
  virtual int layerOpacity(int id, QVPreviewDisplayModeFacet facet) const = 0;

  virtual int targetLayer() const = 0;
  virtual void setTargetLayer(int id) = 0;

  // ---- pixels ----
  virtual int layerPixels(int id, int32_t mip, KTZPixelOption option, QVImageRef& image) = 0;
  virtual int layerPixels2(int id, int32_t mip, KTZPixelOption option, uint32_t dataSourceFlags, QVImageRef& image) = 0;

  virtual int32_t mipMapLevel(int32_t part) const = 0;
  virtual float screenMag() const = 0;
  virtual float minMag() const = 0;
  virtual float maxMag() const = 0;

  virtual void setDocDirty(bool dirty) = 0;

  virtual int layerImagePixelsChanged(int id, const _QVRect& rect, KTZPixelsChangedOptions option) = 0;
  virtual int layerMaskPixelsChanged(int id, int maskID, const _QVRect& rect, KTZPixelsChangedOptions option) = 0;

  virtual void update() {}

  virtual _QVRect layerBounds(int id) const = 0;
  virtual _QVRect layerBoundsAtMip(int id, int32_t mip) const = 0;

  virtual void startBusyWaitCursor(int mode) = 0;
  virtual void setBusyWaitCursorLocked(bool locked) = 0;
  virtual void stopBusyWaitCursor() = 0;

  // ---- layers ----
  // rect null: the document's bounds; index -1: after the last layer.
  virtual int makeNewLayer(const QString& name, int index, uint32_t flags, QVImageRef image, const _QVRect* rect,
                           int& outID) = 0;
  virtual int makeNewLayer(const QVString& name, int index, uint32_t flags, QVImageRef image, const _QVRect* rect,
                           int& outID) = 0;
  virtual int updateLayerWithNewImage(int id, QVImageRef image, const _QVRect& rect) = 0;
  virtual int deleteLayer(int id) = 0;
  virtual int duplicateLayers(const QList<int>& ids, QList<int>& outNewIDs) = 0;
  virtual int duplicateLayers(const std::deque<int>& ids, std::deque<int>& outNewIDs) = 0;
  virtual int changeLayerID(int id, int newID) = 0;

  virtual KTZToolManager* toolManager() = 0;

  virtual QVOrientation getLayerOrientation(int id) const = 0;
  virtual void setLayerOrientation(int id, const QVOrientation& orientation) = 0;
  virtual int duplicateLayer(int id, int& outNewID) = 0;

  virtual QString layerName(int id) const = 0;
  virtual void setLayerName(int id, const QString& name) = 0;
  virtual QVString layerNameQVString(int id) const = 0;
  virtual void setLayerName(int id, const QVString& name) = 0;
  virtual int layerCount() const = 0;
  virtual int layerIDAtIndex(int index) const = 0;
  virtual int indexOfLayerWithID(int id) const = 0;
  virtual bool isLayerSmart(int id) const = 0;

  // ---- masks ----
  virtual int makeMask(int id, KTZMaskType type, QVImageRef image, int& outMaskID, int option) = 0;
  virtual bool isTrimask(int id, int maskID) const = 0;
  virtual int changeMaskID(int id, int maskID, int newMaskID) = 0;
  virtual int maskPixels(int id, int maskID, int32_t mip, KTZPixelOption option, QVImageRef& image) = 0;
  virtual int createCompositeMask(int id, int32_t mip, const _QVRect& rect, QVImageRef& image) = 0;
  virtual int removeMask(int id, KTZMaskType type) = 0;
  virtual int removeAllMasks(int id) = 0;
  virtual QList<int> masks(int id) const = 0;
  virtual std::deque<int> masksToDeque(int id) const = 0;
  virtual KTZMaskType maskType(int id, int maskID) const = 0;
  virtual int maskWithType(int id, KTZMaskType type) const = 0;

  // ---- layer groups ----
  virtual int layerGroupOpacity() const = 0;
  virtual uint32_t layerGroupBlendMode() const = 0;
  virtual QVImageRef layerGroupBrushMaskImage(int index) const = 0;
  virtual QVImageRef layerGroupBugMaskImage(int index) const = 0;
  // One reference for the caller, or none.
  virtual QVImageRef createLayerGroupCompositeMaskImage(int index) const = 0;

  // ---- spaces ----
  virtual QPointF previewToLocalPoint(const QPointF& point) const = 0;
  virtual QPointF previewToImagePoint(const QPointF& point) const = 0;
  virtual QPointF localToCanvasPoint(const QPointF& point) const = 0;
  virtual QPointF imageToLocalPoint(const QPointF& point) const = 0;

  virtual bool isPreviewerThreaded() const = 0;

  virtual QPointF layerToCanvasPoint(int id, const QPointF& point) const = 0;
  virtual QPointF canvasToLayerPoint(int id, const QPointF& point) const = 0;
  virtual _QVRect canvasRect() const = 0;
  virtual QVAffineTransform layerImageCurrentTransform(int id) const = 0;
  virtual QVAffineTransform layerMaskCurrentTransform(int id, int maskID) const = 0;

  virtual bool showDebugMenu() const = 0;

  // ---- preview ----
  virtual QVCoreView* previewWidget2() const = 0;
  virtual QVCoreViewController* viewController() const = 0;
  virtual void setViewController(QVCoreViewController* controller) = 0;
};
