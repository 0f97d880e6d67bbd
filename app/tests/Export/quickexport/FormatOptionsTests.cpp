// The "Format Options" dialog as a person uses it: it opens at the remembered JPEG quality (80 on a
// fresh home), every value the slider moves to is remembered at once, OK answers the slider's value
// (0 is a quality), Cancel and the close button answer -1 and keep what was moved to.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "HMFormatOptions.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

class FormatOptions : public ::testing::Test {
 protected:
  void SetUp() override { apptest::ConfigureEdition(); }
  // Runs the dialog; inside moves the slider and says which button ends it ("" closes it).
  int Run(const std::function<QString(HMFormatOptions&)>& inside, int quality = -1) {
    HMFormatOptions dialog(nullptr, quality);
    QTimer::singleShot(0, &dialog, [&] {
      const QString button = inside(dialog);
      auto* box = dialog.findChild<QDialogButtonBox*>();
      if (button == "OK") return box->button(QDialogButtonBox::Ok)->click();
      if (button == "Cancel") return box->button(QDialogButtonBox::Cancel)->click();
      dialog.close();
    });
    return dialog.run();
  }
  zelktest::TempHome fHome{"zelk-formatoptions"};
  apptest::SettingsWritesDrained fDrained;
};

TEST_F(FormatOptions, OpensAtTheRememberedQualityAndRemembersEveryMove) {
  HMSettings* settings = HMSettings::sharedInstance();
  int shown = -1;
  QString title, number;
  EXPECT_EQ(Run([&](HMFormatOptions& dialog) {
              shown = dialog.slider()->value();
              title = dialog.windowTitle();
              number = dialog.valueLabel()->text();
              return QString("OK");
            }),
            80)
      << "OK untouched answers the remembered quality";
  EXPECT_EQ(shown, 80);
  EXPECT_EQ(title, "Format Options");
  EXPECT_EQ(number, "80");

  // Moved and cancelled, or closed: -1, and the next dialog starts where the slider was left.
  const struct {
    int moveTo;
    const char* button;
    int answer;
  } cases[] = {{35, "Cancel", -1}, {60, "", -1}, {0, "OK", 0}, {100, "OK", 100}};
  int expectedStart = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moveTo);
    int started = -1;
    QString label;
    EXPECT_EQ(Run([&](HMFormatOptions& dialog) {
                started = dialog.slider()->value();
                dialog.slider()->setValue(c.moveTo);
                label = dialog.valueLabel()->text();
                return QString(c.button);
              }),
              c.answer);
    EXPECT_EQ(started, expectedStart);
    EXPECT_EQ(label, QString::number(c.moveTo));
    EXPECT_EQ(settings->lastQuickExportJpegQuality(), c.moveTo);
    expectedStart = c.moveTo;
  }
  // A caller's own start (a file's quality) goes before the remembered one.
  EXPECT_EQ(Run([](HMFormatOptions& dialog) { return dialog.slider()->value() == 72 ? QString("OK") : QString(); }, 72),
            72);
}

}  // namespace
