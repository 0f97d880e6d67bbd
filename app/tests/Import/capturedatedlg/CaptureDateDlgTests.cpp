// The capture-date write of the browse's dialog over catalogued photos: one date for five photos,
// a shift by hours (a photo without a capture date left alone, one already at the date not
// written), each photo's own file date, and the date field's bounds; the dialog's corrected date
// as the choice changes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "BRCaptureDateDlg.h"
#include "CatalogueSuite.h"
#include "ImportCardSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"

namespace {

class CaptureDateDlg : public apptest::CatalogueSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(sStarted); }
  // A catalogued copy of a card photo under name (its capture date from its metadata).
  QVExploreKey Photo(const QString& fixture, const QString& name) {
    const QString path = fDir.path() + "/" + name;
    EXPECT_TRUE(QFile::copy(importcard::Fixture(fixture), path));
    QVExploreBaseItem* found = nullptr;
    bool added = false;
    EXPECT_EQ(QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(path), &found, &added), 0);
    QVRef<QVExploreBaseItem> item(found);
    return item ? item->key() : QVExploreKey();
  }
  static QDateTime Capture(const QVExploreKey& key) {
    QDateTime capture, creation;
    EXPECT_EQ(BRCaptureDateDlg::readDates(key, capture, creation), 0);
    return capture;
  }
  QTemporaryDir fDir;
};

}  // namespace

TEST_F(CaptureDateDlg, OneDateForEveryPhotoAndAPhotoAlreadyThereNotWritten) {
  QList<QVExploreKey> photos;
  for (int i = 0; i < 5; ++i) photos << Photo(importcard::Fixtures().value(i % 3), QString("five-%1.jpg").arg(i));
  const QDateTime date(QDate(2026, 5, 17), QTime(9, 30, 15), Qt::UTC);
  QStringList lines;
  EXPECT_EQ(BRCaptureDateDlg::applyToPhotos(photos, 1, date, 0, &lines), 5);
  for (const QVExploreKey& key : photos) EXPECT_EQ(Capture(key), date);
  EXPECT_EQ(lines.size(), 5);
  // Again: every photo has that date, none is written.
  EXPECT_EQ(BRCaptureDateDlg::applyToPhotos(photos, 1, date, 0), 0);
  // Outside the field's bounds: refused, nothing written.
  EXPECT_EQ(BRCaptureDateDlg::applyToPhotos(photos, 1, QDateTime(QDate(1899, 12, 31), QTime(23, 0)), 0), 0);
  EXPECT_EQ(Capture(photos[0]), date);
}

TEST_F(CaptureDateDlg, ShiftsEachPhotosOwnDateAndLeavesPhotosWithoutOne) {
  const QVExploreKey first = Photo("IMG_0101.jpg", "shift-a.jpg");
  const QVExploreKey second = Photo("IMG_0103.jpg", "shift-b.jpg");
  const QDateTime a = Capture(first), b = Capture(second);
  ASSERT_TRUE(a.isValid() && b.isValid());
  ASSERT_NE(a, b);
  EXPECT_EQ(BRCaptureDateDlg::applyToPhotos({first, second}, 2, QDateTime(), 3), 2);
  EXPECT_EQ(Capture(first), a.addSecs(3 * 3600));
  EXPECT_EQ(Capture(second), b.addSecs(3 * 3600));
  // More than two days: refused.
  EXPECT_EQ(BRCaptureDateDlg::applyToPhotos({first}, 2, QDateTime(), 49), 0);
  // A photo without a capture date: a shift gives it none.
  EXPECT_FALSE(BRCaptureDateDlg::adjustedDate(2, QDateTime(), 3, QDateTime(), QDateTime::currentDateTime()).isValid());
  // Each photo's own creation date.
  QDateTime capture, creation;
  ASSERT_EQ(BRCaptureDateDlg::readDates(first, capture, creation), 0);
  ASSERT_TRUE(creation.isValid());
  EXPECT_EQ(BRCaptureDateDlg::applyToPhotos({first}, 3, QDateTime(), 0), 1);
  EXPECT_EQ(Capture(first).toSecsSinceEpoch(), creation.toSecsSinceEpoch());
  EXPECT_NE(BRCaptureDateDlg::readDates(QVExploreKey(), capture, creation), 0);
}

TEST_F(CaptureDateDlg, TheCorrectedDateFollowsTheChoice) {
  const QVExploreKey photo = Photo("IMG_0101.jpg", "dialog.jpg");
  const QDateTime before = Capture(photo);
  BRCaptureDateDlg dialog;
  auto* zone = dialog.findChild<QRadioButton*>("timezoneRadioButton");
  auto* hours = dialog.findChild<QComboBox*>("timezoneComboBox");
  auto* corrected = dialog.findChild<QDateTimeEdit*>("correctedDateTimeEdit");
  ASSERT_TRUE(zone && hours && corrected);
  EXPECT_EQ(hours->count(), 24);
  EXPECT_EQ(hours->currentText(), "-1");
  EXPECT_EQ(hours->findText("0"), -1);
  QDateTime shown;
  QTimer::singleShot(0, &dialog, [&] {
    zone->setChecked(true);
    hours->setCurrentText("+3");
    shown = corrected->dateTime();
    dialog.accept();
  });
  EXPECT_TRUE(dialog.run(photo, {photo}));
  EXPECT_EQ(shown.toSecsSinceEpoch(), before.addSecs(3 * 3600).toSecsSinceEpoch());
  EXPECT_EQ(Capture(photo), before.addSecs(3 * 3600));
  // Cancel writes nothing.
  BRCaptureDateDlg again;
  QTimer::singleShot(0, &again, [&] { again.reject(); });
  EXPECT_FALSE(again.run(photo, {photo}));
  EXPECT_EQ(Capture(photo), before.addSecs(3 * 3600));
}
