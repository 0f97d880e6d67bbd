// The edit module's tool well: the edition's tool groups handed to the host once per controller
// in their fixed order, flat or nested, each tool a button named by its code; every tool works;
// later activations add nothing.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QRect>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include "BarLayoutSupport.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCOptionsBarLineMask.h"
#include "PCLiquifyOptionsBar.h"
#include "PCSuperSelectOptionsBar.h"
#include "PCMaskBrushOptionsBar.h"
#include "PCMaskingBrushOptionsBar.h"
#include "PCOptionsBarDovraEraser.h"
#include "PCOptionsBarRetouch.h"
#include "PCOptionsBarRetouchHeal.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

// A host that notes each group handed to its tool well: "Title: code code" ("Title*" nested).
class WellHost : public KTZHostTestBase {
 public:
  void addTools(KTZToolList* tools, const QString& group) override { note(tools, group, false); }
  void addNestedTools(KTZToolList* tools, const QString& group) override { note(tools, group, true); }
  void note(KTZToolList* tools, const QString& group, bool nested) {
    QStringList codes;
    for (const auto& tool : *tools) {
      codes << tool.first->objectName();
      buttons.append(tool.first);
      bars.append(tool.second);
    }
    groups << group + (nested ? QStringLiteral("*: ") : QStringLiteral(": ")) + codes.join(QLatin1Char(' '));
  }
  // The option bar shown last, and its object name.
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override {
    shownBar = bar ? bar->objectName() : QString();
    shown = bar;
  }
  // The window the bars' keys are made in.
  QWidget* hostWindow() override { return &window; }
  QWidget window;
  ZarvoToolOptionsBar* shown = nullptr;
  QStringList groups;
  QList<ZarvoToolButton*> buttons;
  QList<ZarvoToolOptionsBar*> bars;
  QString shownBar;
};

class EditToolWells : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(config->initialize(), 0);
    product = CFStringCreateCopy(nullptr, config->productKey());
  }
  void TearDown() override {
    if (!product) return;
    config->setProductKey(product);
    CFRelease(product);
  }
  HMHostConfig* config = HMHostConfig::sharedInstance();
  CFStringRef product = nullptr;  // the edition before, put back
};

// The masking brush's bar writes the brush's mode, size, feather and opacity; the brush keys
// change them and the bar follows.
void BrushBarSetsTheBrush(PCToolController* tools, PCMaskingBrushOptionsBar* bar, PCEmitter* hub) {
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(hub, nullptr);
  constexpr int brush = PCToolController::kToolMaskBrush;
  struct Slider {
    ZarvoHSliderEditWidgetBase* slider;
    int value;
    std::function<int()> read;
  };
  bar->brushSizeWidget()->setValue(200);
  EXPECT_EQ(tools->toolBrushSize(brush), 200);
  const Slider sliders[] = {{bar->brushFeatherWidget(), 20, [&] { return tools->toolBrushFeatherSize(brush); }},
                            {bar->brushOpacityWidget(), 60, [&] { return tools->toolBrushOpacity(brush); }}};
  for (const Slider& s : sliders) {
    s.slider->setValue(s.value);
    EXPECT_EQ(s.read(), s.value) << s.slider->objectName().toStdString();
  }
  bar->paintInButton()->click();
  EXPECT_EQ(tools->brushMode(brush), kQVBrushModePaintIn);
  EXPECT_TRUE(bar->paintInButton()->isChecked());
  bar->paintOutButton()->click();
  EXPECT_EQ(tools->brushMode(brush), kQVBrushModePaintOut);
  EXPECT_FALSE(bar->paintInButton()->isChecked());
  tools->activate();  // the keys reach the tools through the hub while the module is active
  emit hub->brushSizeLarger();
  EXPECT_EQ(tools->toolBrushSize(brush), 240);
  EXPECT_EQ(bar->brushSizeWidget()->value(), 240);
  emit hub->brushFeatherSofter();
  EXPECT_EQ(tools->toolBrushFeatherSize(brush), 30);
  emit hub->brushOpacity30();
  EXPECT_EQ(tools->toolBrushOpacity(brush), 30);
  EXPECT_EQ(bar->brushOpacityWidget()->value(), 30);
  emit hub->brushOpacityHarder();
  EXPECT_EQ(tools->toolBrushOpacity(brush), 35);
  for (int i = 0; i < 8; ++i) emit hub->brushOpacitySofter();
  EXPECT_EQ(tools->toolBrushOpacity(brush), 0);
  tools->setToolBrushAngle(brush, 178);
  emit hub->brushAngleIncrement();
  EXPECT_EQ(tools->toolBrushAngle(brush), 180);
  emit hub->brushAngleDecrement();
  EXPECT_EQ(tools->toolBrushAngle(brush), 175);
  // The mode key swaps in and out on the bar too.
  emit hub->toggleBrushMode();
  EXPECT_EQ(tools->brushMode(brush), kQVBrushModePaintIn);
  EXPECT_TRUE(bar->paintInButton()->isChecked());
  emit hub->toggleBrushMode();
  EXPECT_EQ(tools->brushMode(brush), kQVBrushModePaintOut);
  EXPECT_TRUE(bar->paintOutButton()->isChecked());
  tools->deactivate();
}

