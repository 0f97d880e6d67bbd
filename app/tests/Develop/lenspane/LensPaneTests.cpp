// The lens correction pane over a real edit stack: the manual corrections bound to the tone
// bundle's raw decode, the photo's lens shown and found in the lens database with Auto as one
// step, a maker and lens chosen by hand, a photo that names no lens, the lens styles (the profile
// and the manual corrections alone) and the user's lens override used for the lens from then on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "DevelopPaneTestSupport.h"
#include "PCStackArchive.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneLensCorrection.h"
#include "QVImageFormatOptions.h"
#include "QVLensMgr.h"
#include "QVNDPresetCategory.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "WidgetTestSupport.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoMenu.h"
#include "ZarvoMessageBox.h"

namespace {

// The database's own name for the lens. It differs from the text in the photo's tags, "AF-S DX
// 18-70mm", so finding it shows that a search took place and the tag was not simply copied.
constexpr const char* kMatched = "Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED";

// A small raw whose file names its camera and lens (none: no lens tags).
QString RawWithLens(const QString& name, const QString& lens) {
  // Shared by all tests of the process, so a fixture file is generated once and then used again.
  static QTemporaryDir dir;  // removed when the binary ends
  const QString path = dir.path() + QLatin1Char('/') + name + QStringLiteral(".dng");
  // The name alone decides whether a file is reused. Calling again with the same name and another
  // lens would return the first file, so a new lens needs a new name.
  if (QFile::exists(path)) return path;
  QStringList args{QStringLiteral(DNG_FIXTURE_SCRIPT),
                   QStringLiteral("cfa"),
                   path,
                   QStringLiteral("--size"),
                   QStringLiteral("96x64"),
                   QStringLiteral("--fill"),
                   QStringLiteral("chart"),
                   QStringLiteral("--make"),
                   QStringLiteral("Nikon"),
                   QStringLiteral("--model"),
                   QStringLiteral("D70")};
  // For an empty lens both tags are left out, rather than written with empty text.
  if (!lens.isEmpty())
    args << QStringLiteral("--lens") << lens << QStringLiteral("--lens-make") << QStringLiteral("Nikon");
  // Waits for the script to end, so the file is complete on return. It is an EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"), args), 0);
  return path;
}

// SetUp opens nothing: a test calls open() first, and until then stack, tone and raw are null and
// the pane is empty.
class LensPaneTest : public ::testing::Test {
 protected:
  // A lens chosen by hand asks whether to remember it for the photo's lens: the test answers.
  void SetUp() override {
    // The responder captures this fixture, so TearDown has to remove it before the object is gone.
    // It notes title and text joined by a bar, then gives the answer that holds at the moment of
    // asking.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      asked << record.title + QLatin1Char('|') + record.text;
      return answer;
    });
  }
  void TearDown() override { ZarvoMessageBox::setResponder({}); }
  void open(const QString& lens) {
    // Any lens that is not empty goes to the file named "lens", so all tests that pass one have to
    // pass the same text.
    doc = developtest::OpenForEditing(
        RawWithLens(lens.isEmpty() ? QStringLiteral("nolens") : QStringLiteral("lens"), lens));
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
  // Cancel to begin with, so a lens chosen by hand leaves no style or override behind unless a
  // test sets another answer first.
  QString answer = QStringLiteral("Cancel");
  QStringList asked;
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
  // Fatal, because the loop indexes the bindings by the number of rows.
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
  // Plays a drag by its signals: a value on the way, then the final one. The undo stack gets one
  // step for the two, and 100 is stored as 1.0, not the 0.6 passed on the way.
  emit defringe->valueChanging(60);
  emit defringe->valueChanged(100);
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("RAWDecodeDefringeExStrengthKey")), 1.0f);
  EXPECT_EQ(undo.count(), 1);
}

