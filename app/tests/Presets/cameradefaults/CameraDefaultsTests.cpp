// The per-camera default presets: the catalogue's cameras each get an entry, the stored document
// is read with its loose members as the store's rules say (a preset that is gone dropped, file
// types that are no number raw, a key taken twice kept once), written in descending key order
// with only the cameras that have a preset, and a photo's key finds its own entry or its camera's
// "both" entry, never another serial number's; the table's preset menu lists "Zelk Default" first,
// then the preset categories with their presets.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QStandardItemModel>
#include <QUuid>

#include "HMPerCameraDefaultModel.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMPerCameraDefaultView.h"
#include "HMPerCameraDefaultViewStyledDelegate.h"
#include "PresetServiceSupport.h"
#include "QVAssetItem.h"
#include "QVCameraDefaultPresetsProxyModel.h"
#include "QVCategoryAndPresetModelForCameras.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZelkTestSupport.h"

namespace {

// Tests the store without a catalogue: the cameras it would find there come from a list that each
// test fills. The store is one shared object, so it is emptied both before and after a test.
class CameraDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(presettest::StartPresetService(), 0);
    // The function reads the list when the store calls it, so a test may fill in its cameras after
    // SetUp has run.
    store->setCamerasForTesting([this] { return cameras; });
    // Two things need a reset: the entries in memory, and the stored value, which load replaces
    // and save returns.
    store->clear();
    store->load(QByteArray());
  }
  void TearDown() override {
    // The function set in SetUp holds a pointer to this fixture, which is destroyed after the
    // test. It has to be taken out of the shared store first, or a later call would use a dead
    // object.
    store->setCamerasForTesting({});
    store->clear();
    store->load(QByteArray());
    presettest::StopPresetService();
  }
  QString AddPreset(const QString& name) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QByteArray("settings of ") + name.toUtf8(), QString()));
    preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    preset->setUuid(uuid);
    preset->setName(name);
    preset->setCategories({QStringLiteral("cameras")});
    EXPECT_EQ(QVNDService::sharedInstance()->addFactoryPreset(preset.get()), 0);
    return uuid;
  }
  // Turns the store's entries into text as camera/serial/preset/types, with P for a preset and -
  // for none. Types are 0 for raw, 1 for JPEG and 2 for both, so "D//P/2" is camera D without a
  // serial number, with a preset for both types.
  QStringList Rows() {
    QStringList rows;
    for (QVQtPerCameraDefaultSettingsForCamera* entry : store->getPerCameraSettingsForView()) {
      rows << QStringLiteral("%1/%2/%3/%4")
                  .arg(entry->cameraName, entry->serialNumber, entry->presetUuid.isEmpty() ? QStringLiteral("-") : QStringLiteral("P"))
                  .arg(int(entry->fileTypes));
      // The entries handed out belong to the caller, here as in the tests that change them and
      // give them back.
      delete entry;
    }
    return rows;
  }

  HMPerCameraDefaultSettings* store = HMPerCameraDefaultSettings::sharedInstance();
  QStringList cameras;
};

TEST_F(CameraDefaults, AnEmptyValueGivesEveryCatalogueCameraAnEntry) {
  // Five texts give three entries. "no separator" and "A||B||C" do not split into exactly a name
  // and a serial number and are dropped, an empty serial number is accepted, and Camera 10 counts
  // twice because its serial numbers differ.
  cameras = {"Camera 10||S1", "Camera 2||", "no separator", "A||B||C", "Camera 10||S2"};
  store->loadPerCameraDefaultSettings();
  EXPECT_TRUE(store->isFeatureEnabled());
  QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 3);
  // Numbers within names compare by value, so 2 comes before 10. A plain text comparison would put
  // "Camera 10" first.
  EXPECT_EQ(rows.first(), QStringLiteral("Camera 2//-/0")) << "natural order of the names";
  // Sorted as plain text before the full comparison, so the test does not depend on the order of
  // the two entries that are both named Camera 10.
  rows.sort();
  EXPECT_EQ(rows, QStringList({"Camera 10/S1/-/0", "Camera 10/S2/-/0", "Camera 2//-/0"}));
}

