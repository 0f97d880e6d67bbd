// The sun flare filter "QVCoreFilterSunFlare" of a sun flare bundle: which picture of the sun
// flare collection it lays over the photo, and where on the photo the flare's centre stands.
#pragma once

#include <QString>

#include <memory>

#include "QVCoreTypes.h"

class QVCoreStackCtrlr;
class QVCoreStackItem;
struct QVStackTexture;

class QVCoreFilterSunFlare {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterSunFlare";
  // The bundle's second filter: the sunshine about the flare (amount, warmth, saturation, fade),
  // none until set.
  static constexpr const char* kSunshineFilterID = "QVCoreFilterSunshineDefaultNone";
  // The picture the item lays over the photo: its chosen flare ("TexturizerCategoryName",
  // "TexturizerTextureName", "TexturizerUserTexture"), or the collection's first while it has
  // chosen none; null (one log line) as QVCoreFilterTexturizer::loadPicture.
  static std::shared_ptr<const QVStackTexture> loadFlare(const QVCoreStackItem* item);
  // The flare's centre ("TexturizerCenter") as shares of the photo's sides, held to 0..1.
  static void center(const QVCoreStackItem* item, float& x, float& y);
  // A point the centring tool gives on the photo shown (shares of its sides: the stack's layer,
  // or the document's canvas or bottom layer where the view shows those) as the flare's centre:
  // shares of the frame the flare is laid over, the canvas when fitToCanvas (in a document),
  // else the layer; held to 0..1.
  static _QVPointF uncroppedCenterToCroppedCenter(QVCoreStackCtrlr& stack, _QVPointF shown, bool fitToCanvas);
};
