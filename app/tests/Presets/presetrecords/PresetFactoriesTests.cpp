// The record makers as the preset manager uses them: preset files of a category read back as
// photo-size and fill-layer records of their kind with their values, and a category's presets
// listed in the program's natural order.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "HMNewFillLayerPreset.h"
#include "HMNewFillLayerPresetFactory.h"
#include "HMPresetSortOrder.h"
#include "HMResizePreset.h"
#include "HMResizePresetFactory.h"
#include "QVPreset.h"
#include "QVPresetManager.h"
#include "QVQtCF.h"
#include "QVString.h"

namespace {

// utf16() and size() both count UTF-16 code units, so pointer and length agree even for characters
// that take two units. The cast changes only the pointer's type.
QVString Q(const QString& text) { return QVString(reinterpret_cast<const UniChar*>(text.utf16()), int(text.size())); }

// Keeps the list's order, which the sorting test below depends on, and turns each name into a
// QString so that whole lists can be compared at once.
std::vector<QString> Names(const QVStringList& list) {
  std::vector<QString> out;
  for (const QVString& name : list) out.push_back(QVQtCF::toQString(name.toCFString()));
  return out;
}

TEST(PresetFactories, TheManagerReadsAPhotoSizePresetFileBackAsAPhotoSizeRecord) {
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  QVPresetManager presets(Q(top.path()), QVString("Resize"), QVString("preset"));
  ASSERT_TRUE(presets.addCategory(QVString("Batch")));
  HMResizePreset web;
  web.setName(QVString("Web 1600"));
  web.setPhotoSizeEnabled(true);
  web.setResizeToFit(2);
  web.setWidth(1600);
  web.setHeight(1200);
  // The record is a local passed by address, so the test still owns it afterwards. The checks
  // below read a separate object that loadPreset builds from the file.
  ASSERT_TRUE(presets.savePreset(QVString("Batch"), &web));

  HMResizePresetFactory factory;
  QVPreset* loaded = presets.loadPreset(QVString("Batch"), &factory, QVString("Web 1600"));
  // loadPreset returns the base type. The cast shows that the factory passed in decided the kind
  // of record, and it gives null for any other kind.
  auto* record = dynamic_cast<HMResizePreset*>(loaded);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name(), QVString("Web 1600"));
  EXPECT_TRUE(record->getPhotoSizeEnabled());
  EXPECT_EQ(record->getResizeToFix(), 2);
  EXPECT_DOUBLE_EQ(record->getWidth(), 1600);
  EXPECT_DOUBLE_EQ(record->getHeight(), 1200);
  // Its own deletePreset destroys it.
  QVPresetManager::releasePreset(loaded);
  // A name nothing is stored under gives no record.
  EXPECT_EQ(presets.loadPreset(QVString("Batch"), &factory, QVString("Print")), nullptr);
  // The temporary unique_ptr lives until the whole check has run, so the cast works on a live
  // record, which is then freed.
  EXPECT_NE(dynamic_cast<HMResizePreset*>(std::unique_ptr<QVPreset>(factory.create()).get()), nullptr);
}

TEST(PresetFactories, TheManagerReadsAFillLayerPresetFileBackAsAFillLayerRecord) {
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  QVPresetManager presets(Q(top.path()), QVString("Fills"), QVString("preset"));
  // Opening a file for writing does not create folders, so the category has to be added before the
  // preset file can be written into it by hand below.
  ASSERT_TRUE(presets.addCategory(QVString("Colours")));
  // The record's stored form (a dictionary its caller owns) as the preset file.
  std::unique_ptr<HMNewFillLayerPreset> sepia(
      HMNewFillLayerPresetFactory::create(CFSTR("Sepia Fill"), CFSTR("Sepia"), 0xFF704214u, 5, 80, true, 2));
  CFMutableDictionaryRef stored = sepia->presetData();
  // The XML bytes stand on their own, so the dictionary can be released right after this call,
  // before the check that may leave the test early.
  CFDataRef bytes = CFPropertyListCreateData(nullptr, stored, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  CFRelease(stored);
  ASSERT_NE(bytes, nullptr);
  // Written without savePreset, so the path has to repeat the manager's layout: root, the
  // manager's second argument, the category, then the preset name with the third argument as
  // extension.
  QFile file(top.path() + "/Fills/Colours/Sepia Fill.preset");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes)), CFDataGetLength(bytes));
  // Closing flushes the buffered bytes. The file object is still in scope when the preset is
  // loaded, so without this the manager could read an incomplete file.
  file.close();
  CFRelease(bytes);

  HMNewFillLayerPresetFactory factory;
  std::unique_ptr<QVPreset> loaded(presets.loadPreset(QVString("Colours"), &factory, QVString("Sepia Fill")));
  auto* record = dynamic_cast<HMNewFillLayerPreset*>(loaded.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->displayName(), "Sepia");
  // The colour went in with alpha FF, so this equality covers red 0x70, green 0x42 and blue 0x14
  // but says nothing about whether alpha is stored.
  EXPECT_EQ(record->rgb(), 0xFF704214u);
  EXPECT_EQ(record->blendMode(), 5);
  EXPECT_EQ(record->opacity(), 80);
  EXPECT_TRUE(record->separatorAfter());
  EXPECT_EQ(record->name(), QVString("Sepia Fill"));
  EXPECT_EQ(record->customSortOrder(), 2);
  // An empty record from the maker stands at its defaults.
  std::unique_ptr<QVPreset> empty(factory.create());
  auto* plain = dynamic_cast<HMNewFillLayerPreset*>(empty.get());
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->displayName().isEmpty());
  EXPECT_EQ(plain->opacity(), 100);
}

TEST(PresetFactories, ACategorysPresetsAreListedInTheProgramsNaturalOrder) {
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  QVPresetManager presets(Q(top.path()), QVString("Resize"), QVString("preset"));
  ASSERT_TRUE(presets.addCategory(QVString("Sizes")));
  // Saved out of order on purpose: plain code-unit order would give Print, Web 10, Web 2, web 1,
  // which differs from the natural order expected below.
  for (const char* name : {"Web 10", "Web 2", "web 1", "Print"}) {
    HMResizePreset record;
    record.setName(QVString(name));
    ASSERT_TRUE(presets.savePreset(QVString("Sizes"), &record));
  }
  // The callback is static, shared by every manager in the process. It is put back to null before
  // the checks, so a failure here cannot change the order seen by later tests.
  QVPresetManager::setPresetSortCallback(&HMPresetNaturalOrder);
  const std::vector<QString> listed = Names(presets.getPresets(QVString("Sizes")));
  QVPresetManager::setPresetSortCallback(nullptr);
  // Digits by their value, letters before case.
  EXPECT_EQ(listed, (std::vector<QString>{"Print", "web 1", "Web 2", "Web 10"}));
  // The same function called directly, without files: a9 comes before a10 because 9 is less than
  // 10, although the character 1 sorts before 9.
  EXPECT_EQ(Names(HMPresetNaturalOrder({QVString("b"), QVString("a10"), QVString("a9")})),
            (std::vector<QString>{"a9", "a10", "b"}));
  EXPECT_TRUE(HMPresetNaturalOrder({}).empty());
}

}  // namespace
