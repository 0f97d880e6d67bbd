// The old effects preset file as the converter reads it: the filter type table, the layer list
// of well-formed files, and the refusal of files that are not what they claim or exceed the
// bounds on size, layer count and nesting.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "QVPresetConverter.h"
#include "TWFilterDataPresetFactory.h"

namespace {

// An XML property list whose root holds the given body.
QByteArray Plist(const QByteArray& rootBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + rootBody +
         "</dict>\n</plist>\n";
}

// The extra bytes are raw XML placed inside the layer's dict after its type, so they must be whole
// key and value pairs. Nothing is escaped.
QByteArray Layer(const QByteArray& type, const QByteArray& extra = QByteArray()) {
  return "<dict><key>filterType</key><string>" + type + "</string>" + extra + "</dict>";
}

// The array is given whole layer dicts one after another, and empty bytes make a valid list
// without layers.
QByteArray LayerList(const QByteArray& layers) {
  return "<key>layerListVersion</key><integer>8</integer><key>layerList</key><array>" + layers + "</array>";
}

TEST(LegacyFile, TypeTableHasTheOldTypesAndTheirBundles) {
  // The two counts differ by the ids 7 and 8, which have a bundle but no type string and are
  // checked at the end of this test.
  EXPECT_EQ(QVPresetConverter::filterTypeStrings().size(), 24);
  EXPECT_EQ(QVPresetConverter::bundleTypeIDs().size(), 26);
  const QStringList types = QVPresetConverter::filterTypeStrings();
  // A set drops duplicates, so a type string entered twice would bring this count below 24.
  EXPECT_EQ(QSet<QString>(types.begin(), types.end()).size(), 24);
  struct Row {
    const char* type;
    int id;
    const char* bundle;
  };
  // The ids are not in the order of the names and not contiguous: master opacity has 1000, far
  // from the others.
  const Row rows[] = {
      {"filterDuotone", 21, "split_tone"},
      {"filterBlackWhite", 3, "effects_black_and_white"},
      {"filterColorEnhancer", 9, "color_enhancer"},
      {"filterCrossProcess", 10, "cross_process"},
      {"filterBleachBypass", 4, "bleach_bypass"},
      {"filterVintage", 26, "vintage"},
      {"filterAntique", 2, "antique"},
      {"filterPortraitEnhancer", 19, "skin_retouching"},
      {"filterTexturizer", 23, "textures"},
      {"filterClarity", 11, "dynamic_contrast"},
      {"filterMasterOpacity", 1000, "overall_settings"},
  };
  // Each row goes from string to id and back again, so the two lookup directions cannot drift
  // apart unnoticed for these types.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(QVPresetConverter::filterTypeID(QString::fromLatin1(row.type)), row.id);
    EXPECT_EQ(QVPresetConverter::bundleClassID(row.id), QString::fromLatin1(row.bundle));
    EXPECT_EQ(QVPresetConverter::filterTypeString(row.id), QString::fromLatin1(row.type));
  }
  // Compared exactly: another case, a group layer or nothing is not a type.
  for (const char* unknown : {"filterduotone", "FILTERDUOTONE", "filterGroup", ""})
    EXPECT_EQ(QVPresetConverter::filterTypeID(QString::fromLatin1(unknown)), -1) << unknown;
  // The two ids with a bundle but no type string.
  EXPECT_EQ(QVPresetConverter::bundleClassID(7), QStringLiteral("channel_mixer"));
  // Looking up an id that is missing from a table gives an empty string, as 1001 shows for bundles
  // and 7 for type strings, whereas an unknown type string gives -1.
  EXPECT_EQ(QVPresetConverter::bundleClassID(8), QStringLiteral("color_balance"));
  EXPECT_TRUE(QVPresetConverter::filterTypeString(7).isEmpty());
  EXPECT_TRUE(QVPresetConverter::bundleClassID(1001).isEmpty());
}

TEST(LegacyFile, FactoryMakesFilterDataOnlyForTypesWithAString) {
  for (const QString& type : QVPresetConverter::filterTypeStrings()) {
    const int id = QVPresetConverter::filterTypeID(type);
    // The object form of the factory is used here and the static form below. Both give a result
    // that the test owns and does not have to release itself.
    const auto data = TWFilterDataPresetFactory(id).create();
    ASSERT_TRUE(data) << type.toStdString();
    EXPECT_EQ(data->filterDataID(), type);
    EXPECT_EQ(data->typeID(), id);
    // The name is there before any layer has been read into the data.
    EXPECT_FALSE(data->presetName().isEmpty());
  }
  // No object is made for an id without a type string, not even for 7 and 8, which do have
  // bundles. Callers therefore have to test the result for null.
  for (int id : {0, 1, 7, 8, 1001, -3, 99999}) EXPECT_FALSE(TWFilterDataPresetFactory::create(id)) << id;
}

