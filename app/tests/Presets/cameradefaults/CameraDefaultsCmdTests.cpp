// The per-camera defaults applied to the catalogue: of ten raw photos of two cameras with a raw
// preset for camera A, the five A photos without settings get a settings record built from the
// preset, the A photo that had settings keeps them, and B's photos and A's JPEG stay without;
// an invalid key and an unknown photo are refused; photos that arrive later get the preset from
// the catalogue listener.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonObject>
#include <QUuid>

#include "CatalogueSuite.h"
#include "HMConstants.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMPerCameraDefaultsListener.h"
#include "HMSetPerCameraDefaultsCmd.h"
#include "PCScratchDoc.h"
#include "PresetServiceSupport.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoProgressMgr.h"
#include "ZelkTestSupport.h"

namespace {

// The two names one photo goes by in these tests: the catalogue change notices carry the key,
// while the settings calls take the guid.
struct Photo {
  QVExploreKey key;
  QString guid;
};

// Presets, per-camera entries and stored settings sit in shared services that outlive a test, so
// SetUp starts them with a known settings key and TearDown empties them again. A fatal failure in
// SetUp skips the test body, but TearDown still runs.
class CameraDefaultsCmd : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_EQ(presettest::StartPresetService(), 0);
    // GiveOwnSettings and Settings both use this key to store and look up a record, and the first
    // test expects it as the sole plugin id of a record the command made.
    HMConstants::setCurrentNDESettingsKey(QStringLiteral("com.zelk.test.settings"));
  }
  void TearDown() override {
    // The entries and the stored settings are emptied before the preset service stops, so that the
    // next test in the same process starts with neither.
    HMPerCameraDefaultSettings::sharedInstance()->clear();
    QVNDService::clearStoredSettingsForTesting();
    presettest::StopPresetService();
  }
  static Photo Add(const QString& name, const QString& model, const QString& serial) {
    const QString path = sDir->path() + "/" + name;
    // Opening for writing creates an empty file, closed again when the temporary goes at the end
    // of the statement. The path then exists but holds no image, so the camera is known from the
    // metadata set below.
    QFile(path).open(QIODevice::WriteOnly);
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
    photo->setPath(QVQtPath(path));
    photo->setName(name);
    // Model and serial number are the pair that the tests' entries name, such as "Camera A" with
    // "111". The make is the same for both cameras and appears in no entry.
    photo->setMetadata(QJsonObject{{"make", "Zelk"}, {"model", model}, {"serialNumber", serial}, {"width", 600}, {"height", 400},
                                   {"orientation", 1}});
    // The photo has to be stored first: its key is read after this call, and the guid is then
    // looked up with that key.
    EXPECT_EQ(QVExploreService::sharedInstance()->update(photo.get(), 0, QStringLiteral("test")), 0);
    Photo out{photo->key(), QString()};
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(out.key, &out.guid), 0);
    return out;
  }
  // A preset whose settings are an empty stack's, as a saved preset holds them: its uuid.
  static QString AddPreset() {
    // The command builds a settings record from this preset, so it holds a really serialised,
    // empty stack. The photos' own settings can be plain text, since they are merely compared byte
    // for byte.
    QVRef<PCStackDocCtrlr> scratch;
    EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 100, 100}, QByteArray(), scratch), 0);
    QByteArray presetData;
    EXPECT_EQ(PCScratchDocBytes(scratch.get(), presetData), 0);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(presetData, QString()));
    preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    preset->setUuid(uuid);
    preset->setName(QStringLiteral("Camera A look"));
    preset->setCategories({QStringLiteral("cameras")});
    // An empty string stands for a preset that could not be added. Callers assert on it and stop,
    // because an entry with an empty uuid means "no preset" and would make later checks
    // misleading.
    return QVNDService::sharedInstance()->addFactoryPreset(preset.get()) == 0 ? uuid : QString();
  }
  // Takes over the rows: they are deleted as soon as the store has been given them, so a caller
  // passes fresh objects and must not touch them afterwards.
  static void SetEntries(const std::vector<QVQtPerCameraDefaultSettingsForCamera*>& rows) {
    HMPerCameraDefaultSettings::sharedInstance()->setPerCameraDefaultSettingsToApply(rows);
    for (auto* row : rows) delete row;
  }
  // Stores a recognisable text as the photo's settings, so that a later comparison shows at once
  // whether the command or the listener replaced it.
  static void GiveOwnSettings(const QString& guid) {
    QVRef<QVNDPresetWrapper> own(new QVNDPresetWrapper(QByteArray("the photo's own settings"), guid));
    own->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    EXPECT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), own.get(), false,
                                                                  false, QString()),
              0);
  }
  static _QVExploreServiceChange Change(int32_t kind, int32_t type, const QVExploreKey& key) {
    _QVExploreServiceChange change;
    change.kind = kind;
    change.itemType = type;
    change.keys = {key};
    return change;
  }
  // Returns the bytes of the photo's settings, or an empty array when there is no record. In that
  // case usage and ids are not written, so callers give them a starting value.
  static QByteArray Settings(const QString& guid, int* usage = nullptr, QStringList* ids = nullptr) {
    QVNDPresetWrapper* record = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
    // The record came from a copying call, so the reference holds it until the return value has
    // been made, on the path with a record and the one without.
    QVRef<QVNDPresetWrapper> held(record);
    if (record && usage) *usage = record->usage();
    if (record && ids) *ids = record->pluginIDs();
    return record ? record->data() : QByteArray();
  }
};