TEST_F(CameraDefaults, TheStoredDocumentIsReadByTheStoresRules) {
  const QString kept = AddPreset(QStringLiteral("Warm"));
  const QString gone = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const auto entry = [](const char* camera, const char* serial, const QJsonValue& preset, const QJsonValue& types) {
    QJsonObject object{{"camera_name", camera}, {"camera_sn", serial}, {"preset_uuid", preset}};
    // A default-built QJsonValue is null, not undefined, so it passes this check: the row named
    // Missing carries file_types with the value null.
    if (!types.isUndefined()) object.insert("file_types", types);
    return object;
  };
  // Types are read from text: "2" gives 2, while "abc", an empty text, null and the number 1 all
  // give 0. The last two rows differ in name and serial number, but both join to "ABC" with the
  // same type, so they take the same key and the first one stays.
  const QJsonArray array{entry("Kept", "1", kept, "2"),       entry("Gone", "1", gone, "2"),
                         entry("Letters", "1", kept, "abc"),  entry("Blank", "1", kept, ""),
                         entry("Missing", "1", kept, QJsonValue()), entry("Number", "1", kept, 1),
                         entry("AB", "C", kept, "1"),         entry("A", "BC", QString(), "1")};
  store->load(QJsonDocument(QJsonObject{{"camera_array", array}, {"version", "1.0"}}).toJson());
  store->loadPreferences();
  // Eight rows in, seven out, sorted by name. Gone keeps its row without the preset, and its types
  // fall back from 2 to 0 as well.
  EXPECT_EQ(Rows(), QStringList({"AB/C/P/1", "Blank/1/P/0", "Gone/1/-/0", "Kept/1/P/2", "Letters/1/P/0", "Missing/1/P/0",
                                 "Number/1/P/0"}));

  // Not JSON: the store starts empty and the value stays as it came.
  store->load("{ not json");
  store->loadPreferences();
  EXPECT_FALSE(store->isFeatureEnabled());
  // Reading a value that cannot be parsed does not replace it, so the text is still there to be
  // returned unchanged.
  EXPECT_EQ(store->save(), QByteArray("{ not json"));
}

TEST_F(CameraDefaults, SavedWithOnlyTheCamerasThatHaveAPresetInDescendingKeyOrder) {
  cameras = {"A||1", "B||1", "C||1", "D||", "E||2"};
  store->loadPerCameraDefaultSettings();
  const QString warm = AddPreset(QStringLiteral("Warm"));
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> rows = store->getPerCameraSettingsForView();
  ASSERT_EQ(rows.size(), 5u);
  // The rows come sorted by name, A to E, so index 1 is B and index 3 is D. The changes are made
  // on the caller's objects and reach the store when they are handed back below.
  rows[1]->presetUuid = warm;  // B
  // QUuid writes lower-case text, so this spelling differs as a string but names the same preset.
  // The saved document is expected to have the lower-case form again.
  rows[3]->presetUuid = warm.toUpper();  // D, in another spelling of the same uuid
  rows[3]->fileTypes = kPerCameraBoth;
  store->setPerCameraDefaultSettingsToApply(rows);
  for (auto* row : rows) delete row;
  // Writes the entries into the value that save returns, which the checks below then parse.
  store->persistPerCameraDefaultSettings();
  const QJsonObject root = QJsonDocument::fromJson(store->save()).object();
  EXPECT_EQ(root.value("version").toString(), QStringLiteral("1.0"));
  const QJsonArray saved = root.value("camera_array").toArray();
  // Of five cameras two have a preset. D comes before B because the keys are written in descending
  // order, the reverse of the table's order.
  ASSERT_EQ(saved.size(), 2);
  EXPECT_EQ(saved[0].toObject().value("camera_name").toString(), QStringLiteral("D"));
  EXPECT_EQ(saved[0].toObject().value("file_types").toString(), QStringLiteral("2"));
  EXPECT_EQ(saved[0].toObject().value("preset_uuid").toString(), warm) << "the canonical text";
  EXPECT_EQ(saved[1].toObject().value("camera_name").toString(), QStringLiteral("B"));
  EXPECT_EQ(Rows(), QStringList({"A/1/-/0", "B/1/P/0", "C/1/-/0", "D//P/2", "E/2/-/0"})) << "the table lists every camera again";
}

