// Loads the German translation and makes German the default locale before the first case when
// ZELK_DOCDIALOGS_LANGUAGE is "de"; a translation that does not load fails every case.
#include "DocDialogLanguage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

bool GermanAsked() { return qgetenv("ZELK_DOCDIALOGS_LANGUAGE") == "de"; }

class LanguageEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!GermanAsked()) return;
    fGerman = std::make_unique<QTranslator>();
    ASSERT_TRUE(fGerman->load(QStringLiteral(":/Localization/DovraLayers_de")));
    QCoreApplication::installTranslator(fGerman.get());
    fGermanQt = std::make_unique<QTranslator>();
    if (fGermanQt->load(QStringLiteral(":/Localization/qtbase_de"))) QCoreApplication::installTranslator(fGermanQt.get());
    fPrevious = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  // The translators go while the application object still exists.
  void TearDown() override {
    if (!fGerman) return;
    fGermanQt.reset();
    fGerman.reset();
    QLocale::setDefault(fPrevious);
  }

 private:
  std::unique_ptr<QTranslator> fGerman;
  std::unique_ptr<QTranslator> fGermanQt;
  QLocale fPrevious;
};

// Owned and deleted by the test framework.
[[maybe_unused]] ::testing::Environment* const kLanguageEnvironment =
    ::testing::AddGlobalTestEnvironment(new LanguageEnvironment);

}  // namespace

bool docdialogs::InGerman() { return GermanAsked(); }
