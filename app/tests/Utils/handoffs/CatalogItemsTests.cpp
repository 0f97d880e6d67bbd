// The questions about catalogued photos over a catalogue of the test's own: cloud proxies and the
// versions of one, whether a settings sidecar may be written, multi-layer documents, the stored
// edit settings with their first writer, and tier-one raw support by file and by camera.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CatalogueSuite.h"
#include "HMConstants.h"
#include "HMUtils.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVImageFormat.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVStandInResults.h"

namespace {

// One catalogued item: its key and identifier.
struct Stored {
  QVExploreKey key;
  QString guid;
};

class CatalogItems : public apptest::CatalogueSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(sStarted); }
  void TearDown() override {
    QVNDService::clearStoredSettingsForTesting();
    QVStandInResults::clear();
  }

  // A file under the test's folder, catalogued as a photo (or a version of original).
  static Stored Add(const QString& name, bool proxy, const QString& original = QString(),
                    const QJsonObject& metadata = {}) {
    const QString path = sDir->path() + "/" + name;
    QFile(path).open(QIODevice::WriteOnly);
    QVRef<QVExplorePhoto> photo(original.isEmpty() ? new QVExplorePhoto() : new QVExploreVersion());
    photo->setPath(QVQtPath(path));
    photo->setName(name);
    photo->setVirtual(proxy);
    if (!metadata.isEmpty()) photo->setMetadata(metadata);
    if (auto* version = dynamic_cast<QVExploreVersion*>(photo.get())) version->setOriginal(original);
    EXPECT_EQ(QVExploreService::sharedInstance()->update(photo.get(), 0, QStringLiteral("test")), 0) << name.toStdString();
    Stored stored;
    stored.key = photo->key();
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(stored.key, &stored.guid), 0) << name.toStdString();
    EXPECT_FALSE(stored.guid.isEmpty()) << name.toStdString();
    return stored;
  }

};

// A proxy is not on this device: no sidecar beside it, nor beside a version of it; everything else,
// a photo the catalogue does not hold included, may have one.
TEST_F(CatalogItems, CloudProxiesAndSidecars) {
  const Stored local = Add("local.jpg", false);
  const Stored proxy = Add("proxy.jpg", true);
  const Stored versionOfProxy = Add("proxy-v.jpg", true, proxy.guid);
  const Stored versionOfLocal = Add("local-v.jpg", false, local.guid);
  const Stored localVersionOfProxy = Add("proxy-v2.jpg", false, proxy.guid);
  // A version whose original has left the catalogue since (the catalogue refuses a new version of
  // an original it does not hold).
  const Stored gone = Add("gone.jpg", false);
  const Stored versionOfNothing = Add("gone-v.jpg", false, gone.guid);
  ASSERT_EQ(QVExploreService::sharedInstance()->remove(gone.key, QStringLiteral("test")), 0);

  EXPECT_FALSE(HMUtils::isCloudProxy(local.key));
  EXPECT_TRUE(HMUtils::isCloudProxy(proxy.key));
  EXPECT_FALSE(HMUtils::isCloudProxy(QVExploreKey(QVExploreKey::kOriginCatalogue, 987654)));

  const struct {
    QString guid;
    bool writable;
  } cases[] = {{local.guid, true},
               {proxy.guid, false},
               {versionOfProxy.guid, false},
               {versionOfLocal.guid, true},
               {localVersionOfProxy.guid, false},
               {versionOfNothing.guid, true},
               {QStringLiteral("not-catalogued"), true},
               {QString(), true}};
  for (const auto& c : cases) EXPECT_EQ(HMUtils::canWriteSidecar(c.guid), c.writable) << c.guid.toStdString();
}

