// Print-area styles: the archive written and read back, the reads that fail and what they keep,
// the settings equality, which styles take the page's size, and the program's own styles.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "QVPrintAreaPreset.h"

namespace {

// Exercises the stored form and the comparison rules of a print-area preset in memory, without a
// pane or a controller. Archive() has the preset write its bytes and parses them, so the tests
// compare keys and values rather than JSON layout. Most tests run a table of cases, with a fresh
// preset per row so that no row inherits state from the one before. Settings go in through
// setPrintAreaSettings() and are checked on the copy printAreaSettings() returns, or through
// styleID().
QJsonObject Archive(const QVPrintAreaPreset& preset, bool withID) {
  QByteArray bytes;
  EXPECT_EQ(preset.createInfo(withID, bytes), 0);
  return QJsonDocument::fromJson(bytes).object();
}

TEST(PrintAreaPresets, TheDefaultArchiveAndItsRoundTrip) {
  QVPrintAreaPreset preset;
  const QJsonObject written = Archive(preset, true);
  // The whole object is compared, so a key added to the archive or a changed default fails here.
  // Code 1 for sizeType goes with the 5 x 7 size.
  const QJsonObject expected{{"version", 1},      {"mode", 0},           {"sizeType", 1},       {"sizeWidth", 5},
                             {"sizeHeight", 7},   {"sizeUnit", 0},       {"rotateToFit", true}, {"photoPerPage", false},
                             {"fittingType", 1},  {"columns", 5},        {"captions", 1}};
  EXPECT_EQ(written, expected);  // no style id to write
  QVPrintAreaPreset read;
  ASSERT_EQ(read.loadWithData(QJsonDocument(written).toJson()), 0);
  // This comparison includes the style id, which is empty on both sides here.
  EXPECT_TRUE(read == preset);
  // The style id is written only when asked for and there is one.
  preset.setStyleID("abc");
  EXPECT_EQ(Archive(preset, true)["style_id"].toString(), "abc");
  EXPECT_FALSE(Archive(preset, false).contains("style_id"));
}

TEST(PrintAreaPresets, FailedReadsAndWhatTheyKeep) {
  // Mode, size and id all differ from the defaults (single, 5 x 7, no id), so a row can tell a
  // kept value from a reset one.
  QVPrintAreaSettings contact;
  contact.mode = kQVPrintAreaModeContactSheet;
  contact.sizeType = kQVPrintAreaSizeType8x10;
  contact.size = QSizeF(8, 10);
  contact.styleID = "kept";
  const struct {
    const char* name;
    QByteArray archive;
    bool afterDefaults;  // loadWithData instead of loadInfo over the contact preset
    // 1005 is returned for bytes that do not parse as JSON, 1016 for JSON that parses but lacks
    // what the archive needs, such as an array or a missing height.
    int code;
    QVPrintAreaMode mode;
    QSizeF size;
    QString styleID;
  } cases[] = {
      {"empty", "", false, 1005, kQVPrintAreaModeContactSheet, {8, 10}, "kept"},
      {"not json", "{mode:", false, 1005, kQVPrintAreaModeContactSheet, {8, 10}, "kept"},
      {"array", "[]", true, 1016, kQVPrintAreaModeSingle, {5, 7}, ""},
      {"empty object", "{}", true, 1016, kQVPrintAreaModeSingle, {5, 7}, ""},
      {"no height", R"({"version":1,"mode":1,"sizeType":0,"sizeWidth":9})", false, 1016,
       kQVPrintAreaModeContactSheet, {8, 10}, "kept"},
      {"no height after defaults", R"({"version":1,"mode":1,"sizeType":0,"sizeWidth":9})", true, 1016,
       kQVPrintAreaModeContactSheet, {5, 7}, ""},
      {"version 7, no id",
       R"({"version":7,"mode":0,"sizeType":2,"sizeWidth":4,"sizeHeight":5,"sizeUnit":0,"rotateToFit":false,
           "photoPerPage":true,"fittingType":0,"columns":3,"captions":0})",
       false, 0, kQVPrintAreaModeSingle, {4, 5}, "kept"},
      {"wrong kinds read as zero",
       R"({"version":1,"mode":"1","sizeType":1.5,"sizeWidth":"4","sizeHeight":5,"sizeUnit":0,"rotateToFit":1,
           "photoPerPage":false,"fittingType":0,"columns":3,"captions":0,"style_id":7})",
       false, 0, kQVPrintAreaModeSingle, {0, 5}, ""},
  };
  // A failed read is not rolled back. In "no height after defaults" the mode 1 is already taken
  // when the missing sizeHeight stops the read, so the preset ends as a contact sheet, while the
  // width 9 is not applied and the size stays 5 x 7. A missing style_id keeps the old id, but one
  // of the wrong kind, the number 7, replaces it with an empty one. Wrong kinds are no error: the
  // width "4" gives 0 and the result is still 0.
  for (const auto& c : cases) {
    QVPrintAreaPreset preset;
    preset.setPrintAreaSettings(contact);
    // loadWithData() goes back to the defaults before it reads, so even "[]" wipes the contact
    // settings; loadInfo() reads over what the preset holds.
    const int code = c.afterDefaults ? preset.loadWithData(c.archive) : preset.loadInfo(c.archive);
    EXPECT_EQ(code, c.code) << c.name;
    const QVPrintAreaSettings read = preset.printAreaSettings();
    EXPECT_EQ(read.mode, c.mode) << c.name;
    EXPECT_EQ(read.size, c.size) << c.name;
    EXPECT_EQ(preset.styleID(), c.styleID) << c.name;
  }
}

