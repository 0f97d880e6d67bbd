// The filter pane's asset side: the extras' combos (program's categories, heading, user's; files
// that are no pictures, too large or linked from outside left out), a stored selection resolved
// again after the extras changed, the collections given back, the film-grain combo, and a control
// table made from a template takes the chosen filter class where the template holds the placeholder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>

#include "HMAssetMgr.h"
#include "KTZAssetCollection.h"
#include "PaneTestSupport.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreStackPane.h"
#include "QVImageLimits.h"
#include "ZarvoComboBox.h"
#include "ZarvoMessageBox.h"

namespace {

// A small picture (or, with text, a file that only bears a picture's name) at root/relative.
void Put(const QString& root, const QString& relative, const QSize& size = QSize(4, 3), const char* text = nullptr) {
  const QString path = QDir(root).filePath(relative);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  if (text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return;
  }
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  ASSERT_TRUE(picture.save(path, "PNG"));
}

QStringList Texts(const QComboBox& combo) {
  QStringList texts;
  auto* model = qobject_cast<QStandardItemModel*>(combo.model());
  for (int i = 0; i < combo.count(); ++i)
    texts << combo.itemText(i) + (model && !model->item(i)->isEnabled() ? "(off)" : "");
  return texts;
}

class PaneAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    factory = dir.filePath("factory");
    user = dir.filePath("user");
    Put(factory, "Textures/Paper/Linen.png");
    Put(factory, "Textures/Paper/cardboard.png");
    Put(factory, "Textures/Grunge/Rust.png");
    Put(user, "Textures/Mine/Wall.png");
    HMAssetMgr::sharedInstance()->setRootsForTesting(factory, user);
    pane = QVRef<panetest::TablePane>(new panetest::TablePane("[]"));
    pane->setAssetMgr(HMAssetMgr::sharedInstance());
  }
  void TearDown() override {
    pane = QVRef<panetest::TablePane>();
    EXPECT_EQ(HMAssetMgr::sharedInstance()->lentCount(KTZAssetMgr::kTextures), 0);
    HMAssetMgr::sharedInstance()->setRootsForTesting({}, {});
    ZarvoMessageBox::setResponder({});
  }
  QTemporaryDir dir;
  QString factory, user;
  QVRef<panetest::TablePane> pane;
};

TEST_F(PaneAssetsTest, CombosListTheProgramsCategoriesThenTheHeadingOverTheUsersAndOnlyPictures) {
  // Left out: a file that only bears a picture's name, one past the pixel limit, a link out of the
  // extras folder and a folder linked from outside.
  Put(factory, "Textures/Paper/Broken.png", {}, "not a picture");
  Put(factory, "Textures/Paper/Huge.png", QSize(40, 30));
  Put(dir.filePath("outside"), "Secret.png");
  Put(dir.filePath("outside"), "Folder/Other.png");
  ASSERT_TRUE(QFile::link(dir.filePath("outside/Secret.png"), QDir(factory).filePath("Textures/Paper/Secret.png")));
  ASSERT_TRUE(QFile::link(dir.filePath("outside/Folder"), QDir(factory).filePath("Textures/Linked")));
  const int64_t limit = QVImageGetPixelLimit();
  QVImageSetPixelLimit(1000);
  ZarvoComboBox categories, names;
  pane->populateTexturesCategoryComboBox(&categories);
  QVImageSetPixelLimit(limit);
  EXPECT_EQ(Texts(categories), QStringList({"Grunge", "Paper", "--- My Textures ---(off)", "Mine"}));
  EXPECT_EQ(categories.itemData(1).toBool(), false);
  EXPECT_EQ(categories.itemData(3).toBool(), true);
  pane->populateTexturesNameComboBox("Paper", false, &names);
  EXPECT_EQ(Texts(names), QStringList({"cardboard", "Linen"}));
  EXPECT_EQ(names.itemData(1).toString(), QDir(factory).filePath("Textures/Paper/Linen.png"));
  pane->populateTexturesNameComboBox("Mine", true, &names);
  EXPECT_EQ(Texts(names), QStringList({"Wall"}));
  // Every kind has its own heading; an empty kind fills nothing.
  pane->populateSkyCategoryComboBox(&categories);
  EXPECT_EQ(categories.count(), 0);
  // One collection lent for all the pane's calls.
  EXPECT_EQ(HMAssetMgr::sharedInstance()->lentCount(KTZAssetMgr::kTextures), 1);
}

