// The sky group and its sky replacement.
#include "QVCoreStackGroupSky.h"

#include "QVCoreFilterSky.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "model/QVStackCtrlrPixels.h"
#include "render/QVStackSky.h"
#include "render/QVStackSource.h"

// Builds a sky bundle for a stack and hands it to the caller, who owns the reference; the bundle
// is not inserted into the group here. zandrel creates the bundle through the stack, gives it a
// mask if the photo is decoded, and then sets up its first item with a sky choice. The progress
// callback is asked between these steps and can cancel with 1007.
QVCoreStackGroupSky::QVCoreStackGroupSky(const QString& classID) : QVCoreStackGroup(classID) {}

QVCoreStackGroupSky::~QVCoreStackGroupSky() = default;

int QVCoreStackGroupSky::zandrel(QVCoreStackCtrlr* stack, int maskMethod, QVCoreStackBundleSky*& outBundle,
                                 const Progress& progress) {
  outBundle = nullptr;
  const QVStackCtrlrPixels* pixels = stack ? stack->pixels() : nullptr;
  if (!pixels || !pixels->source) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const auto ask = [&](int command) { return progress && progress(command); };
  // Exits from here on go through finish, so the callback gets command 4 last; its answer is
  // ignored.
  const auto finish = [&](int code) {
    ask(4);
    return code;
  };
  if (ask(0) || ask(1)) return finish(1007);
  QVCoreStackBundle* made = nullptr;
  if (int err = stack->createBundleInstance(PCModel::kBundleSky, made)) return finish(err);
  auto* bundle = dynamic_cast<QVCoreStackBundleSky*>(made);
  if (!bundle) {
    made->Release();
    QV_LOG_EVENT(1026);
    return finish(1026);
  }
  bundle->setMaskMethod(maskMethod);
  // The sky of a decoded photo at once (a small level: milliseconds); a photo not decoded yet has
  // its sky found by the render that decodes it.
  if (pixels->source->mips()) {
    std::shared_ptr<const stacksky::Mask> sky = pixels->source->skyMask(maskMethod, int32_t(stack->orientation()));
    bundle->setSkyMask(sky);
    bundle->setReflectionMask(sky);
    // The mask may be null, and the horizon is then 0.
    bundle->setHorizon(sky ? sky->horizon : 0.0f);
  }
  if (ask(2)) {
    bundle->Release();
    return finish(1007);
  }
  QVCoreSkyChoice first;
  // Without a choice the bundle is still returned as a success, just with its filter left as
  // created.
  if (QVCoreFilterSky::find(QString(), QString(), false, first)) {
    QVCoreStackItem* filter = bundle->stackItemAtIndex(0);
    QVCoreFilterSky::setChoice(filter, first);
    _QVVec3F lighting{1, 1, 1};
    if (QVCoreFilterSky::updateTextureImage(filter, lighting))
      filter->setParamQVVec3F(CFSTR("SkyLightingColor"), lighting);
  }
  outBundle = bundle;
  return finish(0);
}