TEST_F(LensPaneTest, AutoFindsThePhotosLensInTheDatabaseAsOneStep) {
  open(QStringLiteral("AF-S DX 18-70mm"));
  // This text comes from the photo's tags, so it is there before any profile has been chosen.
  EXPECT_EQ(pane->lensInfoText(), "Nikon AF-S DX 18-70mm") << "the make, a space and the model";
  auto* makers = Child<QComboBox>("makeComboBox");
  auto* lenses = Child<QComboBox>("lensComboBox");
  auto* autoButton = Child<QAbstractButton>("autoButton");
  ASSERT_TRUE(makers && lenses && autoButton);
  // A lower bound instead of an exact number, as the makers depend on the database that is
  // installed.
  EXPECT_GT(makers->count(), 10) << "the installed lens database's makers";
  // Nothing is selected, and the placeholder tells why: the photo names a lens, but no profile is
  // set for it yet.
  EXPECT_EQ(makers->currentIndex(), -1);
  EXPECT_EQ(makers->placeholderText(), "No Match");
  EXPECT_TRUE(autoButton->isEnabled());
  EXPECT_TRUE(Child<ZarvoAdvancedWidget>("manualAdvWidget")->isExpanded()) << "no profile yet: the manual section";

  // Written straight to the item, past the pane, so it adds no undo step and the count after the
  // click is Auto's alone.
  raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0.3f);
  autoButton->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(tone->lensMaker(), "Nikon");
  EXPECT_EQ(tone->lensModel(), kMatched);
  // Clearing the manual value belongs to the same step as setting the profile; that is why the
  // single undo below both empties the lens and brings 0.3 back.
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
  // findText() gives -1 for a maker that is not in the list, and setting that index would clear
  // the selection instead of choosing one.
  const int canon = makers->findText(QStringLiteral("Canon"));
  ASSERT_GE(canon, 0);
  makers->setCurrentIndex(canon);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(tone->lensMaker(), "Canon");
  EXPECT_TRUE(tone->lensModel().isEmpty()) << "a maker alone names no lens";
  ASSERT_GT(lenses->count(), 10);
  // The lens list has been filled for the new maker but nothing in it is selected, so picking
  // index 3 below is a real change.
  EXPECT_EQ(lenses->currentIndex(), -1);
  QStringList listed;
  for (int i = 0; i < lenses->count(); ++i) listed << lenses->itemText(i);
  // The list has to equal its own case-insensitively sorted copy. removeDuplicates() returns how
  // many entries it took out, and it runs after the comparison because it alters the list.
  QStringList sorted = listed;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(listed, sorted);
  EXPECT_EQ(listed.removeDuplicates(), 0);
  // Choosing a lens also raises the question about remembering it. The fixture's Cancel leaves the
  // chosen profile in place, so this is still exactly one step.
  lenses->setCurrentIndex(3);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(tone->lensModel(), lenses->itemText(3));
  // Takes back the lens step alone; the maker belongs to the step before it and stays.
  undo.undo();
  EXPECT_TRUE(tone->lensModel().isEmpty());
  EXPECT_EQ(tone->lensMaker(), "Canon");
}

TEST_F(LensPaneTest, APhotoThatNamesNoLensShowsNoInfoAndOffersNoAuto) {
  open(QString());
  EXPECT_EQ(pane->lensInfoText(), "No Info");
  // With no lens named there is nothing to match, so the placeholder is empty here and not "No
  // Match".
  EXPECT_TRUE(Child<QComboBox>("makeComboBox")->placeholderText().isEmpty());
  EXPECT_FALSE(Child<QAbstractButton>("autoButton")->isEnabled());
  EXPECT_TRUE(Child<QComboBox>("makeComboBox")->isEnabled()) << "a maker and lens can still be chosen";
}

}  // namespace

namespace {
// The raw built as the edit module builds it: with or without "ApplyLensCorrectionToRaw", with
// or without settings of its own; the tone bundle's lens profile afterwards.
QString LensOnOpen(const QString& path, bool apply, CFDataRef settings) {
  // Goes through the builder directly, without a pane or an undo stack, so the profile read at the
  // end is the one the document was built with.
  QVCoreStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(path), 0);
  // Set before createDocCtrlr(), since the document is made there and its profile is read straight
  // afterwards.
  builder.applyLensCorrection = apply;
  // With null the call is left out altogether, which stands for a photo that has no settings yet.
  if (settings) builder.setPhotoSettings(settings);
  PCStackDocCtrlr* made = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> doc(made);
  // Joined by a bar, so a document without a profile gives "|", while a document that could not be
  // made gives an empty string. The two cannot be confused in the rows below.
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
  // Receives the archive of the uncorrected document. This test holds the reference and releases
  // it after the last row has used it.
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
  // EXPECT instead of ASSERT, so a failing row neither stops the later ones nor skips the release
  // below. The third row is the telling one: the setting is on, yet the stored settings without a
  // profile win over it.
  for (const auto& r : rows) EXPECT_EQ(LensOnOpen(r.path, r.apply, r.settings), r.profile) << r.what;
  CFRelease(stored);
}

