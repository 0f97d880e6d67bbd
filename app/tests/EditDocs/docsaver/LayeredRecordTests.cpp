// A layered file written whole carries its edit: a settings record that an earlier settings-only
// save left for it goes, so the next open applies no edit a second time (a baked layer's) and no
// older settings over a raw layer's own.
#include <gtest/gtest.h>

#include <QImage>

#include "CatalogueSuite.h"
#include "DocSaverTestSupport.h"
#include "HMConstants.h"
#include "KTZHostTestBase.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVProgress.h"
#include "QVQtCF.h"

namespace {

bool HasRecord(const QString& guid) {
  QVNDPresetWrapper* stored = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, stored);
  if (!stored) return false;
  stored->Release();
  return true;
}

class LayeredRecord : public apptest::CatalogueSuite {};

TEST_F(LayeredRecord, AFileWrittenWholeTakesTheRecordOfAnEarlierSettingsSaveAway) {
  ASSERT_TRUE(sStarted);
  // The key the program names its current settings under at start.
  HMConstants::setCurrentNDESettingsKey(QStringLiteral("test.settings"));
  const QString photo = sDir->filePath(QStringLiteral("recorded.jpg"));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(180, 120, 60));
  ASSERT_TRUE(image.save(photo, "JPEG"));
  KTZHostTestBase host;
  QVProgressRef progress = QVProgressCreate();
  QVRef<PCStackDocCtrlr> edit = docsavertest::OpenForEdit(photo);
  ASSERT_TRUE(edit);
  QVCoreStackDocSave first;
  first.setFileFormat(10);
  ASSERT_EQ(first.saveFile(&host, QVQtPath(photo), edit.get(), progress), 0);
  const QString layered = first.savePath().path();
  ASSERT_TRUE(first.saveKey().isValid());
  QVExploreBaseItem* found = nullptr;
  bool added = false;
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(layered), &found, &added), 0);
  ASSERT_TRUE(found);
  const QString guid = found->guid();
  found->Release();
  ASSERT_FALSE(guid.isEmpty());
  EXPECT_FALSE(HasRecord(guid)) << "a new layered file takes no record";

  // A settings-only save of the reopened file leaves its record; the next whole write takes it away.
  QVRef<PCStackDocCtrlr> reopened = docsavertest::OpenForEdit(layered);
  ASSERT_TRUE(reopened);
  CFDataRef archive = nullptr;
  ASSERT_EQ(reopened->createArchive(archive), 0);
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), guid));
  CFRelease(archive);
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), record.get(),
                                                              false, false, QStringLiteral("test")),
            0);
  ASSERT_TRUE(HasRecord(guid));
  QVCoreStackDocSave again;
  again.setFileFormat(10);
  ASSERT_EQ(again.saveFile(&host, QVQtPath(layered), reopened.get(), progress), 0);
  EXPECT_EQ(again.savePath().path(), layered);
  EXPECT_FALSE(HasRecord(guid)) << "the file holds the edit whole";
  QVProgressRelease(progress);
  HMConstants::setCurrentNDESettingsKey(QString());
}

}  // namespace