TEST_F(CameraDefaultsCmd, OnlyPhotosWithoutSettingsOfTheChosenTypesGetTheirCamerasPreset) {
  const QString uuid = AddPreset();
  ASSERT_FALSE(uuid.isEmpty());

  QList<Photo> a, b;
  for (int i = 0; i < 6; ++i) a << Add(QStringLiteral("a%1.dng").arg(i), QStringLiteral("Camera A"), QStringLiteral("111"));
  for (int i = 0; i < 4; ++i) b << Add(QStringLiteral("b%1.dng").arg(i), QStringLiteral("Camera B"), QStringLiteral("222"));
  // Shares model and serial number with the A photos, so the file type alone decides whether the
  // raw entry applies to it.
  const Photo jpeg = Add(QStringLiteral("a.jpg"), QStringLiteral("Camera A"), QStringLiteral("111"));
  // The last A photo already has settings.
  GiveOwnSettings(a[5].guid);

  HMPerCameraDefaultSettings* store = HMPerCameraDefaultSettings::sharedInstance();
  // B has an entry too, but with an empty preset uuid. Its photos therefore stay bare because no
  // preset was chosen, not because the camera is unknown to the store.
  SetEntries({new QVQtPerCameraDefaultSettingsForCamera("Camera A", "111", uuid, kPerCameraRaw),
              new QVQtPerCameraDefaultSettingsForCamera("Camera B", "222", QString(), kPerCameraRaw)});
  ASSERT_TRUE(store->isFeatureEnabled());

  HMSetPerCameraDefaultsCmd command;
  // Skipped photos are no error: the result is 0 although B's photos, the JPEG and the photo with
  // its own settings got nothing.
  EXPECT_EQ(command.setPerCameraDefaults(), 0);
  // Behind the progress window, told of the first photo only (then of every hundredth).
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), QStringLiteral("Updating Per Camera Presets"));
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  // Eleven photos are too few to reach a second report, so the count ends at one.
  EXPECT_EQ(command.stageUpdates(), 1);
  for (int i = 0; i < 5; ++i) {
    int usage = 0;
    QStringList ids;
    EXPECT_FALSE(Settings(a[i].guid, &usage, &ids).isEmpty()) << i;
    EXPECT_EQ(usage, QVNDPresetWrapper::kUsagePhotoSettings);
    // The comparison is with the whole list, so an extra plugin id taken over from the preset
    // would fail here as well as a missing one.
    EXPECT_EQ(ids, QStringList({HMConstants::currentNDESettingsKey()}));
  }
  EXPECT_EQ(Settings(a[5].guid), QByteArray("the photo's own settings")) << "settings are never overwritten";
  for (const Photo& photo : b) EXPECT_TRUE(Settings(photo.guid).isEmpty());
  EXPECT_TRUE(Settings(jpeg.guid).isEmpty()) << "the preset is for raw photos only";

  // One photo at a time, with its camera's entry for both types now.
  SetEntries({new QVQtPerCameraDefaultSettingsForCamera("Camera A", "111", uuid, kPerCameraBoth)});
  bool applied = false;
  EXPECT_EQ(command.setPerCameraDefaults(jpeg.key, applied, nullptr), 0);
  EXPECT_TRUE(applied);
  EXPECT_FALSE(Settings(jpeg.guid).isEmpty());
  // The same photo, now by guid instead of by key. The variable still holds true from the call
  // before, so false shows that the command resets it when it applies nothing.
  EXPECT_EQ(command.setPerCameraDefaults(jpeg.guid, applied, nullptr), 0);
  EXPECT_FALSE(applied) << "the second time the photo has settings";
  // A default-built key is refused with 1005, whereas a well-formed guid that belongs to no photo
  // gives 1016 in the next call. Callers can tell the two apart.
  EXPECT_EQ(command.setPerCameraDefaults(QVExploreKey(), applied, nullptr), 1005);
  EXPECT_EQ(command.setPerCameraDefaults(QUuid::createUuid().toString(QUuid::WithoutBraces), applied, nullptr), 1016);
  EXPECT_FALSE(applied);
}

