// Supported image types: the registry's 53 extensions in its order, the two filter strings,
// the bare patterns, the case-blind test and the path filter made afresh.
#include <gtest/gtest.h>

#include "HMHostConfig.h"
#include "QVImageFormatDesc.h"
#include "QVQtCF.h"
#include "SupportedImageTypes.h"
#include "ZelkTestSupport.h"

namespace {

// The formats in the registry's order; within a format the registry keeps its extensions
// sorted.
const QStringList kExpected = {"jpeg", "jpg", "j2k",  "jp2", "jpc", "jpf",     "jpt",  "psd", "psb", "3fr", "arw",
                               "cap",  "cr2", "cr3",  "crw", "cs1", "cs16",    "cs4",  "dcr", "dcs", "drf", "eip",
                               "erf",  "fff", "gpr",  "iiq", "k25", "kdc",     "mef",  "mos", "mrw", "nef", "nrw",
                               "orf",  "pef", "ptx",  "pxn", "raf", "raw",     "rw2",  "rwl", "sr2", "srf", "srw",
                               "x3f",  "tif", "tiff", "png", "dng", "qvphoto", "heic", "hif", "jls"};

// The host configuration is initialised once, before the first test object exists, and a failure
// there is fatal to the set-up. The home is a member, so a new one is made for each test and goes
// away with it.
class SupportedTypesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  zelktest::TempHome fHome{"zelk-types"};
};

// Flattens the registry's nested arrays, formats outside and extensions inside, so the result
// keeps the order of both levels and any duplicate. Nothing is released, since the Get calls hand
// out borrowed references.
QStringList RegistryExtensions() {
  QStringList list;
  CFArrayRef descs = QVImageFormatGetImageFormatDescs();
  for (CFIndex i = 0; i < CFArrayGetCount(descs); ++i) {
    CFArrayRef extensions = QVImageFormatDescGetExtensions((QVImageFormatDescRef)CFArrayGetValueAtIndex(descs, i));
    for (CFIndex e = 0; e < CFArrayGetCount(extensions); ++e)
      list.append(QVQtCF::toQString(CFArrayGetValueAtIndex(extensions, e)));
  }
  return list;
}

TEST_F(SupportedTypesTest, ExtensionsInTheRegistrysOrder) {
  SupportedImageTypes* types = SupportedImageTypes::instance();
  ASSERT_EQ(types, SupportedImageTypes::instance());
  QStringList patterns;
  for (const QString& extension : kExpected) patterns.append("*." + extension);
  EXPECT_EQ(types->filterList(), patterns);
  // Ties the hand-written list to the registry itself: a format added, dropped or moved there
  // fails here until kExpected follows.
  EXPECT_EQ(RegistryExtensions(), kExpected);
  EXPECT_EQ(types->filterObject().extensions(), kExpected);
}

TEST_F(SupportedTypesTest, FilterStrings) {
  SupportedImageTypes* types = SupportedImageTypes::instance();
  QString all = types->filterString();
  EXPECT_TRUE(all.startsWith("Images (*.jpeg *.jpg *.j2k *.jp2 ")) << all.toStdString();
  // A space follows the last pattern too, before the closing bracket.
  EXPECT_TRUE(all.endsWith("*.heic *.hif *.jls )")) << all.toStdString();
  // Counts the patterns by their "*." prefix; the number is the length of kExpected and must
  // change with it.
  EXPECT_EQ(all.count("*."), 53);

  QString transparent = types->filterStringTransparent();
  EXPECT_EQ(transparent,
            "*.j2k *.jp2 *.jpc *.jpf *.jpt *.psd *.psb *.tif *.tiff *.png *.dng *.qvphoto *.heic *.hif *.jls ");
  EXPECT_FALSE(transparent.contains("*.jpg"));
  // The closing space in the searched text ends the pattern, so a short extension is not found
  // inside a longer one: "*.cs1 " does not match "*.cs16 ". The raw format dng is passed over
  // because the transparent list above does hold it.
  for (const QString& raw : QVQtPathFilter::rawExtensions())
    if (raw != "dng") EXPECT_FALSE(transparent.contains("*." + raw + " ")) << raw.toStdString();
  EXPECT_FALSE(transparent.contains("Images ("));
}

TEST_F(SupportedTypesTest, CaseBlindTestOfBareExtensions) {
  struct Row {
    const char* extension;
    bool want;
  };
  // Letter case is ignored, but the whole bare extension must match: a leading dot, a mere
  // beginning such as "jp" and the empty string are all refused.
  const Row rows[] = {{"NEF", true},  {"nef", true},   {"JpG", true}, {"qvphoto", true}, {"cs16", true},
                      {"gif", false}, {".jpg", false}, {"", false},   {"jp", false}};
  for (const Row& row : rows)
    EXPECT_EQ(SupportedImageTypes::instance()->isSupported(row.extension), row.want) << row.extension;
}

}  // namespace
