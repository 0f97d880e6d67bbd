// Preset packages: a category tree with its presets, previews and user borders exported from one
// home and installed into a fresh one byte for byte; names that cannot be file names; hostile
// archives (escaping names, links, bombs, damaged or oversized files) installing nothing outside
// the extras; the question, the report and a second install arriving during a run.
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>

#include "HMAssetMgr.h"
#include "HMPresetPkgMgr.h"
#include "HMPresetPkgWalk.h"
#include "HMUndoCmdExportPresetCategory.h"
#include "QVNDPresetCategory.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "ZarvoMessageBox.h"

namespace {

// A settings archive naming a user border (or none) and a user sun flare (or none), told apart
// by n. The sun flare filter names its flare with the texture keys.
QByteArray Settings(int n, const QString& border = QString(), const QString& flare = QString()) {
  // With neither name given the items array stays empty. With both, the border item comes first
  // and the flare is appended, so a preset can name one of each.
  QString items;
  if (!border.isEmpty())
    items = QStringLiteral("<dict><key>BordersCategory</key><string>Mine</string><key>BordersName</key><string>%1</string>"
                           "<key>BordersUser</key><true/></dict>")
                .arg(border);
  if (!flare.isEmpty())
    items += QStringLiteral("<dict><key>classID</key><string>QVCoreFilterSunFlare</string><key>params</key><dict>"
                            "<key>TexturizerCategoryName</key><string>Glows</string><key>TexturizerTextureName</key>"
                            "<string>%1</string><key>TexturizerUserTexture</key><true/></dict></dict>")
                 .arg(flare);
  // The integer n makes the bytes of each call differ, so two presets of the same name still get
  // different digests in tree(). The second arg call also scans the text put in by the first, so
  // border and flare names must not contain a marker such as %1.
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>QVStackArchiveVersion</key><integer>1</integer><key>kind</key><string>stack</string>"
                        "<key>items</key><array>%1</array><key>n</key><integer>%2</integer></dict></plist>\n")
      .arg(items)
      .arg(n)
      .toUtf8();
}

// A file that cannot be opened gives an empty array, the same as an empty file. Comparing with
// non-empty text therefore fails on a missing file, but a test that a file is absent has to use
// QFileInfo::exists.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first and replaces a file that is already there. A failed ASSERT
// returns from this helper only, so the calling test is marked failed but runs on.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Every path below folder with its bytes' digest (folders: "/"), sorted.
QStringList Listing(const QString& folder) {
  QStringList out;
  // Hidden and System bring in dot files and links whose target is missing, so leftovers of those
  // kinds show up too. Links to folders are not followed.
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    // Cutting off the folder's own length leaves a path with a leading slash, such as
    // "/a/extras/...", and the callers match on that prefix. The folder must be passed without a
    // trailing slash.
    out << path.mid(folder.size()) + QLatin1Char(' ') +
               (info.isDir() ? QStringLiteral("/")
                             : QString::fromLatin1(QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha256).toHex()));
  }
  // QDirIterator promises no order, so two listings can only be compared once they are sorted.
  out.sort();
  return out;
}

// One entry of a made archive: its name, bytes, Unix mode and whether it is deflated.
struct Entry {
  // The field order matters: the tests fill entries by position, as in {"Pkg/", {}, 040755}. A
  // name ending in a slash stands for a folder.
  QString name;
  QByteArray bytes;
  // Octal Unix mode with the file type in its top bits: 0100644 is a regular file, 040755 a folder
  // and 0120777 a symbolic link, whose bytes are then the link's target.
  uint32_t mode = 0100644;
  bool deflate = false;
};

