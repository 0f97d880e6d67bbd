// The edit view's layers section: the list's height rule (up to ten rows, or an open pane and one
// row more), the list holding ten rows of a larger document and scrolling to the others, the
// header folding the options row, the list and the buttons away and back, and the modal states
// the section takes input in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCView.h"
#include "PCViewLayers.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackPaneLayerButtonsWidget.h"
#include "QVCoreStackPaneLayerOptionsWidget.h"
#include "ZarvoPanes.h"

namespace {

// A window whose right panel holds the edit view.
class LayersHost : public KTZHostTestBase {
 public:
  LayersHost() {
    window.resize(900, 900);
    panel = new QWidget(&window);
    new QVBoxLayout(panel);
    window.setCentralWidget(panel);
  }
  QWidget* hostWindow() override { return &window; }
  QWidget* rightWidgetNDE() override { return panel; }
  QMainWindow window;
  QWidget* panel = nullptr;
};

class LayersView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    ASSERT_EQ(controller->setupUI(&host), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, true, doc.get(), false), 0);
    ASSERT_EQ(doc->numLayers(), 1);
    ASSERT_NE(Layers(), nullptr);
    Layers()->setLayersPaneVisible(true);
    host.window.show();
  }
  void TearDown() override {
    controller->deactivate(false);
    controller->cleanup(true);
  }
  PCViewLayers* Layers() { return PCView::of(controller.get())->layersView(); }
  // The document grows to count layers, each a copy of the first.
  void LayersUpTo(int count) {
    while (doc->numLayers() < count) {
      QVCoreStackLayer* copy = nullptr;
      ASSERT_EQ(doc->layerAtIndex(0)->createCopy(copy), 0);
      copy->setName(QStringLiteral("L%1").arg(doc->numLayers()));
      doc->addLayer(copy, -1);
      copy->Release();
    }
    for (int pass = 0; pass < 3; ++pass) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  int RowHeight() { return Layers()->panes()->panes().value(0)->sizeHint().height(); }

  KTZUndoStack stack;
  LayersHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
};

TEST(LayersViewList, TheHeightRule) {
  struct Case {
    QList<int> heights;
    int row, spacing, expected;
  } cases[] = {
      {QList<int>(12, 30), 30, 2, 10 * 30 + 2 * 11},                                 // ten rows of twelve
      {{30, 120, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 30, 2, 120 + 30 + 2 * 3},  // an open pane, a row more
      {QList<int>(3, 30), 30, 0, 90},                                                // fewer than ten: all of them
      {{120}, 30, 2, 120 + 2 * 2},                                                   // an open pane alone
      {{}, 30, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(PCViewLayers::listHeight(c.heights, c.row, c.spacing), c.expected);
  }
}

TEST_F(LayersView, TheListHoldsTenRowsAndScrollsToTheOthers) {
  struct Case {
    int layers, rows;
    bool scrolls;
  } cases[] = {{3, 3, false}, {12, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    LayersUpTo(c.layers);
    ASSERT_EQ(Layers()->panes()->panes().size(), c.layers);
    const int row = RowHeight();
    ASSERT_GT(row, 0);
    EXPECT_EQ(Layers()->list()->height(), c.rows * row);
    EXPECT_EQ(Layers()->list()->verticalScrollBar()->maximum() > 0, c.scrolls);
  }
}

TEST_F(LayersView, TheHeaderFoldsTheOptionsTheListAndTheButtonsAwayAndBack) {
  LayersUpTo(2);
  auto* header = Layers()->findChild<QToolButton*>(QStringLiteral("layersTitle"));
  ASSERT_NE(header, nullptr);
  QWidget* parts[] = {Layers()->optionsRow(), Layers()->list(), Layers()->buttons()};
  for (QWidget* part : parts) EXPECT_TRUE(part->isVisible());
  header->click();
  EXPECT_FALSE(Layers()->layersPaneExpanded());
  for (QWidget* part : parts) EXPECT_FALSE(part->isVisible());
  header->click();
  EXPECT_TRUE(Layers()->layersPaneExpanded());
  for (QWidget* part : parts) EXPECT_TRUE(part->isVisible());
}

TEST_F(LayersView, TheSectionTakesInputOnlyWithoutAModalStateOrInADialog) {
  LayersUpTo(2);
  const struct {
    KTZModalState state;
    bool enabled;
  } cases[] = {{kKTZModalNone, true},     {kKTZModalTool, false},         {kKTZModalDialog, true},
               {kKTZModalFooters, false}, {kKTZModalFootersOther, false}, {kKTZModalRightPageOff, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    controller->setModal(c.state);
    EXPECT_EQ(Layers()->isEnabled(), c.enabled);
  }
  controller->setModal(kKTZModalNone);
}

}  // namespace
