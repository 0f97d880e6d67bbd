// The time-lapse dialog: the title's frames and running time by speed and rate, the photo each
// frame shows, ProRes switching the quality off, Reset, the settings remembered after a cancel
// and read back damaged, the first frame drawn as the builder formats it (letterbox bars too),
// and what a selection without two usable photos gets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "HMSettings.h"
#include "HMTimelapseDlg.h"
#include "HMTimelapseParams.h"
#include "SettingsTestSupport.h"
#include "TimelapseSupport.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

namespace {

class TimelapseDialog : public timelapsetest::TimelapseServices {
 protected:
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    TimelapseServices::SetUp();
    HMSettings::sharedInstance()->setTimelapseLastSettings(QByteArray());
    HMSettings::sharedInstance()->setTimelapseDlgGeometry(QByteArray());
  }
  void TearDown() override {
    HMTimelapseDlg::setDriverForTesting({});
    ZarvoMessageBox::setResponder({});
    TimelapseServices::TearDown();
  }
  // Runs the dialog over keys, driver working it once shown: what run answered.
  bool Run(const QList<QVExploreKey>& keys, const HMTimelapseDlg::Driver& driver,
           QVRef<HMTimelapseParams>* out = nullptr) {
    HMTimelapseDlg::setDriverForTesting(driver);
    HMTimelapseParams* made = nullptr;
    const bool accepted = HMTimelapseDlg::run(keys.first(), keys, made, nullptr);
    if (out)
      *out = QVRef<HMTimelapseParams>(made);
    else if (made)
      made->Release();
    return accepted;
  }
};

