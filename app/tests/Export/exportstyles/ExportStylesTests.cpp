// Watermark and sharpening settings and their styles over the real preset service: the stored
// forms and their read defaults, equality, the style combo boxes, natural order, save, rename
// (its own name refused) and delete; a logo's path inside the extras manager's watermark folders.
#include "HMAssetMgr.h"
#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "HMStyleCategoryStore.h"
#include "HMWatermarkPreset2.h"
#include "HMWatermarkStylesMgr.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVNDPresetCategory.h"
#include "ZarvoMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "ComboEntriesSupport.h"

namespace {

// Builds watermark and sharpening settings, saves them as named styles through their two style
// classes, and reads them back by guid, as lists and as combo box entries. The ExportStyles
// fixture prepares the shared strings, answers message boxes and deletes the styles after each
// test, because the preset service keeps them between tests. Getters that fill raw pointers hand
// over a reference that the caller releases. The logo test stands outside the fixture; it
// redirects the shared asset manager to temporary folders and resets it at the end.
QStringList Entries(QComboBox* box) { return apptest::ComboEntries(box); }

// Gives the tests an empty set of styles of both kinds. Several of them compare whole combo box
// lists, so a style left by an earlier test would make them fail.
class ExportStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    HMWatermarkStylesMgr::initializeStrings();
    HMExportSharpeningParamsStyleFactory::initializeStrings();
    // The name dialog's refusals are answered with their first button.
    ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& box) {
      return box.buttons.isEmpty() ? QString() : box.buttons.first();
    });
  }
  void TearDown() override {
    // The responder is shared by the whole program, so it is removed before the next test can meet
    // it.
    ZarvoMessageBox::setResponder({});
    DeleteAll();
  }
  // Every style of both kinds gone.
  void DeleteAll() {
    std::vector<HMExportSharpeningParams*> sharp;
    // Deletion works from the list of readable styles, so a record that breaks the listing has to
    // be deleted by its guid first.
    HMExportSharpeningParamsStyleFactory::getStyles(sharp);
    for (HMExportSharpeningParams* style : sharp) {
      // The guid comes from the style, so the style is released only after the deletion.
      HMExportSharpeningParamsStyleFactory::deleteStyle(style->styleGuid());
      style->Release();
    }
    std::vector<HMExportWatermarkParams*> marks;
    HMWatermarkStylesMgr::getStyles(marks);
    for (HMExportWatermarkParams* style : marks) {
      HMWatermarkStylesMgr::deleteStyle(style->styleGuid());
      style->Release();
    }
  }
  // Saves a style and returns it with the guid that the save gave it. The check is an EXPECT
  // because gtest's ASSERT macros return without a value and cannot be used in a function that
  // returns one.
  QVRef<HMExportSharpeningParams> Sharp(const QString& name, int amount) {
    QVRef<HMExportSharpeningParams> style(new HMExportSharpeningParams());
    style->setAmount(amount);
    style->setStyleName(name);
    EXPECT_EQ(HMExportSharpeningParamsStyleFactory::saveStyle(style.get(), false), 0);
    return style;
  }
};

