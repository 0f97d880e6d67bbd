// The edition configuration: reading the descriptor, what each edition sets, the
// photo-settings key lists and the failures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "QVCoreStatics.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZelkTestSupport.h"

namespace {

// Hands back the initializer's own result, 0 for success and -1 in the failures tested below, so
// callers choose between ASSERT and EXPECT.
int Configure(HMHostConfig& config, const char* descriptor) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString::fromUtf8(descriptor)));
  return config.initializeWithDescriptor(text.get());
}

// A config that failed before its product was known is expected to give an empty key here, see
// FailuresAndWhatIsSetBeforeThem.
QString Key(const HMHostConfig& config) { return QVQtCF::toQString(config.productKey()); }

TEST(Edition, ThisBuildIsTheFullEdition) {
  zelktest::TempHome home("zelk-edition");
  // A descriptor left in the environment would take the place of the built-in one, whose text
  // ResourceReaderReportsAMissingResource checks.
  unsetenv("ZELK_TEST_HOSTCONFIG");
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_EQ(config->initialize(), 0);
  EXPECT_EQ(Key(*config), "Zelk Lumora");
  EXPECT_TRUE(config->pellora());
  EXPECT_EQ(config->editionType(), 3);
  EXPECT_EQ(config->mode(), 0);
  EXPECT_EQ(config->defaultHostPluginID(), "com.tesquali.ktz.browseplugin");
  EXPECT_TRUE(config->mBrowseModuleIncluded);
  // The settings key is a name of its own here and differs from the product key above; for the sky
  // edition the two are equal.
  EXPECT_EQ(QVQtCF::toQString(config->settingsKey()), "Zelk Layers");
  EXPECT_EQ(QVQtCF::toQString(kDovraLayersStr), "Zelk Lumora");
  EXPECT_EQ(HMConstants::currentNDESettingsKey(), "com.tesquali.ktz.processplugin7");
  EXPECT_EQ(PCModel::unsupportedBundlesSource(), config);
}

TEST(Edition, TestBuildsMayNameTheDescriptor) {
  setenv("ZELK_TEST_HOSTCONFIG", "<------,19,03,00,------>", 1);
  HMHostConfig config;
  CFStringRef text = nullptr;
  ASSERT_EQ(config.readHostConfig(text), 0);
  // The caller owns the string that readHostConfig hands out, so the holder takes it over.
  QVQtCF::Ref<CFStringRef> holder(text);
  // The text comes back as written, leading zeros included; reading the numbers is left to the
  // initializer.
  EXPECT_EQ(QVQtCF::toQString(text), "<------,19,03,00,------>");
  ASSERT_EQ(config.initialize(), 0);
  EXPECT_TRUE(config.corvaneStandalone());
  unsetenv("ZELK_TEST_HOSTCONFIG");
}

TEST(Edition, SkyReplacementDescriptor) {
  HMHostConfig config;
  ASSERT_EQ(Configure(config, "<------,19,03,00,------>"), 0);
  EXPECT_EQ(Key(config), "Zelk Corvane AI");
  EXPECT_TRUE(config.corvaneStandalone());
  EXPECT_EQ(config.editionType(), 3);
  EXPECT_EQ(config.mode(), 0);
  EXPECT_EQ(config.defaultHostPluginID(), "com.tesquali.ktz.browselightplugin");
  EXPECT_EQ(QVQtCF::toQString(config.settingsKey()), "Zelk Corvane AI");
  EXPECT_FALSE(config.mBrowseModuleIncluded);
  EXPECT_FALSE(config.mExportInBrowseMenus);
  EXPECT_EQ(config.mProductPluginID, "com.tesquali.ktz.zandrel");
  QHash<QString, QStringList> keys = config.photoSettingsPresetTypes();
  // One list only: the resize list that the full edition also has is absent here.
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(keys.value("com.tesquali.ktz.processplugin"),
            QStringList({"com.tesquali.ktz.zandrel2", "com.tesquali.ktz.zandrel1"}));
  // A static call that is given no config, yet it follows the local one: configuring any object
  // changes state shared by the whole process. The value is the first entry of the key list above.
  EXPECT_EQ(HMConstants::currentNDESettingsKey(), "com.tesquali.ktz.zandrel2");
  EXPECT_EQ(config.productName(), "Zelk Corvane AI 2023");
  EXPECT_EQ(config.productVersion(), "2023");
}