TEST_F(CameraDefaults, APhotosKeyFindsItsEntryOrItsCamerasBothEntry) {
  const QString raw = AddPreset(QStringLiteral("Raw look")), both = AddPreset(QStringLiteral("Both look"));
  // X and Z have raw entries and Y has one for both types. X and Y share the serial number S, so a
  // lookup that went by serial number alone would mix them up.
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> rows{
      new QVQtPerCameraDefaultSettingsForCamera("X", "S", raw, kPerCameraRaw),
      new QVQtPerCameraDefaultSettingsForCamera("Y", "S", both, kPerCameraBoth),
      new QVQtPerCameraDefaultSettingsForCamera("Z", "T", raw, kPerCameraRaw)};
  store->setPerCameraDefaultSettingsToApply(rows);
  // The rows are gone before the first lookup, so the answers below come from what the store keeps
  // itself.
  for (auto* row : rows) delete row;
  // A raw entry does not answer for a JPEG (X), an entry for both answers for either type (Y), the
  // right camera with another serial number finds nothing (Z with U instead of T), and neither
  // does an empty camera.
  const struct {
    _tagECameraSettingsKey key;
    QString preset;
  } cases[] = {{{"X", "S", kPerCameraRaw}, raw},   {{"X", "S", kPerCameraJpeg}, QString()},
               {{"Y", "S", kPerCameraJpeg}, both}, {{"Y", "S", kPerCameraRaw}, both},
               {{"Z", "U", kPerCameraRaw}, QString()}, {{"", "", kPerCameraRaw}, QString()}};
  for (const auto& row : cases)
    EXPECT_EQ(store->getPresetUUidForCameraKey(row.key), row.preset) << qPrintable(row.key.text());
  EXPECT_EQ(store->getCameraPresetForPhoto(QString()), nullptr);
}