namespace {

// The lens pane with the user's styles in a settings database of the test's own and the lens
// overrides in a file of its own.
class LensStylesTest : public LensPaneTest {
 protected:
  void SetUp() override {
    // The service is one shared instance, so what an earlier test left in it has to go before it
    // is initialized with this test's location.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(Home() + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    // The file's path is the same for the whole binary. It is removed before the manager is
    // pointed at it, because setting the path makes the manager read what is there.
    QFile::remove(OverridesFile());
    QVLensMgr::sharedInstance()->clearOverrides();
    QVLensMgr::sharedInstance()->setOverridesFileForTesting(OverridesFile());
    // gtest calls only the most derived SetUp, so the base one, which installs the message box
    // responder, has to be called by hand.
    LensPaneTest::SetUp();
  }
  void TearDown() override {
    LensPaneTest::TearDown();
    // Dropped here, while the services are still running. Left to the fixture's destructor, the
    // pane would outlive the shutdown below.
    pane = QVRef<QVCoreStackPaneLensCorrection>();
    QVLensMgr::sharedInstance()->clearOverrides();
    QVLensMgr::sharedInstance()->setOverridesFileForTesting(QString());
    // This callback and the style lookup after it are set for the whole process, not for a single
    // document, so they are taken out before the style service goes down.
    QVImageFormatSetLensDataOverrideCB(nullptr);
    QVCoreStackCtrlr::setLensStyleLookup(nullptr);
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  static QString Home() { return QString::fromStdString(widgettest::HomePath()); }
  static QString OverridesFile() {
    static QTemporaryDir dir;  // removed when the binary ends
    return dir.path() + QStringLiteral("/LensOverrides.json");
  }
  // Chooses the maker and the lens at the index by hand (two steps).
  void choose(const QString& maker, int lens) {
    auto* makers = Child<QComboBox>("makeComboBox");
    // The maker comes first because choosing it refills the lens list; the lens index counts
    // within that maker's lenses. The lens choice then raises the question, which gets the current
    // answer.
    makers->setCurrentIndex(makers->findText(maker));
    Child<QComboBox>("lensComboBox")->setCurrentIndex(lens);
  }
  // The user's styles of the lens kind, by name.
  QStringList userStyles() {
    QVNDPresetCategory* category = nullptr;
    // The category is handed out with a reference, which is released as soon as the styles have
    // been listed.
    EXPECT_EQ(QVNDService::sharedInstance()->getCategoryCopy(3, QStringLiteral("lens_correction"), QString(), category),
              0);
    if (!category) return {};
    QList<QVNDPresetWrapper*> styles;
    QVNDService::sharedInstance()->presetsByCategoryCopy(category, true, styles);
    category->Release();
    QStringList names;
    for (QVNDPresetWrapper* style : styles) {
      // Built-in styles are left out of the names, but each wrapper in the list carries a
      // reference and is released whether or not it is named.
      if (!style->factory()) names << style->name();
      style->Release();
    }
    return names;
  }
  QAction* menuEntry(const QString& id) {
    // Fills the menu anew before searching, so a style created a moment ago is found and its check
    // mark is current. An unknown id gives null.
    pane->initStylesMenu(pane->stylesMenu());
    for (QAction* action : pane->stylesMenu()->actions())
      if (action->data().toString() == id) return action;
    return nullptr;
  }
};

TEST_F(LensStylesTest, ALensStyleHoldsTheProfileAndTheManualCorrectionsAloneAndLoadsAsOneStep) {
  open(QStringLiteral("AF-S DX 18-70mm"));
  EXPECT_EQ(pane->styleText(), "Default");
  choose(QStringLiteral("Canon"), 3);
  const QString lens = tone->lensModel();
  ASSERT_FALSE(lens.isEmpty());
  // These two go straight to the item and so stand apart from the undo steps that choose() made.
  raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0.25f);
  raw->setParamFloat(CFSTR("RAWDecodeVignetteKey"), -0.5f);
  QString id;
  // Stores the current lens settings as a style and also makes it the bundle's lens style, as the
  // id check below shows.
  ASSERT_EQ(pane->createStyle(QStringLiteral("Canon wide"), id), 0);
  EXPECT_EQ(tone->lensStyleID(), id);
  EXPECT_TRUE(tone->presetStyleID().isEmpty()) << "the tone pane's own style stays apart";
  EXPECT_EQ(pane->styleText(), "Canon wide");

