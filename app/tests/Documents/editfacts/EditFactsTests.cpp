// The catalogue's filter tools of the edit side: a photo's kinds of edit as the catalogue's edit
// bits and the date of its edit, read from its current settings record, and the catalogue's
// in-memory filter answering from them once the factory is registered; the catalogue's stored
// bits, which its searches read, following every settings record stored or removed.
#include <gtest/gtest.h>

#include <QDateTime>

#include "HMEditBitsWriter.h"
#include "HMToolsForFilter.h"
#include "HMToolsForFilterFactory.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreFilter.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreSearchParams.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

// Each test starts with the factory registered again on the shared catalogue service, so a test
// may take it away without putting it back.
class EditFacts : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    editdocstest::ServicesTest::SetUp();
    QVRef<HMToolsForFilterFactory> factory(new HMToolsForFilterFactory());
    QVExploreService::sharedInstance()->setToolsForFilterFactory(factory.get());
  }
  // Every call makes new tools from whatever factory is registered at that moment; tools made
  // earlier keep their kind when the factory changes.
  QVRef<QVExploreFilterTools> Tools() {
    return QVRef<QVExploreFilterTools>(QVExploreService::sharedInstance()->createToolsForFilter());
  }
  // Runs the in-memory filter over one photo's copy, with no search of the catalogue involved. A
  // failed read gives false as well, but the expectation inside has then already failed the test,
  // so a false here cannot hide it.
  bool Matches(QVExploreSearchNode* node, const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    QVRef<QVExploreFilterTools> tools = Tools();
    return item && QVExploreFilter::matchAdvanced(node, item, true, true, tools.get());
  }
};

// The bits are sparse, so the row for all parts is the union of the seven above it: 0x8 + 0x10 +
// 0x20 + 0x40 + 0x80 + 0x100 = 0x1f8, and 0x800 on top gives 0x9f8. No part yields 0x2; that bit
// comes only from a photo without readable settings.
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
  // The cast tells whose tools these are; the pointer is borrowed and lives as long as the
  // reference above.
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

