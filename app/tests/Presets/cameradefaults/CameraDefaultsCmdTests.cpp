// The per-camera defaults applied to the catalogue: of ten raw photos of two cameras with a raw
// preset for camera A, the five A photos without settings get a settings record built from the
// preset, the A photo that had settings keeps them, and B's photos and A's JPEG stay without;
// an invalid key and an unknown photo are refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QUuid>

#include "CatalogueSuite.h"
#include "HMConstants.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMSetPerCameraDefaultsCmd.h"
#include "PCScratchDoc.h"
#include "PresetServiceSupport.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZelkTestSupport.h"

namespace {

struct Photo {
  QVExploreKey key;
  QString guid;
};

class CameraDefaultsCmd : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_EQ(presettest::StartPresetService(), 0);
    HMConstants::setCurrentNDESettingsKey(QStringLiteral("com.zelk.test.settings"));
  }
  void TearDown() override {
    HMPerCameraDefaultSettings::sharedInstance()->clear();
    QVNDService::clearStoredSettingsForTesting();
    presettest::StopPresetService();
  }
  static Photo Add(const QString& name, const QString& model, const QString& serial) {
    const QString path = sDir->path() + "/" + name;
    QFile(path).open(QIODevice::WriteOnly);
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
    photo->setPath(QVQtPath(path));
    photo->setName(name);
    photo->setMetadata(QJsonObject{{"make", "Zelk"}, {"model", model}, {"serialNumber", serial}, {"width", 600}, {"height", 400},
                                   {"orientation", 1}});
    EXPECT_EQ(QVExploreService::sharedInstance()->update(photo.get(), 0, QStringLiteral("test")), 0);
    Photo out{photo->key(), QString()};
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(out.key, &out.guid), 0);
    return out;
  }
  static QByteArray Settings(const QString& guid, int* usage = nullptr, QStringList* ids = nullptr) {
    QVNDPresetWrapper* record = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
    QVRef<QVNDPresetWrapper> held(record);
    if (record && usage) *usage = record->usage();
    if (record && ids) *ids = record->pluginIDs();
    return record ? record->data() : QByteArray();
  }
};

TEST_F(CameraDefaultsCmd, OnlyPhotosWithoutSettingsOfTheChosenTypesGetTheirCamerasPreset) {
  // A preset whose settings are an empty stack's, as a saved preset holds them.
  QVRef<PCStackDocCtrlr> scratch;
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 100, 100}, QByteArray(), scratch), 0);
  QByteArray presetData;
  ASSERT_EQ(PCScratchDocBytes(scratch.get(), presetData), 0);
  const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(presetData, QString()));
  preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  preset->setUuid(uuid);
  preset->setName(QStringLiteral("Camera A look"));
  preset->setCategories({QStringLiteral("cameras")});
  ASSERT_EQ(QVNDService::sharedInstance()->addFactoryPreset(preset.get()), 0);

  QList<Photo> a, b;
  for (int i = 0; i < 6; ++i) a << Add(QStringLiteral("a%1.dng").arg(i), QStringLiteral("Camera A"), QStringLiteral("111"));
  for (int i = 0; i < 4; ++i) b << Add(QStringLiteral("b%1.dng").arg(i), QStringLiteral("Camera B"), QStringLiteral("222"));
  const Photo jpeg = Add(QStringLiteral("a.jpg"), QStringLiteral("Camera A"), QStringLiteral("111"));
  // The last A photo already has settings.
  QVRef<QVNDPresetWrapper> own(new QVNDPresetWrapper(QByteArray("the photo's own settings"), a[5].guid));
  own->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(a[5].guid, HMConstants::currentNDESettingsKey(), own.get(), false,
                                                                false, QString()),
            0);

  HMPerCameraDefaultSettings* store = HMPerCameraDefaultSettings::sharedInstance();
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> rows{
      new QVQtPerCameraDefaultSettingsForCamera("Camera A", "111", uuid, kPerCameraRaw),
      new QVQtPerCameraDefaultSettingsForCamera("Camera B", "222", QString(), kPerCameraRaw)};
  store->setPerCameraDefaultSettingsToApply(rows);
  for (auto* row : rows) delete row;
  ASSERT_TRUE(store->isFeatureEnabled());

  HMSetPerCameraDefaultsCmd command;
  EXPECT_EQ(command.setPerCameraDefaults(), 0);
  for (int i = 0; i < 5; ++i) {
    int usage = 0;
    QStringList ids;
    EXPECT_FALSE(Settings(a[i].guid, &usage, &ids).isEmpty()) << i;
    EXPECT_EQ(usage, QVNDPresetWrapper::kUsagePhotoSettings);
    EXPECT_EQ(ids, QStringList({HMConstants::currentNDESettingsKey()}));
  }
  EXPECT_EQ(Settings(a[5].guid), QByteArray("the photo's own settings")) << "settings are never overwritten";
  for (const Photo& photo : b) EXPECT_TRUE(Settings(photo.guid).isEmpty());
  EXPECT_TRUE(Settings(jpeg.guid).isEmpty()) << "the preset is for raw photos only";

  // One photo at a time, with its camera's entry for both types now.
  rows = {new QVQtPerCameraDefaultSettingsForCamera("Camera A", "111", uuid, kPerCameraBoth)};
  store->setPerCameraDefaultSettingsToApply(rows);
  delete rows[0];
  bool applied = false;
  EXPECT_EQ(command.setPerCameraDefaults(jpeg.key, applied, nullptr), 0);
  EXPECT_TRUE(applied);
  EXPECT_FALSE(Settings(jpeg.guid).isEmpty());
  EXPECT_EQ(command.setPerCameraDefaults(jpeg.guid, applied, nullptr), 0);
  EXPECT_FALSE(applied) << "the second time the photo has settings";
  EXPECT_EQ(command.setPerCameraDefaults(QVExploreKey(), applied, nullptr), 1005);
  EXPECT_EQ(command.setPerCameraDefaults(QUuid::createUuid().toString(QUuid::WithoutBraces), applied, nullptr), 1016);
  EXPECT_FALSE(applied);
}

}  // namespace