TEST_F(ExportStyles, AWatermarkEntryReadsItsDefaultsAndOlderRecords) {
  QVRef<HMExportWatermarkEntry> fresh(new HMExportWatermarkEntry());
  const QJsonObject written = fresh->toJson();
  // The fallback of -1 tells a missing key from a stored 0; plain toInt() would give 0 for both.
  EXPECT_EQ(written.value("type").toInt(-1), 0);
  EXPECT_FALSE(written.contains("text")) << "the text's keys belong to text entries";
  EXPECT_EQ(written.value("size").toInt(), 10);
  EXPECT_EQ(written.value("location").toInt(), 6);
  QVRef<HMExportWatermarkEntry> back(new HMExportWatermarkEntry());
  // The written record has no text keys, so the font and colour checked next are those a new entry
  // starts with.
  back->fromJson(written);
  EXPECT_EQ(back->fontFamily(), "Arial");
  EXPECT_EQ(back->textColor(), QColor(Qt::white));
  // Missing keys: 0 for size, inset and opacity, 6 for the place.
  QVRef<HMExportWatermarkEntry> bare(new HMExportWatermarkEntry());
  // A new entry has a size of 10, yet this read gives 0. The read therefore replaces the
  // constructor's values and does not fall back on them.
  bare->fromJson(QJsonObject{{"type", 2}});
  EXPECT_EQ(bare->size(), 0);
  EXPECT_EQ(bare->inset(), 0);
  EXPECT_EQ(bare->opacity(), 0);
  EXPECT_EQ(bare->location(), 6);
  // A text entry's colours as "#rrggbb", its style as three flags; read back equal.
  QVRef<HMExportWatermarkEntry> text(new HMExportWatermarkEntry());
  text->setType(HMExportWatermarkEntry::kText);
  text->setText("\u00a9 {date_YYYY}");
  text->setTextColor(QColor(10, 20, 30));
  text->setFillEnabled(true);
  text->setFillColor(QColor(200, 100, 50));
  text->setStyle(HMExportWatermarkEntry::kBold | HMExportWatermarkEntry::kUnderline);
  const QJsonObject textJson = text->toJson();
  // Each channel is two hex digits: 10 is 0a, 20 is 14 and 30 is 1e.
  EXPECT_EQ(textJson.value("textFontColor").toString(), "#0a141e");
  EXPECT_TRUE(textJson.value("textBold").toBool());
  EXPECT_FALSE(textJson.value("textItalic").toBool());
  QVRef<HMExportWatermarkEntry> read(new HMExportWatermarkEntry());
  read->fromJson(textJson);
  EXPECT_TRUE(*read.get() == *text.get());
  EXPECT_EQ(read->style(), HMExportWatermarkEntry::kBold | HMExportWatermarkEntry::kUnderline);
  // An older record's keys: its logo by full path, the user's folder, a fill colour as the fill.
  QVRef<HMExportWatermarkEntry> older(new HMExportWatermarkEntry());
  // This record uses logoName, fontFamily, fillColor and style, where a current one has file,
  // textFont and separate flags. Both sets of keys have to stay readable.
  older->fromJson(QJsonObject{{"type", 1},
                              {"logoName", "/tmp/logo.png"},
                              {"logoUser", true},
                              {"size", 20},
                              {"fontFamily", "DejaVu Sans"},
                              {"fillColor", "#ff000000"},
                              {"style", 4}});
  EXPECT_EQ(older->logoName(), "/tmp/logo.png");
  // The old key says the logo is the user's and the new one says it is the program's, so logoUser
  // true has to turn into fileFactory false.
  EXPECT_FALSE(older->fileFactory());
  EXPECT_EQ(older->fontFamily(), "DejaVu Sans");
  // The old record has no switch for the fill; the presence of a colour turns it on. Its style of
  // 4 arrives as the italic flag.
  EXPECT_TRUE(older->fillEnabled());
  EXPECT_TRUE(older->italic());
}