TEST_F(PaneAssetsTest, ASelectionIsResolvedAgainAfterTheExtrasChanged) {
  struct Case {
    const char* what;
    std::function<void(const QString&, const QString&)> change;
    QString category, name;
    bool user;
    QString wantCategory, wantName;
    bool wantUser;
  };
  const Case cases[] = {
      // Importing the user's textures: the built-in one is found again, its name as the file has it.
      {"import", [](const QString&, const QString& u) { Put(u, "Textures/Mine/Brick.png"); }, "paper", "LINEN", false,
       "paper", "Linen", false},
      // The shown texture deleted: the first item of the first category that holds one.
      {"delete", [](const QString&, const QString& u) { QFile::remove(QDir(u).filePath("Textures/Mine/Wall.png")); },
       "Mine", "Wall", true, "Grunge", "Rust", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString category = c.category, name = c.name;
    bool mine = c.user;
    ZarvoComboBox combo;
    pane->populateTexturesCategoryComboBox(&combo);
    c.change(factory, user);
    // The manager closed without a change, then after one: every lent collection read again,
    // then assetsChanged.
    int told = 0, closed = 0;
    QMetaObject::Connection heard =
        QObject::connect(HMAssetMgr::sharedInstance(), &HMAssetMgr::assetsChanged, [&] { ++told; });
    QMetaObject::Connection shut =
        QObject::connect(HMAssetMgr::sharedInstance(), &HMAssetMgr::assetsDlgClosed, [&] { ++closed; });
    static bool sChanged;
    HMAssetMgr::setDialogRunner([](QWidget*, KTZAssetMgr::KTZAssetMgrUIHint) { return sChanged; });
    sChanged = false;
    HMAssetMgr::sharedInstance()->manageAssets(nullptr, 0);
    sChanged = true;
    HMAssetMgr::sharedInstance()->manageAssets(nullptr, 0);
    HMAssetMgr::setDialogRunner(nullptr);
    QObject::disconnect(heard);
    QObject::disconnect(shut);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(told, 1);
    pane->reloadTexturesAsset(category, name, mine);
    EXPECT_EQ(category, c.wantCategory);
    EXPECT_EQ(name, c.wantName);
    EXPECT_EQ(mine, c.wantUser);
    EXPECT_EQ(HMAssetMgr::sharedInstance()->lentCount(KTZAssetMgr::kTextures), 1);
  }
  // Without a manager (1026 logged) or with an empty collection the selection stays.
  for (bool withManager : {false, true}) {
    QVRef<panetest::TablePane> other(new panetest::TablePane("[]"));
    if (withManager) other->setAssetMgr(HMAssetMgr::sharedInstance());
    QString category = "Paper", name = "Gone";
    bool mine = true;
    other->reloadSkyAsset(category, name, mine);
    EXPECT_EQ(category + name + QString::number(mine), "PaperGone1");
  }
  EXPECT_EQ(HMAssetMgr::sharedInstance()->lentCount(KTZAssetMgr::kSkies), 0);
}

TEST_F(PaneAssetsTest, TheFilmGrainComboListsTheGrainsOnceInNaturalOrder) {
  const QString grains = dir.filePath("grains");
  Put(grains, "Grain 10.jpg");
  Put(grains, "Grain 2.jpg");
  Put(grains, "notes.txt", {}, "not a grain");
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting(grains);
  ZarvoComboBox combo;
  pane->populateFilmGrainComboBox(combo);
  pane->populateFilmGrainComboBox(combo);
  EXPECT_EQ(Texts(combo), QStringList({"None", "Grain 2", "Grain 10"}));
  EXPECT_EQ(combo.itemData(0).toString(), "");
  EXPECT_EQ(combo.itemData(1).toString(), "Grain 2.jpg");
  // A folder that lists nothing: "None" alone.
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting(dir.filePath("nothing"));
  ZarvoComboBox empty;
  pane->populateFilmGrainComboBox(empty);
  EXPECT_EQ(Texts(empty), QStringList({"None"}));
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting({});
}

TEST(PaneAssets, ATemplateTakesTheChosenClassOnlyWhereItHoldsThePlaceholder) {
  const char* const kTemplate = R"([
    {"widget": "a", "stack_item": "QVCoreFilter_NeedToSet", "key": "Amount"},
    {"widget": "b", "stack_item": "QVCoreFilterRAWDecodeStage2", "key": "ToneEnhancerExposure"},
    {"widget": "c", "stack_item": "qvcorefilter_needtoset", "key": "Other"},
    {"widget": "d", "key": "NoItem"}
  ])";
  struct Case {
    bool useFirst;
    const char* expectedFirst;
  };
  for (const Case& c : {Case{true, "texture_filter"}, Case{false, "border_filter"}}) {
    SCOPED_TRACE(c.expectedFirst);
    QJsonDocument doc;
    QVCoreStackPane::createControlInfo(c.useFirst, kTemplate, "texture_filter", "border_filter", doc);
    ASSERT_TRUE(doc.isArray());
    const QJsonArray table = doc.array();
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[0].toObject().value("stack_item").toString(), c.expectedFirst);
    EXPECT_EQ(table[0].toObject().value("key").toString(), "Amount");
    // A real class, the placeholder in other letter case and an entry without an item stay.
    EXPECT_EQ(table[1].toObject(), QJsonDocument::fromJson(kTemplate).array()[1].toObject());
    EXPECT_EQ(table[2].toObject().value("stack_item").toString(), "qvcorefilter_needtoset");
    EXPECT_FALSE(table[3].toObject().contains("stack_item"));
  }
}

TEST(PaneAssets, ATemplateThatDoesNotParseGivesAnEmptyTable) {
  for (const char* text : {"", "[{\"widget\": ", "{\"widget\": \"a\"}", static_cast<const char*>(nullptr)}) {
    QJsonDocument doc = QJsonDocument::fromJson("[1]");
    QVCoreStackPane::createControlInfo(true, text, "x", "y", doc);
    EXPECT_TRUE(doc.isArray());
    EXPECT_TRUE(doc.array().isEmpty()) << (text ? text : "(null)");
  }
}

}  // namespace