TEST(LegacyFile, DisplayNameComesFromTheLayer) {
  struct Case {
    QVariantMap layer;
    QString display;
  };
  // The display name wins over the preset name, which is used only when the first is absent. With
  // neither the result is empty, not the default name of the type.
  const Case cases[] = {
      {{{"presetDisplayName", "Warm"}, {"presetName", "Other"}}, "Warm"},
      {{{"presetName", "Only Name"}}, "Only Name"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Fresh data for each row, so that a name read from one layer cannot show up in the next.
    const auto data = TWFilterDataPresetFactory::create(QVPresetConverter::kDuotone);
    data->initWithPresetData(c.layer);
    EXPECT_EQ(data->displayName(), c.display);
  }
}

TEST(LegacyFile, TypedReadsFallBackOnAbsentOrWrongValues) {
  const auto data = TWFilterDataPresetFactory::create(QVPresetConverter::kVintage);
  // The value 1e30 is a number but does not fit an int. It is read as the largest int, 2147483647,
  // and not as the fallback 7, which is kept for values that are absent or of the wrong kind.
  data->initWithPresetData({{"a", 12}, {"b", 2.5}, {"s", "text"}, {"huge", 1e30}, {"t", true}});
  EXPECT_EQ(data->intValue("a", 7), 12);
  EXPECT_EQ(data->intValue("missing", 7), 7);
  EXPECT_EQ(data->intValue("s", 7), 7);
  EXPECT_EQ(data->intValue("huge", 7), 2147483647);
  EXPECT_FLOAT_EQ(data->floatValue("b", 0), 2.5f);
  EXPECT_FLOAT_EQ(data->floatValue("s", 1.5f), 1.5f);
  EXPECT_TRUE(data->boolValue("t", false));
  // The string read is strict about type as well: the number 12 gives the fallback and not "12".
  EXPECT_EQ(data->stringValue("a", "d"), QStringLiteral("d"));
}

TEST(LegacyFile, LayerListOfWellFormedFiles) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int layers;
  };
  // Reading the list does not judge the filter types, so the group layer counts here although the
  // conversion refuses it later. An empty list is also a success, with no layers.
  const Case cases[] = {
      {"two layers", Plist(LayerList(Layer("filterDuotone") + Layer("filterGroup"))), 2},
      {"empty list", Plist(LayerList("")), 0},
      {"utf-8 name", Plist(LayerList(Layer("filterVintage", "<key>presetName</key><string>Caf\xc3\xa9</string>"))), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVariantList layers;
    QString reason;
    ASSERT_TRUE(QVPresetConverter::layerListFromBytes(c.bytes, layers, reason)) << reason.toStdString();
    EXPECT_EQ(layers.size(), c.layers);
    EXPECT_TRUE(reason.isEmpty());
  }
  QVariantList layers;
  QString reason;
  ASSERT_TRUE(QVPresetConverter::layerListFromBytes(
      Plist(LayerList(Layer("filterVintage", "<key>presetName</key><string>Caf\xc3\xa9</string>"))), layers, reason));
  // The two bytes c3 a9 must arrive as one character. Reading them as Latin-1 would give two.
  EXPECT_EQ(layers.at(0).toMap().value("presetName").toString(), QString::fromUtf8("Caf\xc3\xa9"));
  EXPECT_EQ(layers.at(0).toMap().value("filterType").toString(), QStringLiteral("filterVintage"));
}