TEST(PrintAreaPresets, SettingsEquality) {
  // Fields not passed keep their defaults, so two presets differ only in the arguments given.
  const auto make = [](QVPrintAreaMode mode, QVPrintAreaSizeType type, QSizeF size, QVPrintAreaFittingType fit,
                       int columns, QString id = {}) {
    QVPrintAreaSettings settings;
    settings.mode = mode;
    settings.sizeType = type;
    settings.size = size;
    settings.fittingType = fit;
    settings.columns = columns;
    settings.styleID = id;
    QVPrintAreaPreset preset;
    preset.setPrintAreaSettings(settings);
    return preset;
  };
  const auto contact = kQVPrintAreaModeContactSheet;
  const auto single = kQVPrintAreaModeSingle;
  const auto custom = kQVPrintAreaSizeTypeCustom;
  const auto fit = kQVPrintAreaFittingTypeFit;
  const auto fill = kQVPrintAreaFittingTypeFill;
  const struct {
    const char* name;
    QVPrintAreaPreset a, b;
    bool equal;
  } cases[] = {
      {"contact sheets by columns", make(contact, kQVPrintAreaSizeType8x10, {8, 10}, fit, 4),
       make(contact, custom, {1, 2}, fill, 4), true},
      {"contact sheets of other columns", make(contact, custom, {1, 2}, fill, 4), make(contact, custom, {1, 2}, fill, 5),
       false},
      {"two Fit sizes", make(single, custom, {7, 9}, fit, 5), make(single, custom, {8, 10}, fit, 5), true},
      {"two Fill sizes", make(single, custom, {7, 9}, fill, 5), make(single, custom, {8, 10}, fill, 5), true},
      {"Fit and Fill", make(single, custom, {8, 10}, fit, 5), make(single, custom, {8, 10}, fill, 5), false},
      {"size types", make(single, kQVPrintAreaSizeType8x10, {8, 10}, fill, 5), make(single, custom, {8, 10}, fill, 5),
       false},
      {"single and contact", make(single, custom, {8, 10}, fill, 5), make(contact, custom, {8, 10}, fill, 5), false},
  };
  // Which fields count depends on the mode. With 4 columns each, an 8 x 10 Fit sheet equals a 1 x
  // 2 Fill sheet; in single mode the size type and fitting type count, yet custom 7 x 9 and 8 x 10
  // are equal.
  for (const auto& c : cases) EXPECT_EQ(c.a.isEqualNoStyleID(c.b), c.equal) << c.name;
  const QVPrintAreaPreset a = make(single, custom, {8, 10}, fill, 5, "one");
  const QVPrintAreaPreset b = make(single, custom, {8, 10}, fill, 5, "two");
  EXPECT_TRUE(a.isEqualNoStyleID(b));
  EXPECT_FALSE(a == b);
}

TEST(PrintAreaPresets, OnlyTheProgramsFitAndFillTakeThePagesSize) {
  const struct {
    const char* name;
    bool factory;
    bool sizeAuto;
  } cases[] = {{"Fit", true, true}, {"Fill", true, true}, {"fit", true, false}, {"Fit", false, false}, {"8 x 10", true, false}};
  for (const auto& c : cases) {
    QVPrintAreaPreset preset;
    preset.setName(c.name);
    preset.setFactory(c.factory);
    // The name must match exactly, case included, and the preset must be a factory one: "fit"
    // fails on the first, a user's "Fit" on the second.
    EXPECT_EQ(preset.sizeAuto(), c.sizeAuto) << c.name << " " << c.factory;
    // Nothing here sets autoSize; the returned settings derive it from the name and the factory
    // flag.
    EXPECT_EQ(preset.printAreaSettings().autoSize, c.sizeAuto) << c.name;
  }
  // The program's own styles, in order, with their ids; Fit is the default style.
  QStringList names;
  for (const QVPrintAreaPreset& preset : QVPrintAreaPreset::factoryPresets()) {
    names.append(preset.name());
    EXPECT_TRUE(preset.isValid()) << preset.name().toStdString();
    EXPECT_TRUE(preset.factory());
  }
  // This is the order of the factory list, not of the pane's menu, which starts with "4 x 5".
  EXPECT_EQ(names, (QStringList{"Fit", "Fill", "8 x 10", "Contact", "5 x 7", "4 x 5", "Custom"}));
  EXPECT_EQ(QVPrintAreaPreset::factoryPreset("Fit").styleID(), QString::fromLatin1(kQVPrintAreaDefaultStyleID));
  EXPECT_EQ(QVPrintAreaPreset::factoryPreset("Contact").printAreaSettings().mode, kQVPrintAreaModeContactSheet);
  EXPECT_EQ(QVPrintAreaPreset::factoryPreset("5 x 7").printAreaSettings().size, QSizeF(5, 7));
  // An unknown name gives a preset that is not valid, so callers have to check isValid().
  EXPECT_FALSE(QVPrintAreaPreset::factoryPreset("No such style").isValid());
}

}  // namespace
