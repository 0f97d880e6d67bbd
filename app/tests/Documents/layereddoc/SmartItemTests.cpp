// Smart items and smart layers: names from the settings archive, presets in and out, the
// item list of a layer kept beside the core layer's, and the badge.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include "HMConstants.h"
#include "HMLayer.h"
#include "HMLayerSmartItem.h"
#include "KTZPreset.h"
#include "LayeredDocTestSupport.h"
#include "QVLayer.h"

using namespace layereddoc;

namespace {

// A settings archive holding the named kinds; "broken" is bytes that do not load.
CFDataRef MakeArchive(bool develop, bool effects, bool broken = false) {
  // These four bytes form no property list, so the item receives data that exists but cannot be
  // parsed, which is a different case from a valid archive with neither key.
  if (broken) return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>("nope"), 4);
  CFMutableDictionaryRef dict = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  // A kind that is not wanted has no key at all, rather than a key with a false value.
  if (develop) CFDictionarySetValue(dict, CFSTR("develop"), kCFBooleanTrue);
  if (effects) CFDictionarySetValue(dict, CFSTR("effects"), kCFBooleanTrue);
  // The returned data belongs to the caller under the Create rule, which is why each test releases
  // its archive; the dictionary is needed only until it has been serialized.
  CFDataRef data = CFPropertyListCreateData(kCFAllocatorDefault, dict, kCFPropertyListBinaryFormat_v1_0, 0, nullptr);
  CFRelease(dict);
  return data;
}

QVRef<KTZPreset> MakePreset(CFDataRef info, const char* extended) {
  QVRef<KTZPreset> preset(new KTZPreset());
  preset->setInfo(info);
  // strlen leaves out the terminating zero, so "two!" is stored as exactly four bytes and can
  // later be compared with a QByteArray of the same text.
  CFDataRef ext = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(extended),
                               static_cast<CFIndex>(strlen(extended)));
  preset->setExtendedInfo(ext);
  CFRelease(ext);
  return preset;
}

TEST(SmartItemTest, TheNameSaysWhichSettingsTheArchiveHolds) {
  struct Row {
    bool develop, effects, broken;
    const char* name;
    // The effects key decides the module even when develop is present too, while the name lists
    // both. An archive with neither key, or one that cannot be read, falls back to Develop for
    // name and module alike.
    const QString* module;
  } rows[] = {{true, true, false, "Develop / Effects", &HMConstants::kQVKTZPluginIDDovraEffects},
              {false, true, false, "Effects", &HMConstants::kQVKTZPluginIDDovraEffects},
              {true, false, false, "Develop", &HMConstants::kQVKTZPluginIDDevelop},
              {false, false, false, "Develop", &HMConstants::kQVKTZPluginIDDevelop},
              {false, false, true, "Develop", &HMConstants::kQVKTZPluginIDDevelop}};
  for (const Row& r : rows) {
    CFDataRef archive = MakeArchive(r.develop, r.effects, r.broken);
    auto preset = MakePreset(archive, "x");
    QVRef<HMLayerSmartItem> item(new HMLayerSmartItem());
    ASSERT_EQ(0, item->initialize(QStringLiteral("plug.in"), preset.get()));
    EXPECT_EQ(r.name, item->displayName());
    EXPECT_EQ(r.name, item->tooltipName());
    EXPECT_EQ(*r.module, item->moduleID());
    // The id given to initialize is recorded as it came, while moduleID follows the archive, so
    // the two are checked apart.
    EXPECT_EQ("plug.in", item->recordedPluginID());
    EXPECT_TRUE(item->visible());
    EXPECT_EQ(HMTreeItem::kTypeSmartItem, item->type());
    CFRelease(archive);
  }
}