TEST_F(CameraDefaults, TheTableShowsEveryCameraAndKeepsWhatIsChosen) {
  cameras = {"Camera B||2", "Camera A||1"};
  const QString warm = AddPreset(QStringLiteral("Warm"));
  const QString gone = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // The store takes an entry whose preset does not exist. Camera A gets no entry here, so its row
  // in the table comes from the catalogue's list.
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> rows{new QVQtPerCameraDefaultSettingsForCamera("Camera B", "2", gone, kPerCameraBoth)};
  store->setPerCameraDefaultSettingsToApply(rows);
  delete rows[0];
  HMPerCameraDefaultView view;
  view.init();
  HMPerCameraDefaultModel* model = view.cameraModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->rowCount(), 2);
  QStringList headers;
  for (int c = 0; c < model->columnCount(); ++c) headers << model->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"Camera", "Serial Number", "Preset", "File Types"}));
  EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("Preset"));
  const auto text = [&](int r, int c) { return model->index(r, c).data().toString(); };
  EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2), text(0, 3)}), QStringList({"Camera A", "1", "Default", "RAW"}));
  // The missing preset is shown as Default, but the types stay at Both: nothing has been read back
  // from the stored document, where they would fall to raw.
  EXPECT_EQ(QStringList({text(1, 0), text(1, 2), text(1, 3)}), QStringList({"Camera B", "Default", "Both"}))
      << "a preset that is gone shows Default";
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);

  EXPECT_FALSE(model->setData(model->index(5, 2), warm));
  // Writing to the camera column reports success but changes nothing and does not mark the view as
  // dirty, unlike row 5 above, which does not exist and gives false.
  EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Renamed")));
  EXPECT_EQ(text(0, 0), QStringLiteral("Camera A")) << "the camera is not the user's to change";
  EXPECT_FALSE(view.isDirty());
  EXPECT_TRUE(model->setData(model->index(0, 2), warm));
  EXPECT_EQ(text(0, 2), QStringLiteral("Warm"));
  // The file types are set as their number, 1 for JPEG, and shown as text.
  EXPECT_TRUE(model->setData(model->index(0, 3), 1));
  EXPECT_EQ(text(0, 3), QStringLiteral("JPG"));
  EXPECT_TRUE(view.isDirty());
  view.saveCameraSettings();
  const QJsonArray saved = QJsonDocument::fromJson(store->save()).object().value("camera_array").toArray();
  // Both rows name a preset (B's is gone: it is dropped when the store is read again).
  ASSERT_EQ(saved.size(), 2);
  // Descending key order puts Camera B at index 0 and Camera A at index 1, the reverse of the
  // table.
  EXPECT_EQ(saved[1].toObject().value("camera_name").toString(), QStringLiteral("Camera A"));
  EXPECT_EQ(saved[1].toObject().value("file_types").toString(), QStringLiteral("1"));
  // B given Default: it leaves the stored document.
  EXPECT_TRUE(model->setData(model->index(1, 2), QString()));
  // With an empty preset B no longer qualifies for the document, so one of the two saved cameras
  // is left, while the table still has its row.
  view.saveCameraSettings();
  EXPECT_EQ(QJsonDocument::fromJson(store->save()).object().value("camera_array").toArray().size(), 1);
  EXPECT_EQ(store->getPresetUUidForCameraKey({"Camera A", "1", kPerCameraJpeg}), warm);
}

TEST_F(CameraDefaults, EachColumnIsAQuarterOfTheTable) {
  HMPerCameraDefaultView view;
  view.init();
  // The view is never shown, so the size is set on the viewport and the calculation called
  // directly. 401 divided by 4 is 100 in whole numbers, and the odd pixel is given to no column.
  view.viewport()->resize(401, 200);
  view.calcColumnSizes();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(view.columnWidth(c), 100) << c;
}

// The menu's entries as "TEXT(submenu entries...)", disabled ones marked with "-".
QString MenuTree(const QMenu* menu) {
  QStringList entries;
  for (const QAction* entry : menu->actions()) {
    const QString text = (entry->isEnabled() ? QString() : QStringLiteral("-")) + entry->text();
    // Calls itself for a submenu, so nesting of any depth is written out. A submenu without
    // entries still gets its brackets: a disabled, empty category reads "-Empty()".
    entries << (entry->menu() ? text + "(" + MenuTree(entry->menu()) + ")" : text);
  }
  return entries.join(' ');
}

// Searches depth first by the shown text in column 0: a row's own name, then everything below it,
// then the next row. The first match wins, and an invalid index means there is none.
QModelIndex FindRow(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = QModelIndex()) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex at = model.index(row, 0, parent);
    if (at.data().toString() == name) return at;
    if (const QModelIndex below = FindRow(model, name, at); below.isValid()) return below;
  }
  return {};
}

