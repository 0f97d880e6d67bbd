// The Borders pane over a real stack and a borders collection of the test's own: a new bundle
// shows and draws the first border of the first category at full opacity, its transparent middle
// kept; a border chosen is one step named after it and the user's own are marked so; the rotate
// and flip buttons are one step each on the borders' keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include "HMAssetMgr.h"
#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PaneTestSupport.h"
#include "QVCoreFilterBorders.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBorders.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "WidgetTestSupport.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's borders: the program's "Film" (Black, Grey), the user's "Mine" (Torn); each a
// small frame of its own grey around a transparent middle.
class Borders : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    int grey = 10;
    for (const char* path :
         {"factory/Borders/Film/Black.png", "factory/Borders/Film/Grey.png", "user/Borders/Mine/Torn.png"})
      put(QString::fromLatin1(path), grey += 60);
    HMAssetMgr::sharedInstance()->setRootsForTesting(dir.filePath("factory"), dir.filePath("user"));
  }
  void put(const QString& path, int grey) {
    const QString file = dir.filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(grey, grey, grey));
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) image.setPixelColor(x, y, QColor(0, 0, 0, 0));
    ASSERT_TRUE(image.save(file));
  }
  QTemporaryDir dir;
};
[[maybe_unused]] auto* const kBorders = ::testing::AddGlobalTestEnvironment(new Borders);

QString Param(const QVCoreStackItem* item, const char* key) { return QVQtCF::toQString(item->paramCFString(Key(key))); }

class BordersPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation =
        QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ASSERT_EQ(stack->createBundleInstance("borders", bundle), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    bundle->Release();
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBorders"));
    ASSERT_NE(item, nullptr);
  }
  void TearDown() override {
    pane = QVRef<QVCoreStackPaneBorders>();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  void MakePane() {
    pane = QVRef<QVCoreStackPaneBorders>(new QVCoreStackPaneBorders());
    pane->setAssetMgr(HMAssetMgr::sharedInstance());
    const QVCoreStackBundleInfo info = PCStackCtrlr::bundleInfoWithClassIDStatic("effects", "borders");
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.styleCategoryID = info.styleCategoryID;
    params.styleCategoryName = info.styleCategoryName;
    ASSERT_EQ(pane->initialize(params), 0);
    categories = pane->findChild<QComboBox*>(QStringLiteral("categoryComboBox"));
    borders = pane->findChild<QComboBox*>(QStringLiteral("borderComboBox"));
    ASSERT_TRUE(categories && borders);
  }
  static void Pick(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
  void Click(const char* button) {
    QToolButton* b = pane->findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b && b->isVisibleTo(pane.get())) << button;
    b->click();
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneBorders> pane;
  QComboBox* categories = nullptr;
  QComboBox* borders = nullptr;
};

TEST_F(BordersPaneTest, ANewBundleShowsAndDrawsTheFirstBorderAtFullOpacity) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Film");
  EXPECT_EQ(borders->currentText(), "Black");
  EXPECT_FLOAT_EQ(item->paramFloat(Key("BordersOpacity")), 1.0f);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterBorders::loadBorder(item);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->alpha.size(), 64u);
  EXPECT_FLOAT_EQ(drawn->alpha[0], 1.0f) << "the frame";
  EXPECT_FLOAT_EQ(drawn->alpha[3 * 8 + 3], 0.0f) << "the middle";
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(BordersPaneTest, AChosenBorderAndEachTransformAreOneStepOnTheBordersKeys) {
  MakePane();
  Pick(borders, "Grey");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Border Grey");
  EXPECT_EQ(Param(item, "BordersName"), "Grey");
  Pick(categories, "Mine");
  EXPECT_EQ(Param(item, "BordersName"), "Torn");
  EXPECT_TRUE(item->paramBool(Key("BordersUser")));
  Click("rotateCWButton");
  Click("flipVerticalButton");
  EXPECT_EQ(item->paramInt(Key("BordersRotation")), 1);
  EXPECT_TRUE(item->paramBool(Key("BordersFlipVertical")));
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("BordersFlipVertical")));
}

}  // namespace