  // The style's data: the profile and the four corrections, nothing of the tone.
  QVNDPresetWrapper* style = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(id, style), 0);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
  style->Release();
  CFDictionaryRef root = nullptr;
  ASSERT_EQ(PCStackArchive::readXMLDictionary(data.get(), 1 << 20, root, nullptr), 0);
  // Takes over the dictionary, so it is released at the end of the test, also when a fatal check
  // leaves early.
  QVQtCF::Ref<CFDictionaryRef> held(root);
  EXPECT_EQ(CFDictionaryGetCount(root), 7) << "LensMaker, LensModel, the four keys and Version";
  QVLensStyleSettings read;
  ASSERT_TRUE(QVLensMgr::readStyleSettings(root, read));
  EXPECT_EQ(read.maker, "Canon");
  EXPECT_EQ(read.model, lens);
  // The manual values follow the order of the pane's table: index 0 is the distortion and index 2
  // the vignette amount.
  EXPECT_FLOAT_EQ(read.manual[0], 0.25f);
  EXPECT_FLOAT_EQ(read.manual[2], -0.5f);

  // Changed afterwards: the style shows modified; loading it puts the lens part back alone.
  choose(QStringLiteral("Nikon"), 0);
  raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0);
  // The exposure lives in the same item as the lens corrections. Loading a style therefore has to
  // write its own keys and cannot replace the item's values wholesale.
  raw->setParamFloat(CFSTR("ToneEnhancerExposure"), 0.7f);
  // The writes above went past the pane, so it has to be told to read the settings again before
  // its style text can show the asterisk.
  pane->reload();
  EXPECT_EQ(pane->styleText(), "Canon wide*");
  const int before = undo.count();
  QAction* entry = menuEntry(id);
  ASSERT_NE(entry, nullptr);
  // A modified style is still the selected one, and choosing it again is what restores it.
  EXPECT_TRUE(entry->isChecked());
  // Emits the menu's signal directly, so the pane's handler runs without a popup being opened.
  emit pane->stylesMenu()->triggered(entry);
  EXPECT_EQ(undo.count(), before + 1);
  EXPECT_EQ(tone->lensMaker(), "Canon");
  EXPECT_EQ(tone->lensModel(), lens);
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("RAWDecodeDistortionKey")), 0.25f);
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("ToneEnhancerExposure")), 0.7f) << "the tone is no part of a lens style";
  EXPECT_EQ(pane->styleText(), "Canon wide");
  EXPECT_EQ(Child<QComboBox>("lensComboBox")->currentText(), lens);
  // One undo takes back maker, lens and manual values together, to the state just before the style
  // was loaded: Nikon and a distortion of 0.
  undo.undo();
  EXPECT_EQ(tone->lensMaker(), "Nikon");
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("RAWDecodeDistortionKey")), 0.0f);
}