// Writes names exactly as given, with no check or clean-up, so a test can make entries such as
// "../evil.png" that an ordinary zip tool would avoid.
void MakeZip(const QString& path, const QList<Entry>& entries) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const Entry& entry : entries) {
    zip_fileinfo info{};
    // A zip entry keeps its Unix mode in the upper 16 bits of the external attributes: 0100644 is
    // 0x81A4, so the field becomes 0x81A40000. Without the shift a link entry would look like a
    // plain file.
    info.external_fa = uLong(entry.mode) << 16;
    const QByteArray name = entry.name.toUtf8();
    // The 3 in the high byte of the "made by" value says Unix, which is what gives the mode above
    // its meaning. Flag bit 11 marks the name as UTF-8. Method 0 stores the bytes as they are, and
    // the negative window bits ask for a deflate stream without a zlib header.
    ASSERT_EQ(zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      entry.deflate ? Z_DEFLATED : 0, entry.deflate ? 9 : 0, 0, -MAX_WBITS,
                                      DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 1 << 11, 0),
              ZIP_OK);
    if (!entry.bytes.isEmpty()) ASSERT_EQ(zipWriteInFileInZip(zip, entry.bytes.constData(), unsigned(entry.bytes.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  // The central directory is written at the end of the file by this call, so the archive cannot be
  // read before it.
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The service, the asset manager and the installer are singletons that outlive a test, so the
// fixture points them at a fresh temporary folder before each test and lets go of them afterwards.
// A test that moves a package between homes exports under "a" and calls useHome("b") before it
// installs.
class PresetPackages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fTop.isValid());
    ::chmod(QFile::encodeName(fTop.path()).constData(), 0700);
    useHome(QStringLiteral("a"));
    HMPresetPkgMgr::sharedInstance()->clearForTesting();
  }
  void TearDown() override {
    // The responders capture local variables of the test by reference. They must be dropped here,
    // or a later message box would call into a stack frame that is gone.
    ZarvoMessageBox::setResponder({});
    // The roots set by useHome lie inside fTop, which is deleted with the fixture after this
    // method, so the singleton must not keep them.
    HMAssetMgr::sharedInstance()->setRootsForTesting(QString(), QString());
    QVNDService::sharedInstance()->resetForTesting();
  }
  // A home of its own: a settings store and the user's extras.
  void useHome(const QString& name) {
    // Set first, since extras() and the paths below are built from it. Nothing is emptied here, so
    // going back to an earlier name opens the same folder again.
    fHome = fTop.path() + QLatin1Char('/') + name;
    ASSERT_TRUE(QDir().mkpath(fHome + QStringLiteral("/factory")));
    // The service holds one store at a time, so the previous one is let go before initialize opens
    // the store of the new home.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(fHome + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    HMAssetMgr::sharedInstance()->setRootsForTesting(fHome + QStringLiteral("/factory"), extras());
  }
  // Worked out from fHome on each call, so after useHome("b") the same expression means the extras
  // of b. Only the factory folder is created in advance; this one appears when something is
  // written into it.
  QString extras() const { return fHome + QStringLiteral("/extras"); }

  QString addCategory(const QString& name, const QString& parent = QString()) {
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(QVNDPresetCategory::kUsagePreset);
    made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    made->setName(name);
    // An empty parent makes a top category, which is where the walk in tree() starts.
    made->setParentUuid(parent);
    made->setType(QVNDPresetCategory::kTypeUser);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. The
    // uuid is returned even if saving failed.
    EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(made.get(), QString()), 0);
    return made->uuid();
  }
  void addPreset(const QString& category, const QString& name, const QByteArray& data) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
    preset->setUsage(QVNDPresetCategory::kUsagePreset);
    // A fresh uuid on each call lets two presets share a name within one category.
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    preset->setName(name);
    preset->setVisibleToUser(true);
    preset->setCategories({category});
    ASSERT_EQ(QVNDService::sharedInstance()->savePreset(preset.get(), false, QString()), 0);
  }
  // Each category of the store as "path|preset name sha256 ..." (names in order), sorted.
  QStringList tree() {
    QVNDService* service = QVNDService::sharedInstance();
    QStringList out;
    // A std::function rather than auto, because the lambda calls itself for the children and needs
    // a name it can capture.
    std::function<void(const QString&, const QString&)> walk = [&](const QString& parent, const QString& path) {
      QList<QVNDPresetCategory*> children;
      service->childCategoriesCopy(parent, QVNDPresetCategory::kUsagePreset, children);
      for (QVNDPresetCategory* child : children) {
        // The Copy calls hand over references that the caller gives back: held does it for the
        // category when the loop body ends, while each preset is released by hand below.
        QVRef<QVNDPresetCategory> held(child);
        QList<QVNDPresetWrapper*> presets;
        service->presetsByCategoryCopy(child, false, presets);
        // Not sorted, unlike the finished lines, so a comparison of two trees also covers the
        // order in which the store returns the presets of a category.
        QStringList names;
        for (QVNDPresetWrapper* preset : presets) {
          // The first 12 hex digits of the digest (48 bits) are plenty to notice changed settings
          // and keep a failure message readable.
          names << preset->name() + QLatin1Char(' ') +
                       QString::fromLatin1(QCryptographicHash::hash(preset->data(), QCryptographicHash::Sha256).toHex().left(12));
          preset->Release();
        }
        QImage preview;
        service->categoryPreview(child->uuid(), preview);
        const QString at = path + QLatin1Char('/') + child->name();
        // The preview appears by its width alone, so a category Travel with a 40 pixel preview
        // gives "/Travel [preview 40]|P01 ...". A category without one has the bar straight after
        // its path, which other tests rely on.
        out << at + (preview.isNull() ? QString() : QStringLiteral(" [preview %1]").arg(preview.width())) +
                   QLatin1Char('|') + names.join(QLatin1Char(','));
        // The child's path becomes the prefix of its own children, so Night inside Travel is
        // written as "/Travel/Night".
        walk(child->uuid(), at);
      }
    };
    walk(QString(), QString());
    out.sort();
    return out;
  }

  QTemporaryDir fTop;
  QString fHome;
};

