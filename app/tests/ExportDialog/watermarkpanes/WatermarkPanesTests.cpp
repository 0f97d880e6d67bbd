// The export dialog's watermark pane on its own: its entries shown from a preset and written back
// in their order, new logo and text entries, removing entries, the text's limit and its font list,
// the refusal without an entry; and the preview's composite from coalesced requests, with a logo
// that does not load left out and one that does stamped.
#include "HMExportParams2.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkPane.h"
#include "HMExportWatermarkParams.h"
#include "HMLogoWatermarkPane.h"
#include "HMTextWatermarkPane.h"
#include "SettingsTestSupport.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

#include <QFontDatabase>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the system's general font, so the entry names a family from the running machine instead of
// a fixed name that may be absent. Callers keep the returned reference in a local and hand
// Preset() the raw pointer.
QVRef<HMExportWatermarkEntry> TextEntry(const QString& text, int location) {
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  entry->setType(HMExportWatermarkEntry::kText);
  entry->setText(text);
  entry->setLocation(location);
  entry->setSize(30);
  entry->setFontFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  return entry;
}

class WatermarkPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    // The responder captures the fixture, so TearDown() has to clear it before the fixture is
    // destroyed. Each box is recorded as "title: text" and answered with its first button, or with
    // an empty string if it has none.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return box.buttons.isEmpty() ? QString() : box.buttons.first();
    });
  }
  void TearDown() override { ZarvoMessageBox::setResponder({}); }
  // A preset whose watermarks are on with the entries given.
  static QVRef<HMExportParams2> Preset(const std::vector<HMExportWatermarkEntry*>& entries) {
    QVRef<HMExportParams2> preset(new HMExportParams2());
    HMExportWatermarkParams* marks = preset->watermarkParams();
    marks->setEnabled(true);
    marks->setEntries(entries);
    // Both flags are cleared last, after the setters above, so a dirty preset later in a test can
    // only come from what the pane wrote.
    marks->setDirty(false);
    preset->setDirty(false);
    return preset;
  }
  // Members are built before SetUp() runs and destroyed in reverse order, so fDrained goes before
  // fHome; keep this order of declaration.
  zelktest::TempHome fHome{"zelk-watermarkpanes"};
  apptest::SettingsWritesDrained fDrained;
  QStringList fBoxes;
};