// Only a layered photo document of more than one layer counts; the catalogue does not record
// layer counts, so no catalogued photo does yet.
TEST_F(CatalogItems, MultiLayerDocuments) {
  const Stored document = Add("layers.qvphoto", false);
  const Stored jpeg = Add("flat.jpg", false);
  EXPECT_FALSE(HMUtils::isMultiLayerZelk(document.key));
  EXPECT_FALSE(HMUtils::isMultiLayerZelk(jpeg.key));
  EXPECT_FALSE(HMUtils::isMultiLayerZelk(QVExploreKey(QVExploreKey::kOriginCatalogue, 987655)));
  // The record's own test.
  QVRef<QVExplorePhoto> record(new QVExplorePhoto(QVExploreKey(), QVQtPath(QStringLiteral("/a/b.qvphoto"))));
  record->setLayerCount(1);
  EXPECT_FALSE(record->isMultiLayerZelk());
  record->setLayerCount(3);
  EXPECT_TRUE(record->isMultiLayerZelk());
  QVRef<QVExplorePhoto> tiff(new QVExplorePhoto(QVExploreKey(), QVQtPath(QStringLiteral("/a/b.tif"))));
  tiff->setLayerCount(3);
  EXPECT_FALSE(tiff->isMultiLayerZelk());
}

// The stored settings of the edition's key come out with a new reference and their first writer;
// none, no writers, a failing look-up and a stopped catalogue each leave the data null.
TEST_F(CatalogItems, PhotoSettings) {
  HMConstants::setCurrentNDESettingsKey(QStringLiteral("test.settings"));
  const Stored photo = Add("edited.jpg", false);
  const Stored plain = Add("plain.jpg", false);
  QVNDService::storeSettingForTesting(photo.guid, QStringLiteral("test.settings"), "stack bytes",
                                      {QStringLiteral("module.develop"), QStringLiteral("module.effects")});
  QVNDService::storeSettingForTesting(plain.guid, QStringLiteral("other.settings"), "elsewhere", {});

  QString writer = QStringLiteral("unchanged");
  const __CFData* data = reinterpret_cast<const __CFData*>(1);
  ASSERT_EQ(HMUtils::getPhotoSettings(photo.key, writer, data), 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), int(CFDataGetLength(data))),
            "stack bytes");
  EXPECT_EQ(writer, "module.develop");
  CFRelease(data);

  // Settings under another key are not this edition's.
  writer = QStringLiteral("unchanged");
  EXPECT_EQ(HMUtils::getPhotoSettings(plain.key, writer, data), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(writer, "unchanged");

  // Data without a named writer leaves the writer as it was.
  QVNDService::storeSettingForTesting(plain.guid, QStringLiteral("test.settings"), "anonymous", {});
  EXPECT_EQ(HMUtils::getPhotoSettings(plain.key, writer, data), 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(writer, "unchanged");
  CFRelease(data);

  QVStandInResults::force(QStringLiteral("QVNDService::getSettingForPhotoCopy"), 1003);
  EXPECT_EQ(HMUtils::getPhotoSettings(photo.key, writer, data), 1003);
  EXPECT_EQ(data, nullptr);
  QVStandInResults::clear();

  EXPECT_NE(HMUtils::getPhotoSettings(QVExploreKey(QVExploreKey::kOriginCatalogue, 987656), writer, data), 0);
  EXPECT_EQ(data, nullptr);

  QVExploreService::sRunning = false;
  EXPECT_EQ(HMUtils::getPhotoSettings(photo.key, writer, data), 1063);
  QVExploreService::sRunning = true;
  QVExploreService::sAboutToShutdown = true;
  EXPECT_EQ(HMUtils::getPhotoSettings(photo.key, writer, data), 1063);
  QVExploreService::sAboutToShutdown = false;
  EXPECT_EQ(data, nullptr);
  HMConstants::setCurrentNDESettingsKey(QString());
}

// Tier one: a DNG by its raw data, another raw file by its catalogued camera against the engine's
// camera list; a photo that is no raw file, or a null location, never.
TEST_F(CatalogItems, TierOneRaw) {
  const QString data = QStringLiteral(ZELK_SOURCE_DIR "/platform/lumora/data/");
  const auto url = [](const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(name.constData()),
                                                   CFIndex(name.size()), false);
  };
  QVQtCF::Ref<CFURLRef> list(url(data + "cameras.txt"));
  QVQtCF::Ref<CFURLRef> sizes(url(data + "camerasizes.txt"));
  QVQtCF::Ref<CFURLRef> iso(url(data + "isoranges.txt"));
  ASSERT_EQ(QVImageFormatSetRawConfigFiles(list.get(), sizes.get(), iso.get()), 0);

  const Stored supported = Add("d70.nef", false, QString(), {{"make", "Nikon"}, {"model", "D70"}});
  const Stored unsupported = Add("s5.raf", false, QString(), {{"make", "Fujifilm"}, {"model", "S5Pro"}});
  const Stored bare = Add("bare.cr2", false);
  const Stored jpeg = Add("d70.jpg", false, QString(), {{"make", "Nikon"}, {"model", "D70"}});
  const struct {
    Stored item;
    bool tier1;
  } cases[] = {{supported, true}, {unsupported, false}, {bare, false}, {jpeg, false}};
  for (const auto& c : cases) {
    QVQtPath path;
    ASSERT_EQ(QVExploreService::sharedInstance()->pathFromKey(c.item.key, &path), 0);
    QVRef<QVPhotoLocation> location(new QVPhotoLocation(c.item.key, path, false));
    bool answer = !c.tier1;
    EXPECT_EQ(HMUtils::isTier1Raw(location.get(), answer), 0) << path.path().toStdString();
    EXPECT_EQ(answer, c.tier1) << path.path().toStdString();
  }

  // A DNG answers by its content: the public sample holds raw data, a file of text does not parse.
  const QString dng = QStringLiteral(ZELK_TESTDATA_DIR "/exiftool-images/DNG.dng");
  if (QFile::exists(dng)) {
    bool expected = false;
    QVQtCF::Ref<CFURLRef> dngUrl(url(dng));
    const int code = QVImageFormatIsDNGRaw(dngUrl.get(), &expected);
    QVRef<QVPhotoLocation> location(new QVPhotoLocation(QVExploreKey(), QVQtPath(dng), false));
    bool answer = !expected;
    EXPECT_EQ(HMUtils::isTier1Raw(location.get(), answer), code);
    EXPECT_EQ(answer, expected);
  }
  const QString fake = sDir->path() + "/text.dng";
  {
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a negative");
  }
  QVRef<QVPhotoLocation> fakeLocation(new QVPhotoLocation(QVExploreKey(), QVQtPath(fake), false));
  bool answer = true;
  HMUtils::isTier1Raw(fakeLocation.get(), answer);
  EXPECT_FALSE(answer);

  answer = true;
  EXPECT_EQ(HMUtils::isTier1Raw(nullptr, answer), 1026);
  EXPECT_FALSE(answer);
}

