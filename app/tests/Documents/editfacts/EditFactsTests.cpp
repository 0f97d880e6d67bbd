// The catalogue's filter tools of the edit side: a photo's kinds of edit as the catalogue's edit
// bits and the date of its edit, read from its current settings record, and the catalogue's
// in-memory filter answering from them once the factory is registered.
#include <gtest/gtest.h>

#include <QDateTime>

#include "HMToolsForFilter.h"
#include "HMToolsForFilterFactory.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreFilter.h"
#include "QVExploreSearchNode.h"
#include "QVExploreSearchParams.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

class EditFacts : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    editdocstest::ServicesTest::SetUp();
    QVRef<HMToolsForFilterFactory> factory(new HMToolsForFilterFactory());
    QVExploreService::sharedInstance()->setToolsForFilterFactory(factory.get());
  }
  QVRef<QVExploreFilterTools> Tools() {
    return QVRef<QVExploreFilterTools>(QVExploreService::sharedInstance()->createToolsForFilter());
  }
  bool Matches(QVExploreSearchNode* node, const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    QVRef<QVExploreFilterTools> tools = Tools();
    return item && QVExploreFilter::matchAdvanced(node, item, true, true, tools.get());
  }
};

TEST(EditFactBits, EachPartHasTheCataloguesBit) {
  const struct {
    int32_t parts;
    int bits;
  } cases[] = {{0, 0},
               {kQVSettingsDevelop, 0x8},
               {kQVSettingsEffects, 0x10},
               {kQVSettingsPortrait, 0x20},
               {kQVSettingsCrop, 0x40},
               {kQVSettingsRetouch, 0x80},
               {kQVSettingsLocal, 0x100},
               {kQVSettingsSky, 0x800},
               {kQVSettingsAll, 0x9f8}};
  for (const auto& c : cases) EXPECT_EQ(HMToolsForFilter::bitsForParts(c.parts), c.bits) << c.parts;
}

TEST_F(EditFacts, TheCatalogueMakesTheEditSidesToolsOnceTheFactoryIsRegistered) {
  QVRef<QVExploreFilterTools> tools = Tools();
  auto* own = dynamic_cast<HMToolsForFilter*>(tools.get());
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->asksEditFacts());
  EXPECT_EQ(own->core(), QVExploreService::sharedInstance());
  EXPECT_FALSE(own->forSync());
  // Without a factory the catalogue's plain tools ask nothing.
  QVExploreService::sharedInstance()->setToolsForFilterFactory(nullptr);
  QVRef<QVExploreFilterTools> plain = Tools();
  EXPECT_EQ(dynamic_cast<HMToolsForFilter*>(plain.get()), nullptr);
  EXPECT_FALSE(plain->asksEditFacts());
}

TEST_F(EditFacts, APhotosKindsOfEditComeFromItsSettingsRecord) {
  const struct {
    const char* name;
    bool stored;      // false: the photo has no settings record
    QByteArray data;  // the record's settings (empty: made from edits)
    Edits edits;
    int code;
    int bits;
  } cases[] = {
      {"no record", false, {}, {}, 0, 0x2},
      {"settings that do not read", true, "not a settings archive", {}, -1, 0x2},
      {"settings at their defaults", true, {}, {}, 0, 0},
      {"develop", true, {}, {20, 0, false}, 0, 0x8},
      {"develop and effects", true, {}, {20, 0.5f, false}, 0, 0x18},
      {"effects and crop", true, {}, {0, 0.5f, true}, 0, 0x50},
  };
  int n = 0;
  for (const auto& c : cases) {
    const QString guid = GuidOf(Photo(QStringLiteral("IMG_%1.jpg").arg(++n)));
    if (c.stored) StoreSettings(guid, c.data.isEmpty() ? MakeSettings(c.edits) : c.data);
    QVRef<QVExploreFilterTools> tools = Tools();
    int bits = -1;
    const int code = tools->getNDESettings(guid, bits);
    if (c.code < 0)
      EXPECT_NE(code, 0) << c.name;
    else
      EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(bits, c.bits) << c.name;
  }
}

TEST_F(EditFacts, AFailingReadOfTheSettingsServiceAnswersItsCode) {
  // The settings service refuses a photo without a global id (1005).
  QVRef<QVExploreFilterTools> tools = Tools();
  int bits = -1;
  EXPECT_EQ(tools->getNDESettings(QString(), bits), 1005);
  EXPECT_EQ(bits, 0x2);
  QDateTime date = QDateTime::currentDateTimeUtc();
  EXPECT_EQ(tools->getEditDate(QString(), date), 1005);
  EXPECT_FALSE(date.isValid());
}

TEST_F(EditFacts, TheEditDateIsWhenTheSettingsWereLastStored) {
  const QString guid = GuidOf(Photo("IMG_0001.jpg"));
  QVRef<QVExploreFilterTools> tools = Tools();
  QDateTime date = QDateTime::currentDateTimeUtc();
  EXPECT_EQ(tools->getEditDate(guid, date), 0);
  EXPECT_FALSE(date.isValid());  // never edited
  const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
  StoreSettings(guid, MakeSettings({20, 0, false}));
  const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
  ASSERT_EQ(tools->getEditDate(guid, date), 0);
  EXPECT_TRUE(date >= before && date <= after) << date.toString(Qt::ISODateWithMs).toStdString();
}

TEST_F(EditFacts, TheCataloguesFilterFindsPhotosByTheirEditsAndEditDate) {
  const QVExploreKey edited = Photo("IMG_0001.jpg");
  const QVExploreKey untouched = Photo("IMG_0002.jpg");
  StoreSettings(GuidOf(edited), MakeSettings({20, 0, false}));
  QVRef<QVExploreSearchNode> develop(new QVExploreSearchNode());
  develop->leftParams().setNdeSettings(0x8, kSearchOpIsTrue);
  EXPECT_TRUE(Matches(develop.get(), edited));
  EXPECT_FALSE(Matches(develop.get(), untouched));
  QVRef<QVExploreSearchNode> effects(new QVExploreSearchNode());
  effects->leftParams().setNdeSettings(0x10, kSearchOpIsTrue);
  EXPECT_FALSE(Matches(effects.get(), edited));
  QVRef<QVExploreSearchNode> recent(new QVExploreSearchNode());
  const QDate today = QDate::currentDate();
  recent->leftParams().setEditDate(QVExploreSearchParams::_Value(today.addDays(-1), today.addDays(1)),
                                   kSearchOpInRange);
  EXPECT_TRUE(Matches(recent.get(), edited));
  EXPECT_FALSE(Matches(recent.get(), untouched));
}

}  // namespace
