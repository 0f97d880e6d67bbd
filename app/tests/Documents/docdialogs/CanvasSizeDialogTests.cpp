// The canvas size dialog over a document made by the core calls: what it shows in each unit,
// locked and free proportions, the resolution, Apply's state, Reset, the stored size unit and
// a damaged one, and a document without a resolution.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <vector>

#include "DocDialogLanguage.h"
#include "HMCanvasSizeDialog.h"
#include "HMDensityUnitComboBox.h"
#include "HMDoc.h"
#include "HMSettings.h"
#include "HMSizeUnitComboBox.h"
#include "QVDoc.h"
#include "SettingsTestSupport.h"
#include "ZarvoDoubleLineEditBase.h"

namespace {

// The edition configured, so that the settings object has its store.
class CanvasSizeDialog : public apptest::SettingsTest {};

// A layered document over an empty core document of that size and density.
QVRef<HMDoc> MakeCanvasDoc(int width, int height, int densityUnit, double density) {
  QVRef<HMDoc> doc(new HMDoc());
  // The canvas starts at the origin, and one density serves for both directions.
  QVDocRef core = QVDocCreateWithParams(_QVRect{0, 0, width, height}, kQVColorSpaceRGB, 8, 4, densityUnit, density,
                                        density);
  doc->setNativeDoc(core);
  // The local reference is given up only after the document has received the core document.
  QVDocRelease(core);
  return doc;
}

// Finds the dialog's widgets by object name, so renaming one in the dialog breaks these tests. The
// widgets belong to the dialog, and a Fields object must not be used after it is gone. Apply is
// found by its standard role, OK, because its text differs and is translated.
struct Fields {
  explicit Fields(HMCanvasSizeDialog& dialog)
      : width(dialog.findChild<ZarvoDoubleLineEditBase*>("mWidthEdit")),
        height(dialog.findChild<ZarvoDoubleLineEditBase*>("mHeightEdit")),
        resolution(dialog.findChild<ZarvoDoubleLineEditBase*>("mResolutionEdit")),
        widthUnit(dialog.findChild<HMSizeUnitComboBox*>("mWidthSizeUnitComboBox")),
        heightUnit(dialog.findChild<HMSizeUnitComboBox*>("mHeightSizeUnitComboBox")),
        density(dialog.findChild<HMDensityUnitComboBox*>("mResolutionComboBox")),
        lock(dialog.findChild<QCheckBox*>("mLockProportionsCheckbox")),
        apply(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)),
        reset(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Reset)) {}
  // Types text into a field as the user does, then leaves it.
  static void type(ZarvoDoubleLineEditBase* edit, const QString& text) {
    // QLineEdit does not emit textEdited when its text is set from code, and no focus change ends
    // the edit here, so both signals are sent by hand in the order typing would give.
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
  }
  ZarvoDoubleLineEditBase* width;
  ZarvoDoubleLineEditBase* height;
  ZarvoDoubleLineEditBase* resolution;
  HMSizeUnitComboBox* widthUnit;
  HMSizeUnitComboBox* heightUnit;
  HMDensityUnitComboBox* density;
  QCheckBox* lock;
  QPushButton* apply;
  QPushButton* reset;
};

