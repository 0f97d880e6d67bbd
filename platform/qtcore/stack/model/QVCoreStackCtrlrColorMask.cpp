// A stack's new bundles that come with a colour mask (white, black, or an AI quick mask's).
#include <QImage>

#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVLog.h"

namespace {
// A new bundle of the kind with the colour mask (a kind without a mask record as it is made).
int CreateWithColorMask(const QVCoreStackCtrlr& stack, const QString& classID, const QVCoreStackMaskBundleColor& color,
                        QVCoreStackBundle*& outBundle) {
  outBundle = nullptr;
  QVCoreStackBundle* made = nullptr;
  if (int err = stack.createBundleInstance(classID, made)) return err;
  if (QVCoreStackMaskGroup* mask = made->maskGroup()) mask->setColorBundle(color);
  outBundle = made;
  return 0;
}
}  // namespace

int QVCoreStackCtrlr::createBundleInstanceWithWhiteMask(const QString& groupID, const QString& classID,
                                                        QVCoreStackBundle*& outBundle) const {
  (void)groupID;  // the kind makes the bundle; the caller puts it into the group
  QVCoreStackMaskBundleColor color;
  color.setColorWhite();
  return CreateWithColorMask(*this, classID, color, outBundle);
}

int QVCoreStackCtrlr::createBundleInstanceWithBlackMask(const QString& groupID, const QString& classID,
                                                        QVCoreStackBundle*& outBundle) const {
  (void)groupID;
  QVCoreStackMaskBundleColor color;
  color.setColorBlack();
  return CreateWithColorMask(*this, classID, color, outBundle);
}

int QVCoreStackCtrlr::createBundleInstanceWithAIQuickMask(const QString& groupID, const QString& classID,
                                                          const QImage& pixels, bool inverted, uint64_t categories,
                                                          QVCoreStackBundle*& outBundle) const {
  (void)groupID;
  outBundle = nullptr;
  if (pixels.isNull()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackMaskBundleColor color;
  color.setMaskImage(pixels);
  if (int err = color.savePixels(uniqueID())) return err;
  color.setInverted(inverted);
  color.setAIQuickMaskCategories(categories);
  return CreateWithColorMask(*this, classID, color, outBundle);
}