TEST_F(PresetPackages, ACategoryTreeWithPreviewsAndUserBordersComesBackByteForByteInAFreshHome) {
  const QString travel = addCategory(QStringLiteral("Travel"));
  const QString night = addCategory(QStringLiteral("Night"), travel);
  addCategory(QStringLiteral("Elsewhere"));
  // P01 to P20 go into Travel and P21 to P30 into Night. P03 names the border "thin", P25 the
  // border "wide" and P07 the flare "warm", so extras have to be collected from the nested
  // category as well.
  for (int n = 1; n <= 30; ++n)
    addPreset(n <= 20 ? travel : night, QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0')),
              Settings(n, n == 3 ? QStringLiteral("thin") : n == 25 ? QStringLiteral("wide") : QString(),
                       n == 7 ? QStringLiteral("warm") : QString()));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_EQ(QVNDService::sharedInstance()->saveCategoryPreview(travel, picture, QString()), 0);
  // Half the size of the other preview, so the widths 40 and 20 in tree() would show the two being
  // swapped or one being lost.
  ASSERT_EQ(QVNDService::sharedInstance()->saveCategoryPreview(night, picture.scaled(20, 15), QString()), 0);
  Write(extras() + QStringLiteral("/Borders/Mine/thin.png"), "thin large");
  Write(extras() + QStringLiteral("/Borders/Mine/Small/thin.png"), "thin small");
  Write(extras() + QStringLiteral("/Borders/Mine/wide.png"), "wide large");
  // No preset names this border. It must be neither counted nor packed, which the extra count and
  // the check in the second home both test.
  Write(extras() + QStringLiteral("/Borders/Mine/other.png"), "not used");
  Write(extras() + QStringLiteral("/Sun Flares/Glows/warm.png"), "warm large");
  Write(extras() + QStringLiteral("/Sun Flares/Glows/Small/warm.png"), "warm small");
  // Taken before the home changes, since tree() reads whichever store is open.
  const QStringList before = tree();

  HMUndoCmdExportPresetCategory command(nullptr, travel.toStdString(), QVQtPath(fTop.path() + QStringLiteral("/out/Looks.QVPreset")));
  ASSERT_TRUE(QDir().mkpath(fTop.path() + QStringLiteral("/out")));
  ASSERT_EQ(command.exportNow(), 0) << command.errorMessage().toStdString();
  // The package does not land at the path that was asked for but in a new folder of the same name:
  // out/Looks.QVPreset becomes out/Looks/Looks.QVPreset.
  EXPECT_EQ(command.packagePath(), fTop.path() + QStringLiteral("/out/Looks/Looks.QVPreset"));
  EXPECT_EQ(command.presetCount(), 30);
  // Files are counted, not names: "thin" large and small, "wide" large, "warm" large and small
  // make 5.
  EXPECT_EQ(command.extraCount(), 5);
  // Only the package is left beside it.
  EXPECT_EQ(QDir(fTop.path() + QStringLiteral("/out/Looks")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Looks.QVPreset")});

  useHome(QStringLiteral("b"));
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(command.packagePath()), false);
  EXPECT_EQ(report.code, 0);
  EXPECT_EQ(report.notInstalled, QStringList());
  // 30 presets, 2 category previews and 5 extra files. Categories themselves add nothing: six
  // presets in one new category count as 6 in a later test.
  EXPECT_EQ(report.installed, 30 + 2 + 5);
  // The top category takes the package's name; the rest as it was.
  QStringList expected;
  // "/Travel" is 7 characters long, so "/Travel/Night..." turns into "/Looks/Night...". Elsewhere
  // is not below the exported category and drops out of the expectation.
  for (QString line : before)
    if (line.startsWith(QStringLiteral("/Travel"))) expected << line.replace(0, 7, QStringLiteral("/Looks"));
  expected.sort();
  EXPECT_EQ(tree(), expected);
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Borders/Mine/thin.png")), "thin large");
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Borders/Mine/Small/thin.png")), "thin small");
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Borders/Mine/wide.png")), "wide large");
  EXPECT_FALSE(QFileInfo::exists(extras() + QStringLiteral("/Borders/Mine/other.png")));
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Sun Flares/Glows/warm.png")), "warm large") << "a sun flare goes as a sun flare";
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Sun Flares/Glows/Small/warm.png")), "warm small");
  // No staging folder stays behind.
  EXPECT_EQ(QDir(extras()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"Borders", "Sun Flares"}));

  // Again: the same counts, the same tree.
  const HMPresetPkgMgr::Report again = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(command.packagePath()), false);
  // An unchanged tree after a second install means that the categories and presets already there
  // were not doubled, even though the count is as high as the first time.
  EXPECT_EQ(again.installed, report.installed);
  EXPECT_EQ(tree(), expected);
}

