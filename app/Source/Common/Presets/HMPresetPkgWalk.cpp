// The walk over one preset package: the folder table, the checks of every entry, the extraction
// through the staging folder and the hand-over of the presets to the store.
#include "HMPresetPkgWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "HMAssetMgr.h"
#include "HMPresetPkgMgr.h"
#include "KTZAssetMessage.h"
#include "QVPresetConverter.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

using Role = HMPresetPkgWalk::Role;
using Folder = HMPresetPkgWalk::Folder;

// Leaves prefix, small and extrasMode at their defaults. folderEntry() fills in the prefix; the
// other two are set where they matter.
Folder Make(Role role, const QString& kind = QString(), const QString& category = QString()) {
  Folder folder;
  folder.role = role;
  folder.kind = kind;
  folder.category = category;
  return folder;
}

// The folders a package may hold at any depth outside another kind's folder.
Folder TopFolder(const QString& lower) {
  if (lower == QLatin1String("raw presets")) return Make(Role::kRaw);
  if (lower == QLatin1String("presets")) return Make(Role::kCategories, QStringLiteral("Presets"));
  if (lower == QLatin1String("borders")) return Make(Role::kSizes, QStringLiteral("Borders"));
  if (lower == QLatin1String("textures")) return Make(Role::kSizes, QStringLiteral("Textures"));
  if (lower == QLatin1String("sun flares")) return Make(Role::kSizes, QStringLiteral("Sun Flares"));
  if (lower == QLatin1String("skies")) return Make(Role::kSizes, QStringLiteral("Skies"));
  if (lower == QLatin1String("backgrounds")) return Make(Role::kCategories, QStringLiteral("Backgrounds"));
  if (lower == QLatin1String("luts")) return Make(Role::kCategories, QStringLiteral("LUTs"));
  if (lower == QLatin1String("brushes")) return Make(Role::kCategories, QStringLiteral("Brushes"));
  if (lower == QLatin1String("watermarks")) return Make(Role::kCategories, QStringLiteral("Watermarks"));
  if (lower == QLatin1String("filmgrains")) return Make(Role::kFiles, QStringLiteral("film grains"));
  if (lower == QLatin1String("global") || lower == QLatin1String("user")) return Make(Role::kProducts);
  // An unknown name is not a dead end: placeFolder() comes back to this table for folders below
  // it, so "Pack/Stuff/Borders/" is still taken as borders.
  return Make(Role::kNone);
}

// The folders of one product (extrasMode: below its "Extras" folder).
Folder ProductFolder(const QString& lower, const QString& name, bool extrasMode) {
  // Below "Extras" the sized kinds have no Large and Small level. "Borders/Film/Large/a.png" in a
  // product corresponds to "Extras/Borders/Film/a.png", so there the category itself must accept
  // files.
  const Role sized = extrasMode ? Role::kCategories : Role::kSizes;
  Folder folder;
  if (lower == QLatin1String("borders"))
    folder = Make(sized, QStringLiteral("Borders"));
  else if (lower == QLatin1String("textures"))
    folder = Make(sized, QStringLiteral("Textures"));
  else if (lower == QLatin1String("skies"))
    folder = Make(sized, QStringLiteral("Skies"));
  else if (lower == QLatin1String("backgrounds"))
    folder = Make(Role::kCategories, QStringLiteral("Backgrounds"));
  else if (lower == QLatin1String("luts"))
    folder = Make(Role::kCategories, QStringLiteral("LUTs"));
  else if (lower == QLatin1String("extras"))
    folder = Make(Role::kProduct);
  else if (lower == QLatin1String("filmgrains") || lower == QLatin1String("factorypresets") ||
           lower == QLatin1String("tonerpresets") || lower == QLatin1String("tutorial") ||
           lower == QLatin1String("duotonepresets") || lower == QLatin1String("lensblurpresets") ||
           lower == QLatin1String("photofilterpresets") || lower == QLatin1String("favorites") ||
           lower == QLatin1String("lens presets"))
    folder = Make(Role::kFiles, name);
  else
    folder = Make(Role::kProductEnded);
  // Set after the chain, because each branch replaces the whole folder. "Extras" turns the mode on
  // for itself, and its sub-folders get it through the parent passed to placeFolder().
  folder.extrasMode = extrasMode || lower == QLatin1String("extras");
  return folder;
}

