// The lens correction pane over a real edit stack: the manual corrections bound to the tone
// bundle's raw decode, the photo's lens shown and found in the lens database with Auto as one
// step, a maker and lens chosen by hand, and a photo that names no lens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include "DevelopPaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneLensCorrection.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"

namespace {

constexpr const char* kMatched = "Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED";

// A small raw whose file names its camera and lens (none: no lens tags).
QString RawWithLens(const QString& name, const QString& lens) {
  static QTemporaryDir* dir = new QTemporaryDir();  // lives for the binary
  const QString path = dir->path() + QLatin1Char('/') + name + QStringLiteral(".dng");
  if (QFile::exists(path)) return path;
  QStringList args{QStringLiteral(DNG_FIXTURE_SCRIPT), QStringLiteral("cfa"), path, QStringLiteral("--size"),
                   QStringLiteral("96x64"), QStringLiteral("--fill"), QStringLiteral("chart"), QStringLiteral("--make"),
                   QStringLiteral("Nikon"), QStringLiteral("--model"), QStringLiteral("D70")};
  if (!lens.isEmpty()) args << QStringLiteral("--lens") << lens << QStringLiteral("--lens-make") << QStringLiteral("Nikon");
  EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"), args), 0);
  return path;
}

class LensPaneTest : public ::testing::Test {
 protected:
  void open(const QString& lens) {
    doc = developtest::OpenForEditing(RawWithLens(lens.isEmpty() ? QStringLiteral("nolens") : QStringLiteral("lens"), lens));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    raw = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
    pane = developtest::BindPane<QVCoreStackPaneLensCorrection>(tone, stack, &undo);
  }
  template <class W>
  W* Child(const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  QVCoreStackItem* raw = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneLensCorrection> pane;
};

TEST_F(LensPaneTest, TheManualCorrectionsAreBoundToTheToneBundlesRawDecode) {
  open(QStringLiteral("AF-S DX 18-70mm"));
  const struct {
    const char *widget, *key, *caption;
  } rows[] = {{"distortionSlider", "RAWDecodeDistortionKey", "Distortion"},
              {"defringeExSlider", "RAWDecodeDefringeExStrengthKey", "Strength"},
              {"amountSlider", "RAWDecodeVignetteKey", "Amount"},
              {"midpointSlider", "RAWDecodeVignetteMidPointKey", "Midpoint"}};
  const QList<QVCoreStackPaneItemDesc*> bindings = pane->bindings();
  ASSERT_EQ(bindings.size(), qsizetype(std::size(rows)));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const QVCoreStackPaneItemDesc* desc = bindings[qsizetype(i)];
    SCOPED_TRACE(rows[i].widget);
    EXPECT_EQ(desc->widget->objectName(), rows[i].widget);
    EXPECT_EQ(desc->stackItem, raw);
    EXPECT_EQ(QVQtCF::toQString(desc->key), rows[i].key);
    EXPECT_EQ(desc->label ? desc->label->text() : QString(), rows[i].caption);
  }
  EXPECT_EQ(pane->windowTitle(), "Lens Correction");
  // The colour-fringe slider covers the strength 0..1 as 0..100: its end writes 1, one step.
  auto* defringe = Child<ZarvoHSliderEditWidgetBase>("defringeExSlider");
  ASSERT_NE(defringe, nullptr);
  EXPECT_EQ(defringe->minimum(), 0);
  EXPECT_EQ(defringe->maximum(), 100);
  emit defringe->valueChanging(60);
  emit defringe->valueChanged(100);
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("RAWDecodeDefringeExStrengthKey")), 1.0f);
  EXPECT_EQ(undo.count(), 1);
}

TEST_F(LensPaneTest, AutoFindsThePhotosLensInTheDatabaseAsOneStep) {
  open(QStringLiteral("AF-S DX 18-70mm"));
  EXPECT_EQ(pane->lensInfoText(), "Nikon AF-S DX 18-70mm") << "the make, a space and the model";
  auto* makers = Child<QComboBox>("makeComboBox");
  auto* lenses = Child<QComboBox>("lensComboBox");
  auto* autoButton = Child<QAbstractButton>("autoButton");
  ASSERT_TRUE(makers && lenses && autoButton);
  EXPECT_GT(makers->count(), 10) << "the installed lens database's makers";
  EXPECT_EQ(makers->currentIndex(), -1);
  EXPECT_EQ(makers->placeholderText(), "No Match");
  EXPECT_TRUE(autoButton->isEnabled());
  EXPECT_TRUE(Child<ZarvoAdvancedWidget>("manualAdvWidget")->isExpanded()) << "no profile yet: the manual section";

  raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0.3f);
  autoButton->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(tone->lensMaker(), "Nikon");
  EXPECT_EQ(tone->lensModel(), kMatched);
  EXPECT_EQ(raw->paramFloat(CFSTR("RAWDecodeDistortionKey")), 0.0f) << "Auto leaves no manual corrections";
  EXPECT_EQ(makers->currentText(), "Nikon");
  EXPECT_EQ(lenses->currentText(), kMatched);
  EXPECT_FALSE(Child<ZarvoAdvancedWidget>("manualAdvWidget")->isExpanded());
  undo.undo();
  EXPECT_TRUE(tone->lensModel().isEmpty());
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("RAWDecodeDistortionKey")), 0.3f);
  undo.redo();
  EXPECT_EQ(tone->lensModel(), kMatched);
}

