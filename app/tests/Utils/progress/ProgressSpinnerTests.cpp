// The progress spinner: its geometry, the animation from the widget set's resources, opacity
// and visibility before, during and after a spin, and the dark rounded square it paints.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

#include "HMProgressSpinner.h"

namespace {

TEST(ProgressSpinner, GeometryAndAnimation) {
  HMProgressSpinner spinner(nullptr);
  // The 48-pixel label sits 5 pixels in from each edge: 5 + 48 + 5 = 58.
  EXPECT_EQ(spinner.geometry(), QRect(0, 0, 58, 58));
  EXPECT_EQ(spinner.label()->geometry(), QRect(5, 5, 48, 48));
  EXPECT_EQ(spinner.label()->parentWidget(), &spinner);
  EXPECT_TRUE(spinner.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(spinner.testAttribute(Qt::WA_TranslucentBackground));
  ASSERT_TRUE(spinner.movie()->isValid()) << "the resource \":/QVWidgets/ZarvoProgressSpinner\" loads";
  EXPECT_EQ(spinner.movie()->frameCount(), 12);
  // Without a QObject parent the movie is not deleted along with a parent's children, and setting
  // it on the label does not hand it over either.
  EXPECT_EQ(spinner.movie()->parent(), nullptr);
  EXPECT_EQ(spinner.label()->movie(), spinner.movie());
}

TEST(ProgressSpinner, StartAndStop) {
  HMProgressSpinner spinner(nullptr);
  EXPECT_EQ(spinner.windowOpacity(), 0.0) << "never started";
  EXPECT_FALSE(spinner.isVisible());
  EXPECT_NE(spinner.movie()->state(), QMovie::Running);
  spinner.start();
  // Half opacity has no exact 8-bit value: 127/255 is about 0.498 and 128/255 about 0.502, so one
  // step of 1/255 is allowed.
  EXPECT_NEAR(spinner.windowOpacity(), 0.5, 1.0 / 255) << "kept in 8 bits";
  EXPECT_TRUE(spinner.isVisible());
  EXPECT_EQ(spinner.movie()->state(), QMovie::Running);
  spinner.stop();
  EXPECT_EQ(spinner.windowOpacity(), 0.0);
  EXPECT_FALSE(spinner.isVisible());
  EXPECT_EQ(spinner.movie()->state(), QMovie::NotRunning);
}

TEST(ProgressSpinner, PaintsADarkRoundedSquare) {
  HMProgressSpinner spinner(nullptr);
  spinner.start();
  // Only the movie is stopped, because stopping the spinner would hide it and drop its opacity to
  // 0.
  spinner.movie()->stop();
  const QImage picture = spinner.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(picture.size(), QSize(58, 58));
  // Both points lie in the 5-pixel margin outside the label, midway along an edge and so clear of
  // the corners. Alpha is 255 since grab() leaves out the window opacity.
  EXPECT_EQ(picture.pixelColor(2, 29), QColor(0, 0, 0, 255)) << "inside the square, beside the animation";
  EXPECT_EQ(picture.pixelColor(29, 2), QColor(0, 0, 0, 255));
  EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "outside the rounded corner";
  EXPECT_EQ(picture.pixelColor(57, 57).alpha(), 0);
}

}  // namespace
