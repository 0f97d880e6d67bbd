// The metadata presets over the real preset service and catalogue: the combo box's rows, a
// preset saved through its dialog with one block and stamped on 500 photos in one undoable step,
// a preset's keywords stamped as the photos' own catalogue keywords (what files get),
// the dirty comparison, the dialog's refusals, and a preset whose data does not parse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTimer>

#include "BRMetaDataPresetList.h"
#include "BRMetaDataPresets.h"
#include "BRSaveMetaDataPresetDialog.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdGetMetaData.h"
#include "HMMetadataBlocksWriter.h"
#include "BrowseFixtures.h"
#include "PresetServiceSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "ZarvoMessageBox.h"
#include "ZarvoMetaDataBlockSelectionPane.h"

namespace {

struct RecordDeleter {
  void operator()(QVExploreMetadataProperties* record) const {
    if (record) record->Release();
  }
};
using Record = std::unique_ptr<QVExploreMetadataProperties, RecordDeleter>;

Record FromJson(const QJsonObject& object) {
  Record record(new QVExploreMetadataProperties());
  record->fromJson(object);
  return record;
}

const QJsonObject kAgencyPhoto{{"artists", QJsonArray{"Ann Vik"}}, {"jobTitle", "Photographer"},
                               {"contactCity", "Oslo"},           {"contactEmail", "desk@agency.no"},
                               {"title", "Harbour"},              {"city", "Bergen"},
                               {"rating", 4},                     {"copyright", "© 2026 Agency"}};

// Fills the dialog the next modal run shows (name, blocks by index), then presses OK.
void AnswerSaveDialog(const QString& name, const QList<int>& blocks) {
  QTimer::singleShot(0, [name, blocks] {
    auto* dialog = qobject_cast<BRSaveMetaDataPresetDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QVExploreMetadataBlocks chosen;
    for (int i : blocks) chosen.flag(i) = true;
    dialog->setPresetConfig(name, chosen);
    dialog->accept();
  });
}

class MetadataPresets : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(presettest::StartPresetService(), 0);
    browsetest::ServicesTest::SetUp();
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    browsetest::ServicesTest::TearDown();
    presettest::StopPresetService();
  }
  // The rows of a combo box: text, and "-" for a disabled one.
  static QStringList Rows(QComboBox& combo) {
    QStringList rows;
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    for (int i = 0; i < combo.count(); ++i) {
      QString text = combo.itemText(i);
      if (model->item(i) && !model->item(i)->isEnabled()) text += QStringLiteral(" -");
      rows << text;
    }
    return rows;
  }
  // The stored record of a photo, as the catalogue keeps it.
  static QByteArray StoredRecord(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item);
    QByteArray bytes;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      bytes = QJsonDocument(media->metadata()).toJson(QJsonDocument::Compact);
    }
    if (item) item->Release();
    return bytes;
  }
};

TEST_F(MetadataPresets, WithoutPresetsTheComboOffersOnlySaving) {
  QComboBox combo;
  BRMetaDataPresets::populateMetadataPresetList(&combo, true, std::string());
  EXPECT_FALSE(qobject_cast<QStandardItemModel*>(combo.model())->item(0)->isSelectable());
  EXPECT_EQ(Rows(combo), QStringList({"None", " -", BRMetaDataPresets::kUpdatePresetText + " -",
                                      BRMetaDataPresets::kSaveNewPresetText,
                                      BRMetaDataPresets::kDeletePresetText + " -"}));
  EXPECT_TRUE(BRMetaDataPresets().isPresetNameUnique("Agency"));
}

