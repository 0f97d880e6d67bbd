// Browse utilities: whether a folder may become a catalogued folder and the warning before a slow
// one, the names folder listings hide, the error box, number parsing and the grid's theme.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

#include "BRUtils.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoBrowserThemeFactory.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

// Looks the text up under the BRUtils translation context, which lets the free functions here
// share the class's strings. A text with no translation comes back as it is.
QString UtilsText(const char* text) { return QCoreApplication::translate("BRUtils", text); }

// The environment comes first; the account database answers when USER is unset or empty. The
// result can still be empty, so callers test it before building a path from it.
QString UserName() {
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty()) {
    if (const passwd* entry = getpwuid(getuid())) name = QString::fromLocal8Bit(entry->pw_name);
  }
  return name;
}

// Brings a path to one spelling so it can be compared as text: "/home/../usr/" becomes "/usr".
// This works on the text alone, so symbolic links are not resolved.
QString Clean(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The catalogue already holds path as a catalogued folder (look-up failures logged, read as no).
bool IsCataloguedFolder(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstance();
  // With the service absent or not running the answer is no, so isValidCatalogPath then lets the
  // folder through.
  if (!service || !QVExploreService::sRunning.load()) return false;
  QVExploreKey key;
  int rc = service->keyFromPath(QVQtPath(path.path(), true), &key);
  if (rc != 0) {
    // Codes 1007 and 1016 answer no without a log entry; other failures are logged as well.
    if (rc != 1007 && rc != 1016) QV_LOG_EVENT(rc);
    return false;
  }
  QVExploreBaseItem* item = nullptr;
  rc = service->readFolderCopy(key, &item);
  if (rc != 0) {
    if (rc != 1007 && rc != 1016) QV_LOG_EVENT(rc);
    return false;
  }
  // The type test has to come before the cast: only an item of folder type may be read as a
  // QVExploreFolder. A removed folder, or one that is not a catalogue root itself, does not count.
  const bool catalogued = item && item->type() == kExploreItemFolder && !item->isRemoved() &&
                          static_cast<QVExploreFolder*>(item)->isCatalogRoot();
  // The answer is already held in a bool, so the copy can be released here on the way out.
  if (item) item->Release();
  return catalogued;
}

}  // namespace

// Folders under which volumes get mounted, not the volumes themselves. With no user name only
// "/mnt" is listed, as "/media/" with nothing after it would match no cleaned path.
QStringList BRUtils::mountRoots() {
  QStringList roots{QStringLiteral("/mnt")};
  const QString user = UserName();
  if (!user.isEmpty()) {
    roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
  }
  return roots;
}

QStringList BRUtils::systemCatalogLocations() {
  QStringList places{QStringLiteral("/"),    QStringLiteral("/home"), QStringLiteral("/usr"),
                     QStringLiteral("/var"), QStringLiteral("/opt"),  QStringLiteral("/etc")};
  // The two sources of the home folder usually agree; the contains test keeps the second from
  // being listed twice.
  for (const QString& home : {Clean(QDir::homePath()), Clean(QVQtPathUtils::homeFolder())})
    if (!home.isEmpty() && !places.contains(home)) places << home;
  places << mountRoots();
  return places;
}

bool BRUtils::isVolumeRoot(const QVQtPath& path) {
  // The root and the mount roots hold whole volumes, and so does a mounted volume's own root (the
  // home folder, which the volume list starts with, is a folder like any other here).
  const QString text = Clean(path.path());
  if (text.isEmpty()) return false;
  if (text == QLatin1String("/") || mountRoots().contains(text)) return true;
  // isVolume can report the home folder as a volume, so home is ruled out before it is asked. Both
  // spellings of home are compared in cleaned form, like the path.
  const bool home = text == Clean(QVQtPathUtils::homeFolder()) || text == Clean(QDir::homePath());
  return !home && QVQtPathUtils::isVolume(QVQtPath(text, true));
}