TEST_F(WatermarkPanes, ShowsTheEntriesAndWritesThemBackInOrder) {
  HMExportWatermarkPane pane(nullptr, nullptr);
  QVRef<HMExportWatermarkEntry> first = TextEntry("(c) {filename}", 8), second = TextEntry("Proof", 4);
  QVRef<HMExportParams2> preset = Preset({first.get(), second.get()});
  // Attached before the fill, so that a signal sent while the widgets are being loaded would be
  // counted: showing a preset is not an edit.
  QSignalSpy changed(&pane, &HMExportPane::paramsChanged);
  pane.fillParams(preset.get());
  EXPECT_EQ(changed.size(), 0);
  ASSERT_EQ(pane.entryPanes().size(), 2);
  auto* text = qobject_cast<HMTextWatermarkPane*>(pane.entryPanes()[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textEdit()->text(), "(c) {filename}");
  // The buttons are indexed by the entry's location number: 0 is the top left, 4 the middle and 8
  // the bottom right.
  EXPECT_TRUE(text->placeButtons()[8]->isChecked()) << "bottom right";
  EXPECT_EQ(text->opacitySlider()->minimum(), 0);
  EXPECT_EQ(text->opacitySlider()->maximum(), 100);
  pane.getParams(preset.get());
  EXPECT_FALSE(preset->dirty()) << "shown and written back unchanged";

  // Edits reach the preset: the words, bold, the place.
  text->textEdit()->setText("(c) Ann");
  text->boldBox()->click();
  text->placeButtons()[2]->click();
  // Three edits give at least three signals; the bound is open because one edit may report more
  // than once.
  EXPECT_GE(changed.size(), 3);
  pane.getParams(preset.get());
  EXPECT_TRUE(preset->dirty());
  const HMExportWatermarkEntry* written = preset->watermarkParams()->entryAt(0);
  EXPECT_EQ(written->text(), "(c) Ann");
  EXPECT_TRUE(written->bold());
  EXPECT_EQ(written->location(), 2);
  EXPECT_EQ(preset->watermarkParams()->entryAt(1)->text(), "Proof");
}

TEST_F(WatermarkPanes, NewEntriesAndRemovedOnesKeepThePanesOrder) {
  HMExportWatermarkPane pane(nullptr, nullptr);
  QVRef<HMExportParams2> preset = Preset({});
  pane.fillParams(preset.get());
  // On without an entry: refused with its warning; off: no question.
  EXPECT_FALSE(pane.canExport());
  // Comparing the whole list also proves that the refusal showed one box and not several.
  EXPECT_EQ(fBoxes, QStringList({"Watermark Missing: Please add one or more watermarks before exporting."}));
  pane.addLogoWatermark();
  pane.addTextWatermark();
  pane.addTextWatermark();
  pane.addLogoWatermark();
  ASSERT_EQ(pane.entryPanes().size(), 4);
  // A fresh object rather than the preset, so the four entries read below can only have come from
  // the panes.
  QVRef<HMExportWatermarkParams> marks(new HMExportWatermarkParams());
  pane.getParams(marks.get());
  ASSERT_EQ(marks->entryCount(), 4u);
  EXPECT_EQ(marks->entryAt(0)->type(), HMExportWatermarkEntry::kImage);
  EXPECT_EQ(marks->entryAt(0)->logoName(), "Zelk/Copyright_Symbol.png");
  EXPECT_TRUE(marks->entryAt(0)->fileFactory());
  EXPECT_EQ(marks->entryAt(1)->type(), HMExportWatermarkEntry::kText);
  EXPECT_EQ(marks->entryAt(1)->text(), "Your Text");
  EXPECT_EQ(marks->entryAt(1)->location(), 4);
  EXPECT_EQ(marks->entryAt(1)->size(), 50);
  // The second and the fourth removed: the first and third stay, in that order.
  auto* third = qobject_cast<HMTextWatermarkPane*>(pane.entryPanes()[2]);
  ASSERT_NE(third, nullptr);
  third->textEdit()->setText("third");
  // The higher index goes first: removing pane 3 leaves 0 to 2 where they are, so index 1 still
  // means the second pane. The other way round, the old fourth pane would have moved to index 2
  // and index 3 would be past the end.
  pane.entryPanes()[3]->removeButton()->click();
  pane.entryPanes()[1]->removeButton()->click();
  ASSERT_EQ(pane.entryPanes().size(), 2);
  // The same object still holds four entries from the earlier call, so a count of two shows that
  // getParams() replaces the list and does not append to it.
  pane.getParams(marks.get());
  ASSERT_EQ(marks->entryCount(), 2u);
  EXPECT_EQ(marks->entryAt(0)->type(), HMExportWatermarkEntry::kImage);
  EXPECT_EQ(marks->entryAt(1)->text(), "third");
  // The warning from the first refusal is still recorded and would hide whether this call asks
  // anything.
  fBoxes.clear();
  EXPECT_TRUE(pane.canExport());
  EXPECT_TRUE(fBoxes.isEmpty());
}

TEST_F(WatermarkPanes, TheTextIsBoundedAndAFontListFindsItsInstalledFamily) {
  // value(0) yields an empty string for an empty list, where indexing would be out of range.
  const QString installed = QFontDatabase::families().value(0);
  if (installed.isEmpty()) GTEST_SKIP() << "no font family installed here";
  HMTextWatermarkPane text;
  QVRef<HMExportWatermarkEntry> entry = TextEntry(QString(1500, QLatin1Char('x')), 6);
  // Splitting this at the comma leaves a space before the second name, so the installed family is
  // found only if each part is trimmed.
  entry->setFontFamily("No Such Family 1, " + installed);
  text.fillParams(entry.get());
  EXPECT_EQ(text.textEdit()->text().size(), HMTextWatermarkPane::kMaxText);
  EXPECT_EQ(text.fontBox()->currentText(), installed) << "each name of the list trimmed";
  EXPECT_EQ(text.fontFamily(), "No Such Family 1, " + installed) << "kept as typed";
  // A family the machine does not have: its own row, the name kept in the entry.
  entry->setFontFamily("No Such Family 2");
  // The same pane is filled again, so the row chosen for the previous entry must give way to the
  // new one.
  text.fillParams(entry.get());
  EXPECT_EQ(text.fontBox()->currentText(), "(missing) No Such Family 2");
  QVRef<HMExportWatermarkEntry> back(new HMExportWatermarkEntry());
  text.getParams(back.get());
  EXPECT_EQ(back->fontFamily(), "No Such Family 2");
  // Another family chosen: the missing row goes.
  entry->setFontFamily(installed);
  text.fillParams(entry.get());
  EXPECT_EQ(text.fontBox()->findText("(missing) No Such Family 2"), -1);
}

TEST_F(WatermarkPanes, ALogoGoneFromTheExtrasIsKeptAsTheEntryNamesIt) {
  HMLogoWatermarkPane logo;
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  entry->setType(HMExportWatermarkEntry::kImage);
  entry->setLogo("Studio/gone.png", true);
  entry->setRepeat(true);
  logo.fillParams(entry.get());
  EXPECT_EQ(logo.logoBox()->currentText(), "Studio/gone.png");
  EXPECT_TRUE(logo.repeatBox()->isChecked());
  // A blank entry, so the name and both flags have to come from the pane and not from the entry
  // that filled it.
  QVRef<HMExportWatermarkEntry> back(new HMExportWatermarkEntry());
  logo.getParams(back.get());
  EXPECT_EQ(back->logoName(), "Studio/gone.png");
  EXPECT_TRUE(back->logoUser());
  EXPECT_TRUE(back->repeat());
}

TEST_F(WatermarkPanes, PreviewRequestsAreCoalescedIntoOneComposite) {
  HMExportWatermarkPane pane(nullptr, nullptr);
  QVRef<HMExportWatermarkEntry> mark = TextEntry("PROOF", 4);
  // White has a grey value of 255, while the photo's (20, 40, 60) comes to about 36, so the
  // threshold of 200 below counts text pixels only.
  mark->setTextColor(Qt::white);
  QVRef<HMExportParams2> preset = Preset({mark.get()});
  pane.fillParams(preset.get());
  QImage photo(350, 233, QImage::Format_RGB32);
  photo.fill(QColor(20, 40, 60));
  pane.setPreviewPhoto(photo);
  // The argument alternates, so requests of both kinds must merge. The loop never returns to the
  // event loop, which first runs in the wait below.
  for (int i = 0; i < 20; ++i) pane.recomputeWatermark(i % 2 == 0);
  // Waiting for the count alone could end while another request was still pending, and a second
  // composite would then go unnoticed.
  QTRY_VERIFY_WITH_TIMEOUT(!pane.recomputePending() && pane.compositeCount() > 0, 10000);
  EXPECT_EQ(pane.compositeCount(), 1) << "twenty requests, one composite";
  const QImage shown = pane.previewImage();
  ASSERT_EQ(shown.size(), photo.size());
  // The white text in the middle, the photo at the corner.
  int bright = 0;
  // This window surrounds the photo's centre, about (175, 116), and holds 230 x 70 = 16100 pixels,
  // of which more than 200 must be bright.
  for (int y = 80; y < 150; ++y)
    for (int x = 60; x < 290; ++x) bright += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
  EXPECT_GT(bright, 200);
  EXPECT_EQ(shown.pixelColor(2, 2), QColor(20, 40, 60));
}

TEST_F(WatermarkPanes, APreviewLeavesOutALogoThatDoesNotLoadAndStampsTheOthers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage red(40, 40, QImage::Format_ARGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(dir.filePath("red.png")));
  // With no inset the logo touches its corner, so a pixel a few steps in from the edge is enough
  // to tell whether it was stamped.
  const auto logo = [](const QString& path, int location) {
    QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
    entry->setType(HMExportWatermarkEntry::kImage);
    entry->setLogo(path, true);
    entry->setLocation(location);
    entry->setSize(20);
    entry->setInset(0);
    return entry;
  };
  QVRef<HMExportWatermarkEntry> good = logo(dir.filePath("red.png"), 0), gone = logo(dir.filePath("gone.png"), 8);
  HMExportWatermarkPane pane(nullptr, nullptr);
  // The missing logo comes first, so a composite that stopped at the first failure would also lose
  // the good one.
  QVRef<HMExportParams2> preset = Preset({gone.get(), good.get()});
  pane.fillParams(preset.get());
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(QColor(0, 0, 80));
  pane.setPreviewPhoto(photo);
  QTRY_VERIFY_WITH_TIMEOUT(pane.compositeCount() > 0, 10000);
  const QImage shown = pane.previewImage();
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(255, 0, 0)) << "the logo that loads, at the top left";
  // This point lies 10 pixels in from the right and bottom edges of the 300 x 200 photo, within
  // the corner that location 8 names.
  EXPECT_EQ(shown.pixelColor(290, 190), QColor(0, 0, 80)) << "nothing where the missing one would go";
}