TEST(SmartItemTest, APresetGoesInAndComesBackOut) {
  CFDataRef first = MakeArchive(true, false);
  CFDataRef second = MakeArchive(false, true);
  auto p1 = MakePreset(first, "one");
  auto p2 = MakePreset(second, "two!");
  QVRef<HMLayerSmartItem> item(new HMLayerSmartItem());
  item->initialize(QStringLiteral("plug.in"), p1.get());
  // The first preset holds only develop and the second only effects, so the name "Effects" shows
  // that setPreset derives the name again instead of keeping the one from initialize.
  item->setPreset(p2.get());
  EXPECT_EQ("Effects", item->displayName());
  QVRef<KTZPreset> out(item->createPreset());
  EXPECT_EQ(p2->info(), out->info());
  EXPECT_EQ(QByteArray("two!"), out->extendedInfo());
  item->setVisible(false);
  EXPECT_FALSE(item->visible());
  CFRelease(first);
  CFRelease(second);
}

TEST(SmartItemTest, ASmartLayerKeepsItsItemsBesideTheCoreLayers) {
  CFStringRef name = CFSTR("Sky");
  QVLayerRef core = QVLayerCreateWithParams(name, kQVColorSpaceRGB, 8, QVRectMake(0, 0, 40, 30), 1, 0);
  QVRef<HMLayer> layer(new HMLayer());
  ASSERT_EQ(0, layer->Initialize(core, false, false));
  // The test gives up its own reference here, and everything below reaches the core layer through
  // GetLayerRef.
  QVLayerRelease(core);
  EXPECT_FALSE(layer->isSmart());
  EXPECT_EQ("Sky", layer->tooltipName());
  ASSERT_EQ(0, layer->makeSmart());
  EXPECT_TRUE(layer->isSmart());
  EXPECT_EQ("Sky - Smart Layer", layer->tooltipName());
  EXPECT_NE(nullptr, layer->smartImage());

  CFDataRef archive = MakeArchive(true, true);
  auto preset = MakePreset(archive, "e");
  QVRef<HMLayerSmartItem> a(new HMLayerSmartItem()), b(new HMLayerSmartItem());
  a->initialize(QStringLiteral("a"), preset.get());
  b->initialize(QStringLiteral("b"), preset.get());
  layer->insertSmartItem(a.get(), 0);
  layer->insertSmartItem(b.get(), 99);  // beyond the count: appended
  EXPECT_EQ(2, layer->childCount());
  // The core layer keeps its own array of items. Both counts must move together on insert and
  // remove, because a copy of the layer is rebuilt from the core array.
  EXPECT_EQ(2, CFArrayGetCount(QVLayerGetSmartItems(layer->GetLayerRef())));
  EXPECT_EQ(b.get(), layer->childAtIndex(1));
  EXPECT_EQ(layer.get(), b->parent());
  bool found = false;
  EXPECT_EQ(1, layer->indexOfChild(b.get(), &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(a.get(), layer->smartItemWithPluginID(QStringLiteral("b")));  // the first, whatever the id

  layer->setSmartItemVisible(1, false);
  EXPECT_FALSE(layer->smartItemVisible(1));
  layer->setSmartItemVisible(7, false);  // outside the list: ignored
  EXPECT_FALSE(layer->smartItemVisible(7));
  EXPECT_EQ(nullptr, layer->GetSmartItemAtIndex(-1));

  // The test's own reference keeps a alive after the removal, so its cleared parent can still be
  // read. Item b moves from index 1 to index 0.
  layer->removeSmartItemAtIndex(0);
  EXPECT_EQ(nullptr, a->parent());
  EXPECT_EQ(1, layer->GetSmartItemCount());
  EXPECT_EQ(1, CFArrayGetCount(QVLayerGetSmartItems(layer->GetLayerRef())));
  // Only index 0 exists now, so index 5 removes nothing from the list.
  layer->removeSmartItemAtIndex(5);
  EXPECT_EQ(1, layer->GetSmartItemCount());

  // A copy of the layer rebuilds its items from the core layer's.
  HMLayer* raw = nullptr;
  ASSERT_EQ(0, layer->CreateCopy(raw));
  QVRef<HMLayer> copy(raw);
  EXPECT_TRUE(copy->isSmart());
  ASSERT_EQ(1, copy->GetSmartItemCount());
  // The surviving item is b, whose archive holds both kinds, so the name proves that the settings
  // reached the copy through the core layer's item.
  EXPECT_EQ("Develop / Effects", copy->GetSmartItemAtIndex(0)->displayName());
  CFRelease(archive);
}

}  // namespace
