// Export dialog preferences: the two lists kept as Base64 of indented JSON, a number in the
// preset array keeping its place, undecodable folders dropped, anything unreadable giving an
// empty list; the two texts in UTF-8; paths' own JSON form read back equal.
#include <QJsonArray>
#include <QJsonDocument>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// Checks the export dialog's stored lists from both sides: what the setters write is compared with
// the exact bytes expected, and the getters are fed hand-made bytes. Wrapped builds those bytes,
// so a change of indentation alone would fail the comparison. For the restart check one test
// writes and syncs, then starts ExportChild in a second process, which prints what it loads for
// the first to compare.
QByteArray Wrapped(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Indented).toBase64();
}

TEST_F(SettingsTest, ExportPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  EXPECT_TRUE(settings.exportDialogLastPreset().empty());
  EXPECT_TRUE(settings.thumbViewThemeLastStyle().empty());
  EXPECT_TRUE(settings.exportDialogEnabledPresets().empty());
  EXPECT_TRUE(settings.exportDialogMRUPaths().empty());
}

TEST_F(SettingsTest, ExportListsAreBase64OfIndentedJsonAndSurviveARestart) {
  const std::vector<std::string> presets{"web-2048", "Druck A4 – 300 dpi", "archive"};
  const std::vector<QVQtPath> folders{QVQtPath("/exports/web", true), QVQtPath("/exports/Ärchiv", true)};
  {
    HMSettings settings;
    settings.load();
    settings.setExportDialogEnabledPresets(presets);
    settings.setExportDialogMRUPaths(folders);
    settings.setExportDialogLastPreset("Druck A4 – 300 dpi");
    settings.setThumbViewThemeLastStyle("Dunkel");
    QJsonArray presetArray{"web-2048", "Druck A4 – 300 dpi", "archive"};
    // The store is read straight after the setter, with no write cycle between, so these lists
    // must be written at once.
    EXPECT_EQ(settings.store()->value("ExportDlgEnabledPresets").toByteArray(),
              Wrapped(QJsonObject{{"presets", presetArray}}));
    EXPECT_EQ(settings.store()->value("ExportDlgMRUPaths").toByteArray(),
              Wrapped(QJsonObject{{"paths", QJsonArray{folders[0].toJson(), folders[1].toJson()}}}));
    // An empty list is still written, as an object holding an empty array, so the key stays in the
    // store.
    settings.setExportDialogEnabledPresets({});
    EXPECT_EQ(settings.store()->value("ExportDlgEnabledPresets").toByteArray(),
              Wrapped(QJsonObject{{"presets", QJsonArray()}}));
    EXPECT_TRUE(settings.exportDialogEnabledPresets().empty());
    // The child expects the three presets, so they go back in after the empty list, and sync puts
    // them in the file before the child opens it.
    settings.setExportDialogEnabledPresets(presets);
    settings.store()->sync();
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("ExportChild.DISABLED_PrintExport");
  EXPECT_EQ(read.value("presets"), "web-2048|Druck A4 – 300 dpi|archive");
  EXPECT_EQ(read.value("paths"), "/exports/web/1|/exports/Ärchiv/1");
  EXPECT_EQ(read.value("last"), "Druck A4 – 300 dpi");
  EXPECT_EQ(read.value("theme"), "Dunkel");
}

// Disabled, so an ordinary run skips it; ReadInNewProcess asks for it by name. As a plain TEST it
// has no fixture home of its own and reads the one the parent filled.
TEST(ExportChild, DISABLED_PrintExport) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  QStringList presets, paths;
  for (const std::string& preset : settings.exportDialogEnabledPresets()) presets << QString::fromStdString(preset);
  for (const QVQtPath& path : settings.exportDialogMRUPaths())
    paths << path.path() + "/" + QString::number(path.isFolder());
  prefstest::PrintValue("presets", presets.join('|'));
  prefstest::PrintValue("paths", paths.join('|'));
  prefstest::PrintValue("last", QString::fromStdString(settings.exportDialogLastPreset()));
  prefstest::PrintValue("theme", QString::fromStdString(settings.thumbViewThemeLastStyle()));
}

// A number among the presets becomes an empty text, so b stays at index 2, while of the five path
// entries only the first is left.
TEST_F(SettingsTest, BadElementsKeepOrLoseTheirPlaceAndBadTextGivesNothing) {
  HMSettings settings;
  settings.load();
  settings.store()->setValue("ExportDlgEnabledPresets", Wrapped(QJsonObject{{"presets", QJsonArray{"a", 7, "b"}}}));
  EXPECT_EQ(settings.exportDialogEnabledPresets(), (std::vector<std::string>{"a", "", "b"}));

  QJsonObject empty = QVQtPath("", true).toJson();
  QJsonObject later = QVQtPath("/x", true).toJson();
  // The rest of the entry is what toJson wrote, so the version alone must get it dropped.
  later["version"] = 99;
  settings.store()->setValue("ExportDlgMRUPaths",
                             Wrapped(QJsonObject{{"paths", QJsonArray{QVQtPath("/keep", true).toJson(), empty, "text",
                                                                      later, QJsonObject{}}}}));
  const std::vector<QVQtPath> paths = settings.exportDialogMRUPaths();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], QVQtPath("/keep", true));

  // Stray characters in the Base64 text are skipped.
  QByteArray spaced = Wrapped(QJsonObject{{"presets", QJsonArray{"z"}}});
  spaced.insert(4, "\n  *");
  settings.store()->setValue("ExportDlgEnabledPresets", spaced);
  EXPECT_EQ(settings.exportDialogEnabledPresets(), (std::vector<std::string>{"z"}));

  // Each text fails one stage later: no Base64 characters at all, decoded text that is not JSON, a
  // JSON array where an object is expected, and a presets value that is not an array.
  for (const QByteArray& stored : {QByteArray("%%%"), QByteArray("not json").toBase64(), QByteArray("[1,2]").toBase64(),
                                   QByteArray("{\"presets\": 5}").toBase64()}) {
    settings.store()->setValue("ExportDlgEnabledPresets", stored);
    EXPECT_TRUE(settings.exportDialogEnabledPresets().empty()) << stored.constData();
  }
}

}  // namespace