// A sun flare's settings name their picture with the textures' keys under the sun flare's item:
// the user's sun flare travels as a sun flare, a texture beside it as a texture.
TEST_F(PresetPackages, AUserSunFlareTravelsAsASunFlareAndATextureAsATexture) {
  const QString looks = addCategory(QStringLiteral("Looks"));
  // Here the filter's name is the key of a dictionary inside "items", while Settings() writes it
  // as a classID with params beside it. The export has to recognise a sun flare in both forms.
  const auto named = [](const char* item, const char* name) {
    return QStringLiteral("<key>%1</key><dict><key>TexturizerCategoryName</key><string>Mine</string>"
                          "<key>TexturizerTextureName</key><string>%2</string><key>TexturizerUserTexture</key><true/></dict>")
        .arg(QString::fromLatin1(item), QString::fromLatin1(name));
  };
  const QByteArray settings =
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                     "<key>QVStackArchiveVersion</key><integer>1</integer><key>kind</key><string>stack</string>"
                     "<key>items</key><array><dict><key>items</key><dict>%1</dict></dict>"
                     "<dict><key>items</key><dict>%2</dict></dict></array></dict></plist>\n")
          .arg(named("QVCoreFilterSunFlare", "glow"), named("QVCoreFilterTexturizer", "paper"))
          .toUtf8();
  addPreset(looks, QStringLiteral("Sunny"), settings);
  Write(extras() + QStringLiteral("/Sun Flares/Mine/glow.png"), "the flare");
  Write(extras() + QStringLiteral("/Textures/Mine/paper.png"), "the paper");
  // It shares category and name with the flare. If the flare's texture keys were taken at face
  // value, this file would travel in place of the flare, or along with it.
  Write(extras() + QStringLiteral("/Textures/Mine/glow.png"), "a texture of the flare's name, not used");

  HMUndoCmdExportPresetCategory command(nullptr, looks.toStdString(), QVQtPath(fTop.path() + QStringLiteral("/out/Sunny.QVPreset")));
  ASSERT_TRUE(QDir().mkpath(fTop.path() + QStringLiteral("/out")));
  ASSERT_EQ(command.exportNow(), 0) << command.errorMessage().toStdString();
  // The flare and the paper, one file each, since no Small versions exist here.
  EXPECT_EQ(command.extraCount(), 2);

  useHome(QStringLiteral("b"));
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(command.packagePath()), false);
  EXPECT_EQ(report.code, 0);
  EXPECT_EQ(report.notInstalled, QStringList());
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Sun Flares/Mine/glow.png")), "the flare");
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Textures/Mine/paper.png")), "the paper");
  EXPECT_FALSE(QFileInfo::exists(extras() + QStringLiteral("/Textures/Mine/glow.png")));
}

