// The resize module's Sharpening and Film Grain panes over the resize stack's bundles: the effect
// panes' controls without a delete button, an edit one undo step, and the reduced form an image
// editor's host gets; and the column's panes opened or closed as they were left.
#include <gtest/gtest.h>

#include "GDPaneFilmGrain.h"
#include "GDPaneSharpening.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleSharpening.h"
#include "ResizeModuleSupport.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoPane.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

namespace {

class ResizePanes2 : public resizetest::ModuleFixture {
 protected:
  static bool Shown(QWidget* pane, const char* name) {
    QWidget* widget = pane->findChild<QWidget*>(QString::fromLatin1(name));
    return widget && !widget->isHidden();
  }
};

TEST_F(ResizePanes2, ThePanesAreBoundToTheResizeBundlesWithoutDelete) {
  Open(1200, 800);
  EXPECT_EQ(view->sharpeningPane()->bundle(), Stack()->sharpeningBundle());
  EXPECT_EQ(view->filmGrainPane()->bundle(), Stack()->filmGrainBundle());
  EXPECT_FALSE(view->sharpeningPane()->hasDeleteButton());
  EXPECT_FALSE(view->filmGrainPane()->hasDeleteButton());
  // Switched on: one step, undone.
  const int steps = controller.undoStack()->count();
  view->sharpeningPane()->setOnOffChecked(true);
  EXPECT_TRUE(Stack()->sharpeningBundle()->enabled());
  EXPECT_EQ(controller.undoStack()->count(), steps + 1);
  controller.undoStack()->undo();
  EXPECT_FALSE(Stack()->sharpeningBundle()->enabled());
  EXPECT_FALSE(view->sharpeningPane()->onOffChecked());
}

TEST_F(ResizePanes2, AnImageEditorsHostGetsTheReducedPanes) {
  Open(1200, 800);
  QWidget* sharpening = view->sharpeningPane();
  QWidget* grain = view->filmGrainPane();
  EXPECT_TRUE(Shown(sharpening, "pgDetailSlider"));
  view->configureForPhotoshop();
  for (const char* name : {"pgDetailSlider", "pgThresholdSlider", "umThresholdSlider", "hpHaloSlider", "skinSlider"})
    EXPECT_FALSE(Shown(sharpening, name)) << name;
  for (const char* name : {"typeComboBox", "highlightsSlider", "shadowsSlider"})
    EXPECT_TRUE(sharpening->findChild<QWidget*>(QString::fromLatin1(name))) << name;
  EXPECT_EQ(sharpening->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("umAmountSlider"))->maximum(), 200);
  auto* halo = sharpening->findChild<ZarvoSteppedHSliderDoubleEditWidgetBase*>(QStringLiteral("umHaloSlider"));
  ASSERT_TRUE(halo);
  EXPECT_EQ(halo->value(), 2.0);
  for (const char* name : {"filmGrainComboBox", "filmLabel", "sizeSlider"}) EXPECT_FALSE(Shown(grain, name)) << name;
  EXPECT_TRUE(Shown(grain, "amountSlider"));
}

TEST_F(ResizePanes2, EachPaneOpensAsThePersonLeftIt) {
  Open(1200, 800);
  ASSERT_EQ(view->frames().size(), 6);
  EXPECT_TRUE(view->frames()[0]->isOpen());   // Document Size
  EXPECT_FALSE(view->frames()[2]->isOpen());  // Sharpening, closed at first
  view->frames()[2]->setOpen(true);
  view->frames()[4]->setOpen(false);  // Tiling
  // The column made again, as at the next start.
  GDPaneDocumentSize* again = new GDPaneDocumentSize(&controller);
  GDSubView next(&controller, again);
  EXPECT_TRUE(next.frames()[2]->isOpen());
  EXPECT_FALSE(next.frames()[4]->isOpen());
  EXPECT_TRUE(next.frames()[0]->isOpen());
}

}  // namespace