// "Agency" saved from one photo with the contact block only: the category made first, the
// preset listed and checked, its metadata the contact fields stamped with its GUID; applied to
// 500 photos in one command; one undo gives every photo its record back byte for byte.
TEST_F(MetadataPresets, AContactPresetSavedFromOnePhotoIsStampedOnFiveHundredAndUndoneAtOnce) {
  BRMetaDataPresets presets;
  const Record photo = FromJson(kAgencyPhoto);
  std::string guid;
  AnswerSaveDialog("  Agency ", {5});
  ASSERT_EQ(presets.saveWithDialog(nullptr, photo.get(), guid), 0);
  ASSERT_FALSE(guid.empty());
  QVNDPresetCategory* category = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getCategoryCopy(3, "metadata_template", "metadata.styles", category), 0);
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->name(), "Metadata");
  category->Release();

  QComboBox combo;
  BRMetaDataPresets::populateMetadataPresetList(&combo, true, guid);
  EXPECT_EQ(combo.itemText(1), "Agency");
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(BRMetaDataPresets::currentPresetGUID(&combo), guid);
  EXPECT_FALSE(presets.isPresetNameUnique("Agency"));

  QString name;
  QVExploreMetadataProperties* read = nullptr;
  ASSERT_EQ(presets.getPreset(guid, name, read), 0);
  const Record preset(read);
  EXPECT_EQ(name, "Agency");
  QJsonObject expected{{"artists", QJsonArray{"Ann Vik"}}, {"jobTitle", "Photographer"}, {"contactCity", "Oslo"},
                       {"contactEmail", "desk@agency.no"}};
  QJsonObject held = preset->toJson(true);
  EXPECT_EQ(held.take("metadataTemplateGUID").toString().toStdString(), guid);
  EXPECT_TRUE(held.take("metadataTemplateChecksum").isDouble());
  EXPECT_EQ(held, expected);

  // 500 photos of their own, each with a record of its own.
  const QString folder = fRoot + "/five-hundred";
  ASSERT_TRUE(QDir().mkpath(folder));
  QImage pixels(8, 8, QImage::Format_RGB32);
  for (int i = 0; i < 500; ++i) {
    pixels.fill(QColor(i % 256, 80, 120));
    ASSERT_TRUE(pixels.save(folder + QStringLiteral("/f%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
  }
  QVExploreKey folderKey;
  QVExploreService::ExploreParams explore;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr,
                                                        &folderKey),
            0);
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({folderKey}, 12, 2, {}), 0);
  QList<QVExploreKey> keys;
  QList<QByteArray> before;
  for (int i = 0; i < 500; ++i) {
    const QVExploreKey key = keyOf(folder + QStringLiteral("/f%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    if (i % 7 == 0) {
      // Some photos already name a contact of their own; the preset replaces it.
      auto* change = new QVExploreMetadataProperties();
      change->setContactCity(QStringLiteral("Tromsø"));
      BRUndoCmdEditBulkMetaData own(nullptr, nullptr, {key}, change);
      change->Release();
      ASSERT_TRUE(own.preflight());
      own.redo();
      ASSERT_EQ(own.result(), 0);
    }
    keys << key;
    before << StoredRecord(key);
  }
  ASSERT_TRUE(before.first().contains("\"width\"")) << before.first().toStdString();

  BRUndoCmdEditBulkMetaData apply(nullptr, nullptr, keys, preset.get());
  ASSERT_TRUE(apply.preflight());
  apply.redo();
  ASSERT_EQ(apply.result(), 0);
  for (int i : {0, 7, 499}) {
    SCOPED_TRACE(i);
    const Record now = FromJson(QJsonDocument::fromJson(StoredRecord(keys.at(i))).object());
    EXPECT_EQ(now->contactCity(), "Oslo");
    EXPECT_EQ(now->artists(), QStringList{"Ann Vik"});
    EXPECT_EQ(now->metadataTemplateGUID().toStdString(), guid);
    EXPECT_FALSE(presets.compareToPreset(guid, now.get(), true));
  }
  apply.undo();
  ASSERT_EQ(apply.result(), 0);
  int same = 0;
  for (int i = 0; i < 500; ++i) same += StoredRecord(keys.at(i)) == before.at(i) ? 1 : 0;
  EXPECT_EQ(same, 500);
}