TEST(LegacyFile, MalformedFilesAreRefusedWithTheirReason) {
  QByteArray manyLayers;
  // One layer more than the limit of 256, so that an off-by-one in the bound would show.
  for (int i = 0; i < 257; ++i) manyLayers += Layer("filterDuotone");
  QByteArray deep = Layer("filterDuotone", "<key>x</key>");
  QByteArray nest;
  // Seventy arrays inside each other go past the limit of 64 by themselves, before the root, the
  // list and the layer around them are counted.
  for (int i = 0; i < 70; ++i) nest += "<array>";
  nest += "<integer>1</integer>";
  for (int i = 0; i < 70; ++i) nest += "</array>";
  // The nested arrays sit inside an otherwise valid layer of a known type, so depth is the one
  // thing that can get this file refused.
  deep = "<dict><key>filterType</key><string>filterDuotone</string><key>x</key>" + nest + "</dict>";
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* reason;
  };
  // Whatever keeps the list from being found shares one reason, while the two bounds have their
  // own. The truncated file stops after 90 bytes, within the closing tag of the layerListVersion
  // key, so the layerList key is not reached.
  const Case cases[] = {
      {"not a property list", "this is not a preset", "no layer list"},
      {"empty file", "", "no layer list"},
      {"root is an array",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>", "no layer list"},
      {"no layer list", Plist("<key>other</key><string>x</string>"), "no layer list"},
      {"layer list not an array", Plist("<key>layerList</key><string>x</string>"), "no layer list"},
      {"truncated", Plist(LayerList(Layer("filterDuotone"))).left(90), "no layer list"},
      {"257 layers", Plist(LayerList(manyLayers)), "more than 256 layers"},
      {"nested 70 deep", Plist(LayerList(deep)), "nested deeper than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVariantList layers;
    QString reason;
    EXPECT_FALSE(QVPresetConverter::layerListFromBytes(c.bytes, layers, reason));
    EXPECT_EQ(reason, QString::fromLatin1(c.reason));
    // A refused file leaves no partial result: with 257 layers the first 256 are not handed out
    // either.
    EXPECT_TRUE(layers.isEmpty());
  }
}

TEST(LegacyFile, FilesAreReadFromDiskAndOversizedOnesRefusedBeforeReading) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = dir.filePath("Warm.QVEffects");
  QFile out(good);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(Plist(LayerList(Layer("filterColorEnhancer"))));
  // Closing flushes the buffered bytes, without which the read below could find a shorter file.
  out.close();
  QVariantList layers;
  QString reason;
  EXPECT_TRUE(QVPresetConverter::createLayerList(good, layers, reason));
  EXPECT_EQ(layers.size(), 1);

  const QString big = dir.filePath("Big.QVEffects");
  QFile huge(big);
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // Resizing gives a file one byte over the limit without writing 16 MB. Its content is no
  // property list either, so the reason checked below shows that the size was tested first.
  ASSERT_TRUE(huge.resize(QVPresetConverter::kMaxFileBytes + 1));
  huge.close();
  EXPECT_FALSE(QVPresetConverter::createLayerList(big, layers, reason));
  EXPECT_EQ(reason, QStringLiteral("larger than 16 MB"));

  // A file that does not exist gets the same reason as one without a list, so the reason alone
  // does not tell the two apart.
  EXPECT_FALSE(QVPresetConverter::createLayerList(dir.filePath("absent.QVEffects"), layers, reason));
  EXPECT_EQ(reason, QStringLiteral("no layer list"));
}

// The value -1 for an empty range is also an ordinary result, as for -100 mapped from -100..100,
// so a caller cannot use it to detect the refusal.
TEST(LegacyFile, RemapIsLinearUnclampedAndRefusesEmptyRanges) {
  struct Case {
    float v, a, b, c, d, out;
  };
  // Values outside the range run on in a straight line: 150 of 0..100 gives 1.5. A range may be
  // reversed, where 25 in 100..0 gives (25 - 100) / (0 - 100) = 0.75. The input range 5..5 and the
  // output range 2..2 are the empty ones.
  const Case cases[] = {
      {0, -100, 100, -1, 1, 0},    {100, -100, 100, -1, 1, 1}, {-100, -100, 100, -1, 1, -1},
      {150, 0, 100, 0, 1, 1.5f},   {25, 100, 0, 0, 1, 0.75f},  {5, 5, 5, 0, 1, -1},
      {3, 0, 1, 2, 2, -1},         {200, -400, 400, -1, 1, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(QVPresetConverter::remap(c.v, c.a, c.b, c.c, c.d), c.out) << c.v << " " << c.a << " " << c.b;
  // The folded form in single precision, in its order.
  for (float v : {-37.3f, 0.1f, 33.0f, 99.9f}) {
    // For 33 this is 1 - (67 * 2) / 200 = 0.33. The comparison below is exact, so remap has to
    // subtract from the upper end, multiply and then divide in this order. An equivalent formula
    // may round differently in the last bit.
    const float folded = 1.0f - ((100.0f - v) * 2.0f) / 200.0f;
    EXPECT_EQ(QVPresetConverter::remap(v, -100, 100, -1, 1), folded) << v;
  }
}

}  // namespace