TEST_F(EditToolWells, EachEditionsGroupsInTheirOrderOnceWithOnlyTheBuiltToolsWorking) {
  const struct {
    CFStringRef product;
    QStringList groups;
  } cases[] = {
      {kQVProductDovraPhotoPellora,
       {"Crop: P2cr", "Transform: P2tr", "Text: PTte", "Super: P2ss", "Local*: P2ab P2ag", "Faces: P2pb",
        "Mask*: PTm2 PTb2 AIqm PTq2 P2lm", "Refine*: P2rf P2ch P2bb", "Retouch*: P2he P2pe P2bl P2cs",
        "Liquify*: PTlq PTlq PTlq PTlq PTlq", "View: PTpz"}},
      // No transform, text, super select, masks or refining.
      {kQVProductDovraPortrait,
       {"Crop: P2cr", "Local*: P2ab P2ag", "Faces: P2pb", "Retouch*: P2he P2pe P2bl P2cs", "Liquify*: PTlq PTlq PTlq PTlq PTlq",
        "View: PTpz"}},
      // No healing brush: Retouch starts with the erase brush.
      {kQVProductStelvo,
       {"Crop: P2cr", "Mask*: PTm2 PTb2 AIqm PTq2 P2lm", "Refine*: P2rf P2ch P2bb", "Retouch*: P2pe P2bl P2cs",
        "View: PTpz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QVQtCF::toQString(c.product).toStdString());
    config->setProductKey(c.product);
    WellHost host;
    KTZUndoStack stack;
    QVRef<PCController> controller(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    // Two visits, and another photo swapped in: the groups come once.
    for (const bool swap : {false, true, false}) {
      ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), swap), 0);
      EXPECT_EQ(host.groups, c.groups);
      ASSERT_EQ(controller->deactivate(swap), 0);
    }
    EXPECT_EQ(controller->addTools(), 0);
    EXPECT_EQ(host.groups, c.groups);

    ZarvoToolButton* panZoom = nullptr;
    ZarvoToolButton* maskBrush = nullptr;
    for (ZarvoToolButton* button : host.buttons) {
      const bool view = button->objectName() == QStringLiteral("PTpz");
      const bool brush = button->objectName() == QStringLiteral("PTm2");
      // Pan and zoom, crop, transform, text, the adjustment brush and gradient, the portrait brush,
      // the masking brush, the mask bug, the quick mask, the AI quick mask, the line mask, the
      // refine, chisel and blur brushes, the retouch brushes and the liquify tools: every tool.
      const bool brushes =
          QStringList{"P2he", "P2pe", "P2bl", "P2cs", "P2ab", "P2ag", "P2pb"}.contains(button->objectName());
      const bool works = view || brush || brushes || button->objectName() == QStringLiteral("PTlq") ||
                         button->objectName() == QStringLiteral("P2cr") ||
                         button->objectName() == QStringLiteral("P2tr") ||
                         button->objectName() == QStringLiteral("PTb2") || button->objectName() == QStringLiteral("PTq2") ||
                         button->objectName() == QStringLiteral("P2lm") || button->objectName() == QStringLiteral("AIqm") ||
                         button->objectName() == QStringLiteral("PTte") || button->objectName() == QStringLiteral("P2ch") ||
                         button->objectName() == QStringLiteral("P2bb") || button->objectName() == QStringLiteral("P2rf") ||
                         button->objectName() == QStringLiteral("P2ss");
      EXPECT_EQ(button->isEnabled(), works) << button->objectName().toStdString();
      EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
      if (view) panZoom = button;
      if (brush) maskBrush = button;
    }
    EXPECT_EQ(maskBrush != nullptr, c.groups.contains(QStringLiteral("Mask*: PTm2 PTb2 AIqm PTq2 P2lm")));
    // The liquify tools share one bar; crop, transform, text and pan and zoom have their own; no other
    // tool has one.
    QSet<ZarvoToolOptionsBar*> liquifyBars;
    for (int i = 0; i < host.buttons.size(); ++i) {
      const bool liquify = host.buttons[i]->objectName() == QStringLiteral("PTlq");
      const bool crop = host.buttons[i]->objectName() == QStringLiteral("P2cr");
      const bool zoom = host.buttons[i]->objectName() == QStringLiteral("PTpz");
      const bool text = host.buttons[i]->objectName() == QStringLiteral("PTte");
      const bool transform = host.buttons[i]->objectName() == QStringLiteral("P2tr");
      EXPECT_EQ(host.bars[i] != nullptr, liquify || crop || zoom || text || transform) << i;
      if (liquify) liquifyBars.insert(host.bars[i]);
    }
    EXPECT_EQ(liquifyBars.size(), c.groups.contains(QStringLiteral("Liquify*: PTlq PTlq PTlq PTlq PTlq")) ? 1 : 0);
    // Pan and zoom makes its tool current and shows it so.
    ASSERT_NE(panZoom, nullptr);
    PCToolController* tools = controller->pcToolController();
    tools->setCurrentTool(PCToolController::kToolCenterPoint, false);
    EXPECT_FALSE(panZoom->isChecked());
    QSignalSpy aboutToChange(tools, &PCToolController::toolAboutToChangeSignal);
    QSignalSpy changed(tools, &PCToolController::toolChangedSignal);
    panZoom->click();
    EXPECT_EQ(tools->currentTool(), PCToolController::kToolPanZoom);
    // The button's switch is announced before and after, with the tool's number.
    ASSERT_EQ(aboutToChange.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(aboutToChange.at(0).at(0).toInt(), PCToolController::kToolPanZoom);
    EXPECT_EQ(changed.at(0).at(0).toInt(), PCToolController::kToolPanZoom);
    EXPECT_TRUE(panZoom->isChecked());
    // The masking brush likewise, and pan and zoom back from it.
    if (maskBrush) {
      maskBrush->click();
      EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush);
      EXPECT_TRUE(maskBrush->isChecked());
      EXPECT_TRUE(tools->isMaskingToolSelected());
      EXPECT_FALSE(panZoom->isChecked());
      EXPECT_EQ(host.shownBar, "PTm2");  // its option bar
      BrushBarSetsTheBrush(tools, qobject_cast<PCMaskingBrushOptionsBar*>(host.shown), controller->emitter());
      panZoom->click();
      EXPECT_EQ(tools->currentTool(), PCToolController::kToolPanZoom);
      EXPECT_FALSE(maskBrush->isChecked());
      EXPECT_EQ(host.shownBar, "panAndZoomOptions");  // the zoom bar
    }
    // Each liquify button makes the liquify tool current with its own kind, shown checked alone,
    // and its bar shown.
    QList<ZarvoToolButton*> liquify;
    for (ZarvoToolButton* b : host.buttons)
      if (b->objectName() == QStringLiteral("PTlq")) liquify.append(b);
    for (int k = 0; k < liquify.size(); ++k) {
      SCOPED_TRACE(k);
      liquify[k]->click();
      EXPECT_EQ(tools->currentTool(), PCToolController::kToolLiquify);
      for (int j = 0; j < liquify.size(); ++j) EXPECT_EQ(liquify[j]->isChecked(), j == k) << j;
      EXPECT_FALSE(panZoom->isChecked());
      EXPECT_EQ(host.shownBar, "PTlq");
    }
    if (!liquify.isEmpty()) {
      // The bar shows the brush (250 across, full strength) and sets it, kept within its range.
      auto* bar = qobject_cast<PCLiquifyOptionsBar*>(host.shown);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->sizeSlider()->value(), PCToolController::kLiquifyBrushSize);
      EXPECT_EQ(bar->strengthSlider()->value(), 100);
      EXPECT_FALSE(bar->deleteButton()->isEnabled()) << "no stroke picked";
      // Which strokes' marks show: all at first, the choice kept in the settings.
      ASSERT_EQ(bar->overlayList()->count(), 2);
      EXPECT_EQ(bar->overlayList()->currentIndex(), 0);
      bar->overlayList()->setCurrentIndex(1);
      EXPECT_TRUE(HMSettings::sharedInstance()->liquifyOverlayShowSelectedOnly());
      bar->overlayList()->setCurrentIndex(0);
      EXPECT_FALSE(HMSettings::sharedInstance()->liquifyOverlayShowSelectedOnly());
      // While liquify is current (whichever kind was picked, once) Shift+O in the window turns
      // the marks: all, the picked one's, all again.
      const auto keys = [&] { return host.window.findChildren<QShortcut*>(QStringLiteral("liquifyOverlayKey")); };
      ASSERT_EQ(keys().size(), 1);
      QShortcut* key = keys().first();
      EXPECT_EQ(key, bar->overlayShortcut());
      EXPECT_EQ(key->key(), QKeySequence(Qt::SHIFT | Qt::Key_O));
      EXPECT_EQ(key->context(), Qt::WindowShortcut);
      QSignalSpy turned(bar, &PCLiquifyOptionsBar::selectedOnlyChanged);
      emit key->activated();
      EXPECT_EQ(bar->overlayList()->currentIndex(), 1);
      EXPECT_TRUE(HMSettings::sharedInstance()->liquifyOverlayShowSelectedOnly());
      emit key->activated();
      EXPECT_EQ(bar->overlayList()->currentIndex(), 0);
      EXPECT_FALSE(HMSettings::sharedInstance()->liquifyOverlayShowSelectedOnly());
      EXPECT_EQ(turned.count(), 2);
      bar->sizeSlider()->setValue(400);
      bar->strengthSlider()->setValue(35);
      EXPECT_EQ(tools->liquifyBrushSize(), 400);
      EXPECT_EQ(tools->liquifyStrength(), 35);
      // They are the liquify tool's brush values, which outlast the session.
      EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolLiquify), 400);
      EXPECT_EQ(tools->toolBrushOpacity(PCToolController::kToolLiquify), 35);
      tools->setLiquifyBrush(5000, 0);
      EXPECT_EQ(tools->liquifyBrushSize(), PCLiquifyOptionsBar::kMaxSize);
      EXPECT_EQ(tools->liquifyStrength(), 1);
      EXPECT_EQ(bar->sizeSlider()->value(), PCLiquifyOptionsBar::kMaxSize);
      EXPECT_EQ(bar->strengthSlider()->value(), 1);
      tools->setLiquifyBrush(PCToolController::kLiquifyBrushSize, 100);
      panZoom->click();
      for (ZarvoToolButton* b : liquify) EXPECT_FALSE(b->isChecked());
      // Left, the key is gone with it.
      EXPECT_TRUE(keys().isEmpty());
      EXPECT_EQ(bar->overlayShortcut(), nullptr);
    }
    // The line mask's bar sets its tool's feather and opacity, kept as its brush values; the
    // tool takes them when it is picked again.
    for (ZarvoToolButton* b : host.buttons) {
      if (b->objectName() != QStringLiteral("P2lm")) continue;
      b->click();
      auto* bar = qobject_cast<PCOptionsBarLineMask*>(host.shown);
      ASSERT_NE(bar, nullptr);
      bar->featherSlider()->setValue(40);
      bar->opacitySlider()->setValue(70);
      EXPECT_EQ(tools->toolBrushFeatherSize(PCToolController::kToolLineMask), 40);
      EXPECT_EQ(tools->toolBrushOpacity(PCToolController::kToolLineMask), 70);
      panZoom->click();
      tools->setToolBrushFeatherSize(PCToolController::kToolLineMask, 15);
      b->click();
      EXPECT_EQ(bar->featherSlider()->value(), 15);
      EXPECT_EQ(bar->opacitySlider()->value(), 70);
      tools->setToolBrushFeatherSize(PCToolController::kToolLineMask, 0);
      tools->setToolBrushOpacity(PCToolController::kToolLineMask, 100);
      panZoom->click();
    }
    // Super select is current from its button with its bar, which says why it cannot work without
    // a photo; pan and zoom takes over again.
    for (ZarvoToolButton* b : host.buttons) {
      if (b->objectName() != QStringLiteral("P2ss")) continue;
      b->click();
      EXPECT_EQ(tools->currentTool(), PCToolController::kToolSuperSelect);
      EXPECT_TRUE(b->isChecked());
      EXPECT_EQ(host.shownBar, "P2ss");
      auto* bar = qobject_cast<PCSuperSelectOptionsBar*>(host.shown);
      ASSERT_NE(bar, nullptr);
      EXPECT_FALSE(bar->noteLabel()->text().isEmpty());
      EXPECT_FALSE(bar->addButton()->isEnabled());
      EXPECT_FALSE(bar->featherSlider()->isEnabled()) << "no adjustment to feather";
      panZoom->click();
      EXPECT_FALSE(b->isChecked());
    }
    // Each retouch brush makes its tool current and shows it so; the brush keys change its size
    // (the masking brush's stays), and the retouch tool asked for again is the one used last.
    const struct {
      const char* code;
      int tool;
    } retouchTools[] = {{"P2he", PCToolController::kToolHealingBrush},
                        {"P2pe", PCToolController::kToolEraseBrush},
                        {"P2bl", PCToolController::kToolBlemishBrush},
                        {"P2cs", PCToolController::kToolCloneStamp}};
    tools->activate();
    for (const auto& r : retouchTools) {
      ZarvoToolButton* button = nullptr;
      for (ZarvoToolButton* b : host.buttons)
        if (b->objectName() == QLatin1String(r.code)) button = b;
      if (!button) continue;
      SCOPED_TRACE(r.code);
      button->click();
      EXPECT_EQ(tools->currentTool(), r.tool);
      EXPECT_TRUE(button->isChecked());
      EXPECT_FALSE(panZoom->isChecked());
      if (maskBrush) EXPECT_FALSE(maskBrush->isChecked());
      const int size = tools->toolBrushSize(r.tool), masking = tools->toolBrushSize(PCToolController::kToolMaskBrush);
      emit controller->emitter()->brushSizeLarger();
      EXPECT_EQ(tools->toolBrushSize(r.tool), size * 6 / 5);
      EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolMaskBrush), masking);
      // The retouch brushes' bar (the healing brush's with its mode too, the eraser's with its
      // inpainting): its sliders follow and set the brush; no paint in or out.
      const bool healing = r.tool == PCToolController::kToolHealingBrush;
      const bool erasing = r.tool == PCToolController::kToolEraseBrush;
      // The blemish brush and the clone stamp: a bar each, named by the tool's code.
      if (auto* own = qobject_cast<PCOptionsBarRetouch*>(host.shown)) {
        EXPECT_FALSE(healing || erasing);
        EXPECT_EQ(host.shownBar, QLatin1String(r.code));
        EXPECT_EQ(own->toolNumber(), r.tool);
        EXPECT_EQ(own->brushSizeWidget()->value(), size * 6 / 5);
        own->brushFeatherWidget()->setValue(70);
        EXPECT_EQ(tools->toolBrushFeatherSize(r.tool), 70);
        own->brushOpacityWidget()->setValue(45);
        EXPECT_EQ(tools->toolBrushOpacity(r.tool), 45);
        EXPECT_NE(tools->toolBrushOpacity(PCToolController::kToolMaskBrush), 45);
        panZoom->click();
        EXPECT_FALSE(button->isChecked());
        tools->selectRetouchTool();
        EXPECT_EQ(tools->currentTool(), r.tool);
        panZoom->click();
        continue;
      }
      EXPECT_EQ(host.shownBar, healing ? "PCOptionsBarRetouchHeal" : "PCOptionsBarDovraEraser");
      auto* bar = qobject_cast<PCMaskBrushOptionsBar*>(host.shown);
      ASSERT_NE(bar, nullptr);
      if (auto* heal = qobject_cast<PCOptionsBarRetouchHeal*>(bar)) {
        EXPECT_TRUE(healing);
        // The four modes in their order; without the module's store to keep one, every stroke
        // heals and the bar shows so again.
        ASSERT_EQ(heal->modeBox()->count(), 4);
        const char* names[] = {"Heal", "Stamp", "Copy", "Move"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(heal->modeBox()->itemText(i), QLatin1String(names[i]));
        EXPECT_EQ(heal->healMode(), 0);
        heal->modeBox()->setCurrentIndex(3);
        EXPECT_EQ(tools->healMode(), 0);
        heal->sync();
        EXPECT_EQ(heal->healMode(), 0);
        // Which heals show: every heal's place at first, the choice kept in the settings; while
        // the brush is current Shift+O in the window turns it, and leaving takes the key away.
        ASSERT_EQ(heal->overlayBox()->count(), 2);
        EXPECT_EQ(heal->overlayBox()->itemText(0), QStringLiteral("Auto"));
        EXPECT_EQ(heal->overlayBox()->itemText(1), QStringLiteral("Selected"));
        EXPECT_EQ(heal->overlayBox()->currentIndex(), 0);
        const auto healKeys = [&] { return host.window.findChildren<QShortcut*>(QStringLiteral("healOverlayKey")); };
        ASSERT_EQ(healKeys().size(), 1);
        QShortcut* healKey = healKeys().first();
        EXPECT_EQ(healKey, heal->overlayShortcut());
        EXPECT_EQ(healKey->key(), QKeySequence(Qt::SHIFT | Qt::Key_O));
        EXPECT_EQ(healKey->context(), Qt::WindowShortcut);
        QSignalSpy overlaid(heal, &PCOptionsBarRetouchHeal::selectedOnlyChanged);
        emit healKey->activated();
        EXPECT_EQ(heal->overlayBox()->currentIndex(), 1);
        EXPECT_TRUE(HMSettings::sharedInstance()->healOverlayShowSelectedOnly());
        emit healKey->activated();
        EXPECT_EQ(heal->overlayBox()->currentIndex(), 0);
        EXPECT_FALSE(HMSettings::sharedInstance()->healOverlayShowSelectedOnly());
        EXPECT_EQ(overlaid.count(), 2);
        // However crowded the bar (laid out at the least width it takes), Delete and Done show
        // their whole text.
        heal->layout()->setGeometry(QRect(0, 0, heal->minimumSizeHint().width(), 36));
        for (ZarvoButton* end : {heal->deleteButton(), heal->doneButton()})
          EXPECT_GE(end->width(), end->sizeHint().width()) << end->text().toStdString();
        // No heal to delete; Done gives the pan and zoom tool.
        EXPECT_FALSE(heal->deleteButton()->isEnabled());
        heal->doneButton()->click();
        EXPECT_EQ(tools->currentTool(), PCToolController::kToolPanZoom);
        EXPECT_TRUE(healKeys().isEmpty());
        EXPECT_EQ(heal->overlayShortcut(), nullptr);
        button->click();
        EXPECT_EQ(healKeys().size(), 1) << "the brush current again: one key, as before";
      } else if (auto* eraser = qobject_cast<PCOptionsBarDovraEraser*>(bar)) {
        // No feather or opacity of its own; the older inpainting lasts while the eraser is the tool.
        EXPECT_TRUE(erasing);
        EXPECT_TRUE(eraser->featherSlider()->isHidden());
        EXPECT_TRUE(eraser->opacitySlider()->isHidden());
        eraser->legacyInpaintBox()->setChecked(true);
        EXPECT_TRUE(eraser->legacyInpaint());
        panZoom->click();
        button->click();
        EXPECT_FALSE(eraser->legacyInpaint());
        EXPECT_FALSE(eraser->legacyInpaintBox()->isChecked());
      } else {
        EXPECT_FALSE(healing || erasing);
      }
      EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("maskBrushPaintIn")), nullptr);
      EXPECT_EQ(bar->sizeSlider()->value(), size * 6 / 5);
      bar->featherSlider()->setValue(70);
      EXPECT_EQ(tools->toolBrushFeatherSize(r.tool), 70);
      bar->opacitySlider()->setValue(45);
      EXPECT_EQ(tools->toolBrushOpacity(r.tool), 45);
      EXPECT_NE(tools->toolBrushOpacity(PCToolController::kToolMaskBrush), 45);
      panZoom->click();
      EXPECT_FALSE(button->isChecked());
      tools->selectRetouchTool();
      EXPECT_EQ(tools->currentTool(), r.tool);
      panZoom->click();
    }
    tools->deactivate();
    // A disabled tool's button does nothing (an edition whose tools all work has none).
    const int switched = int(tools->switchedTools.size());
    ZarvoToolButton* disabled = nullptr;
    for (ZarvoToolButton* button : host.buttons)
      if (!disabled && !button->isEnabled()) disabled = button;
    // An edition whose every tool works: the refine brush's button disabled, as its signal does
    // (an edition without it has no button to try).
    for (ZarvoToolButton* button : host.buttons)
      if (!disabled && button->objectName() == QStringLiteral("P2rf")) {
        button->setEnabled(false);
        disabled = button;
      }
    if (disabled) disabled->click();
    EXPECT_EQ(tools->switchedTools.size(), switched);
    controller->cleanup(true);
  }
}

// However narrow the window's middle (400 pixels at the least window width), the bar of each tool
// of the well, chosen by its button, shows every control whole inside it, over no other.
TEST_F(EditToolWells, EachToolsBarShowsEveryControlWholeInTheLeastMiddle) {
  config->setProductKey(kQVProductDovraPhotoPellora);
  WellHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  PCToolController* tools = controller->pcToolController();
  tools->activate();
  QSet<ZarvoToolOptionsBar*> seen;
  for (ZarvoToolButton* button : host.buttons) {
    if (!button->isEnabled()) continue;
    button->click();
    ZarvoToolOptionsBar* bar = host.shown;
    if (!bar || seen.contains(bar)) continue;
    seen.insert(bar);
    for (const int width : {apptest::kBarLeastMiddleWidth, 1000})
      EXPECT_EQ(apptest::BarLayoutFaults(bar, width).toStdString(), "")
          << button->objectName().toStdString() << " " << bar->objectName().toStdString();
  }
  EXPECT_GE(seen.size(), 10);
  tools->deactivate();
  controller->cleanup(true);
}

}  // namespace