TEST_F(CameraDefaults, ThePresetMenuOffersNoPresetFirstThenTheCategoriesWithTheirPresets) {
  cameras = {"Camera A||1"};
  // Saved in an order that is not alphabetical, so the expected Empty, Looks, Portraits shows that
  // the menu sorts them.
  for (const char* name : {"Portraits", "Looks", "Empty"}) {
    QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
    category->setUsage(QVNDPresetCategory::kUsagePreset);
    category->setUuid(QStringLiteral("cat-") + QLatin1String(name));
    category->setName(QLatin1String(name));
    ASSERT_EQ(QVNDService::sharedInstance()->saveCategory(category.get(), QString()), 0);
  }
  QVRef<QVNDPresetWrapper> bright(new QVNDPresetWrapper(QByteArray("settings of Bright"), QString()));
  bright->setUsage(QVNDPresetCategory::kUsagePreset);
  bright->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  bright->setName(QStringLiteral("Bright"));
  // A preset names its category by uuid, not by the category's name. This puts Bright under Looks
  // and leaves the other two categories empty, which is why the menu shows them disabled.
  bright->setCategories({QStringLiteral("cat-Looks")});
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(bright.get(), false, QString()), 0);

  HMPerCameraDefaultView view;
  view.init();
  HMPerCameraDefaultViewStyledDelegate* delegate = view.presetDelegate();
  ASSERT_NE(delegate, nullptr);
  ASSERT_NE(delegate->presetMenu(), nullptr);
  EXPECT_EQ(MenuTree(delegate->presetMenu()), QStringLiteral("Zelk Default -Empty() Looks(Bright) -Portraits()"))
      << "no preset first, then the categories in order, each with its presets";

  // Chosen for the current row: a preset, then the pseudo-category (no preset); a category alone
  // changes nothing.
  QVCategoryAndPresetModelForCameras* tree = view.presetTreeModel();
  HMPerCameraDefaultModel* model = view.cameraModel();
  // The delegate writes the chosen preset to the view's current row, so a row has to be current
  // before presetChosen is called.
  view.setCurrentIndex(model->index(0, HMPerCameraDefaultModel::kPreset));
  delegate->presetChosen(FindRow(*tree, QStringLiteral("Bright")));
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Bright"));
  // One cell has two values: the display role gives the preset's name and the edit role its uuid,
  // which is what gets stored.
  EXPECT_EQ(model->index(0, 2).data(Qt::EditRole).toString(), bright->uuid());
  // Looks has a preset below it but is a category itself, so choosing it leaves Bright in place.
  delegate->presetChosen(FindRow(*tree, QStringLiteral("Looks")));
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Bright"));
  const QModelIndex none = FindRow(*tree, QStringLiteral("Zelk Default"));
  ASSERT_TRUE(none.isValid());
  EXPECT_TRUE(tree->isDefaultCategory(tree->uuid(none)));
  EXPECT_FALSE(tree->isDefaultCategory(QStringLiteral("cat-Looks")));
  // The "Zelk Default" row is also a category, but the special one that stands for no preset, so
  // choosing it clears the cell, which then shows Default.
  delegate->presetChosen(none);
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Default"));
  EXPECT_TRUE(view.isDirty());
}

TEST(CameraDefaultPresetsOrder, TheUntranslatedDefaultNameSortsFirstAtTheTopOnly) {
  QStandardItemModel source;
  for (const char* name : {"Alpha", "Zelk Default", "Beta"}) source.appendRow(new QStandardItem(QLatin1String(name)));
  // The same name is added below Alpha, ahead of Aardvark, so both the special rule and the normal
  // sorting would show if they were wrongly applied at this level.
  source.item(0)->appendRow(new QStandardItem(QStringLiteral("Zelk Default")));
  source.item(0)->appendRow(new QStandardItem(QStringLiteral("Aardvark")));
  QVCameraDefaultPresetsProxyModel proxy;
  proxy.setSourceModel(&source);
  // The proxy does not sort until it is asked to, and without this call the rows would keep the
  // order of the source.
  proxy.sort(0);
  QStringList top, below;
  for (int row = 0; row < proxy.rowCount(); ++row) top << proxy.index(row, 0).data().toString();
  // After sorting, Alpha is at row 1, since the default name has moved to row 0. In the source it
  // was at row 0.
  const QModelIndex alpha = proxy.index(1, 0);
  for (int row = 0; row < proxy.rowCount(alpha); ++row) below << proxy.index(row, 0, alpha).data().toString();
  EXPECT_EQ(top, QStringList({"Zelk Default", "Alpha", "Beta"}));
  EXPECT_EQ(below, QStringList({"Aardvark", "Zelk Default"})) << "below the top it sorts by name";
}

}  // namespace