TEST_F(ExportStyles, WatermarksCompareOnWhatTheyDraw) {
  // Words and a logo are both filled in whatever the type, so a row can change a field that its
  // type does not draw and expect the entries to stay equal.
  const auto entry = [](int type) {
    QVRef<HMExportWatermarkEntry> made(new HMExportWatermarkEntry());
    made->setType(type);
    made->setText("Mine");
    made->setLogo("logo.png", true);
    return made;
  };
  // Each row changes one of two equal entries and says whether they still compare equal. A fill
  // colour counts only while the fill is on, words only for text, and the opened state does not
  // count.
  const struct {
    const char* what;
    int type;
    std::function<void(HMExportWatermarkEntry*)> change;
    bool equal;
  } cases[] = {
      {"text: fill colour while the fill is off", HMExportWatermarkEntry::kText,
       [](HMExportWatermarkEntry* e) { e->setFillColor(Qt::red); }, true},
      {"text: fill colour while the fill is on", HMExportWatermarkEntry::kText,
       [](HMExportWatermarkEntry* e) {
         e->setFillEnabled(true);
         e->setFillColor(Qt::red);
       },
       false},
      {"text: repeat", HMExportWatermarkEntry::kText, [](HMExportWatermarkEntry* e) { e->setRepeat(true); }, true},
      {"text: words", HMExportWatermarkEntry::kText, [](HMExportWatermarkEntry* e) { e->setText("Yours"); }, false},
      {"logo: words", HMExportWatermarkEntry::kImage, [](HMExportWatermarkEntry* e) { e->setText("Yours"); }, true},
      {"logo: file", HMExportWatermarkEntry::kImage, [](HMExportWatermarkEntry* e) { e->setLogo("b.png", true); },
       false},
      {"either: opened", HMExportWatermarkEntry::kImage, [](HMExportWatermarkEntry* e) { e->setExpanded(true); }, true},
      {"either: place", HMExportWatermarkEntry::kText, [](HMExportWatermarkEntry* e) { e->setLocation(8); }, false},
  };
  for (const auto& c : cases) {
    QVRef<HMExportWatermarkEntry> a = entry(c.type), b = entry(c.type);
    // The row is picked by its label, so rewording "fill is off" would drop this step. With it the
    // entries differ in colour, blue against red, while neither draws a fill.
    if (QString(c.what).contains("fill is off")) a->setFillColor(Qt::blue);
    c.change(b.get());
    EXPECT_EQ(*a.get() == *b.get(), c.equal) << c.what;
  }
  // The section: entries in order; its own flags do not count. Without entries no "entries".
  QVRef<HMExportWatermarkParams> none(new HMExportWatermarkParams());
  EXPECT_FALSE(none->toJson().contains("entries"));
  QVRef<HMExportWatermarkParams> two(new HMExportWatermarkParams());
  two->addEntry(entry(HMExportWatermarkEntry::kText).get());
  two->addEntry(entry(HMExportWatermarkEntry::kImage).get());
  QVRef<HMExportWatermarkParams> copied(two->copy());
  // Only the copy is enabled, so the equality below shows that this flag is left out of the
  // comparison.
  copied->setEnabled(true);
  EXPECT_TRUE(*copied.get() == *two.get());
  EXPECT_FALSE(*none.get() == *two.get());
  // setDirty(true) keeps the section changed but clears each entry's flag; an index past the
  // last entry removes nothing.
  two->setDirty(false);
  // The change is made on the entry alone, and the section has to report it although none of its
  // own setters ran.
  two->entryAt(0)->setSize(33);
  EXPECT_TRUE(two->dirty());
  two->setDirty(true);
  EXPECT_FALSE(two->entryAt(0)->dirty());
  two->setDirty(false);
  // Two entries have the indexes 0 and 1, so 2 is the first one out of range. The section must
  // also stay unmarked, because nothing changed.
  two->removeEntry(2);
  EXPECT_EQ(two->entryCount(), 2u);
  EXPECT_FALSE(two->dirty());
  two->removeEntry(0);
  EXPECT_EQ(two->entryCount(), 1u);
  EXPECT_TRUE(two->dirty());
}