// The checks run from cheap to costly: a folder at all, then not a volume root, then not yet in
// the catalogue. The first that fails decides the message, and showMessages false changes only the
// boxes, not the answer. A null parent or an empty path is refused without a message.
bool BRUtils::isValidCatalogPath(QWidget* parent, const QVQtPath& path, bool skipCatalogCheck, bool showMessages) {
  if (!parent || path.isEmpty()) return false;
  const QString text = Clean(path.path());
  const QFileInfo info(text);
  if (!info.isDir()) {
    if (showMessages)
      ZarvoMessageBox::critical(parent, UtilsText("Cannot Index Folder"),
                                UtilsText("%1 cannot be added because it is not a folder.").arg(path.filename()));
    return false;
  }
  const QVQtPath folder(text, true);
  if (isVolumeRoot(folder)) {
    // Only a mounted volume has a display name worth showing; "/" and the mount roots are named by
    // their path in the message.
    const bool volume = text != QLatin1String("/") && !mountRoots().contains(text);
    if (showMessages)
      ZarvoMessageBox::critical(parent, UtilsText("Cannot Index Folder"),
                                UtilsText("%1 cannot be added because it is a root volume.")
                                    .arg(volume ? QVQtPathUtils::getPrettyVolumeName(folder, false) : text));
    return false;
  }
  // Skips only the duplicate test; the folder and volume tests above still apply.
  if (skipCatalogCheck) return true;
  if (IsCataloguedFolder(folder)) {
    if (showMessages)
      ZarvoMessageBox::warning(parent, UtilsText("Cannot add new Cataloged Folder"),
                               UtilsText("The Cataloged Folder could not be added because it already exists."));
    return false;
  }
  return true;
}