TEST_F(PresetPackages, NamesThatAreNoFileNamesExportToDistinctSafeFilesAndAllComeBack) {
  const QString looks = addCategory(QStringLiteral("Looks"));
  addPreset(looks, QStringLiteral("a/b"), Settings(1));
  addPreset(looks, QStringLiteral("Dup"), Settings(2));
  // Same name, other settings. The export must give the two different file names, or one would
  // replace the other in the package.
  addPreset(looks, QStringLiteral("Dup"), Settings(3));
  addPreset(looks, QStringLiteral(".."), Settings(4));
  // A name that would make a hidden file (".. .. .. up"), which a listing leaves out, and one too
  // long for a folder: each still travels, so the count said is the package's.
  addPreset(looks, QStringLiteral("../../../up"), Settings(5));
  // 300 characters exceed the 255 bytes that common file systems allow for one name, so the file
  // name has to be shortened while the preset's own name survives in full.
  const QString longName(300, QLatin1Char('L'));
  addPreset(looks, longName, Settings(6));
  // A package name past ASCII: its letters become "A".
  HMUndoCmdExportPresetCategory command(nullptr, looks.toStdString(), QVQtPath(fTop.path() + QString::fromUtf8("/Été.QVPreset")));
  ASSERT_EQ(command.exportNow(), 0) << command.errorMessage().toStdString();
  // Each accented letter becomes a single "A" and the plain t stays, so "Été" gives "AtA" for both
  // the folder and the file.
  EXPECT_EQ(command.packagePath(), fTop.path() + QStringLiteral("/AtA/AtA.QVPreset"));
  EXPECT_EQ(command.presetCount(), 6);
  useHome(QStringLiteral("b"));
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(command.packagePath()), false);
  EXPECT_EQ(report.notInstalled, QStringList());
  EXPECT_EQ(report.installed, 6);
  const QStringList got = tree();
  ASSERT_EQ(got.size(), 1);
  // The bar right after the name shows that the category has no preview and, with the single line
  // required above, that nothing else was created.
  EXPECT_TRUE(got.first().startsWith(QStringLiteral("/AtA|"))) << got.first().toStdString();
  QStringList names;
  // Takes the text after the first bar, splits it at the commas and drops the digest after the
  // space. This works only because none of the names used here contains a bar, a comma or a space.
  for (const QString& item : got.first().section(QLatin1Char('|'), 1).split(QLatin1Char(','))) names << item.section(QLatin1Char(' '), 0, 0);
  names.sort();
  QStringList expected{"..", "../../../up", "Dup", "Dup", "a/b", longName};
  expected.sort();
  EXPECT_EQ(names, expected);

  // An export folder that exists already is never written into.
  HMUndoCmdExportPresetCategory twice(nullptr, looks.toStdString(), QVQtPath(fTop.path() + QStringLiteral("/AtA.QVPreset")));
  // The category's uuid was made in home a, so that store has to be open again when exportNow
  // runs.
  useHome(QStringLiteral("a"));
  const QStringList kept = Listing(fTop.path() + QStringLiteral("/AtA"));
  // "AtA.QVPreset" maps to the folder AtA, which the first export has already made. The export
  // stops at creating that folder, and the listing with its digests shows that the files inside
  // are as they were.
  EXPECT_EQ(twice.exportNow(), 1002);
  EXPECT_EQ(twice.errorMessage(), QStringLiteral("Could not create folder ") + fTop.path() + QStringLiteral("/AtA"));
  EXPECT_EQ(Listing(fTop.path() + QStringLiteral("/AtA")), kept);
}

