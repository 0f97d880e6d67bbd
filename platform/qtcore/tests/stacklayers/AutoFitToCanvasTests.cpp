// The automatic fit to canvas of the vignette, weather, textures, borders and sun flare bundles:
// kept while on, a fit the document needs set by itself (the canvas for a layer of a layered
// document, the layer alone otherwise); nothing for a bundle with it off or of another kind.
#include <gtest/gtest.h>

#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "StackLayersTestSupport.h"

using namespace stacklayerstest;

namespace {

TEST(AutoFitToCanvas, ABundleOnItFitsTheCanvasOfALayeredDocumentByItself) {
  const struct {
    const char* kind;
    const char* filter;
    const char* fit;  // null: the kind has no automatic fit
  } kinds[] = {{"vignette", "QVCoreFilterVignette", "VignetteFitToCanvas"},
               {"weather", "QVCoreFilterWeather", "WeatherFitToCanvas"},
               {"textures", "QVCoreFilterTexturizer", "TexturizerFitToCanvas"},
               {"borders", "QVCoreFilterBorders", "BordersFitToCanvas"},
               {"sun_flare", "QVCoreFilterSunFlare", "TexturizerFitToCanvas"},
               {"blur", nullptr, nullptr}};
  QVDocRef oneFile = MakeFileDoc({{1, 0, 0, 0x6e6f726d, 255, true}});
  QVDocRef twoFile = MakeFileDoc({{1, 0, 0, 0x6e6f726d, 255, true}, {0, 1, 0, 0x6e6f726d, 255, true}});
  QVRef<PCStackDocCtrlr> one = ModelOf(oneFile), two = ModelOf(twoFile);
  QVDocRelease(oneFile);
  QVDocRelease(twoFile);
  ASSERT_EQ(two->numLayers(), 2);
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    for (PCStackDocCtrlr* doc : {one.get(), two.get()}) {
      PCStackCtrlr* stack = doc->targetStackCtrlr();
      QVCoreStackBundle* bundle = nullptr;
      ASSERT_EQ(stack->createBundleInstance(QString::fromLatin1(k.kind), bundle), 0);
      QVRef<QVCoreStackBundle> held(bundle);
      EXPECT_FALSE(bundle->autoFitToCanvas()) << "off for a bundle as a file holds it";
      EXPECT_FALSE(bundle->fitToCanvasByItself(*stack)) << "off, nothing is fitted";
      bundle->setAutoFitToCanvas(true);
      EXPECT_EQ(bundle->autoFitToCanvas(), k.fit != nullptr);
      const bool layered = doc->numLayers() > 1;
      EXPECT_EQ(bundle->fitToCanvasByItself(*stack), k.fit && layered);
      if (!k.fit) continue;
      QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(k.filter));
      ASSERT_NE(item, nullptr);
      CFStringRef fit = __CFStringMakeConstantString(k.fit);
      EXPECT_EQ(item->paramBool(fit), layered);
      // A fit set by hand: the automatic fit off, the fit kept whatever the document.
      item->setParamBool(fit, !layered);
      bundle->setAutoFitToCanvas(false);
      EXPECT_FALSE(bundle->fitToCanvasByItself(*stack));
      EXPECT_EQ(item->paramBool(fit), !layered);
    }
  }
}

}  // namespace