// Two answers look alike and must stay apart: 0x2 for a photo with no record or one that does not
// read, 0 for a record that reads but changes nothing. Kinds combine by or: develop and effects
// give 0x8 | 0x10 = 0x18, effects and crop 0x10 | 0x40 = 0x50.
TEST_F(EditFacts, APhotosKindsOfEditComeFromItsSettingsRecord) {
  const struct {
    const char* name;
    bool stored;      // false: the photo has no settings record
    QByteArray data;  // the record's settings (empty: made from edits)
    Edits edits;
    // A negative code stands for any failure: the test then asks only for a result other than 0.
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
    // A new photo for each row, so no row sees the record an earlier one stored.
    const QString guid = GuidOf(Photo(QStringLiteral("IMG_%1.jpg").arg(++n)));
    // The row of defaults goes through MakeSettings too: it stores a real archive of unchanged
    // settings, not empty bytes.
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
  // Starts as a valid date, so the check below proves that the failing call cleared it.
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
  // A millisecond of slack on either side keeps a stamp rounded to milliseconds inside the bounds.
  const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
  StoreSettings(guid, MakeSettings({20, 0, false}));
  const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
  // The same tools answered before the store, so an answer remembered from then would fail here.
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
  // The edited photo has develop alone: 0x8 & 0x10 is 0, so a filter for effects must pass it by.
  QVRef<QVExploreSearchNode> effects(new QVExploreSearchNode());
  effects->leftParams().setNdeSettings(0x10, kSearchOpIsTrue);
  EXPECT_FALSE(Matches(effects.get(), edited));
  QVRef<QVExploreSearchNode> recent(new QVExploreSearchNode());
  // A day on either side keeps the test steady across midnight and between local time and UTC.
  const QDate today = QDate::currentDate();
  recent->leftParams().setEditDate(QVExploreSearchParams::_Value(today.addDays(-1), today.addDays(1)),
                                   kSearchOpInRange);
  EXPECT_TRUE(Matches(recent.get(), edited));
  EXPECT_FALSE(Matches(recent.get(), untouched));
}

// The catalogue's stored bits (what its searches and counts test) of a photo.
int StoredBits(const QVExploreKey& key) {
  QVExploreBaseItem* item = nullptr;
  EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
  QVRef<QVExploreBaseItem> held(item);
  auto* photo = dynamic_cast<QVExplorePhoto*>(item);
  // -100 is a value no test expects, so a failed read or an item that is no photo cannot pass for
  // real bits.
  return photo ? photo->ndeBits() : -100;
}

// The photos a search of the catalogue finds.
QList<QVExploreKey> Found(QVExploreSearchNode* node) {
  QVExploreResultView* view = nullptr;
  EXPECT_EQ(QVExploreService::sharedInstance()->searchAdvancedSync(node, nullptr, &view), 0);
  QVRef<QVExploreResultView> held(view);
  // The keys are taken into the returned list before the held view is released.
  return view ? view->keys() : QList<QVExploreKey>();
}

// The steps build on one another over a single photo, so their order matters: the unreadable
// record keeps the 0x18 of the step before it, where the filter tools would answer 0x2, and the
// removal then brings 0x2.
TEST_F(EditFacts, TheCataloguesEditBitsFollowEachSettingsRecordStoredOrRemoved) {
  HMEditBitsWriter::install();
  const QVExploreKey edited = Photo("IMG_0001.jpg"), other = Photo("IMG_0002.jpg");
  const QString guid = GuidOf(edited);
  QVRef<QVExploreSearchNode> develop(new QVExploreSearchNode());
  develop->leftParams().setNdeSettings(0x8, kSearchOpIsTrue);
  const struct {
    const char* step;
    QByteArray data;  // stored; empty: removed
    int bits;
  } steps[] = {
      {"develop", MakeSettings({20, 0, false}), 0x8},
      {"develop and effects", MakeSettings({20, 0.5f, false}), 0x18},
      {"settings that do not read", "not a settings archive", 0x18},
      {"effects and crop", MakeSettings({0, 0.5f, true}), 0x50},
      {"removed", {}, 0x2},
  };
  for (const auto& s : steps) {
    if (s.data.isEmpty())
      ASSERT_EQ(QVNDService::sharedInstance()->removeSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), {}),
                0);
    else
      StoreSettings(guid, s.data);
    EXPECT_EQ(StoredBits(edited), s.bits) << s.step;
    // The search must agree with the stored bits at each step: 0x18 & 0x8 finds the photo, 0x50 &
    // 0x8 and 0x2 & 0x8 do not.
    EXPECT_EQ(Found(develop.get()).contains(edited), (s.bits & 0x8) != 0) << s.step << ": the search reads them";
  }
  EXPECT_EQ(StoredBits(other), 0) << "a photo whose settings never changed keeps its own";
  // The last step removed the record; storing develop again gives the checks below a known 0x8 to
  // keep.
  StoreSettings(guid, MakeSettings({20, 0, false}));
  // A write of the photo that does not know its bits keeps them; a preset's record names no photo.
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(edited, 0, &item), 0);
  QVRef<QVExploreBaseItem> held(item);
  auto* photo = dynamic_cast<QVExplorePhoto*>(item);
  ASSERT_NE(photo, nullptr);
  // -1 marks the bits as unknown; the changed rating gives the update something else to write.
  photo->setNdeBits(-1);
  photo->setRating(3);
  ASSERT_EQ(QVExploreService::sharedInstance()->update(photo, 0, QStringLiteral("test")), 0);
  EXPECT_EQ(StoredBits(edited), 0x8);
  StoreSettings(QStringLiteral("presets"), MakeSettings({20, 0, false}), QStringLiteral("a-preset"));
  // Compares the whole list, so the preset's develop settings must not have added any other photo.
  EXPECT_EQ(Found(develop.get()), QList<QVExploreKey>{edited});
  HMEditBitsWriter::uninstall();
  StoreSettings(GuidOf(other), MakeSettings({20, 0, false}));
  EXPECT_EQ(StoredBits(other), 0) << "nothing written once uninstalled";
}

}  // namespace