TEST_F(PresetPackages, HostileEntriesInstallNothingOutsideTheExtrasAndAreReported) {
  const QString package = fTop.path() + QStringLiteral("/hostile.QVPreset");
  // The target of the link entry below. Its digest is part of the listing, so writing through the
  // link would show up.
  Write(fTop.path() + QStringLiteral("/outside.txt"), "keep");
  // Only ok.png can be installed. The others each break one rule: a path that climbs, has a dot
  // part or is absolute; a link; 2 MiB of zeros (2 << 20) that deflate to a few kilobytes; a wrong
  // file type; a wrong place; or contents that cannot be read.
  MakeZip(package, {
                       {"Pkg/", {}, 040755},
                       {"Pkg/Borders/", {}, 040755},
                       {"Pkg/Borders/Good/", {}, 040755},
                       {"Pkg/Borders/Good/Large/", {}, 040755},
                       {"Pkg/Borders/Good/Large/ok.png", "fine"},
                       {"../evil.png", "evil"},
                       {"Pkg/Borders/../../x.png", "evil"},
                       {"Pkg/Presets/./a", "evil"},
                       {"/abs.png", "evil"},
                       {"Pkg/Borders/Good/Large/link.png", "../../../../outside.txt", 0120777},
                       {"Pkg/Borders/Good/Large/bomb.png", QByteArray(2 << 20, '\0'), 0100644, true},
                       {"Pkg/Borders/Good/Large/run.sh", "#!/bin/sh"},
                       {"Pkg/Borders/loose.png", "outside a size folder"},
                       {"Pkg/Raw Presets/", {}, 040755},
                       {"Pkg/Raw Presets/broken.qvpreset", "{ not json"},
                       {"Pkg/FilmGrains/", {}, 040755},
                       {"Pkg/FilmGrains/grain.png", "grain"},
                   });
  // Listed after the package is written, so the package is on both sides of the comparison. The
  // listing also takes in the settings store under /a, and only the extras are left out.
  QStringList outsideBefore;
  for (const QString& line : Listing(fTop.path()))
    if (!line.startsWith(QStringLiteral("/a/extras"))) outsideBefore << line;
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(package), false);
  QStringList outsideAfter;
  for (const QString& line : Listing(fTop.path()))
    if (!line.startsWith(QStringLiteral("/a/extras"))) outsideAfter << line;
  EXPECT_EQ(outsideAfter, outsideBefore);
  EXPECT_EQ(report.installed, 1);
  // The Large folder of the package has no counterpart in the extras: its files go straight into
  // the category's folder.
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/Borders/Good/ok.png")), "fine");
  // System also lists a link whose target is missing, so a link that was created but leads nowhere
  // would be noticed here as well.
  EXPECT_EQ(QDir(extras() + QStringLiteral("/Borders/Good")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"ok.png"});
  // Compared in order. broken.qvpreset stands before grain.png in the archive but is reported
  // after it, and by its file name alone, where the other lines carry the whole path.
  EXPECT_EQ(report.notInstalled, (QStringList{
                                     "../evil.png: an unsafe path",
                                     "Pkg/Borders/../../x.png: an unsafe path",
                                     "Pkg/Presets/./a: an unsafe path",
                                     "/abs.png: an unsafe path",
                                     "Pkg/Borders/Good/Large/link.png: a link",
                                     "Pkg/Borders/Good/Large/bomb.png: inflates beyond the limits",
                                     "Pkg/Borders/Good/Large/run.sh: not a file of the Borders",
                                     "Pkg/Borders/loose.png: outside a Large or Small folder",
                                     "Pkg/FilmGrains/grain.png: no place for film grains here",
                                     "broken.qvpreset: not a preset file this version reads",
                                 }));
}

TEST_F(PresetPackages, OldEffectsPresetsConvertIntoThePackagesCategory) {
  const QByteArray sepia =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>layerList</key><array>"
      "<dict><key>filterType</key><string>filterDuotone</string></dict></array></dict></plist>";
  const QString package = fTop.path() + QStringLiteral("/old.QVPreset");
  // Below Presets the folder gives the category. Raw Presets has no such folder and these effects
  // files name no category themselves, so the same bytes that convert in one place cannot be kept
  // in the other.
  MakeZip(package, {
                       {"Pkg/", {}, 040755},
                       {"Pkg/Presets/", {}, 040755},
                       {"Pkg/Presets/Old Looks/", {}, 040755},
                       {"Pkg/Presets/Old Looks/Sepia.QVEffects", sepia},
                       {"Pkg/Presets/Old Looks/Broken.qveffects", "not a property list"},
                       {"Pkg/Raw Presets/", {}, 040755},
                       {"Pkg/Raw Presets/Loose.QVEffects", sepia},
                   });
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(package), false);
  EXPECT_EQ(report.installed, 1);
  EXPECT_EQ(report.notInstalled, (QStringList{"Pkg/Presets/Old Looks/Broken.qveffects: no layer list",
                                              "Pkg/Raw Presets/Loose.QVEffects: no category to keep it in"}));
  const QStringList stored = tree();
  ASSERT_EQ(stored.size(), 1);
  // The preset is named after its file without the extension. The space after "Sepia" is the one
  // before the digest, so a longer name would not match.
  EXPECT_TRUE(stored.first().startsWith(QStringLiteral("/Old Looks|Sepia "))) << stored.first().toStdString();
}

