// The named grid themes and the saved cell style (JSON, written to a temporary file and renamed).
#include "ZarvoBrowserThemeFactory.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "ZarvoFont.h"

namespace {

// Builds themes by colour name and stores one cell style as JSON in a folder chosen at run time.
// saveTheme writes only the colour name and the style choices. loadTheme therefore calls
// createTheme for the colours first and lays the checked choices over them. setStorageFolder has
// to run before either can work, and both report failure by number. The folder lives in a
// function's static, built on first use, so it doesn't depend on the initialisation order of other
// globals.
QString& StorageFolder() {
  static QString folder;
  return folder;
}

const QString kSavedStyleName = QStringLiteral("ThumbnailStyle");
// loadTheme compares the file's size with this limit before reading it all into memory.
constexpr qint64 kMaxStyleFile = 64 * 1024;

// The name becomes part of a path, so a slash or a leading dot is refused: "../x" fails, "a.b"
// passes. The length may be 64 at most.
bool ValidName(const QString& name) {
  return !name.isEmpty() && name.size() <= 64 && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

}  // namespace

const QString ZarvoBrowserThemeFactory::kDefaultTheme = QStringLiteral("Dark");
const QString ZarvoBrowserThemeFactory::kLightTheme = QStringLiteral("Light");

ZarvoBrowserTheme ZarvoBrowserThemeFactory::createTheme(const QString& name) {
  ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  // Set before the comparison, so an unknown or empty name yields a theme that calls itself "Dark"
  // and is saved as such.
  theme.name = kDefaultTheme;
  theme.labelFont = ZarvoFont::extraLargeFont();
  if (name == kLightTheme) {
    theme.name = kLightTheme;
    theme.background = QColor(0xd8, 0xd8, 0xd8);
    theme.cell = QColor(0xec, 0xec, 0xec);
    // Starts from the accent already darkened by 1.6, so an accent of value 160 goes to 100 and
    // then to 170 here. Colours not assigned in this block, such as cellMostSelected and starOn,
    // stay those of the default theme.
    theme.cellSelected = theme.cellSelected.lighter(170);
    theme.frame = QColor(0xb8, 0xb8, 0xb8);
    theme.text = QColor(0x20, 0x20, 0x20);
    theme.placeholder = QColor(0xc4, 0xc4, 0xc4);
    theme.badge = QColor(0x30, 0x30, 0x30);
    theme.starOff = QColor(0xb0, 0xb0, 0xb0);
    theme.likeFlag = QColor(0x30, 0x30, 0x30);
  }
  return theme;
}

void ZarvoBrowserThemeFactory::setStorageFolder(const QString& folder) { StorageFolder() = folder; }

QString ZarvoBrowserThemeFactory::storageFolder() { return StorageFolder(); }

int ZarvoBrowserThemeFactory::saveTheme(const ZarvoBrowserTheme& theme, QString* outName) {
  const QString folder = StorageFolder();
  if (folder.isEmpty()) return 1025;
  if (!QDir().mkpath(folder)) return 1003;
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QJsonObject style{{"name", theme.name},
                    {"size", theme.size},
                    {"fitting", theme.fitting},
                    {"fitting2", theme.fitting2},
                    {"leftLabel", theme.leftLabel},
                    {"rightLabel", theme.rightLabel},
                    {"bottomLabel", theme.bottomLabel},
                    {"leftShow", theme.leftShow},
                    {"rightShow", theme.rightShow},
                    {"bottomShow", theme.bottomShow},
                    {"showRotateArrows", theme.showRotateArrows},
                    {"showEditBadges", theme.showEditBadges},
                    {"showFolderPreviews", theme.showFolderPreviews},
                    {"debug", theme.debug}};
  // The file name is fixed, so each save replaces the previous style whatever the theme's name is.
  QSaveFile file(folder + QLatin1Char('/') + kSavedStyleName + QStringLiteral(".json"));
  if (!file.open(QIODevice::WriteOnly)) return 1003;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(style).toJson());
  // commit also fails when an earlier write failed, which is why the result of write isn't tested;
  // the old file then stays in place.
  if (!file.commit()) return 1003;
  if (outName) *outName = kSavedStyleName;
  return 0;
}

int ZarvoBrowserThemeFactory::loadTheme(const QString& name, ZarvoBrowserTheme* outTheme) {
  if (!outTheme) return 1005;
  const QString folder = StorageFolder();
  if (folder.isEmpty() || !ValidName(name)) return 1016;
  QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".json"));
  if (!file.exists()) return 1016;
  if (file.size() > kMaxStyleFile || !file.open(QIODevice::ReadOnly)) return 1005;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  if (!document.isObject()) return 1005;
  const QJsonObject style = document.object();
  ZarvoBrowserTheme theme = createTheme(style.value("name").toString());
  // Accepts a number only if it is in the list. A missing key, a string or a fraction already
  // becomes the fallback in toInt; a size of 5 gets there through the loop.
  auto choice = [&](const char* key, int fallback, std::initializer_list<int> allowed) {
    const int value = style.value(QLatin1String(key)).toInt(fallback);
    for (int a : allowed)
      if (a == value) return value;
    return fallback;
  };
  // Label fields are a range rather than a list: 24 is kept, 25 or -1 gives the fallback.
  auto field = [&](const char* key, int fallback) {
    const int value = style.value(QLatin1String(key)).toInt(fallback);
    return value >= 0 && value <= 24 ? value : fallback;
  };
  theme.size = choice("size", 0, {0, 1});
  // The font isn't stored in the file; it follows from the size, so the two can't disagree after
  // loading.
  theme.labelFont = theme.size == 1 ? ZarvoFont::extraSmallFont() : ZarvoFont::extraLargeFont();
  theme.fitting = choice("fitting", 0, {0, 1});
  // Falls back to the fitting just read, so a file with fitting 1 and no fitting2 gives 1 for
  // both. This line has to stay after the one above.
  theme.fitting2 = choice("fitting2", theme.fitting, {0, 1});
  theme.leftLabel = field("leftLabel", 0);
  theme.rightLabel = field("rightLabel", 0);
  theme.bottomLabel = field("bottomLabel", 3);
  theme.leftShow = choice("leftShow", ZarvoBrowserTheme::kShowAlways, {4, 8});
  theme.rightShow = choice("rightShow", ZarvoBrowserTheme::kShowAlways, {4, 8});
  theme.bottomShow = choice("bottomShow", ZarvoBrowserTheme::kShowAlways, {4, 8});
  theme.showRotateArrows = style.value("showRotateArrows").toBool(true);
  theme.showEditBadges = style.value("showEditBadges").toBool(true);
  theme.showFolderPreviews = style.value("showFolderPreviews").toBool(true);
  theme.debug = style.value("debug").toBool(false);
  *outTheme = theme;
  return 0;
}