TEST_F(WatermarkPanes, ANewLogoIsTheProgramsOwnCopyrightLogoAndIsStamped) {
  HMExportWatermarkPane pane(nullptr, nullptr);
  QVRef<HMExportParams2> preset = Preset({});
  pane.fillParams(preset.get());
  pane.addLogoWatermark();
  // The preset had no entries, so index 0 is the new pane. value() gives null if none was added,
  // which the cast passes on to the assertion.
  auto* logo = qobject_cast<HMLogoWatermarkPane*>(pane.entryPanes().value(0));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->logoBox()->currentText(), "Zelk/Copyright_Symbol.png") << "listed among the extras";
  QVRef<HMExportWatermarkParams> marks(new HMExportWatermarkParams());
  pane.getParams(marks.get());
  ASSERT_EQ(marks->entryCount(), 1u);
  EXPECT_TRUE(QFileInfo(marks->entryAt(0)->logoFullPath().path()).isFile()) << marks->entryAt(0)->logoFullPath().path().toStdString();
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(QColor(0, 0, 80));
  pane.setPreviewPhoto(photo);
  QTRY_VERIFY_WITH_TIMEOUT(pane.compositeCount() > 0, 10000);
  const QImage shown = pane.previewImage();
  // The whole picture is scanned, so the test does not depend on where a new logo is placed. The
  // photo's own grey value is about 12, far below the threshold.
  int white = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) white += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
  EXPECT_GT(white, 20) << "the logo's white ring on the photo";
}

}  // namespace