// The proxy's scale comes from the catalogued photo's metadata; the proxy itself waits for the
// document saver (1025), and a key the catalogue does not hold gets no location (1016).
TEST_F(CatalogItems, ProxyScaleAndProxy) {
  const struct {
    const char* name;
    int width, height;
    double scale;
  } cases[] = {{"p3000.jpg", 3000, 2000, 2000.0 / 3000},
               {"p6000.jpg", 6000, 4000, 0.5},
               {"p12000.jpg", 8000, 12000, 4000.0 / 12000},
               {"p1500.jpg", 1500, 1000, 1.0},
               {"plain-size.jpg", 0, 0, 0.5}};
  for (const auto& c : cases) {
    const Stored photo =
        c.width ? Add(c.name, false, QString(), {{"width", c.width}, {"height", c.height}}) : Add(c.name, false);
    int code = -1;
    EXPECT_DOUBLE_EQ(HMUtils::proxyScaleForKey(photo.key, code), c.scale) << c.name;
    EXPECT_EQ(code, 0) << c.name;
    const __CFData* data = reinterpret_cast<const __CFData*>(1);
    EXPECT_EQ(HMUtils::createProxyForDevivIzuvara(photo.key, 0, nullptr, data), 1025) << c.name;
    EXPECT_EQ(data, nullptr);
  }
  const __CFData* data = reinterpret_cast<const __CFData*>(1);
  EXPECT_EQ(HMUtils::createProxyForDevivIzuvara(QVExploreKey(QVExploreKey::kOriginCatalogue, 987657), 0, nullptr, data),
            1016);
  EXPECT_EQ(data, nullptr);
}

}  // namespace
