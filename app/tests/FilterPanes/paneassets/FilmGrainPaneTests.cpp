// The film-grain pane over a film-grain bundle of the effects group: the films of the film-grain
// folder in its combo once ("None" first), the chosen film's file name stored as one step, a name
// that names no film selecting nothing, its amount and size in the filter's ranges, and its style
// buttons applying the program's film-grain styles.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneFilmGrain.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"
#include "ZelkTestSupport.h"

using panetest::Key;

namespace {

// Checks the film-grain pane against the filter item it edits, using a temporary folder of two
// grain pictures. The fixture points the filter at that folder, starts the datastore service in a
// temporary home, puts two film-grain bundles into the effects group and binds the pane to the
// first. Tests change the combo, the slider or a style button and read the filter's parameters
// back, or write a parameter directly and reload the pane. The folder and the service are global
// to the program, so TearDown puts both back.
class FilmGrainPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Coarse.png", "Fine.png"}) {
      QImage grain(8, 8, QImage::Format_Grayscale8);
      for (int i = 0; i < 64; ++i) grain.setPixel(i % 8, i / 8, qRgb(i * 4, 0, 0));
      // The tests look at the file names alone; the combo shows them without their extension.
      ASSERT_TRUE(grain.save(grains.filePath(QString::fromLatin1(name))));
    }
    // Set before the pane is initialized, so its combo lists these two files and not the installed
    // ones.
    QVCoreFilterFilmGrain::setFilmGrainPathForTesting(grains.path());
    // The service is one shared instance, so whatever an earlier test left in it is dropped before
    // it starts on this test's folder.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(QString::fromStdString(home.Path()) + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    QVCoreStackGroup* effects = nullptr;
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    // The second bundle is there for the rebinding check. Both pointers keep the reference they
    // were created with until TearDown.
    for (QVCoreStackBundle** made : {&grain, &other}) {
      ASSERT_EQ(stack->createBundleInstance(QStringLiteral("film_grain"), *made), 0);
      ASSERT_EQ(stack->insertBundleAtIndex(effects, *made, -1), 0);
    }
    pane = QVRef<QVCoreStackPaneFilmGrain>(new QVCoreStackPaneFilmGrain());
    _QVCoreStackPaneParams bind = Params(grain);
    ASSERT_EQ(pane->initialize(bind), 0);
    combo = pane->findChild<ZarvoComboBox*>(QStringLiteral("filmGrainComboBox"));
    ASSERT_NE(combo, nullptr);
  }
  void TearDown() override {
    // The pane is let go before the bundles it is bound to are released.
    pane = QVRef<QVCoreStackPaneFilmGrain>();
    // Either pointer is still null when SetUp stopped early.
    for (QVCoreStackBundle* b : {grain, other})
      if (b) b->Release();
    QVCoreFilterFilmGrain::setFilmGrainPathForTesting({});
    // Shut down while the temporary home with its datastore still exists, then reset so that the
    // next test can initialize it again.
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  _QVCoreStackPaneParams Params(QVCoreStackBundle* bundle) {
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.styleCategoryID = QStringLiteral("film_grain");
    params.styleCategoryName = QStringLiteral("Film Grain");
    return params;
  }
  QVCoreStackItem* Film(QVCoreStackBundle* bundle) const {
    return bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
  }
  QString Name(QVCoreStackBundle* bundle) const {
    return QVQtCF::toQString(Film(bundle)->paramCFString(Key("FilmGrainName")));
  }
  // Writes to the filter item directly, past the pane and the undo stack, so the combo does not
  // follow until reload() is called.
  void SetName(QVCoreStackBundle* bundle, const char* name) const {
    // The Ref owns the created string and releases it at the end of the function.
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString::fromLatin1(name)));
    Film(bundle)->setParamCFString(Key("FilmGrainName"), text.get());
  }
  QStringList Items() const {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }

  // Declared first and so destroyed last, after everything that may use files in it.
  zelktest::TempHome home{"zelk-filmgrainpane"};
  QTemporaryDir grains;
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* grain = nullptr;  // one reference each
  QVCoreStackBundle* other = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneFilmGrain> pane;
  ZarvoComboBox* combo = nullptr;
};

TEST_F(FilmGrainPaneTest, TheFilmsComboStoresTheChosenFilmsFileAsOneStep) {
  EXPECT_EQ(Items(), QStringList({"None", "Coarse", "Fine"}));
  EXPECT_EQ(combo->currentIndex(), 0) << "a new grain is the seeded one: None";
  // The combo shows "Fine", but the stored value is the file name with its extension.
  combo->setCurrentIndex(2);
  EXPECT_EQ(Name(grain), QStringLiteral("Fine.png"));
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  // The seeded grain has an empty name, which is the state the undo returns to.
  EXPECT_EQ(Name(grain), QString());
  // Shown again: a stored file name, a stored text, one that names no film.
  const struct {
    // A full file name and a bare text both find their film, and an empty name means "None". A
    // name that matches nothing gives -1 and does not fall back to "None", so a missing film can
    // be told from no film.
    const char* stored;
    int index;
  } rows[] = {{"Coarse.png", 1}, {"Fine", 2}, {"", 0}, {"Gone.png", -1}};
  for (const auto& r : rows) {
    SetName(grain, r.stored);
    pane->reload();
    EXPECT_EQ(combo->currentIndex(), r.index) << r.stored;
  }
  // Bound again to the other bundle: the films are not listed twice.
  _QVCoreStackPaneParams again = Params(other);
  // The same pane and combo are used again, so a second filling must not append to the first. The
  // index is 0 because this bundle's name was never set, while the first one still holds
  // "Gone.png".
  ASSERT_EQ(pane->reinitialize(again), 0);
  pane->reload();
  EXPECT_EQ(Items(), QStringList({"None", "Coarse", "Fine"}));
  EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(FilmGrainPaneTest, AmountAndSizeFollowTheFilterAndTheStyleButtonsApplyTheProgramsStyles) {
  auto* amount = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("amountSlider"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->slider()->minimum(), 0);
  EXPECT_EQ(amount->slider()->maximum(), 100);
  // The two signals stand for a drag and its end. The slider counts whole percent and the filter
  // stores a fraction, so 60 becomes 0.6.
  emit amount->valueChanging(60);
  emit amount->valueChanged(60);
  EXPECT_FLOAT_EQ(Film(grain)->paramFloat(Key("FilmGrainAmount")), 0.6f);
  ZarvoToolButtonGroup* group = pane->styleButtonGroup();
  ASSERT_NE(group, nullptr);
  QStringList texts;
  for (ZarvoToolButtonItem* button : group->toolButtons()) texts << button->baseText();
  EXPECT_EQ(texts, QStringList({"Subtle", "Moderate", "Strong", "More"}));
  // The slider change above may already have left steps, so the click is counted from here.
  const int before = undo.count();
  // Button 2 is "Strong". It sets the amount and the size together, and both must fall under one
  // step.
  group->toolButtons()[2]->click();
  ASSERT_EQ(undo.count(), before + 1);
  EXPECT_EQ(undo.text(undo.count() - 1), QStringLiteral("Style Strong"));
  EXPECT_FLOAT_EQ(Film(grain)->paramFloat(Key("FilmGrainAmount")), 0.8f);
  EXPECT_FLOAT_EQ(Film(grain)->paramFloat(Key("FilmGrainSize")), 0.6f);
}

}  // namespace