TEST_F(LensStylesTest, ALensChosenByHandCanBeRememberedForThePhotosOfThatLens) {
  open(QStringLiteral("AF-S DX 18-70mm"));
  // A maker alone asks nothing; a lens asks, and Cancel remembers nothing.
  auto* makers = Child<QComboBox>("makeComboBox");
  makers->setCurrentIndex(makers->findText(QStringLiteral("Canon")));
  EXPECT_TRUE(asked.isEmpty());
  Child<QComboBox>("lensComboBox")->setCurrentIndex(3);
  const QString first = tone->lensModel();
  ASSERT_EQ(asked.size(), 1);
  // The responder's form, title and text joined by a bar. The profile in the question is the one
  // just chosen, not the photo's own lens.
  EXPECT_EQ(asked[0], QStringLiteral("Always Use This Profile|Would you like to automatically use the profile: ") +
                          QVLensMgr::createDisplayName(QStringLiteral("Canon"), first) +
                          QStringLiteral(" with this lens?"));
  EXPECT_TRUE(userStyles().isEmpty());
  EXPECT_TRUE(QVLensMgr::sharedInstance()->overrideStyleIDWithLens("Nikon", "AF-S DX 18-70mm").isEmpty());

  // OK: a style named after the photo's lens, remembered for that lens and kept in the file.
  answer = QStringLiteral("OK");
  // Set before the lens is chosen, because the manual values of that moment are remembered with
  // the profile. The 0.3 turns up again below in the photo opened later and after Auto.
  raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0.3f);
  // Another index than before; choosing the current one again would signal no change and so ask
  // nothing.
  Child<QComboBox>("lensComboBox")->setCurrentIndex(4);
  const QString second = tone->lensModel();
  EXPECT_EQ(userStyles(), QStringList{"Nikon AF-S DX 18-70mm"});
  const QString id = QVLensMgr::sharedInstance()->overrideStyleIDWithLens(" nikon ", "AF-S DX 18-70MM");
  EXPECT_FALSE(id.isEmpty()) << "the lens is matched as data, case and outer blanks aside";
  EXPECT_EQ(tone->lensStyleID(), id);
  EXPECT_EQ(pane->styleText(), "Nikon AF-S DX 18-70mm");
  struct stat info = {};
  ASSERT_EQ(stat(QFile::encodeName(OverridesFile()).constData(), &info), 0) << "the overrides are kept in their file";
  // Read and write for the owner and nothing for anyone else. The mask drops the file type bits
  // that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Asked again with another lens: the same style takes the new settings.
  Child<QComboBox>("lensComboBox")->setCurrentIndex(5);
  const QString third = tone->lensModel();
  EXPECT_EQ(userStyles().size(), 1);
  // The id is unchanged, so the existing style was updated in place and no second one was made
  // under the same name.
  EXPECT_EQ(QVLensMgr::sharedInstance()->overrideStyleIDWithLens("Nikon", "AF-S DX 18-70mm"), id);

  // The override reaches a photo of that lens opened later, and Auto; read back from the file.
  QVLensMgr::sharedInstance()->setOverridesFileForTesting(OverridesFile());
  // Gives back the file already made for this lens, so the later document is built from the very
  // photo the override was recorded for.
  const QString path = RawWithLens(QStringLiteral("lens"), QStringLiteral("AF-S DX 18-70mm"));
  QVCoreStackDocBuilder builder;
  ASSERT_EQ(builder.loadDoc(path), 0);
  builder.applyLensCorrection = true;
  PCStackDocCtrlr* made = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> later(made);
  QVCoreStackBundleColorTone* laterTone = later->targetStackCtrlr()->colorToneBundle();
  // The override goes before the database: without it this photo would open with the Nikon
  // profile.
  EXPECT_EQ(laterTone->lensMaker() + QLatin1Char('|') + laterTone->lensModel(), QStringLiteral("Canon|") + third);
  EXPECT_FLOAT_EQ(laterTone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"))
                      ->paramFloat(CFSTR("RAWDecodeDistortionKey")),
                  0.3f);
  EXPECT_EQ(laterTone->lensStyleID(), id) << "the photo shows the style its lens settings came from";
  // Cancel again, or the Sigma lens chosen next would take the place of the remembered one.
  answer = QStringLiteral("Cancel");
  choose(QStringLiteral("Sigma"), 0);
  // Zeroed so that the 0.3 expected after the click can only have come from the override. Without
  // an override Auto leaves this value at 0.
  raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), 0);
  Child<QAbstractButton>("autoButton")->click();
  EXPECT_EQ(tone->lensModel(), third);
  EXPECT_FLOAT_EQ(raw->paramFloat(CFSTR("RAWDecodeDistortionKey")), 0.3f);
  EXPECT_EQ(tone->lensStyleID(), id);

  // The style deleted: the lens is no longer overridden, in memory and in the file.
  ASSERT_TRUE(pane->deleteUserStyle(id));
  // Deleting the style does not by itself promise that the overrides naming it are gone; this call
  // drops those whose style no longer exists.
  pane->forgetOverridesOfDeletedStyles();
  EXPECT_TRUE(QVLensMgr::sharedInstance()->overrideStyleIDWithLens("Nikon", "AF-S DX 18-70mm").isEmpty());
  // Setting the path again makes the manager read the file, so the check that follows is about
  // what was saved and not about what is still in memory.
  QVLensMgr::sharedInstance()->setOverridesFileForTesting(OverridesFile());
  EXPECT_TRUE(QVLensMgr::sharedInstance()->overrideStyleIDWithLens("Nikon", "AF-S DX 18-70mm").isEmpty());
  Q_UNUSED(second);
}