TEST_F(CanvasSizeDialog, InchesWithLockedProportionsFollowTheWidth) {
  // The dialog takes its starting unit from the settings, so the unit is stored before the dialog
  // is made. 1 is inches, 2 centimetres and 3 pixels.
  HMSettings::sharedInstance()->setCanvasSizeUnit(1);
  QVRef<HMDoc> doc = MakeCanvasDoc(3000, 2000, 1, 300);
  HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
  Fields f(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Canvas Size");
  EXPECT_EQ(f.apply->text(), "Apply");
  // 3000 pixels at 300 per inch are 10 inches; 2000 pixels are 6.666..., shown with two decimals
  // as 6.67.
  EXPECT_EQ(f.width->text(), "10");
  EXPECT_EQ(f.height->text(), "6.67");
  EXPECT_EQ(f.resolution->text(), "300");
  EXPECT_EQ(f.widthUnit->sizeUnit(), 1);
  EXPECT_EQ(f.heightUnit->sizeUnit(), 1);
  EXPECT_TRUE(f.lock->isChecked());
  EXPECT_FALSE(f.apply->isEnabled());
  EXPECT_EQ(dialog.mResolution, 300);
  EXPECT_EQ(dialog.mDensityUnit, 1);

  Fields::type(f.width, "20");
  // 20 inches at 300 per inch are 6000 pixels. The locked 3:2 proportion makes the height 4000
  // pixels, which is 13.33 inches.
  EXPECT_EQ(dialog.canvasSize().width, 6000);
  EXPECT_EQ(dialog.canvasSize().height, 4000);
  EXPECT_EQ(f.height->text(), "13.33");
  EXPECT_TRUE(f.apply->isEnabled());
  // Back to the start: nothing to apply.
  Fields::type(f.width, "10");
  // The height comes back exactly. Worked out from the rounded text it would be 6.67 * 300 = 2001,
  // so the size must not be derived from what the field shows.
  EXPECT_EQ(dialog.canvasSize().height, 2000);
  EXPECT_FALSE(f.apply->isEnabled());

  // Unlocked, only the width changes.
  f.lock->setChecked(false);
  Fields::type(f.width, "20");
  EXPECT_EQ(dialog.canvasSize().width, 6000);
  // The height stays at the 2000 pixels that the previous edit left.
  EXPECT_EQ(dialog.canvasSize().height, 2000);

  // Reset brings back the document's size and the lock.
  f.reset->click();
  EXPECT_EQ(dialog.canvasSize().width, 3000);
  EXPECT_EQ(dialog.canvasSize().height, 2000);
  EXPECT_TRUE(f.lock->isChecked());
  EXPECT_FALSE(f.apply->isEnabled());
}

TEST_F(CanvasSizeDialog, TabWalksSizeUnitsResolutionAndTheLock) {
  QVRef<HMDoc> doc = MakeCanvasDoc(3000, 2000, 1, 300);
  HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
  dialog.show();
  dialog.activateWindow();
  // Keyboard focus exists only in an active window; without this wait focusWidget() could be null.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Fields(dialog).width->setFocus();
  QStringList order;
  for (int i = 0; i < 7; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // The name is noted before Tab is sent, so the list starts with the width field. If nothing
    // has focus, an empty name is noted and the dialog gets the key, so a broken chain shows as a
    // wrong list and not as a crash.
    order << (focus ? focus->objectName() : QString());
    QTest::keyClick(focus ? focus : &dialog, Qt::Key_Tab);
  }
  EXPECT_EQ(order, QStringList({"mWidthEdit", "mWidthSizeUnitComboBox", "mHeightEdit", "mHeightSizeUnitComboBox",
                                "mResolutionEdit", "mResolutionComboBox", "mLockProportionsCheckbox"}));
}

TEST_F(CanvasSizeDialog, TheResolutionScalesPixelsInInchesAndKeepsThemInPixels) {
  for (int unit : {1, 3}) {
    SCOPED_TRACE(unit);
    HMSettings::sharedInstance()->setCanvasSizeUnit(unit);
    QVRef<HMDoc> doc = MakeCanvasDoc(3000, 2000, 1, 300);
    HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
    Fields f(dialog);
    Fields::type(f.resolution, "150");
    EXPECT_EQ(dialog.mResolution, 150);
    // In inches the 10 by 6.67 inch canvas keeps its printed size, so half the resolution gives
    // half the pixels: 1500 by 1000. In pixels the count is what the user set, and the resolution
    // leaves it alone.
    EXPECT_EQ(dialog.canvasSize().width, unit == 1 ? 1500 : 3000);
    EXPECT_EQ(dialog.canvasSize().height, unit == 1 ? 1000 : 2000);
  }
}

TEST_F(CanvasSizeDialog, PixelsLockedShowTruncatedWidthButRoundTheSize) {
  HMSettings::sharedInstance()->setCanvasSizeUnit(3);
  QVRef<HMDoc> doc = MakeCanvasDoc(3000, 2000, 1, 300);
  HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
  Fields f(dialog);
  EXPECT_EQ(f.width->text(), "3000");
  Fields::type(f.height, "1333");
  // The locked width is 1333 * 3000 / 2000 = 1999.5. The field cuts it to 1999 while the canvas
  // size rounds it to 2000, so text and result differ by one pixel here.
  EXPECT_EQ(f.width->text(), "1999");
  EXPECT_EQ(dialog.canvasSize().width, 2000);
  EXPECT_EQ(dialog.canvasSize().height, 1333);
}

TEST_F(CanvasSizeDialog, PerCentimetreDocumentsAndAStoredUnitThatIsNoUnit) {
  struct Case {
    int stored;
    char shownUnit;
  };
  // 0, 7 and -2 are no units and fall back to 3, pixels; 2 is a valid unit and is kept.
  for (const Case& c : std::vector<Case>{{0, 3}, {7, 3}, {-2, 3}, {2, 2}}) {
    SCOPED_TRACE(c.stored);
    HMSettings::sharedInstance()->setCanvasSizeUnit(c.stored);
    QVRef<HMDoc> doc = MakeCanvasDoc(1181, 1181, 2, 118.11);
    HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
    Fields f(dialog);
    // mResolution is held per inch whatever the document's unit: 118.11 per centimetre is 118.11 *
    // 2.54 = 299.9994 per inch. The field still shows 118.11, in the document's own unit.
    EXPECT_DOUBLE_EQ(dialog.mResolution, 118.11 * 2.54);
    EXPECT_EQ(dialog.mDensityUnit, 2);
    EXPECT_EQ(f.density->densityUnit(), 2);
    EXPECT_EQ(f.resolution->text(), "118.11");
    EXPECT_EQ(f.widthUnit->sizeUnit(), c.shownUnit);
    // 1181 / 118.11 is 9.9992 centimetres, which two decimals show as 10.
    EXPECT_EQ(f.width->text(), c.shownUnit == 3 ? "1181" : "10");
  }
}

TEST_F(CanvasSizeDialog, ApplyStoresTheSizeUnitAndCancelDoesNot) {
  HMSettings::sharedInstance()->setCanvasSizeUnit(3);
  QVRef<HMDoc> doc = MakeCanvasDoc(3000, 2000, 1, 300);
  {
    HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
    Fields f(dialog);
    // The entry is found by its unit value, since its text depends on the language. Changing one
    // unit box moves the other along, and 10 inches become 25.4 centimetres.
    f.widthUnit->setCurrentIndex(f.widthUnit->findData(2));
    EXPECT_EQ(f.heightUnit->sizeUnit(), 2);
    EXPECT_EQ(f.width->text(), "25.4");
    dialog.reject();
  }
  EXPECT_EQ(HMSettings::sharedInstance()->getCanvasSizeUnit(), 3);
  {
    HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
    Fields f(dialog);
    // This time the height's box is changed, to show that the coupling works in both directions.
    f.heightUnit->setCurrentIndex(f.heightUnit->findData(2));
    EXPECT_EQ(f.widthUnit->sizeUnit(), 2);
    dialog.accept();
  }
  EXPECT_EQ(HMSettings::sharedInstance()->getCanvasSizeUnit(), 2);
  // A new dialog on the same document opens with the unit that Apply stored.
  HMCanvasSizeDialog next(nullptr, doc.get(), nullptr);
  EXPECT_EQ(Fields(next).widthUnit->sizeUnit(), 2);
}

TEST_F(CanvasSizeDialog, AGivenRectangleIsTheStartAndTheReference) {
  HMSettings::sharedInstance()->setCanvasSizeUnit(3);
  QVRef<HMDoc> doc = MakeCanvasDoc(3000, 2000, 1, 300);
  // The sides are rounded to whole pixels: 1200.4 becomes 1200 and 800.6 becomes 801. The offset
  // of 10 and 20 does not enter the size.
  const _QVRectF rect{10, 20, 1200.4f, 800.6f};
  HMCanvasSizeDialog dialog(nullptr, doc.get(), &rect);
  Fields f(dialog);
  EXPECT_EQ(dialog.canvasSize().width, 1200);
  EXPECT_EQ(dialog.canvasSize().height, 801);
  // Apply compares with the given rectangle and not with the document's canvas, so an untouched
  // dialog has nothing to apply although 1200 by 801 differs from 3000 by 2000.
  EXPECT_FALSE(f.apply->isEnabled());
  // Reset takes the document's canvas, which differs from the rectangle: Apply is enabled.
  f.reset->click();
  EXPECT_EQ(dialog.canvasSize().width, 3000);
  EXPECT_TRUE(f.apply->isEnabled());
}

TEST_F(CanvasSizeDialog, NoDocumentOrNoResolution) {
  // The dialog can be made without a document: its fields stay empty and initialize() reports
  // 1005.
  HMCanvasSizeDialog none(nullptr, nullptr, nullptr);
  EXPECT_EQ(none.initialize(), 1005);
  EXPECT_TRUE(Fields(none).width->text().isEmpty());
  // A density unit that is neither per inch nor per centimetre starts at 72 per inch.
  HMSettings::sharedInstance()->setCanvasSizeUnit(1);
  // At the fallback of 72 per inch, 720 by 360 pixels show as 10 by 5 inches. A density of 0 must
  // not be divided by.
  QVRef<HMDoc> doc = MakeCanvasDoc(720, 360, 0, 0);
  HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
  Fields f(dialog);
  EXPECT_EQ(dialog.mResolution, 72);
  EXPECT_EQ(dialog.mDensityUnit, 1);
  EXPECT_EQ(f.resolution->text(), "72");
  EXPECT_EQ(f.width->text(), "10");
  EXPECT_EQ(f.height->text(), "5");
}

// The dialog's texts and numbers in the run's language (the German run has the translation
// loaded and German as the default locale).
TEST_F(CanvasSizeDialog, TextsInTheRunsLanguage) {
  using docdialogs::Text;
  // This test stores no size unit, so it checks no width or height value, which would depend on
  // the unit left in the settings.
  QVRef<HMDoc> doc = MakeCanvasDoc(1181, 1181, 2, 118.11);
  HMCanvasSizeDialog dialog(nullptr, doc.get(), nullptr);
  Fields f(dialog);
  EXPECT_EQ(dialog.windowTitle(), Text("Canvas Size", "Arbeitsfläche"));
  EXPECT_EQ(dialog.findChild<QLabel*>("label_0")->text(), Text("Width", "Breite"));
  EXPECT_EQ(dialog.findChild<QLabel*>("label_1")->text(), Text("Height", "Höhe"));
  EXPECT_EQ(dialog.findChild<QLabel*>("label_2")->text(), Text("Resolution", "Auflösung"));
  EXPECT_EQ(f.lock->text(), Text("Lock Proportions", "Proportionen beibehalten"));
  EXPECT_EQ(f.apply->text(), Text("Apply", "Anwenden"));
  EXPECT_EQ(f.widthUnit->itemText(0), Text("inches", "Zoll"));
  EXPECT_EQ(f.density->itemText(0), Text("pixels/inch", "Pixel/Zoll"));
  // The decimal separator follows the default locale: a point in English, a comma in German.
  EXPECT_EQ(f.resolution->text(), Text("118.11", "118,11"));
}

}  // namespace
