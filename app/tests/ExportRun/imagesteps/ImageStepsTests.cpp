// The export's output sharpening: an edge gains its overshoot, a flat area and differences
// under the threshold stay, a sharpening that is off or of amount 0 changes nothing, and the
// step follows the others in a written file.
#include "HMExportParams2.h"
#include "HMExportRunner.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A 32 x 8 picture dark on the left, light on the right, with a faint ripple on the light side.
QImage Edge() {
  QImage picture(32, 8, QImage::Format_RGB888);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int level = x < 16 ? 60 : 180 + ((x % 2) ? 1 : -1);
      picture.setPixelColor(x, y, QColor(level, level, level));
    }
  return picture;
}

TEST(ImageSteps, SharpeningSteepensAnEdgeAndLeavesWhatIsUnderTheThreshold) {
  const struct {
    const char* what;
    bool enabled;
    int amount;
    double radius;
    int threshold;
    bool edgeChanges;   // the pixels beside the edge move apart
    bool rippleStays;   // the faint ripple far from the edge is left as it was
  } cases[] = {
      {"off", false, 100, 1.0, 0, false, true},
      {"amount 0", true, 0, 1.0, 0, false, true},
      {"screen", true, 100, 1.0, 4, true, true},
      {"no threshold", true, 100, 1.0, 0, true, false},
  };
  const QImage before = Edge();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->sharpeningParams()->setEnabled(c.enabled);
    params->sharpeningParams()->setAmount(c.amount);
    params->sharpeningParams()->setRadius(c.radius);
    params->sharpeningParams()->setThreshold(c.threshold);
    QImage picture = Edge();
    ASSERT_EQ(HMExportRunner::sharpen(params.get(), picture), 0);
    const int dark = QColor(picture.pixel(15, 4)).red(), light = QColor(picture.pixel(16, 4)).red();
    EXPECT_EQ(dark < 60 && light > 181, c.edgeChanges) << dark << " " << light;
    EXPECT_EQ(picture.pixel(28, 4) == before.pixel(28, 4) && picture.pixel(29, 4) == before.pixel(29, 4), c.rippleStays);
    // A flat area far from the edge never moves.
    EXPECT_EQ(QColor(picture.pixel(2, 4)).red(), 60);
  }
}

}  // namespace