TEST_F(PresetPackages, ArchivesThatCannotBeReadOrAreTooLargeAreRefusedWhole) {
  MakeZip(fTop.path() + QStringLiteral("/good.zip"),
          {{"Pkg/", {}, 040755}, {"Pkg/LUTs/", {}, 040755}, {"Pkg/LUTs/Film/", {}, 040755},
           {"Pkg/LUTs/Film/warm.cube", QByteArray(4000, 'c')}});
  // The truncated case captures this by reference, so it has to be declared before the cases and
  // outlive them. Half of the file lacks the central directory, which sits at the end.
  const QByteArray good = Bytes(fTop.path() + QStringLiteral("/good.zip"));
  struct Case {
    // The label for the failure trace, the function that makes the file at a given path, and the
    // reason expected after "bad.QVPreset: ".
    const char* what;
    std::function<void(const QString&)> make;
    QString why;
  };
  const QList<Case> cases = {
      {"not a zip", [](const QString& path) { Write(path, "plain text, no archive"); }, "not a zip archive, or a damaged one"},
      {"truncated", [&](const QString& path) { Write(path, good.left(good.size() / 2)); }, "not a zip archive, or a damaged one"},
      {"over 1 GB", [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         // One byte above the limit. resize sets the length without the test writing a gigabyte of
         // data.
         ASSERT_TRUE(file.resize(HMPresetPkgMgr::kMaxPackageBytes + 1));
       }, "not a package this program reads (missing or larger than 1 GB)"},
      {"too many entries", [](const QString& path) {
         QList<Entry> entries{{"Pkg/", {}, 040755}};
         // The folder entry plus kMaxEntries files is exactly one entry above the limit.
         for (int n = 0; n < HMPresetPkgMgr::kMaxEntries; ++n) entries.append({QStringLiteral("Pkg/%1").arg(n), {}});
         MakeZip(path, entries);
       }, "more than 100000 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = fTop.path() + QStringLiteral("/bad.QVPreset");
    QFile::remove(path);
    c.make(path);
    const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(path), false);
    EXPECT_EQ(report.code, 1005);
    EXPECT_EQ(report.installed, 0);
    EXPECT_EQ(report.notInstalled, QStringList{QStringLiteral("bad.QVPreset: ") + c.why});
    // The truncated file still holds the start of a valid package, so this shows that nothing is
    // installed from the part that could be read.
    EXPECT_FALSE(QFileInfo::exists(extras() + QStringLiteral("/LUTs")));
  }
  // The whole one installs its colour table.
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(fTop.path() + QStringLiteral("/good.zip")), false);
  // The counterpart to the truncated case: the same archive installs when complete, so the refusal
  // came from the damage and not from its contents. A colour table lies directly in its category
  // folder, with no Large or Small.
  EXPECT_EQ(report.installed, 1);
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/LUTs/Film/warm.cube")), QByteArray(4000, 'c'));
}

TEST_F(PresetPackages, TheFolderTablePlacesEachKindAsTheInstallerReadsIt) {
  using Role = HMPresetPkgWalk::Role;
  struct Case {
    QStringList path;  // folder names from the package's own folder down
    Role role;
    QString kind;
    QString category;
    bool small;
  };
  // Folder names match in any case ("BORDERS", "large"), the innermost folder names a LUT category
  // (Film/Warm gives Warm), and the wrapping global or user folders leave no trace in the kind or
  // category.
  const QList<Case> cases = {
      {{"BORDERS", "Flowers", "large"}, Role::kSize, "Borders", "Flowers", false},
      {{"Textures", "Paper", "Small"}, Role::kSize, "Textures", "Paper", true},
      {{"Borders"}, Role::kSizes, "Borders", "", false},
      {{"LUTs", "Film", "Warm"}, Role::kCategory, "LUTs", "Warm", false},
      {{"global", "Zelk Layers", "Extras", "Borders", "Flowers"}, Role::kCategory, "Borders", "Flowers", false},
      {{"user", "Zelk Layers", "Borders", "Flowers", "Large"}, Role::kSize, "Borders", "Flowers", false},
      {{"global", "Zelk Layers", "Notes"}, Role::kProductEnded, "", "", false},
      {{"Docs", "Raw Presets"}, Role::kRaw, "", "", false},
      {{"FilmGrains"}, Role::kFiles, "film grains", "", false},
      {{"Readme"}, Role::kNone, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.join('/').toStdString());
    HMPresetPkgWalk::Folder at;
    bool first = true;
    for (const QString& name : c.path) {
      // The top folder has no parent and gets null. After that the result for one folder is the
      // parent of the next, so LUTs, Film, Warm takes three calls and only the last result is
      // checked.
      at = HMPresetPkgWalk::placeFolder(first ? nullptr : &at, name);
      first = false;
    }
    EXPECT_EQ(at.role, c.role);
    EXPECT_EQ(at.kind, c.kind);
    EXPECT_EQ(at.category, c.category);
    EXPECT_EQ(at.small, c.small);
  }
}