// The dirty mark: only the preset's fields count; the description trimmed, a label exactly,
// the comment and GPS only when asked.
TEST_F(MetadataPresets, APresetIsDirtyOnlyWhereItsOwnFieldsDiffer) {
  const Record preset = FromJson({{"description", "Fjord"}, {"label", "Red"}, {"gps", "59N 10E"},
                                  {"contactCity", "Oslo"}, {"keywords", QJsonArray{"sea"}}});
  const QJsonObject same{{"description", "  Fjord "}, {"label", "Red"}, {"gps", "59N 10E"},
                         {"contactCity", "Oslo"},     {"keywords", QJsonArray{"sea"}}, {"title", "anything"}};
  struct Case {
    const char* what;
    const char* key;
    QJsonValue value;
    bool dirty;
    bool withGps;
  };
  const Case cases[] = {
      {"the same, another title", "title", "other", false, true},
      {"a label of another case", "label", "red", true, true},
      {"another contact city", "contactCity", "Bergen", true, true},
      {"another GPS", "gps", "60N 5E", true, true},
      {"another GPS, not asked", "gps", "60N 5E", false, false},
      {"other keywords", "keywords", QJsonArray{"sky"}, true, true},
  };
  for (const Case& c : cases) {
    QJsonObject current = same;
    current.insert(c.key, c.value);
    const Record record = FromJson(current);
    EXPECT_EQ(BRMetaDataPresets::compareToPreset(preset.get(), record.get(), c.withGps), c.dirty) << c.what;
  }
  EXPECT_FALSE(BRMetaDataPresets::compareToPreset(nullptr, preset.get(), true));

  // The combo's mark: once, never on row 0, and taken away again.
  QComboBox combo;
  combo.addItems({"None", "Agency"});
  BRMetaDataPresets::setPresetDirty(&combo, 1, true);
  BRMetaDataPresets::setPresetDirty(&combo, 1, true);
  BRMetaDataPresets::setPresetDirty(&combo, 0, true);
  EXPECT_EQ(combo.itemText(1), "Agency*");
  EXPECT_EQ(combo.itemText(0), "None");
  BRMetaDataPresets::setPresetDirty(&combo, 1, false);
  EXPECT_EQ(combo.itemText(1), "Agency");
}

// The dialog refuses an empty name, a name taken and no block, each with its message, and stays
// open; a new dialog has every block chosen and gives the name trimmed.
TEST_F(MetadataPresets, TheSaveDialogRefusesWhatCannotBeSaved) {
  QStringList said;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    said << record.text;
    return QStringLiteral("OK");
  });
  BRSaveMetaDataPresetDialog dialog;
  EXPECT_EQ(dialog.getSelectedSettingsCount(), QVExploreMetadataBlocks::kCount);
  dialog.nameCheck = [](const QString& name) { return name != "Agency"; };
  dialog.nameField()->setText("   ");
  EXPECT_FALSE(dialog.isValidResult());
  dialog.nameField()->setText(" Agency  ");
  EXPECT_FALSE(dialog.isValidResult());
  dialog.nameField()->setText(" Desk ");
  dialog.blockPane()->selectAll(false);
  EXPECT_FALSE(dialog.isValidResult());
  EXPECT_EQ(said, QStringList({"Failed to save preset. Please enter a preset name.",
                               "Failed to save preset. The preset name must be unique.",
                               "Failed to save preset.  At least one setting must be selected."}));
  dialog.blockPane()->checkBox(5)->setChecked(true);
  EXPECT_TRUE(dialog.isValidResult());
  QString name;
  QVExploreMetadataBlocks blocks;
  dialog.getPresetConfig(name, blocks);
  EXPECT_EQ(name, "Desk");
  QVExploreMetadataBlocks contact;
  contact.IPTC_Contact = true;
  EXPECT_EQ(blocks, contact);
  // A "*" is never typed into the name.
  QString star = QStringLiteral("A*");
  int at = 2;
  EXPECT_NE(dialog.nameField()->validator()->validate(star, at), QValidator::Acceptable);
}

