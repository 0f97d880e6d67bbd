// The resize module's whole photo comes with the photo's edit: a photo whose stored settings raise
// its exposure is read brighter than the same file without them, through the edit stack; a JPEG
// without an edit is its decode.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "DevelopPresetSupport.h"
#include "GDDocLoadJob.h"
#include "HMConstants.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

int WholeGreen(const QImage& picture) { return picture.pixelColor(picture.width() / 2, picture.height() / 2).green(); }

TEST(WholePhotoEdit, TheWholePhotoIsReadWithItsEdit) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QImage stored(300, 200, QImage::Format_RGB32);
  stored.fill(QColor(60, 60, 60));
  const QString path = folder.filePath(QStringLiteral("edited.jpg"));
  ASSERT_TRUE(stored.save(path, "JPEG", 95));
  // The edit's settings key, as the program's start names it.
  const QString key = HMConstants::currentNDESettingsKey();
  if (key.isEmpty()) HMConstants::setCurrentNDESettingsKey(HMConstants::kQVKTZPluginIDProcess);
  struct KeyBack {
    QString key;
    ~KeyBack() { HMConstants::setCurrentNDESettingsKey(key); }
  } back{key};
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  ASSERT_TRUE(service);
  const QByteArray edit = apptest::ExposurePreset(2.0);
  ASSERT_FALSE(edit.isEmpty());
  const QString guid = QStringLiteral("whole-photo-edit-test");
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(edit, guid));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  ASSERT_EQ(service->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), record.get(), false, false,
                                        QStringLiteral("test")),
            0);

  QImage plain, edited, unknown;
  ASSERT_EQ(GDDocLoadJob::run(path, nullptr, &plain), 0);
  ASSERT_EQ(GDDocLoadJob::run(path, nullptr, &edited, guid), 0);
  ASSERT_EQ(GDDocLoadJob::run(path, nullptr, &unknown, QStringLiteral("a photo without settings")), 0);
  ASSERT_EQ(plain.size(), QSize(300, 200));
  ASSERT_EQ(edited.size(), QSize(300, 200));
  EXPECT_NEAR(WholeGreen(plain), 60, 3) << "a JPEG without an edit is its decode";
  EXPECT_EQ(WholeGreen(unknown), WholeGreen(plain));
  EXPECT_GT(WholeGreen(edited), WholeGreen(plain) + 40) << "two stops brighter";
  service->removeSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), QStringLiteral("test"));
}

}  // namespace