TEST_F(PresetPackages, TheQuestionComesFirstAndAnInstallDuringARunWaitsItsTurn) {
  MakeZip(fTop.path() + QStringLiteral("/one.QVPreset"),
          {{"One/", {}, 040755}, {"One/LUTs/", {}, 040755}, {"One/LUTs/A/", {}, 040755}, {"One/LUTs/A/a.cube", "a"}});
  MakeZip(fTop.path() + QStringLiteral("/two.QVPreset"),
          {{"Two/", {}, 040755}, {"Two/LUTs/", {}, 040755}, {"Two/LUTs/B/", {}, 040755}, {"Two/LUTs/B/b.cube", "b"}});
  HMPresetPkgMgr* installer = HMPresetPkgMgr::sharedInstance();
  QStringList boxes;
  // Declined: nothing installed, no report.
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
    boxes << box.text;
    return QStringLiteral("No");
  });
  installer->install({QVQtPath(fTop.path() + QStringLiteral("/one.QVPreset"))}, true);
  // Exactly one box: after "No" there is not even a report box.
  EXPECT_EQ(boxes, QStringList{"This will install the \"one\" preset package.  Do you want to continue?"});
  EXPECT_TRUE(installer->reportsForTesting().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(extras() + QStringLiteral("/LUTs")));

  // The first question opens a second install (as a drop during the run would): it waits.
  boxes.clear();
  // The question about the second package also offers "Yes". Without this flag each question would
  // start another install of "two" and the run would not end.
  bool asked = false;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
    // Only the first line of a box is kept, so the comparison does not depend on anything a report
    // adds below it.
    boxes << box.text.section(QLatin1Char('\n'), 0, 0);
    if (!asked && box.buttons.contains(QStringLiteral("Yes"))) {
      asked = true;
      // Called from inside the first install, while its question is still open. The call must
      // return without asking or installing; the empty reports right after it check that.
      installer->install({QVQtPath(fTop.path() + QStringLiteral("/two.QVPreset"))}, true);
      EXPECT_TRUE(installer->reportsForTesting().isEmpty());
    }
    // A question has a "Yes" button and a report does not, so this answers both kinds of box.
    return box.buttons.contains(QStringLiteral("Yes")) ? QStringLiteral("Yes") : QStringLiteral("Close");
  });
  installer->install({QVQtPath(fTop.path() + QStringLiteral("/one.QVPreset"))}, true);
  // The order shows the waiting: "two" is asked about only after the report on "one" has been
  // shown. The outer install call returns when both are done, since nothing here runs the event
  // loop.
  EXPECT_EQ(boxes, (QStringList{"This will install the \"one\" preset package.  Do you want to continue?",
                                "The preset package \"one\" has installed 1 new files.",
                                "This will install the \"two\" preset package.  Do you want to continue?",
                                "The preset package \"two\" has installed 1 new files."}));
  ASSERT_EQ(installer->reportsForTesting().size(), 2);
  EXPECT_EQ(installer->reportsForTesting().at(1).package, QStringLiteral("two"));
  EXPECT_EQ(Bytes(extras() + QStringLiteral("/LUTs/B/b.cube")), "b");

  // Two drops within a quarter of a second: the second one's packages alone.
  installer->clearForTesting();
  installer->scheduleInstall({QVQtPath(fTop.path() + QStringLiteral("/one.QVPreset"))});
  installer->scheduleInstall({QVQtPath(fTop.path() + QStringLiteral("/two.QVPreset"))});
  // The scheduled install starts from a timer, so events must be processed until a report arrives.
  // The 10 seconds only keep a failing test from hanging.
  QElapsedTimer clock;
  clock.start();
  while (installer->reportsForTesting().isEmpty() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Longer than the quarter second of delay, so an install of the first drop that was still
  // pending would add a second report before the count is checked.
  QTest::qWait(400);
  ASSERT_EQ(installer->reportsForTesting().size(), 1);
  EXPECT_EQ(installer->reportsForTesting().first().package, QStringLiteral("two"));
}

}  // namespace