// The files each kind of extras may hold (lower case, with the full stop).
bool AllowedExtra(const QString& kind, const QString& leaf) {
  const QString lower = leaf.toLower();
  const auto any = [&](std::initializer_list<const char*> endings) {
    for (const char* ending : endings)
      if (lower.endsWith(QLatin1String(ending))) return true;
    return false;
  };
  if (kind == QLatin1String("LUTs")) return any({".cube", ".3dl"});
  if (kind == QLatin1String("Brushes")) return any({".abr", ".png", ".jpg", ".jpeg", ".tif", ".tiff"});
  // The remaining kinds, such as borders, textures and skies, hold images only. The comparison
  // uses the lower-cased name, so "Edge.PNG" is accepted.
  return any({".png", ".jpg", ".jpeg", ".tif", ".tiff"});
}

// Works for both entry forms: "Pack/Borders/" gives "Borders" and "Pack/a.png" gives "a.png". A
// name without a slash comes back whole, as lastIndexOf() gives -1 and mid() then starts at 0.
QString LastComponent(const QString& name) {
  QString trimmed = name;
  if (trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

// Makes each folder of parts under root (0700), refusing any that is a link or not a folder:
// the path, or empty.
QString MakeFolders(const QString& root, const QStringList& parts) {
  QString at = root;
  for (const QString& part : parts) {
    at += QLatin1Char('/') + part;
    struct stat info{};
    // lstat() describes a link itself, not its target, so a linked folder fails the S_ISDIR test
    // and nothing is written through it. mkdir() makes one level at a time, hence the walk from
    // the outermost part inwards.
    if (::lstat(QFile::encodeName(at).constData(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return QString();
    } else if (::mkdir(QFile::encodeName(at).constData(), 0700) != 0) {
      return QString();
    }
  }
  return at;
}

// The Ref owns the created URL. Used as a temporary in a call, it lives until that full expression
// ends, which is long enough for get() to be passed on.
QVQtCF::Ref<CFURLRef> FileURL(const QString& path) { return QVQtCF::Ref<CFURLRef>(QVQtPathUtils::createURL(QVQtPath(path))); }

}  // namespace

// Only stores the paths; neither the archive nor the disk is touched before run().
HMPresetPkgWalk::HMPresetPkgWalk(const QString& path, const QString& extrasRoot) : fPath(path), fExtrasRoot(extrasRoot) {}

// The archive is released before the staging folder goes. fStaging stays empty until run() has
// made the folder, so a walk that ended earlier removes nothing.
HMPresetPkgWalk::~HMPresetPkgWalk() {
  if (fUnzip) QVUnzipRelease(fUnzip);
  if (!fStaging.isEmpty()) QDir(fStaging).removeRecursively();
}

bool HMPresetPkgWalk::isSafeEntryName(const QString& name) {
  // Tests on the raw name come first, since splitting at "/" would not reveal a backslash or an
  // embedded null character.
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name.contains(QChar(0)))
    return false;
  QString trimmed = name;
  // Just one trailing slash is dropped. "Pack/Borders/" passes, while "Pack//" still leaves an
  // empty component and is refused, as is "Pack/../x".
  if (trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  for (const QString& part : trimmed.split(QLatin1Char('/')))
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
  return true;
}

HMPresetPkgWalk::Folder HMPresetPkgWalk::placeFolder(const Folder* parent, const QString& name) {
  const QString lower = name.toLower();
  // A null parent counts as kNone, which leads to the table at the end. The cases that read parent
  // are therefore reached only when there is one.
  const Role role = parent ? parent->role : Role::kNone;
  switch (role) {
    case Role::kCategories:
    case Role::kCategory: {
      // Categories do not nest on disk: a folder inside a category becomes a category of the same
      // kind under its own name. Files in "LUTs/Film/Old/" go to category "Old", not "Film/Old".
      Folder folder = Make(Role::kCategory, parent->kind, name);
      folder.extrasMode = parent->extrasMode;
      return folder;
    }
    case Role::kSizes:
    case Role::kSizeCategory:
    case Role::kSize:
      // The size folder keeps the category of its parent: "Borders/Film/Small/" gives category
      // "Film" with small set. "Large" directly below "Borders" has an empty category, which
      // installExtra() refuses.
      if (lower == QLatin1String("large") || lower == QLatin1String("small")) {
        Folder folder = Make(Role::kSize, parent->kind, parent->category);
        folder.small = lower == QLatin1String("small");
        return folder;
      }
      return Make(Role::kSizeCategory, parent->kind, name);
    case Role::kProducts:
      return Make(Role::kProduct);
    case Role::kProduct:
      return ProductFolder(lower, name, parent->extrasMode);
    case Role::kProductEnded:
      return Make(Role::kProductEnded);
    // Folders below these roles are looked up afresh by name and inherit nothing, so an unlisted
    // sub-folder of "Raw Presets" becomes kNone and its files are refused.
    case Role::kNone:
    case Role::kFiles:
    case Role::kRaw:
      break;
  }
  return TopFolder(lower);
}

int HMPresetPkgWalk::run() {
  const QFileInfo package(fPath);
  // The size is checked before the archive is opened, so an oversized package costs no reading.
  if (!package.isFile() || package.size() > HMPresetPkgMgr::kMaxPackageBytes) {
    refuse(package.fileName(), QStringLiteral("not a package this program reads (missing or larger than 1 GB)"));
    return 1005;
  }
  fUnzip = QVUnzipCreate();
  const QVQtCF::Ref<CFURLRef> url = FileURL(package.absoluteFilePath());
  if (!fUnzip || !url.get() || QVUnzipOpen(fUnzip, url.get()) != 0) {
    refuse(package.fileName(), QStringLiteral("not a zip archive, or a damaged one"));
    return 1005;
  }
  // Counted before anything is written: a package of too many entries is refused whole.
  int entries = 0;
  for (int err = QVUnzipSetFirstFileCurrent(fUnzip); err == 0; err = QVUnzipSetNextFileCurrent(fUnzip))
    if (++entries > HMPresetPkgMgr::kMaxEntries) {
      refuse(package.fileName(), QStringLiteral("more than %1 entries").arg(HMPresetPkgMgr::kMaxEntries));
      return 1005;
    }
  if (!QDir().mkpath(fExtrasRoot)) {
    refuse(package.fileName(), QStringLiteral("the extras folder cannot be made"));
    return 1003;
  }
  // Staging lies inside the extras root so that the later rename() stays on one file system; it
  // cannot move a file across two. Automatic removal is off because the QTemporaryDir ends with
  // this function, while the destructor does the removal.
  QTemporaryDir staging(fExtrasRoot + QStringLiteral("/.package-XXXXXX"));
  staging.setAutoRemove(false);
  // Gathered presets get a "raw" folder of their own, apart from the fixed names "extra" and
  // "legacy.QVEffects", so an archive's file name cannot clash with those.
  if (!staging.isValid() || !QDir().mkdir(staging.path() + QStringLiteral("/raw"))) {
    refuse(package.fileName(), QStringLiteral("no staging folder"));
    return 1003;
  }
  fStaging = staging.path();
  // Must start before walkEntries(), whose first step reads the elapsed time in keepResponsive().
  fSinceEvents.start();
  walkEntries();
  ingestPresets();
  return 0;
}

// fFolders is a stack trimmed by prefix for each entry. With "P/", "P/Borders/" and
// "P/Borders/Film/" on it, the entry "P/LUTs/" drops the last two and is placed below "P/". This
// depends on archive order: a file whose own folder has no earlier entry takes the role of the
// nearest listed folder around it.
void HMPresetPkgWalk::walkEntries() {
  bool first = true;
  // Starts again from the first entry, because the counting pass in run() has moved the archive's
  // position to the end.
  for (int err = QVUnzipSetFirstFileCurrent(fUnzip); err == 0; err = QVUnzipSetNextFileCurrent(fUnzip)) {
    keepResponsive();
    const QString name = QVQtCF::toQString(QVQtCF::Ref<CFStringRef>(QVUnzipGetCurrentFileNameCopy(fUnzip)).get());
    uint64_t size = 0, stored = 0;
    uint32_t mode = 0;
    QVUnzipCurrentFileUncompressedSize(fUnzip, &size);
    QVUnzipCurrentFileAttributes(fUnzip, &stored, &mode);
    const bool folder = name.endsWith(QLatin1Char('/'));
    if (!isSafeEntryName(name)) {
      // Nothing below a refused folder entry is placed by it.
      if (folder) fFolders.clear();
      refuse(name.isEmpty() ? QStringLiteral("(no name)") : name, QStringLiteral("an unsafe path"));
      first = false;
      continue;
    }
    while (!fFolders.isEmpty() && !name.startsWith(fFolders.last().prefix)) fFolders.removeLast();
    if (folder) {
      // The first folder entry is the package's own folder, whatever its name.
      if (first) {
        // Given kNone without a look at the table, so a package whose outer folder happens to be
        // called "Borders" is not read as a set of borders.
        Folder root = Make(Role::kNone);
        root.prefix = name;
        fFolders.append(root);
      } else {
        folderEntry(name);
      }
    } else {
      fileEntry(name, mode, size, stored);
    }
    // Any entry uses this up, a file or a refused name included; only a folder that opens the
    // archive is taken as the package's own.
    first = false;
  }
}

void HMPresetPkgWalk::folderEntry(const QString& name) {
  // Points into fFolders, so it must not be used after the append below, which may move the list's
  // elements.
  Folder* parent = fFolders.isEmpty() ? nullptr : &fFolders.last();
  Folder folder = placeFolder(parent, LastComponent(name));
  // A folder a product lacks ends that product: what follows in it is passed over.
  if (folder.role == Role::kProductEnded && parent && parent->role == Role::kProduct) parent->role = Role::kProductEnded;
  folder.prefix = name;
  fFolders.append(folder);
}

void HMPresetPkgWalk::fileEntry(const QString& name, uint32_t mode, uint64_t size, uint64_t stored) {
  // The file type sits in the S_IFMT bits of the mode. A link is refused before its size or place
  // is considered.
  if ((mode & S_IFMT) == S_IFLNK) return refuse(name, QStringLiteral("a link"));
  // The division is whole-number and 100 itself is refused: 1000 bytes from 10 stored give 100 and
  // fail, 999 from 10 give 99 and pass. Content with a stored size of 0 is refused without
  // dividing, while an empty file passes.
  if (size > HMPresetPkgMgr::kMaxEntryBytes || (size > 0 && stored == 0) ||
      (stored > 0 && size / stored >= HMPresetPkgMgr::kMaxInflation))
    return refuse(name, QStringLiteral("inflates beyond the limits"));
  const QString leaf = LastComponent(name);
  const Folder* folder = fFolders.isEmpty() ? nullptr : &fFolders.last();
  const Role role = folder ? folder->role : Role::kNone;
  bool done = false;
  switch (role) {
    case Role::kSize:
      done = installExtra(name, *folder, leaf);
      break;
    case Role::kCategory:
      // "Presets" is the one category kind that does not go to the extras folders: its files are
      // converted or gathered for the store.
      done = folder->kind == QLatin1String("Presets") ? gatherPreset(name, leaf, folder->category) : installExtra(name, *folder, leaf);
      break;
    case Role::kRaw:
      // Raw presets have no category, so gatherPreset() refuses an old effects preset found here.
      done = gatherPreset(name, leaf, QString());
      break;
    case Role::kFiles:
      refuse(name, QStringLiteral("no place for %1 here").arg(folder->kind));
      break;
    case Role::kCategories:
      refuse(name, QStringLiteral("outside a category"));
      break;
    case Role::kSizes:
    case Role::kSizeCategory:
      refuse(name, QStringLiteral("outside a Large or Small folder"));
      break;
    default:
      refuse(name, QStringLiteral("not in a folder this program reads"));
      break;
  }
  // Counts extras and converted presets. Gathered ones come back as false and are added by
  // ingestPresets().
  if (done) ++fInstalled;
}

bool HMPresetPkgWalk::installExtra(const QString& entry, const Folder& folder, const QString& leaf) {
  // Reached for a size folder without a category above it. Without this check the file would land
  // directly in the kind's folder.
  if (folder.category.isEmpty()) {
    refuse(entry, QStringLiteral("outside a category"));
    return false;
  }
  if (folder.kind == QLatin1String("Presets") || !AllowedExtra(folder.kind, leaf)) {
    refuse(entry, QStringLiteral("not a file of the %1").arg(folder.kind));
    return false;
  }
  // Only small files get a sub-folder. "Borders/Film/Large/a.png" ends up as "Borders/Film/a.png",
  // and "Borders/Film/Small/a.png" keeps its "Small".
  QStringList parts{folder.kind, folder.category};
  if (folder.small) parts << QStringLiteral("Small");
  const QString target = MakeFolders(fExtrasRoot, parts);
  if (target.isEmpty()) {
    refuse(entry, QStringLiteral("its folder cannot be made"));
    return false;
  }
  // One fixed name serves all extras, as each is moved away or removed before the next. The
  // remove() clears a leftover first.
  const QString staged = fStaging + QStringLiteral("/extra");
  QFile::remove(staged);
  // Extraction goes to the staged file, so a failed one leaves an existing file at the destination
  // as it was.
  const int err = QVUnzipExtractCurrentFile(fUnzip, FileURL(staged).get());
  const QString destination = target + QLatin1Char('/') + leaf;
  // The rename replaces what lies there (a link itself, never what it points to).
  if (err != 0 || std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(destination).constData()) != 0) {
    QFile::remove(staged);
    // A failed rename has no archive code of its own and is reported as 1003.
    refuse(entry, QStringLiteral("not extracted (%1)").arg(err != 0 ? err : 1003));
    return false;
  }
  // Sent after the rename, so the file is in place when a receiver looks at the path. Without a
  // bus the file still counts as installed.
  if (KTZAssetMessageBus* bus = HMAssetMgr::sharedInstance()->messageBus()) {
    _KTZAssetMessage message;
    message.kind = _KTZAssetMessage::kExtraAdded;
    message.supportType = folder.small ? HMAssetMgr::smallSupportType(HMAssetMgr::kindOfFolder(folder.kind))
                                       : HMAssetMgr::standardSupportType(HMAssetMgr::kindOfFolder(folder.kind));
    message.path = QVQtPath(destination);
    message.userExtras = true;
    bus->sendMessage(message, false);
  }
  return true;
}

// True means installed now, which happens only for a converted effects preset. False covers both a
// refusal, which adds a line, and a gathered file, which does not.
bool HMPresetPkgWalk::gatherPreset(const QString& entry, const QString& leaf, const QString& category) {
  const QString lower = leaf.toLower();
  if (lower.endsWith(QLatin1String(".qveffects"))) {
    // An old effects preset goes into the package's category, converted from a staged copy.
    if (category.isEmpty()) {
      refuse(entry, QStringLiteral("no category to keep it in"));
      return false;
    }
    const QString staged = fStaging + QStringLiteral("/legacy.QVEffects");
    QFile::remove(staged);
    if (const int err = QVUnzipExtractCurrentFile(fUnzip, FileURL(staged).get())) {
      QFile::remove(staged);
      refuse(entry, QStringLiteral("not extracted (%1)").arg(err));
      return false;
    }
    QVPresetConverter converter;
    const int err = converter.convertAPreset(category, QFileInfo(leaf).completeBaseName(), staged);
    QFile::remove(staged);
    if (err != 0) {
      // The converter's own reason is preferred; the bare code is used only when it gives none.
      const QString why = converter.lastFile().reason;
      refuse(entry, why.isEmpty() ? QStringLiteral("not converted (%1)").arg(err) : why);
      return false;
    }
    return true;
  }
  if (!lower.endsWith(QVNDService::kRawPresetExtension) && !lower.endsWith(QVNDService::kRawResizePresetExtension) &&
      !lower.endsWith(QLatin1String(".png"))) {
    refuse(entry, QStringLiteral("not a preset file"));
    return false;
  }
  // The folders of the entry are dropped here, so two entries with the same file name would meet
  // in one place. The first is kept and the later one refused.
  const QString destination = fStaging + QStringLiteral("/raw/") + leaf;
  if (QFileInfo::exists(destination)) {
    refuse(entry, QStringLiteral("a file of that name came before it"));
    return false;
  }
  if (const int err = QVUnzipExtractCurrentFile(fUnzip, FileURL(destination).get())) {
    refuse(entry, QStringLiteral("not extracted (%1)").arg(err));
    return false;
  }
  // Counted once the store has taken it in.
  ++fGathered;
  // Not a refusal: returning true would make fileEntry() count the file now and ingestPresets()
  // count it a second time.
  return false;
}

void HMPresetPkgWalk::ingestPresets() {
  // With nothing gathered, the store is not even asked for.
  if (fGathered == 0) return;
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    refuse(QStringLiteral("Raw Presets"), QStringLiteral("the preset store is not available (1016)"));
    return;
  }
  QVNDService::IngestReport report;
  // The folder is handed over whole once the walk is done, so presets and .png files arrive
  // together whatever their order in the archive.
  if (const int err = service->ingestPresetFolder(fStaging + QStringLiteral("/raw"), QString(), report)) {
    refuse(QStringLiteral("Raw Presets"), QStringLiteral("not taken in (%1)").arg(err));
    return;
  }
  // Uses the store's figures, not fGathered: if 11 files were gathered and the store reports 5
  // stored, 5 previews and 1 refused, the count grows by 10 and one line is added.
  fInstalled += report.stored + report.previews;
  for (const QString& line : report.refused) fNotInstalled << line;
}

void HMPresetPkgWalk::keepResponsive() {
  // Events are processed at most about every 100 ms and only between entries, so a single large
  // entry is extracted without a pause.
  if (!QCoreApplication::instance() || fSinceEvents.elapsed() < 100) return;
  // May run code that calls HMPresetPkgMgr::install() again; its fRunning flag makes that call
  // queue up instead of starting a second walk.
  QCoreApplication::processEvents();
  fSinceEvents.restart();
}