TEST(Edition, FullEditionKeyLists) {
  HMHostConfig config;
  ASSERT_EQ(Configure(config, "<------,1,2,0,------>"), 0);
  EXPECT_EQ(config.defaultHostPluginID(), "com.tesquali.ktz.browseplugin");
  EXPECT_EQ(QVQtCF::toQString(config.settingsKey()), "Zelk Layers");
  EXPECT_TRUE(config.mBrowseModuleIncluded);
  EXPECT_FALSE(config.mLeaveOpenPreference);
  QStringList edit = config.photoSettingsPresetTypes().value("com.tesquali.ktz.processplugin");
  ASSERT_EQ(edit.size(), 22);
  EXPECT_EQ(edit.first(), "com.tesquali.ktz.processplugin7");
  // The list starts with suffix 7 at index 0, and the key without a suffix stands at 6. That fits
  // 7 down to 2 followed by the bare key, with no suffix 1, as checked below.
  EXPECT_EQ(edit.at(6), "com.tesquali.ktz.processplugin");
  EXPECT_EQ(edit.last(), "com.tesquali.ktz.stelvostandalone");
  EXPECT_FALSE(edit.contains("com.tesquali.ktz.processplugin1"));
  // Unlike the list above, this one does have a key with suffix 1.
  EXPECT_EQ(config.photoSettingsPresetTypes().value("com.tesquali.ktz.resize"),
            QStringList({"com.tesquali.ktz.resize1", "com.tesquali.ktz.resize"}));
  EXPECT_FALSE(config.pelloraBasic());
}

TEST(Edition, StartModulesAndFlagsByProduct) {
  struct Case {
    const char* descriptor;
    const char* start;
    bool browse, exportMenus, conduitChoice, leaveOpen;
  };
  // Product 9 is the only one here with the browse module, although the capability table puts it
  // in the last column, where supportsBrowse is false. Products 16 and 20 show that export in the
  // browse menus does not depend on that module.
  const Case cases[] = {
      {"<------,2,3,0,------>", "com.tesquali.ktz.dovralayersplugin", false, false, true, true},
      {"<------,7,3,0,------>", "com.tesquali.ktz.browselightplugin", false, false, true, true},
      {"<------,9,3,0,------>", "com.tesquali.ktz.browseplugin", true, true, false, false},
      {"<------,10,3,0,------>", "com.tesquali.ktz.browselightplugin", false, false, true, true},
      {"<------,13,3,0,------>", "com.tesquali.ktz.browselightplugin", false, false, true, true},
      {"<------,16,3,0,------>", "com.tesquali.ktz.browselightplugin", false, true, true, true},
      {"<------,20,3,0,------>", "com.tesquali.ktz.browselightplugin", false, true, false, true},
  };
  for (const Case& c : cases) {
    HMHostConfig config;
    ASSERT_EQ(Configure(config, c.descriptor), 0) << c.descriptor;
    EXPECT_EQ(config.defaultHostPluginID(), c.start) << c.descriptor;
    EXPECT_EQ(config.mBrowseModuleIncluded, c.browse) << c.descriptor;
    EXPECT_EQ(config.mExportInBrowseMenus, c.exportMenus) << c.descriptor;
    EXPECT_EQ(config.mConduitFormatChoice, c.conduitChoice) << c.descriptor;
    EXPECT_EQ(config.mLeaveOpenPreference, c.leaveOpen) << c.descriptor;
    for (bool permission : config.mLanguagePermissions) EXPECT_TRUE(permission) << c.descriptor;
  }
}