TEST_F(TimelapseDialog, TitleAndFramesFollowSpeedAndRate) {
  const QList<QVExploreKey> keys = Sequence(10, 160, 90);
  HMTimelapseDlg dialog(keys, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Time-Lapse (10 frames -- 00:00:00:10)"));
  EXPECT_EQ(dialog.frameSlider()->maximum(), 10);
  struct {
    double speed;
    const char* title;
    int maximum;
  } speeds[] = {{0.25, "Time-Lapse (2 frames -- 00:00:00:2)", 2},
                {4, "Time-Lapse (40 frames -- 00:00:01:10)", 40},
                {0.5, "Time-Lapse (5 frames -- 00:00:00:5)", 5}};
  for (const auto& c : speeds) {
    dialog.speedSlider()->setValue(c.speed);
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.title)) << c.speed;
    EXPECT_EQ(dialog.frameSlider()->maximum(), c.maximum) << c.speed;
  }
  // At 0.5 frame 3 shows photo 6; at 4 frames 0 to 3 show the first photo.
  EXPECT_EQ(dialog.previewKey(3), keys[6]);
  dialog.speedSlider()->setValue(4);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(dialog.previewKey(f), keys[0]) << f;
  EXPECT_EQ(dialog.previewKey(4), keys[1]);
  // The rate changes only the running time: 40 frames at 24 are 1 s and 16 frames.
  dialog.rateBox()->setCurrentIndex(dialog.rateBox()->findText("24"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Time-Lapse (40 frames -- 00:00:01:16)"));
}

TEST_F(TimelapseDialog, ProResSwitchesQualityOffAndResetRestoresTheDefaults) {
  const QList<QVExploreKey> keys = Sequence(3, 160, 90);
  HMTimelapseDlg dialog(keys, nullptr);
  EXPECT_TRUE(dialog.qualityBox()->isEnabled());
  dialog.codecBox()->setCurrentIndex(dialog.codecBox()->findData(3));
  EXPECT_FALSE(dialog.qualityBox()->isEnabled());
  dialog.codecBox()->setCurrentIndex(dialog.codecBox()->findData(1));
  EXPECT_TRUE(dialog.qualityBox()->isEnabled());
  // No raw among the photos: the raw input box is off but keeps its value; a raw among them turns it on.
  EXPECT_FALSE(dialog.inputBox()->isEnabled());
  HMTimelapseDlg withRaw({keys[0], RawPhoto("r.dng")}, nullptr);
  EXPECT_TRUE(withRaw.inputBox()->isEnabled());
  dialog.sizeBox()->setCurrentIndex(dialog.sizeBox()->findData(4));
  dialog.speedSlider()->setValue(3);
  dialog.letterboxBox()->setChecked(true);
  dialog.movementBox()->setChecked(false);
  QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
  QVRef<HMTimelapseParams> params(new HMTimelapseParams);
  params->inputType = params->resolution = params->quality = params->framerate = params->codec = 0;
  dialog.getParams(*params.get());
  EXPECT_EQ(params->inputType, 2);
  EXPECT_EQ(params->resolution, 2);
  EXPECT_FALSE(params->letterbox);
  EXPECT_EQ(params->codec, 1);
  EXPECT_EQ(params->quality, 3);
  EXPECT_EQ(params->framerate, 1);
  EXPECT_EQ(params->timeDilation, 1.0);
  EXPECT_TRUE(params->detectCameraMovement);
  EXPECT_FALSE(params->reduceFlicker);
  EXPECT_FALSE(params->background);
}

TEST_F(TimelapseDialog, CancelledSettingsComeBackAndDamagedOnesGiveTheDefaults) {
  const QList<QVExploreKey> keys = Sequence(4, 160, 90);
  QVRef<HMTimelapseParams> params;
  EXPECT_FALSE(Run(
      keys,
      [](HMTimelapseDlg* dialog) {
        dialog->codecBox()->setCurrentIndex(dialog->codecBox()->findData(3));
        dialog->speedSlider()->setValue(2);
        dialog->reject();
      },
      &params));
  EXPECT_FALSE(params);
  // The next dialog opens with them, the quality box off; accepted, run hands them over.
  bool qualityOn = true;
  ASSERT_TRUE(Run(
      keys,
      [&qualityOn](HMTimelapseDlg* dialog) {
        qualityOn = dialog->qualityBox()->isEnabled();
        dialog->accept();
      },
      &params));
  EXPECT_FALSE(qualityOn);
  ASSERT_TRUE(params);
  EXPECT_EQ(params->codec, 3);
  EXPECT_EQ(params->timeDilation, 2.0);
  EXPECT_EQ(params->logging, 1);
  // Stored settings that are not JSON, or an empty object: the dialog's own selections.
  for (const char* stored : {"not json", "{}"}) {
    HMSettings::sharedInstance()->setTimelapseLastSettings(QByteArray(stored));
    ASSERT_TRUE(Run(
        keys, [](HMTimelapseDlg* dialog) { dialog->accept(); }, &params))
        << stored;
    EXPECT_EQ(params->codec, 1) << stored;
    EXPECT_EQ(params->resolution, 2) << stored;
    EXPECT_EQ(params->framerate, 1) << stored;
    EXPECT_EQ(params->timeDilation, 1.0) << stored;
  }
}

TEST_F(TimelapseDialog, TheFirstFrameIsDrawnAsTheBuilderFormatsIt) {
  // 4:3 photos: filled, the frame has no bars; with letterbox, black at the sides.
  QList<QVExploreKey> keys;
  for (int k = 0; k < 3; ++k) keys << BarPhoto(QStringLiteral("p%1.jpg").arg(k), k, 400, 300);
  QImage filled, boxed;
  Run(keys, [&](HMTimelapseDlg* dialog) {
    const bool drawn = QTest::qWaitFor([dialog] { return dialog->shownFrame() == 0; }, 60000);
    if (drawn) filled = dialog->previewLabel()->pixmap().toImage();
    dialog->letterboxBox()->setChecked(true);
    const bool redrawn = QTest::qWaitFor([&] { return dialog->previewLabel()->pixmap().toImage() != filled; }, 10000);
    EXPECT_TRUE(redrawn) << "the letterbox box draws the frame again";
    boxed = dialog->previewLabel()->pixmap().toImage();
    dialog->reject();
  });
  ASSERT_FALSE(filled.isNull()) << "no frame drawn";
  // The slider let go on frame 3 brings that frame's photo.
  int shown = -1;
  Run(keys, [&shown](HMTimelapseDlg* dialog) {
    if (QTest::qWaitFor([dialog] { return dialog->shownFrame() == 0; }, 60000)) {
      dialog->frameSlider()->setValue(3);
      if (QTest::qWaitFor([dialog] { return dialog->shownFrame() == 2; }, 60000)) shown = dialog->shownFrame();
    }
    dialog->reject();
  });
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(filled.size(), QSize(320, 180));
  EXPECT_GT(qGray(filled.pixel(2, 90)), 20) << "filled to the edge";
  ASSERT_FALSE(boxed.isNull());
  EXPECT_EQ(qGray(boxed.pixel(10, 90)), 0) << "a letterbox bar";
  EXPECT_GT(qGray(boxed.pixel(160, 90)), 20);
}

TEST_F(TimelapseDialog, PhotosLeftOutAndTooFewToMakeAMovie) {
  QList<QVExploreKey> keys = Sequence(3, 160, 90);
  QImage tall(90, 160, QImage::Format_RGB32);
  tall.fill(Qt::gray);
  keys.insert(1, Catalogue(tall, "tall.jpg"));
  // The portrait is left out of the frame count.
  QString title;
  Run(keys, [&title](HMTimelapseDlg* dialog) {
    title = dialog->windowTitle();
    dialog->reject();
  });
  EXPECT_EQ(title, QStringLiteral("Time-Lapse (3 frames -- 00:00:00:3)"));
  // One landscape among portraits: the warning, no dialog.
  QList<ZarvoMessageBoxRecord> boxes;
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& record) {
    boxes << record;
    return QString();
  });
  bool shown = false;
  EXPECT_FALSE(Run({keys[1], keys[0]}, [&shown](HMTimelapseDlg* dialog) {
    shown = true;
    dialog->reject();
  }));
  EXPECT_FALSE(shown);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.first().title, QStringLiteral("Time-Lapse"));
  EXPECT_EQ(boxes.first().text, QStringLiteral("There are not enough valid photos to create a Time-Lapse."));
}

}  // namespace