TEST_F(LensPaneTest, AMakerAndALensChosenByHandAreAStepEach) {
  open(QStringLiteral("AF-S DX 18-70mm"));
  auto* makers = Child<QComboBox>("makeComboBox");
  auto* lenses = Child<QComboBox>("lensComboBox");
  const int canon = makers->findText(QStringLiteral("Canon"));
  ASSERT_GE(canon, 0);
  makers->setCurrentIndex(canon);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(tone->lensMaker(), "Canon");
  EXPECT_TRUE(tone->lensModel().isEmpty()) << "a maker alone names no lens";
  ASSERT_GT(lenses->count(), 10);
  EXPECT_EQ(lenses->currentIndex(), -1);
  QStringList listed;
  for (int i = 0; i < lenses->count(); ++i) listed << lenses->itemText(i);
  QStringList sorted = listed;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(listed, sorted);
  EXPECT_EQ(listed.removeDuplicates(), 0);
  lenses->setCurrentIndex(3);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(tone->lensModel(), lenses->itemText(3));
  undo.undo();
  EXPECT_TRUE(tone->lensModel().isEmpty());
  EXPECT_EQ(tone->lensMaker(), "Canon");
}

TEST_F(LensPaneTest, APhotoThatNamesNoLensShowsNoInfoAndOffersNoAuto) {
  open(QString());
  EXPECT_EQ(pane->lensInfoText(), "No Info");
  EXPECT_TRUE(Child<QComboBox>("makeComboBox")->placeholderText().isEmpty());
  EXPECT_FALSE(Child<QAbstractButton>("autoButton")->isEnabled());
  EXPECT_TRUE(Child<QComboBox>("makeComboBox")->isEnabled()) << "a maker and lens can still be chosen";
}

}  // namespace

namespace {
// The raw built as the edit module builds it: with or without "ApplyLensCorrectionToRaw", with
// or without settings of its own; the tone bundle's lens profile afterwards.
QString LensOnOpen(const QString& path, bool apply, CFDataRef settings) {
  QVCoreStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(path), 0);
  builder.applyLensCorrection = apply;
  if (settings) builder.setPhotoSettings(settings);
  PCStackDocCtrlr* made = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> doc(made);
  return doc ? doc->targetStackCtrlr()->colorToneBundle()->lensMaker() + QLatin1Char('|') +
                   doc->targetStackCtrlr()->colorToneBundle()->lensModel()
             : QString();
}
}  // namespace

TEST(LensOnOpen, ARawWithoutSettingsOpensCorrectedForItsLensWhenTheSettingSaysSo) {
  const QString lens = RawWithLens(QStringLiteral("lens"), QStringLiteral("AF-S DX 18-70mm"));
  const QString none = RawWithLens(QStringLiteral("nolens"), QString());
  // Settings of the photo's own, made without a profile: they keep choosing none.
  QVCoreStackDocBuilder builder;
  ASSERT_EQ(builder.loadDoc(lens), 0);
  PCStackDocCtrlr* made = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> plain(made);
  CFDataRef stored = nullptr;
  ASSERT_EQ(plain->createArchive(stored), 0);
  const struct {
    const char* what;
    QString path;
    bool apply;
    CFDataRef settings;
    QString profile;
  } rows[] = {
      {"the setting on", lens, true, nullptr, QStringLiteral("Nikon|") + kMatched},
      {"the setting off", lens, false, nullptr, QStringLiteral("|")},
      {"stored settings", lens, true, stored, QStringLiteral("|")},
      {"no lens named", none, true, nullptr, QStringLiteral("|")},
  };
  for (const auto& r : rows) EXPECT_EQ(LensOnOpen(r.path, r.apply, r.settings), r.profile) << r.what;
  CFRelease(stored);
}
