// The Textures pane over a real stack and a textures collection of the test's own: a new bundle
// shows and draws the first texture of the first category; a texture chosen is one step named
// after it, a category keeps the same-named texture or takes its first; the rotate and flip
// buttons are one step each and come round; a stored texture the extras lost gives way to the
// first one as one step when the extras change, one still there makes no step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include "HMAssetMgr.h"
#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PaneTestSupport.h"
#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneTextures.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "WidgetTestSupport.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's textures: the program's "Grain" (Coarse, Fine) and "Paper" (Fine, Laid), the
// user's "Checks" (Checker); each a small picture of its own grey.
class Textures : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    int grey = 40;
    for (const char* path :
         {"factory/Textures/Grain/Coarse.png", "factory/Textures/Grain/Fine.png", "factory/Textures/Paper/Fine.png",
          "factory/Textures/Paper/Laid.png", "user/Textures/Checks/Checker.png"})
      put(QString::fromLatin1(path), grey += 30);
    HMAssetMgr::sharedInstance()->setRootsForTesting(dir.filePath("factory"), dir.filePath("user"));
  }
  void put(const QString& path, int grey) {
    const QString file = dir.filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QImage image(4, 4, QImage::Format_RGB888);
    image.fill(QColor(grey, grey, grey));
    ASSERT_TRUE(image.save(file));
  }
  QTemporaryDir dir;
};
auto* const kTextures = static_cast<Textures*>(::testing::AddGlobalTestEnvironment(new Textures));

QString Param(const QVCoreStackItem* item, const char* key) { return QVQtCF::toQString(item->paramCFString(Key(key))); }

class TexturesPaneTest : public ::testing::Test {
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
    ASSERT_EQ(stack->createBundleInstance("textures", bundle), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    bundle->Release();
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterTexturizer"));
    ASSERT_NE(item, nullptr);
  }
  void TearDown() override {
    pane = QVRef<QVCoreStackPaneTextures>();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  void MakePane() {
    pane = QVRef<QVCoreStackPaneTextures>(new QVCoreStackPaneTextures());
    pane->setAssetMgr(HMAssetMgr::sharedInstance());
    const QVCoreStackBundleInfo info = PCStackCtrlr::bundleInfoWithClassIDStatic("effects", "textures");
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.styleCategoryID = info.styleCategoryID;
    params.styleCategoryName = info.styleCategoryName;
    ASSERT_EQ(pane->initialize(params), 0);
    categories = pane->findChild<QComboBox*>(QStringLiteral("categoryComboBox"));
    textures = pane->findChild<QComboBox*>(QStringLiteral("textureComboBox"));
    ASSERT_TRUE(categories && textures);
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
  QVRef<QVCoreStackPaneTextures> pane;
  QComboBox* categories = nullptr;
  QComboBox* textures = nullptr;
};

TEST_F(TexturesPaneTest, ANewBundleShowsAndDrawsTheFirstTextureAtHalfOpacity) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Grain");
  EXPECT_EQ(textures->currentText(), "Coarse");
  EXPECT_EQ(Param(item, "TexturizerTextureName"), "") << "nothing stored until the user chooses";
  EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerOpacity")), 0.5f);
  EXPECT_EQ(item->paramInt(Key("TexturizerMode")), 0);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterTexturizer::loadTexture(item);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 4);
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(TexturesPaneTest, AChosenTextureIsOneStepAndACategoryKeepsTheSameNameOrTakesItsFirst) {
  MakePane();
  Pick(textures, "Fine");
  EXPECT_EQ(Param(item, "TexturizerCategoryName"), "Grain");
  EXPECT_EQ(Param(item, "TexturizerTextureName"), "Fine");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Texture Fine");
  Pick(textures, "Fine");
  EXPECT_EQ(undo.count(), 1) << "the same texture again is no step";
  Pick(categories, "Paper");
  EXPECT_EQ(Param(item, "TexturizerCategoryName"), "Paper");
  EXPECT_EQ(Param(item, "TexturizerTextureName"), "Fine") << "the same name in the new category";
  Pick(categories, "Checks");
  EXPECT_EQ(Param(item, "TexturizerTextureName"), "Checker") << "no Fine there: its first";
  EXPECT_TRUE(item->paramBool(Key("TexturizerUserTexture")));
  EXPECT_EQ(undo.count(), 3);
  undo.undo();
  EXPECT_EQ(Param(item, "TexturizerCategoryName"), "Paper");
  EXPECT_FALSE(item->paramBool(Key("TexturizerUserTexture")));
}

TEST_F(TexturesPaneTest, RotateAndFlipAreOneStepEachAndComeRound) {
  MakePane();
  for (int expected : {1, 2, 3, 0}) {
    Click("rotateCWButton");
    EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), expected);
  }
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), 3);
  for (const char* flip : {"flipHorizontalButton", "flipVerticalButton"}) {
    const char* key = flip[4] == 'H' ? "TexturizerFlipHorizontal" : "TexturizerFlipVertical";
    Click(flip);
    EXPECT_TRUE(item->paramBool(Key(key))) << flip;
    Click(flip);
    EXPECT_FALSE(item->paramBool(Key(key))) << flip;
  }
  EXPECT_EQ(undo.count(), 3 + 4);
  EXPECT_EQ(pane->findChild<QToolButton*>(QStringLiteral("rotateCCWButton"))->isVisibleTo(pane.get()), false);
}

TEST_F(TexturesPaneTest, ATextureTheExtrasLostGivesWayToTheFirstAsOneStep) {
  MakePane();
  Pick(categories, "Paper");
  Pick(textures, "Laid");
  const int steps = undo.count();
  HMAssetMgr::sharedInstance()->reloadLentCollections();
  EXPECT_EQ(undo.count(), steps) << "the texture is still there";
  const QString laid = kTextures->dir.filePath("factory/Textures/Paper/Laid.png");
  ASSERT_TRUE(QFile::rename(laid, laid + ".away"));
  HMAssetMgr::sharedInstance()->reloadLentCollections();
  ASSERT_TRUE(QFile::rename(laid + ".away", laid));
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(Param(item, "TexturizerCategoryName"), "Grain");
  EXPECT_EQ(Param(item, "TexturizerTextureName"), "Coarse");
  HMAssetMgr::sharedInstance()->reloadLentCollections();
}

}  // namespace