TEST_F(ExportStyles, SharpeningReadsWholeNumbersAndComparesOnItsFigures) {
  QVRef<HMExportSharpeningParams> fresh(new HMExportSharpeningParams());
  const QJsonObject written = fresh->toJson();
  EXPECT_EQ(written.value("amount").toInt(), 100);
  EXPECT_DOUBLE_EQ(written.value("radius").toDouble(), 1.0);
  EXPECT_EQ(written.value("threshold").toInt(), 4);
  // Missing keys read 0, not a new record's 100, 1.0 and 4. Fractions are cut towards zero, so
  // 50.9 gives 50 and -2.5 gives -2, and 1e30 stops at the largest int, 2147483647. Strings and
  // booleans are not converted and read 0.
  const struct {
    QJsonObject object;
    int amount;
    double radius;
    int threshold;
  } cases[] = {
      {QJsonObject{{"enabled", true}}, 0, 0.0, 0},
      {QJsonObject{{"amount", 50.9}, {"radius", 0.8}, {"threshold", -2.5}}, 50, 0.8, -2},
      {QJsonObject{{"amount", "lots"}, {"radius", true}, {"threshold", 1e30}}, 0, 0.0, 2147483647},
  };
  for (const auto& c : cases) {
    QVRef<HMExportSharpeningParams> read(new HMExportSharpeningParams());
    read->fromJson(c.object);
    EXPECT_EQ(read->amount(), c.amount);
    EXPECT_DOUBLE_EQ(read->radius(), c.radius);
    EXPECT_EQ(read->threshold(), c.threshold);
  }
  QVRef<HMExportSharpeningParams> other(fresh->copy());
  // Neither switch is a sharpening figure, so the two records must still be equal; the radius
  // changed afterwards has to make them differ.
  other->setEnabled(true);
  other->setManualPaneOpen(true);
  EXPECT_TRUE(*other.get() == *fresh.get());
  other->setRadius(1.5);
  EXPECT_FALSE(*other.get() == *fresh.get());
  // Text that does not parse is refused before any field is touched, so the radius of 1.5 stays.
  EXPECT_EQ(other->deserialize("{oops"), 1001);
  EXPECT_DOUBLE_EQ(other->radius(), 1.5);
}

TEST_F(ExportStyles, SharpeningStylesListInNaturalOrderUnderTheirCommands) {
  QComboBox box;
  // With true the commands are added to the list. While there is no style to act on, only saving a
  // new one is available and the other commands are off.
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::populateComboBox(&box, true), 0);
  EXPECT_EQ(Entries(&box), QStringList({"--", "Update Preset With Current Settings (off)", "Rename Preset... (off)",
                                        "Save New Preset...", "Delete Preset... (off)"}))
      << Entries(&box).join(" | ").toStdString();
  // The first style made the category.
  QVNDPresetCategory* category = nullptr;
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::getStyleCategory(
                HMExportSharpeningParamsStyleFactory::kSharpenStyleCategoryGuid, category),
            0);
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->name(), "Export Sharpen");
  category->Release();
  // Saved out of order and in mixed case. The listing compares the numbers as numbers and ignores
  // case, so 2 comes before 10; a plain text comparison would put "Sharp 10" ahead of "sharp 2".
  Sharp("Sharp 10", 30);
  QVRef<HMExportSharpeningParams> two = Sharp("sharp 2", 20);
  Sharp("Sharp 1", 10);
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::populateComboBox(&box, false), 0);
  EXPECT_EQ(Entries(&box), QStringList({"Sharp 1", "sharp 2", "Sharp 10"}));
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::populateComboBox(&box, true), 0);
  // Three styles and the five entries of the empty list make 8.
  EXPECT_EQ(Entries(&box).size(), 8);
  // Each style's guid travels in the item's user data, which is how a chosen row leads back to its
  // style. Index 1 is "sharp 2" in the sorted list.
  EXPECT_EQ(box.itemData(1, Qt::UserRole).toString().toStdString(), two->styleGuid());
  HMExportSharpeningParams* read = nullptr;
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::getStyle(two->styleGuid(), read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->amount(), 20);
  EXPECT_EQ(read->styleName(), "sharp 2");
  read->Release();
  // Renaming to its own name is refused; another name is kept under the same id.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QVCoreSaveStyleDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("mStyleEditField");
    auto* save = dialog->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Save);
    name->setText("sharp 2");
    // The refusal message this brings up is answered by the responder from SetUp(), so the click
    // returns and the dialog is still open for the second name.
    save->click();
    EXPECT_TRUE(dialog->isVisible()) << "its own name is taken";
    name->setText("Sharp 3");
    save->click();
    // A dialog that refused the new name too would block the test for good. Closing it lets
    // renameStyle() return, and the check on changed then reports the failure.
    if (dialog->isVisible()) dialog->reject();
  });
  // A copy of the guid from before the rename, so the comparison afterwards is not made against
  // the record itself.
  const std::string id = two->styleGuid();
  bool changed = false;
  ASSERT_EQ(HMExportSharpeningParamsStyleFactory::renameStyle(two.get(), changed, nullptr), 0);
  EXPECT_TRUE(changed);
  EXPECT_EQ(two->styleGuid(), id);
  EXPECT_TRUE(HMExportSharpeningParamsStyleFactory::presetNameExists("Sharp 3"));
  // The old name is free again, so the rename replaced the stored style and did not leave a second
  // one beside it.
  EXPECT_FALSE(HMExportSharpeningParamsStyleFactory::presetNameExists("sharp 2"));
  EXPECT_EQ(HMExportSharpeningParamsStyleFactory::deleteStyle(id), 0);
  EXPECT_FALSE(HMExportSharpeningParamsStyleFactory::presetNameExists("Sharp 3"));
}