TEST_F(LensStylesTest, TheOverridesFileIsReadWithinItsBounds) {
  const struct {
    const char* what;
    QByteArray text;
    bool kept;
  } rows[] = {
      {"one override",
       R"({"version":1,"overrides":[{"lensMake":"Nikon","lensModel":"X 50mm","styleID":"s1",)"
       R"("maker":"Canon","model":"EF 50mm","manual":[0.5,0,0,0]}]})",
       true},
      {"a value out of range is clamped",
       R"({"version":1,"overrides":[{"lensMake":"Nikon","lensModel":"X 50mm",)"
       R"("styleID":"s1","maker":"Canon","model":"EF 50mm","manual":[7,0,0,0]}]})",
       true},
      {"another version", R"({"version":2,"overrides":[]})", false},
      {"three manual values",
       R"({"version":1,"overrides":[{"lensMake":"Nikon","lensModel":"X 50mm","styleID":"s1",)"
       R"("maker":"Canon","model":"EF 50mm","manual":[0,0,0]}]})",
       false},
      {"no lens model",
       R"({"version":1,"overrides":[{"lensMake":"Nikon","lensModel":"","styleID":"s1",)"
       R"("maker":"Canon","model":"EF 50mm","manual":[0,0,0,0]}]})",
       false},
      {"not JSON", "overrides", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    QFile file(OverridesFile());
    // Truncated, so a shorter text leaves nothing of the previous row behind it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(r.text);
    // Closed before the manager reads the file, otherwise the text could still sit in the write
    // buffer.
    file.close();
    QVLensMgr::sharedInstance()->setOverridesFileForTesting(OverridesFile());
    QVLensStyleSettings settings;
    // A refused file must also leave nothing of the row before it: the first rows load an override
    // for this same lens, yet the later ones have to find none.
    EXPECT_EQ(QVLensMgr::sharedInstance()->overrideSettingsWithLens("Nikon", "X 50mm", settings), r.kept);
    if (r.kept) {
      EXPECT_EQ(settings.model, "EF 50mm");
      // The stored 7 comes back as 1.0, while the plain row keeps its 0.5. The row is recognized
      // by the word "clamped" in its description, so rewording that text changes the expected
      // value.
      EXPECT_FLOAT_EQ(settings.manual[0], std::string(r.what).find("clamped") != std::string::npos ? 1.0f : 0.5f);
    }
  }
  // The maker is put in front unless the model already begins with it, and an empty maker leaves
  // no leading blank. An empty model gives an empty name even when the maker is known.
  const struct {
    QString maker, model, name;
  } names[] = {{"Nikon", "Nikon AF-S 50mm", "Nikon AF-S 50mm"},
               {"Nikon", "AF-S 50mm", "Nikon AF-S 50mm"},
               {"", "AF-S 50mm", "AF-S 50mm"},
               {"Nikon", "", ""}};
  for (const auto& n : names)
    EXPECT_EQ(QVLensMgr::createDisplayName(n.maker, n.model), n.name) << n.model.toStdString();
}

}  // namespace