TEST(Edition, FailuresAndWhatIsSetBeforeThem) {
  struct Case {
    const char* descriptor;
    int result;
    const char* key;  // product key set before the failure, "" for none
  };
  // The first two rows have one number too few and one too many, the next two an unknown product
  // and one that is not a number. The last two name a valid product with a type or mode that is
  // refused, so the product key is already set when they fail.
  const Case cases[] = {
      {"<------,19,03,------>", -1, ""},
      {"<------,19,03,00,00,------>", -1, ""},
      {"<------,99,03,00,------>", -1, ""},
      {"<------,x,03,00,------>", -1, ""},
      // The free effects product has a name but no row in the registry.
      {"<------,11,04,00,------>", -1, ""},
      {"<------,3,4,0,------>", -1, "Zelk Effects"},
      {"<------,19,03,01,------>", -1, "Zelk Corvane AI"},
  };
  for (const Case& c : cases) {
    HMHostConfig config;
    EXPECT_EQ(Configure(config, c.descriptor), c.result) << c.descriptor;
    EXPECT_EQ(Key(config), c.key) << c.descriptor;
    // The key lists stay empty even where the product key was set, so a non-empty list is no
    // leftover of a failed set-up.
    EXPECT_TRUE(config.photoSettingsPresetTypes().isEmpty()) << c.descriptor;
  }
}

TEST(Edition, ModesAndStoreBuild) {
  // Set-up can create folders under the home, as the last check shows, so the test works in a
  // temporary one.
  zelktest::TempHome home("zelk-edition");
  HMHostConfig beta;
  // The space before 19 is deliberate: blanks around a number are accepted, as leading zeros are
  // elsewhere. Mode 2 makes it a beta, which also adds to the product name.
  ASSERT_EQ(Configure(beta, "<------, 19,3,2,------>"), 0);
  EXPECT_TRUE(beta.beta());
  EXPECT_EQ(beta.productName(), "Zelk Corvane AI 2023 Beta");
  HMHostConfig store;
  ASSERT_EQ(Configure(store, "<------,1,1,1,------>"), 0);
  EXPECT_TRUE(store.mStoreBuild);
  EXPECT_FALSE(store.beta());
  EXPECT_TRUE(store.pelloraBasic());
  EXPECT_EQ(store.productName(), "Zelk Lumora 2023");
  // The test creates no folder itself, so this one comes from the calls above.
  EXPECT_TRUE(zelktest::Exists(home.Path() + "/.local/share/zelk-shared/" +
                               QVQtCF::toQString(kQVProductGroupContainer).toStdString()));
}

TEST(Edition, ResourceReaderReportsAMissingResource) {
  // A non-null marker that is never dereferenced; it lets the check below prove that a failed call
  // resets the output to null.
  CFDataRef data = reinterpret_cast<CFDataRef>(1);
  EXPECT_NE(HMUtils::createDataFromResource(":/DovraLayers/Nothing", &data), 0);
  EXPECT_EQ(data, nullptr);
  ASSERT_EQ(HMUtils::createDataFromResource(":/DovraLayers/HostConfig", &data), 0);
  QVQtCF::Ref<CFDataRef> holder(data);
  EXPECT_EQ(QVQtCF::toByteArray(data), QByteArray("<------,01,03,00,------>\n"));
}

TEST(Edition, SamplePhotoIsCopiedOnceAndNeverReplaced) {
  zelktest::TempHome home("zelk-edition");
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_EQ(config->samplePhotoFileName(), "Sample_Photo.CR2");
  std::string pictures = home.Path() + "/Pictures/Zelk Samples";
  // With no sample installed the path is empty, and asking for it must not leave an empty folder
  // behind.
  EXPECT_EQ(config->samplePhotoPath(), QString());
  EXPECT_FALSE(zelktest::Exists(pictures));

  QString extras = QVQtPathUtils::getExtrasFolderPath(true).path();
  zelktest::WriteFile((extras + "/Samples/Sample_Photo.CR2").toStdString(), "raw");
  QString path = config->samplePhotoPath();
  // The copy's name has a space where the installed file has an underscore.
  EXPECT_EQ(path.toStdString(), pictures + "/Sample Photo.CR2");
  // Different content stands in for a user's edit: the second call must return the same path and
  // keep "mine", not bring back "raw".
  zelktest::WriteFile(path.toStdString(), "mine");
  EXPECT_EQ(config->samplePhotoPath(), path);
  EXPECT_EQ(zelktest::ReadFile(path.toStdString()), "mine");
}

}  // namespace
