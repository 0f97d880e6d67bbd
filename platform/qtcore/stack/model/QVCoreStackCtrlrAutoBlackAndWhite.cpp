// The stack controller's automatic black and white: a small linear render of what the black and
// white bundle is given, read as floats, through the formulas of render/QVStackAutoBlackAndWhite.h.
#include <array>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "render/QVStackAutoBlackAndWhite.h"
#include "render/QVStackBlackAndWhite.h"

namespace {
// The longest side of the render the automatic values read.
constexpr int kAutoSide = 256;

bool IsBlackAndWhite(const QVCoreStackBundle* bundle) {
  return bundle && bundle->classID() == QLatin1String("effects_black_and_white");
}

// The linear colours (r, g, b triples) of what `bundle` is given, small: 0, 1026, 1005.
int ColoursBelow(const QVCoreStackCtrlr& stack, const QVCoreStackBundle* bundle, std::vector<float>& rgb) {
  // Emptied first, so a failure on the way leaves the caller with no colours of an earlier call.
  rgb.clear();
  if (!stack.hasPixels()) return 1026;
  if (!IsBlackAndWhite(bundle)) return 1005;
  QVCoreStackCtrlr* copy = nullptr;
  // The copy is a stack of its own that this function must let go: `held` releases it on each way
  // out below, the failures included.
  if (int err = stack.createCopyBelow(bundle, copy)) return err;
  QVRef<QVCoreStackCtrlr> held(copy);
  QVCoreStackCreateImageParams params(QStringLiteral("auto black and white"));
  params.fitBox = {kAutoSide, kAutoSide};
  params.linearOutput = true;
  params.outputDepth = 32;
  QVCoreImage* image = nullptr;
  if (int err = copy->createImage(params, image)) return err;
  QVRef<QVCoreImage> rendered(image);
  QVImageRef pixels = image ? image->image() : nullptr;
  // A render that reports no error can still carry no usable image. The read below needs 32 bits a
  // channel and planes 0 to 2, so anything else ends in 1005.
  if (!pixels || QVImageGetDepth(pixels) != 32 || QVImageGetNumPlanes(pixels) < 3) return 1005;
  const _QVRect b = QVImageGetBounds(pixels);
  // The box asks for 256 a side at most, and up to four times that is accepted. This bounds the
  // buffer below to 1024 * 1024 * 3 floats and keeps an empty image out.
  if (b.width <= 0 || b.height <= 0 || b.width > 4 * kAutoSide || b.height > 4 * kAutoSide) return 1005;
  rgb.resize(size_t(b.width) * size_t(b.height) * 3);
  // Rows are packed without padding: a render 256 wide takes 256 * 3 * 4 = 3072 bytes a row. The
  // read's own error code is the result.
  return QVImageRead(pixels, b, 0, 2, rgb.data(), int64_t(b.width) * 3 * int64_t(sizeof(float)));
}

// A bundle without the item reads as 0 for each key, so a missing response filter gives six zero
// responses.
float Param(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item ? item->paramFloat(name.get()) : 0.0f;
}
}  // namespace

int QVCoreStackCtrlr::computeAutoColorResponse(const QVCoreStackBundle* bundle, std::array<float, 6>& responses) const {
  std::vector<float> rgb;
  // On an error `responses` keeps what the caller had in it.
  if (int err = ColoursBelow(*this, bundle, rgb)) return err;
  responses = stackautobw::ColourResponses(rgb);
  return 0;
}

int QVCoreStackCtrlr::computeAutoBlackAndWhiteTone(const QVCoreStackBundle* bundle, std::array<float, 6>& tone) const {
  std::vector<float> rgb;
  // This also rules out a null `bundle`, which is used unchecked from here on.
  if (int err = ColoursBelow(*this, bundle, rgb)) return err;
  // The bundle's own conversion: its responses, or its channel mixer behind its filter.
  static const char* const kResponses[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                            "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                            "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};
  const QVCoreStackItem* response =
      bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse"));
  std::array<float, 6> values{};
  // The order of the keys is the order of the plan's responses: red is 0, yellow 1, and so on to
  // magenta at 5.
  for (size_t b = 0; b < 6; ++b) values[b] = Param(response, kResponses[b]);
  QVStackBlackAndWhitePlan plan = stackblackandwhite::MakePlan(values, 0.0f, 0.0f);
  // The mixer is set on a finished plan, so a bundle without one is measured by its responses
  // alone.
  if (const QVCoreStackItem* mixer =
          bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteChannelMixer"))) {
    QVQtCF::Ref<CFStringRef> on(QVQtCF::createString(QStringLiteral("BlackAndWhiteChannelMixerEnabled")));
    QVQtCF::Ref<CFStringRef> hue(QVQtCF::createString(QStringLiteral("BlackAndWhiteChannelMixerFilter")));
    stackblackandwhite::SetChannelMixer(plan, mixer->paramBool(on.get()), mixer->paramInt(hue.get()));
  }
  tone = stackautobw::Tone(rgb, plan);
  return 0;
}