TEST_F(CameraDefaultsCmd, PhotosThatArriveWithoutSettingsGetTheirCamerasPresetFromTheListener) {
  const QString uuid = AddPreset();
  ASSERT_FALSE(uuid.isEmpty());
  const Photo bare = Add(QStringLiteral("new.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  const Photo own = Add(QStringLiteral("own.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  GiveOwnSettings(own.guid);
  // Camera A, raw and without settings, so it would get the preset if its notices counted. It is
  // sent once as a changed photo and once under a folder's type, which tests both filters.
  const Photo changed = Add(QStringLiteral("changed.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  const Photo other = Add(QStringLiteral("other.dng"), QStringLiteral("Camera B"), QStringLiteral("222"));
  SetEntries({new QVQtPerCameraDefaultSettingsForCamera("Camera A", "111", uuid, kPerCameraRaw)});

  QVRef<HMPerCameraDefaultsListener> listener(new HMPerCameraDefaultsListener());
  // Only added photos count: a photo's change, a folder, another camera's photo are left alone.
  listener->message({Change(_QVExploreServiceChange::kAdded, kExploreItemPhoto, bare.key),
                     Change(_QVExploreServiceChange::kAdded, kExploreItemPhoto, own.key),
                     Change(_QVExploreServiceChange::kChanged, kExploreItemPhoto, changed.key),
                     Change(_QVExploreServiceChange::kAdded, kExploreItemFolder, changed.key),
                     Change(_QVExploreServiceChange::kAdded, kExploreItemPhoto, other.key)});
  // Of the five changes one leads to a record: "own" has settings already, "changed" comes with
  // the wrong kind and then the wrong item type, and "other" has a camera without an entry.
  EXPECT_EQ(listener->lastApplied(), 1);
  EXPECT_FALSE(Settings(bare.guid).isEmpty());
  EXPECT_EQ(Settings(own.guid), QByteArray("the photo's own settings"));
  EXPECT_TRUE(Settings(changed.guid).isEmpty());
  EXPECT_TRUE(Settings(other.guid).isEmpty());

  // Listening to the running catalogue: a photo stored now gets the preset as it arrives.
  HMPerCameraDefaultsListener::start();
  ASSERT_TRUE(HMPerCameraDefaultsListener::isListening());
  const Photo later = Add(QStringLiteral("later.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  // The preset arrives through the event loop, not within the storing call, so the test keeps
  // processing events until settings appear. The minute's limit turns a preset that never comes
  // into a failed check instead of a hang.
  QDeadlineTimer deadline(60000);
  while (Settings(later.guid).isEmpty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  int usage = 0;
  EXPECT_FALSE(Settings(later.guid, &usage).isEmpty());
  EXPECT_EQ(usage, QVNDPresetWrapper::kUsagePhotoSettings);
  // Stopped before TearDown clears the entries and closes the preset service, so no notice reaches
  // the listener while these are taken down.
  HMPerCameraDefaultsListener::stop();
  EXPECT_FALSE(HMPerCameraDefaultsListener::isListening());
}

TEST_F(CameraDefaultsCmd, PhotosAnotherProcessAddsGetTheirCamerasPresetOnItsCommit) {
  const QString uuid = AddPreset();
  ASSERT_FALSE(uuid.isEmpty());
  const Photo before = Add(QStringLiteral("before.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  SetEntries({new QVQtPerCameraDefaultSettingsForCamera("Camera A", "111", uuid, kPerCameraRaw)});
  // The moment of construction matters: photos already stored, such as "before", do not count as
  // arrived, and those stored from here on do. Creating the listener earlier would change the
  // result below.
  QVRef<HMPerCameraDefaultsListener> listener(new HMPerCameraDefaultsListener());

  // Stored without the listener hearing of them, as another process's photos are: the commit's
  // notice names no photo.
  const Photo bare = Add(QStringLiteral("outside.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  const Photo own = Add(QStringLiteral("outside_own.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  GiveOwnSettings(own.guid);
  const Photo other = Add(QStringLiteral("outside_b.dng"), QStringLiteral("Camera B"), QStringLiteral("222"));
  // Built by hand because the helper puts a key into the change, and this notice has none. The
  // listener has to find the new photos in the catalogue itself.
  _QVExploreServiceChange commit;
  commit.kind = _QVExploreServiceChange::kOutsideCommit;
  listener->message({commit});
  // Three photos were stored since the listener was made, and one qualifies: "own" keeps its
  // settings and "other" has no entry for its camera.
  EXPECT_EQ(listener->lastApplied(), 1);
  EXPECT_FALSE(Settings(bare.guid).isEmpty());
  EXPECT_EQ(Settings(own.guid), QByteArray("the photo's own settings"));
  EXPECT_TRUE(Settings(other.guid).isEmpty());
  EXPECT_TRUE(Settings(before.guid).isEmpty()) << "a photo that was there before is not one that arrived";

  // The next commit sees only what came after the last.
  const Photo next = Add(QStringLiteral("outside_next.dng"), QStringLiteral("Camera A"), QStringLiteral("111"));
  listener->message({commit});
  EXPECT_EQ(listener->lastApplied(), 1);
  EXPECT_FALSE(Settings(next.guid).isEmpty());
  // With nothing stored in between, the same notice applies nothing. The count is that of the last
  // message, not a running total, so it falls from 1 to 0.
  listener->message({commit});
  EXPECT_EQ(listener->lastApplied(), 0);
  EXPECT_TRUE(Settings(before.guid).isEmpty());
}

}  // namespace