// A preset whose data does not parse is listed, loads no metadata and is never dirty; one of
// another kind of preset is no metadata preset.
TEST_F(MetadataPresets, APresetWhoseDataDoesNotParseIsListedButGivesNothing) {
  BRMetaDataPresets presets;
  const Record photo = FromJson(kAgencyPhoto);
  std::string guid;
  ASSERT_EQ(presets.savePreset("Broken", photo.get(), guid), 0);
  QVNDPresetWrapper* stored = nullptr;
  ASSERT_EQ(presets.getPreset(guid, stored), 0);
  ASSERT_NE(stored, nullptr);
  stored->setData("{ not json");
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(stored, false, QString()), 0);
  stored->Release();
  BRMetaDataPresetList list;
  std::string category;
  ASSERT_EQ(presets.getPresets(list, category), 0);
  EXPECT_TRUE(list.containsName("Broken"));
  EXPECT_EQ(category, "metadata_template");
  QVExploreMetadataProperties* read = photo.get();
  EXPECT_EQ(presets.getPreset(guid, read), 0);
  EXPECT_EQ(read, nullptr);
  EXPECT_FALSE(presets.compareToPreset(guid, photo.get(), true));
  EXPECT_EQ(presets.savePreset(QString(), photo.get(), guid), 1005);
  EXPECT_EQ(presets.savePreset("x", nullptr, guid), 1005);
  // Deleted, it is no longer listed.
  EXPECT_EQ(presets.deletePreset(guid), 0);
  BRMetaDataPresetList after;
  ASSERT_EQ(presets.getPresets(after, category), 0);
  EXPECT_FALSE(after.containsName("Broken"));
}


// A preset's keywords stamped on photos become each photo's catalogue keywords beside its own (the
// ones the panes show and the writers put into files), once each; the mark of photos that differ
// is none of them; undo gives each photo its own list back.
TEST_F(MetadataPresets, APresetsKeywordsBecomeThePhotosOwnAndReachTheirFiles) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const QVExploreKey plain = keyOf(jpeg(1));
  const QVExploreKey tagged = keyOf(jpeg(2));
  ASSERT_EQ(service->addKeyword({tagged}, QStringLiteral("Sun"), QStringLiteral("test")), 0);
  ASSERT_EQ(service->addKeyword({tagged}, QStringLiteral("Beach"), QStringLiteral("test")), 0);
  QStringList before[2];
  ASSERT_EQ(service->keywordsOf(plain, &before[0]), 0);
  ASSERT_EQ(service->keywordsOf(tagged, &before[1]), 0);
  // Whole keywords, a flat one, a flat level of a whole one, and the mixed mark.
  const Record preset = FromJson(
      {{"hierarchicalKeywords", QJsonArray{"Places|France|Paris", BRUndoCmdGetMetaData::mixedMark(), "Beach"}},
       {"keywords", QJsonArray{"Places", "Holiday"}},
       {"contactCity", "Oslo"}});
  BRUndoCmdEditBulkMetaData apply(nullptr, nullptr, {plain, tagged}, preset.get());
  ASSERT_TRUE(apply.preflight());
  apply.redo();
  ASSERT_EQ(apply.result(), 0);
  struct Case {
    QVExploreKey key;
    QStringList expected;  // as sets: the order is the catalogue's
  };
  const Case cases[] = {
      {plain, {"Places|France|Paris", "Beach", "Holiday"}},
      {tagged, {"Sun", "Beach", "Places|France|Paris", "Holiday"}},
  };
  for (const Case& c : cases) {
    QStringList carried;
    ASSERT_EQ(service->keywordsOf(c.key, &carried), 0);
    QStringList sorted = carried, expected = c.expected;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected) << carried.join(',').toStdString();
    // What a written file gets.
    Record written(new QVExploreMetadataProperties());
    ASSERT_EQ(HMMetadataBlocksWriter::takeCatalogueKeywords(service, c.key, written.get()), 0);
    QStringList paths = written->hierarchicalKeywords();
    paths.sort();
    EXPECT_EQ(paths, expected);
    EXPECT_TRUE(written->keywords().contains(QStringLiteral("Paris")));
    EXPECT_FALSE(written->keywords().contains(BRUndoCmdGetMetaData::mixedMark()));
  }
  apply.undo();
  ASSERT_EQ(apply.result(), 0);
  QStringList after[2];
  ASSERT_EQ(service->keywordsOf(plain, &after[0]), 0);
  ASSERT_EQ(service->keywordsOf(tagged, &after[1]), 0);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
}

}  // namespace