// True means go ahead. The match is on the exact path: "/usr" brings up the question, "/usr/share"
// does not. No is the default button, and any answer but Yes counts as a refusal.
bool BRUtils::warnAddCatalogTooBig(const QVQtPath& path, QWidget* parent) {
  if (!systemCatalogLocations().contains(path.path())) return true;
  return ZarvoMessageBox::question(
             parent, UtilsText("Cataloged Folder"),
             UtilsText("Warning: The location you are adding to Cataloged Folders could result in decreased "
                       "performance. It is not recommended to add the boot drive or system locations. Do you want "
                       "to continue?"),
             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool BRUtils::isVisible(const QString& name) {
  if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
  // Folders with these endings are packages that look like one item to their user. The comparison
  // is case-sensitive: "Tool.app" is hidden, "Tool.APP" is listed.
  for (const char* suffix : {".app", ".aplibrary", ".lrdata", ".pkg", ".mpkg"})
    if (name.endsWith(QLatin1String(suffix))) return false;
  if (name == QLatin1String("Photo Booth Library")) return false;
  return !name.startsWith(QLatin1Char('.'));
}

bool BRUtils::isVisible(const QVQtPath& path) { return isVisible(path.filename()); }

QString BRUtils::getBrowseDiskCacheFolderName() { return QStringLiteral("DovraBrowseCache"); }

// Empty parts are left out: name "a.jpg" with detail "read" gives "Photo Error a.jpg (read)", and
// two empty strings give "Photo Error".
QString BRUtils::reportErrorLogTitle(const QString& name, const QString& detail) {
  QString title = UtilsText("Photo Error");
  if (!name.isEmpty()) title += QStringLiteral(" %1").arg(name);
  if (!detail.isEmpty()) title += QStringLiteral(" (%1)").arg(detail);
  return title;
}

void BRUtils::reportError(int code, const QString& name, const QString& detail) {
  // These two codes end here, with neither a log entry nor a box.
  if (code == 0 || code == 1007) return;
  const QString error = UtilsText("The operation could not be completed (error %1).").arg(code);
  QVQtCF::Ref<CFStringRef> source(QVQtCF::createString(reportErrorLogTitle(name, detail)));
  QVQtCF::Ref<CFStringRef> message(QVQtCF::createString(error));
  // Logged before the box opens, so the entry is there when Show Log is pressed. The message goes
  // in as an argument of "%@", which keeps a percent sign in it from being read as a format.
  QVLogWithParams(1, source.get(), code, CFSTR("%@"), message.get());
  ZarvoMessageBox box(name, error, ZarvoMainWindow::activeWindow());
  box.addButton(UtilsText("Close"), QMessageBox::AcceptRole);
  QPushButton* showLog = box.addButton(UtilsText("Show Log"), QMessageBox::RejectRole);
  box.setIcon(QMessageBox::Warning);
  box.setText(error);
  box.exec();
  if (box.clickedButton() == showLog) HMUtils::openLog();
}

void BRUtils::notAvailable(QWidget* parent, const QString& what) {
  QVLogUTF8("%s: not available in this version.", what.toUtf8().constData());
  ZarvoMessageBox::information(parent, what, UtilsText("%1 is not available in this version.").arg(what));
}

// Reads the first number found anywhere in the text. The result is 0 on both paths, and a text
// without digits gives value 0, so the caller cannot tell it from a written zero.
int BRUtils::qStringToFloat(const QString& text, float& value) {
  value = 0;
  static const QRegularExpression number(QStringLiteral("(-?\\d+(?:[\\.,]\\d+(?:e\\d+)?)?)"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) return 0;
  QString found = match.captured(1);
  const qsizetype comma = found.indexOf(QLatin1Char(','));
  // The test for "e" matters for "1,5e3": three characters follow its comma too, but it is a
  // decimal comma and the value is 1500.
  if (comma >= 0 && found.size() - comma - 1 == 3 && !found.contains(QLatin1Char('e'))) {
    // A comma before exactly three digits groups thousands ("1,600", "2,000,000"); any other
    // comma is a decimal comma ("1,5").
    static const QRegularExpression group(QStringLiteral(",\\d{3}(?!\\d)"));
    found.remove(comma, 1);
    // The first match stops after one group, so further groups are gathered from the text itself.
    // For "2,000,000" it holds "2,000", found becomes "2000", and the loop adds "000" from offset
    // 5 for 2000000. Anchoring each match at the offset admits only groups that follow directly.
    qsizetype at = match.capturedEnd(1);
    while (true) {
      const QRegularExpressionMatch more =
          group.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (!more.hasMatch()) break;
      found += more.captured(0).mid(1);
      at = more.capturedEnd(0);
    }
  }
  value = found.replace(QLatin1Char(','), QLatin1Char('.')).toFloat();
  return 0;
}

std::vector<QVExploreKey> BRUtils::convertKeyList(const QList<QVExploreKey>& keys) {
  return std::vector<QVExploreKey>(keys.begin(), keys.end());
}

// Albums are appended to out, each with a reference that passes to the caller. This also holds
// when a later read fails and its code is returned: those read before it stay in out, unsorted.
int BRUtils::getAllAlbumsSorted(std::vector<QVExploreAlbum*>& out) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning.load()) return 1063;
  QList<QVExploreKey> keys;
  int rc = service->getAllAlbums(&keys);
  if (rc != 0) {
    if (rc != 1007) QV_LOG_EVENT(rc);
    return rc;
  }
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* item = nullptr;
    rc = service->readCopy(key, 0, &item);
    if (rc != 0) {
      if (rc != 1007) QV_LOG_EVENT(rc);
      return rc;
    }
    // Whatever is not an album is released at once, since nothing else would hold it.
    if (auto* album = dynamic_cast<QVExploreAlbum*>(item))
      out.push_back(album);
    else if (item)
      item->Release();
  }
  // Natural order puts "Trip 2" before "Trip 10" and ignores case; albums with equal names keep
  // the order they had. The sort covers all of out, including entries the caller had put there.
  std::stable_sort(out.begin(), out.end(), [](QVExploreAlbum* a, QVExploreAlbum* b) {
    return NaturalStringCompare(a->name(), b->name(), Qt::CaseInsensitive) < 0;
  });
  return 0;
}

QString BRUtils::thumbnailStyleFolder() {
  return QVQtPathUtils::getFolderPath(kQVFolderConfigHome).path() + QStringLiteral("/tesquali.com/ThumbnailStyles");
}

// The caller owns the returned theme, which is never null. The storage folder is set only while it
// is empty, so a folder chosen earlier stays.
ZarvoBrowserTheme* BRUtils::getBrowseThemeCopy() {
  if (ZarvoBrowserThemeFactory::storageFolder().isEmpty())
    ZarvoBrowserThemeFactory::setStorageFolder(thumbnailStyleFolder());
  // The user's last style when it loads; else the default look (no style chosen yet).
  const QString last = QString::fromStdString(HMSettings::sharedInstance()->thumbViewThemeLastStyle());
  auto* theme = new ZarvoBrowserTheme(ZarvoBrowserTheme::createDefaultTheme());
  // Set before the load, so the default name stands when there is no last style.
  theme->name = ZarvoBrowserThemeFactory::kDefaultTheme;
  if (!last.isEmpty()) {
    const int rc = ZarvoBrowserThemeFactory::loadTheme(last, theme);
    if (rc != 0 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
  }
  return theme;
}