TEST_F(ExportStyles, AWatermarkStyleKeepsItsEntries) {
  QComboBox box;
  ASSERT_EQ(HMWatermarkStylesMgr::populateComboBox(&box), 0);
  EXPECT_EQ(Entries(&box), QStringList({"--", "Update Preset With Current Settings (off)", "Rename Preset... (off)",
                                        "Save New Preset...", "Delete Preset... (off)"}));
  QVRef<HMExportWatermarkParams> marks(new HMExportWatermarkParams());
  marks->setEnabled(true);
  QVRef<HMExportWatermarkEntry> logo(new HMExportWatermarkEntry());
  logo->setType(HMExportWatermarkEntry::kImage);
  logo->setLogo("logo.png", true);
  logo->setLocation(8);
  logo->setOpacity(70);
  // The order of adding is the order of the entries: the logo gets index 0 and the text index 1,
  // and the comparison with the stored style depends on it.
  marks->addEntry(logo.get());
  QVRef<HMExportWatermarkEntry> text(new HMExportWatermarkEntry());
  text->setType(HMExportWatermarkEntry::kText);
  text->setText("\u00a9 {date_YYYY} {creator}");
  marks->addEntry(text.get());
  marks->setStyleName("Signed");
  // The save writes the new guid into the record, and the read below needs it.
  ASSERT_EQ(HMWatermarkStylesMgr::saveStyle(marks.get()), 0);
  ASSERT_FALSE(marks->styleGuid().empty());
  HMExportWatermarkParams* read = nullptr;
  ASSERT_EQ(HMWatermarkStylesMgr::getStyle(marks->styleGuid(), read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(*read == *marks.get());
  EXPECT_EQ(read->styleName(), "Signed");
  EXPECT_EQ(read->entryAt(1)->text(), "\u00a9 {date_YYYY} {creator}");
  read->Release();
  ASSERT_EQ(HMWatermarkStylesMgr::populateComboBox(&box), 0);
  EXPECT_EQ(Entries(&box).first(), "Signed");
  EXPECT_TRUE(HMWatermarkStylesMgr::presetNameExists("Signed"));
  // The check for a taken name respects case, although the sorted sharpening list ignores it.
  // "Signed" and "signed" are therefore two names.
  EXPECT_FALSE(HMWatermarkStylesMgr::presetNameExists("signed"));
  // An empty guid is refused with 1005 as an invalid request.
  EXPECT_EQ(HMWatermarkStylesMgr::getStyle(std::string(), read), 1005);
}

TEST(WatermarkLogo, ThePathLiesInTheExtrasManagersWatermarkFolders) {
  QTemporaryDir factory, user;
  ASSERT_TRUE(factory.isValid() && user.isValid());
  // The asset manager is a shared instance, so the temporary roots would stay in force for later
  // tests if the last line did not reset them.
  HMAssetMgr::sharedInstance()->setRootsForTesting(factory.path(), user.path());
  // Relative names are joined to the Watermarks folder of the chosen root, and a full path is used
  // as it stands. A name with a ".." or an empty step gives an empty path: "Logos/../../x.png"
  // would climb out of Logos and then out of Watermarks.
  const struct {
    const char* what;
    QString file;
    bool factory;
    QString path;
  } cases[] = {
      {"a user's extra in its category", "Logos/mark.png", false, user.path() + "/Watermarks/Logos/mark.png"},
      {"a program's extra", "Logos/mark.png", true, factory.path() + "/Watermarks/Logos/mark.png"},
      {"a full path", "/srv/marks/a.png", false, "/srv/marks/a.png"},
      {"a step out of the folder", "../secret.png", false, QString()},
      {"a step out in the middle", "Logos/../../x.png", true, QString()},
      {"an empty step", "Logos//mark.png", false, QString()},
      {"no file", QString(), false, QString()},
  };
  for (const auto& c : cases) {
    QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
    entry->setWatermarkFile(c.file, c.factory);
    EXPECT_EQ(entry->logoFullPath().path(), c.path) << c.what;
  }
  // An earlier record's bare name whose logo lies in the watermark preset's folder is found there.
  QVQtPath earlier;
  ASSERT_EQ(HMWatermarkPreset2::watermarkPath(true, true, earlier), 0);
  const QString kept = QDir(earlier.path()).filePath("earlier-logo.png");
  {
    // An empty file is enough, as the lookup depends on the file being there. The inner block
    // closes it before the path is asked for.
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  entry->setWatermarkFile("earlier-logo.png", false);
  // Both sides are cleaned so that a doubled separator or a "." step in the folder's path does not
  // count as a difference.
  EXPECT_EQ(QDir::cleanPath(entry->logoFullPath().path()), QDir::cleanPath(kept));
  QFile::remove(kept);
  // The same entry gives another answer once the file is gone, so the path is worked out at each
  // call and not remembered.
  EXPECT_EQ(entry->logoFullPath().path(), user.path() + "/Watermarks/earlier-logo.png") << "else the extras' place";
  HMAssetMgr::sharedInstance()->setRootsForTesting(QString(), QString());
}

// Stored settings of the wrong kinds read as the keys' read defaults, never as anything else.
TEST_F(ExportStyles, WatermarkRecordsOfTheWrongKindsReadTheirDefaults) {
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  // Nothing is converted between kinds: the string "1" is not read as type 1, the number 1 is not
  // read as true, and true is not read as an opacity of 1.
  entry->fromJson(QJsonObject{{"type", "1"},
                              {"size", "big"},
                              {"inset", QJsonArray{1}},
                              {"opacity", true},
                              {"location", "top"},
                              {"repeat", 1},
                              {"file", 7},
                              {"fileFactory", "yes"}});
  EXPECT_EQ(entry->type(), 0);
  EXPECT_EQ(entry->size(), 0);
  EXPECT_EQ(entry->inset(), 0);
  EXPECT_EQ(entry->opacity(), 0);
  EXPECT_EQ(entry->location(), 6);
  EXPECT_FALSE(entry->repeat());
  EXPECT_TRUE(entry->logoName().isEmpty());
  EXPECT_FALSE(entry->fileFactory());
  // A text entry's own keys of the wrong kinds.
  QVRef<HMExportWatermarkEntry> text(new HMExportWatermarkEntry());
  // The type itself is valid here, because the text keys are read for text entries only. With a
  // wrong type as above, these checks would not reach them.
  text->fromJson(QJsonObject{{"type", 1},
                             {"text", 5},
                             {"textFont", false},
                             {"textFontColor", 12},
                             {"textFontFillEnabled", "on"},
                             {"textAlign", "centre"},
                             {"textBold", 1}});
  EXPECT_TRUE(text->text().isEmpty());
  EXPECT_TRUE(text->fontFamily().isEmpty());
  // A colour that cannot be read becomes an invalid QColor, not the white of a new entry, so code
  // that paints with it has to expect that.
  EXPECT_FALSE(text->textColor().isValid());
  EXPECT_FALSE(text->fillEnabled());
  EXPECT_EQ(text->alignment(), 0);
  EXPECT_FALSE(text->bold());
  // Settings whose entries are no list, or a list of things that are no entries.
  const struct {
    const char* data;
    int code;
    size_t entries;
  } cases[] = {
      {R"({"enabled": "yes", "entries": {"type": 2}})", 0, 0},
      {R"({"enabled": true, "entries": [5, "x", null]})", 0, 3},
      {R"([1, 2])", 0, 0},
      {R"({"entries": [)", 1001, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    QVRef<HMExportWatermarkParams> settings(new HMExportWatermarkParams());
    EXPECT_EQ(settings->deserialize(c.data), c.code);
    EXPECT_EQ(settings->entryCount(), c.entries);
    for (size_t i = 0; i < settings->entryCount(); ++i) {
      EXPECT_EQ(settings->entryAt(i)->type(), 0);
      EXPECT_EQ(settings->entryAt(i)->location(), 6);
    }
  }
}

// A stored style record whose data is no JSON reads 1001 (the service stores no record without
// data, the other unreadable kind); a combo box whose list cannot be read is left as it was.
TEST_F(ExportStyles, AStoredStyleThatCannotBeReadLeavesTheComboBoxAsItWas) {
  // One row for each kind of style, watermark first. The order matters, since the guids collected
  // in bad are used by index: 0 for the watermark and 1 for the sharpening style.
  const struct {
    const char* guid;
    const char* plugin;
    const char* context;
  } kinds[] = {{HMWatermarkStylesMgr::kStyleCategoryGuid, HMWatermarkStylesMgr::kStylePluginID,
                HMWatermarkStylesMgr::kContext},
               {HMExportSharpeningParamsStyleFactory::kSharpenStyleCategoryGuid,
                HMExportSharpeningParamsStyleFactory::kStylePluginID, HMExportSharpeningParamsStyleFactory::kContext}};
  const struct {
    QByteArray data;
    int code;
  } records[] = {{QByteArray("{\"enabled\": tr"), 1001}, {QByteArray("[1, 2"), 1001}};
  for (const auto& record : records) {
    SCOPED_TRACE(record.code);
    // One good style of each kind, then the unreadable record.
    QVRef<HMExportWatermarkParams> mark(new HMExportWatermarkParams());
    mark->setStyleName("Good mark");
    ASSERT_EQ(HMWatermarkStylesMgr::saveStyle(mark.get()), 0);
    Sharp("Good sharp", 80);
    std::vector<QString> bad;
    for (const auto& kind : kinds) {
      // The store takes raw bytes. The style classes save their records as valid JSON, so the
      // damaged data has to be written underneath them.
      const HMStyleCategoryStore store({kind.guid, "Unused", kind.plugin, kind.context, false});
      QString uuid;
      ASSERT_EQ(store.save("Broken", uuid, record.data), 0);
      bad.push_back(uuid);
    }
    std::vector<HMExportWatermarkParams*> marks;
    // One unreadable record makes the whole listing fail, even with a good style beside it.
    // Whatever the list holds by then is still released.
    EXPECT_EQ(HMWatermarkStylesMgr::getStyles(marks), record.code);
    for (HMExportWatermarkParams* style : marks) style->Release();
    HMExportWatermarkParams* one = nullptr;
    EXPECT_EQ(HMWatermarkStylesMgr::getStyle(bad[0].toStdString(), one), record.code);
    EXPECT_EQ(one, nullptr);
    std::vector<HMExportSharpeningParams*> sharp;
    EXPECT_EQ(HMExportSharpeningParamsStyleFactory::getStyles(sharp), record.code);
    for (HMExportSharpeningParams* style : sharp) style->Release();

    QComboBox box;
    // An entry put in beforehand shows whether a failed call cleared the box before it tried to
    // read the styles.
    box.addItem("Kept");
    EXPECT_EQ(HMWatermarkStylesMgr::populateComboBox(&box), record.code);
    EXPECT_EQ(Entries(&box), QStringList{"Kept"});
    EXPECT_EQ(HMExportSharpeningParamsStyleFactory::populateComboBox(&box, true), record.code);
    EXPECT_EQ(Entries(&box), QStringList{"Kept"});
    // Gone again, so the next row starts clean (a list that cannot be read cannot be cleared).
    EXPECT_EQ(HMWatermarkStylesMgr::deleteStyle(bad[0].toStdString()), 0);
    EXPECT_EQ(HMExportSharpeningParamsStyleFactory::deleteStyle(bad[1].toStdString()), 0);
    // The lists can be read again now, so this removes the two good styles of this round.
    DeleteAll();
  }
}

}  // namespace
