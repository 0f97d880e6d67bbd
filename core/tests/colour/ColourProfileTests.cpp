// Colour profiles: the built-in sRGB by its names, standard and named loading from the
// profile folders, listing and importing installed profiles, printer profiles, info
// dictionaries with checked cube data, ICC bytes in and out, and the display profile.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "CBaseCore.h"
#include "Color/CImageColorProfileDesc.h"
#include "Color/ColorProfileStandardFiles.h"
#include "Color/LCMSColorProfile.h"
#include "ColourTestSupport.h"
#include "QVColorProfile.h"
#include "QVProduct.h"
#include "QVUtilsDictionary.h"

// The object is created during static initialisation, before any test runs, and GoogleTest owns
// and deletes it once it is registered, so nothing here frees it. The folders and display profile
// that these tests set belong to the LCMSColorProfile class rather than to one object, so they
// outlast the test that sets them.
static ::testing::Environment* const kHome =
    ::testing::AddGlobalTestEnvironment(new zelktest::HomeEnvironment("zelk-colour"));

namespace {

namespace fs = std::filesystem;

// The result is borrowed: the array returns its stored pointer without adding a reference. Callers
// must not release it, and may use it only while the array still holds it.
CImageColorProfileDesc* DescAt(CFArrayRef array, CFIndex i) {
  return static_cast<CImageColorProfileDesc*>(const_cast<void*>(CFArrayGetValueAtIndex(array, i)));
}

// Each test gets its own empty shared and user profile folders below ZELK_HOME.
class ProfileFolders : public ::testing::Test {
 protected:
  // The static counter numbers the roots within one run: the first fixture test works in folders0,
  // the next in folders1. A profile written by one test is therefore never listed by another, even
  // though the files are not deleted afterwards.
  void SetUp() override {
    static std::atomic<int> counter{0};
    fRoot = zelktest::HomeEnvironment::Path() + "/folders" + std::to_string(counter++);
    fShared = fRoot + "/shared/Profiles";
    fUser = fRoot + "/user/Profiles";
    fs::create_directories(fShared);
    fs::create_directories(fUser);
    CFURLRef shared = FileURL(fShared, true);
    CFURLRef user = FileURL(fUser, true);
    // This has to come before the test body, because listing, named loading and import take the
    // folders from the class, not from arguments.
    LCMSColorProfile::SetColorProfileFolders(shared, user);
    CFRelease(shared);
    CFRelease(user);
  }
  // Clears the class-wide setting, so that a plain ColourProfile test running afterwards does not
  // find this test's folders.
  void TearDown() override { LCMSColorProfile::SetColorProfileFolders(nullptr, nullptr); }

  // Both profile folders lie below fRoot but are not fRoot itself, so a test can put files beside
  // them, as the import test does with "outside", without their being listed.
  std::string fRoot, fShared, fUser;
};

// A null description is allowed: the listing test uses it to get a profile that can only be shown
// by its file name. The device class decides the type a description reports later, such as 1 for
// display or 2 for output.
std::vector<uint8_t> RGBProfile(const wchar_t* description, cmsProfileClassSignature cls = cmsSigDisplayClass) {
  ProfileSpec spec;
  spec.description = description;
  spec.deviceClass = cls;
  return MakeProfileBytes(spec);
}

// A well-formed profile in the wrong colour space. Where it is turned down, the reason is its
// colour space, not damaged bytes.
std::vector<uint8_t> CMYKProfile() {
  ProfileSpec spec;
  spec.cmyk = true;
  spec.deviceClass = cmsSigOutputClass;
  spec.description = L"Some CMYK";
  return MakeProfileBytes(spec);
}

}  // namespace

TEST(ColourProfile, SRGBNamesGiveTheBuiltInProfile) {
  // The four spellings differ in case as well as in form: two are short names, one is a file name
  // and one is the description. Whichever is asked for, the names reported afterwards are the same
  // fixed pair.
  for (CFStringRef name :
       {CFSTR("sRGB"), CFSTR("SRGB BUILT-IN"), CFSTR("srgb profile.icc"), CFSTR("sRGB IEC61966-2.1")}) {
    QVRef<LCMSColorProfile> p(new LCMSColorProfile);
    ASSERT_EQ(0, p->LoadNamed(name)) << Text(name);
    EXPECT_TRUE(p->IsValid());
    CFStringRef display = p->GetDisplayNameCopy();
    EXPECT_EQ("sRGB IEC61966-2.1", Text(display));
    CFRelease(display);
    EXPECT_EQ("sRGB Profile.icc", Text(p->GetICCName()));
    EXPECT_EQ(0x73726762u, p->GetStandardCode());
    // GetData hands out cube data, not ICC bytes, so it is null for a profile that was loaded as
    // ICC.
    EXPECT_EQ(nullptr, p->GetData());
  }
  EXPECT_TRUE(LCMSColorProfile::IsSRGB(CFSTR("SRGB")));
  // The whole name has to match; a name that merely begins with sRGB is an ordinary one.
  EXPECT_FALSE(LCMSColorProfile::IsSRGB(CFSTR("sRGB2")));
  EXPECT_FALSE(LCMSColorProfile::IsSRGB(nullptr));
}

// '1998', 'prop' and 'pp22' without their files (no folders set, or folders without the files):
// built in memory with the bytes start-up writes; once the file is there it is what loads,
// and it has the same bytes.
TEST_F(ProfileFolders, GeneratedStandardProfilesWithoutTheirFilesAreBuiltInMemory) {
  const struct {
    QVColorProfileStandardProfile code;
    const char* file;
  } cases[] = {{kQVColorProfileStandardAdobeRGB1998, "AdobeRGB1998.icc"},
               {kQVColorProfileStandardProPhoto, "ProPhoto.icm"},
               {kQVColorProfileStandardProPhoto22, "ProPhoto(2.2) RGB.icc"}};
  // Null becomes an empty vector, so a failed CreateICCData shows up as a mismatch and does not
  // crash. The data is not released here, which is why the callers below do it.
  auto bytesOf = [](CFDataRef data) {
    return data ? std::vector<uint8_t>(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data))
                : std::vector<uint8_t>();
  };
  // The fixture has already set folders, so the first pass has to clear them explicitly. The order
  // of the passes matters: the second leaves the empty folders set, and
  // WriteMissingStandardProfiles after the loop writes into them.
  for (bool foldersSet : {false, true}) {
    CFURLRef shared = foldersSet ? FileURL(fShared, true) : nullptr;
    CFURLRef user = foldersSet ? FileURL(fUser, true) : nullptr;
    LCMSColorProfile::SetColorProfileFolders(shared, user);
    if (shared) CFRelease(shared);
    if (user) CFRelease(user);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.file << (foldersSet ? ", empty folders" : ", no folders"));
      CFDataRef generated = colorprofile::CreateStandardProfileData(c.code);
      ASSERT_NE(nullptr, generated);
      QVRef<LCMSColorProfile> p(new LCMSColorProfile);
      ASSERT_EQ(0, p->LoadStandard(c.code));
      EXPECT_TRUE(p->IsValid());
      EXPECT_EQ(c.code, p->GetStandardCode());
      EXPECT_EQ(c.file, Text(p->GetICCName()));
      CFDataRef icc = p->CreateICCData();
      EXPECT_EQ(bytesOf(generated), bytesOf(icc));
      if (icc) CFRelease(icc);
      CFRelease(generated);
    }
  }
  // With the files written as start-up writes them, the same bytes come from the files.
  ASSERT_EQ(0, colorprofile::WriteMissingStandardProfiles());
  for (const auto& c : cases) {
    ASSERT_TRUE(colorprofile::StandardProfileFileIsPresent(c.code)) << c.file;
    // The expected bytes are read straight from the shared folder, which also proves that the
    // files were written there and not to the user's folder.
    const std::vector<uint8_t> file = zelktest::ReadFile<std::vector<uint8_t>>(fShared + "/" + c.file);
    QVRef<LCMSColorProfile> p(new LCMSColorProfile);
    ASSERT_EQ(0, p->LoadStandard(c.code));
    CFDataRef icc = p->CreateICCData();
    EXPECT_EQ(file, bytesOf(icc)) << c.file;
    if (icc) CFRelease(icc);
  }
}

// The profiles the system builds itself carry a fixed creation date, not the moment of building:
// the same profile has the same bytes at any time, in any process.
TEST(ColourProfile, BuiltStandardProfilesHaveAFixedDate) {
  // An ICC date is six 16-bit numbers, high byte first: year, month, day, hours, minutes, seconds.
  // 0x07EA is 7 * 256 + 234 = 2026, followed by month 1, day 1 and three zeros.
  const uint8_t kDate[12] = {0x07, 0xEA, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};  // 2026-01-01 00:00:00
  for (QVColorProfileStandardProfile code : {kQVColorProfileStandardSRGB, kQVColorProfileStandardAdobeRGB1998,
                                             kQVColorProfileStandardProPhoto, kQVColorProfileStandardProPhoto22}) {
    SCOPED_TRACE(code);
    QVRef<LCMSColorProfile> p(new LCMSColorProfile);
    ASSERT_EQ(0, p->LoadStandard(code));
    CFDataRef icc = p->CreateICCData();
    ASSERT_NE(nullptr, icc);
    // The ICC header is 128 bytes long, so this check guarantees that the twelve date bytes at
    // offset 24 exist before they are compared.
    ASSERT_GE(CFDataGetLength(icc), 128);
    EXPECT_EQ(0, std::memcmp(CFDataGetBytePtr(icc) + 24, kDate, sizeof kDate));
    CFRelease(icc);
  }
}

TEST(ColourProfile, NamesThatCouldLeaveTheFolderAreRefused) {
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  // These names hold a separator, a parent step or nothing at all. The answer 1005 concerns the
  // name itself; an acceptable name that cannot be looked up for want of folders gives 1001, as
  // the next test shows.
  for (CFStringRef name :
       {CFSTR("../sRGB Profile.icc"), CFSTR("sub/x.icc"), CFSTR("C:\\x.icc"), CFSTR(".."), CFSTR("")})
    EXPECT_EQ(1005, p->LoadNamed(name)) << Text(name);
  EXPECT_EQ(1005, p->LoadNamed(nullptr));
}

TEST(ColourProfile, WithoutFoldersNamedLoadingAndListingAnswer1001) {
  // Cleared here rather than assumed, so the result does not depend on which tests ran before.
  LCMSColorProfile::SetColorProfileFolders(nullptr, nullptr);
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  EXPECT_EQ(1001, p->LoadNamed(CFSTR("Other.icc")));
  CFArrayRef list = nullptr;
  EXPECT_EQ(1001, LCMSColorProfile::GetICCProfilesCopy(&list));
  ASSERT_NE(nullptr, list);  // handed out also on failure
  EXPECT_EQ(0, CFArrayGetCount(list));
  CFRelease(list);
  EXPECT_EQ(1005, LCMSColorProfile::Initialize(nullptr));
}

TEST(ColourProfile, InitializeFindsTheProfilesFoldersOfTheFamily) {
  QVProductRef product = QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr);
  ASSERT_NE(nullptr, product);
  ASSERT_EQ(0, LCMSColorProfile::Initialize(product));
  CFURLRef factory = nullptr, user = nullptr;
  // Both URLs come from a Copy function, so this test owns them and releases them at its end.
  LCMSColorProfile::CopyColorProfileFolders(&factory, &user);
  ASSERT_NE(nullptr, factory);
  ASSERT_NE(nullptr, user);
  // CFURLCopyFileSystemPath returns a string the caller owns; the lambda converts it and then
  // releases it, so callers keep only a std::string.
  auto pathOf = [](CFURLRef url) {
    CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    const std::string text = Text(path);
    if (path) CFRelease(path);
    return text;
  };
  const std::string shared = pathOf(factory);
  const std::string own = pathOf(user);
  EXPECT_NE(shared, own);
  for (const std::string& path : {shared, own}) {
    // With start position 0, rfind can match only at the beginning, so a result of 0 means that
    // the path starts with the test home.
    EXPECT_EQ(0u, path.rfind(zelktest::HomeEnvironment::Path(), 0)) << path;  // under ZELK_HOME
    // The expected ending has 20 characters: 11 for "Common 2023", one slash and 8 for "Profiles".
    EXPECT_EQ("Common 2023/Profiles", path.substr(path.size() - 20)) << path;
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path())) << path;  // the family folder is made
  }
  WriteFile(own + "/Family.icc", RGBProfile(L"Family profile"));
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  EXPECT_EQ(0, p->LoadNamed(CFSTR("Family.icc")));
  CFRelease(factory);
  CFRelease(user);
  // This test does not use the fixture, so no TearDown undoes what Initialize set.
  LCMSColorProfile::SetColorProfileFolders(nullptr, nullptr);
}

// A missing file is built in memory (GeneratedStandardProfilesWithoutTheirFilesAreBuiltInMemory);
// a file that is there but cannot be read is a failure.
TEST_F(ProfileFolders, UnreadableStandardFileIsLoggedAnd1003) {
  // The file exists under the right name but holds 200 equal bytes, which are no profile. Its
  // presence is what rules out the copy built in memory.
  WriteFile(fShared + "/ProPhoto(2.2) RGB.icc", std::vector<uint8_t>(200, 0x5A));
  // The capture has to exist before the load, or the message counted below would be missed.
  LogCapture log;
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  EXPECT_EQ(1003, p->LoadStandard(0x70703232));  // 'pp22'
  EXPECT_EQ(1, log.Count("Can't find color profile: ProPhoto(2.2) RGB.icc."));
  EXPECT_FALSE(p->IsValid());
  // Two kinds of failure are kept apart: 1003 for a standard profile whose file cannot be read,
  // 1001 for a code that names no loadable standard.
  EXPECT_EQ(1001, p->LoadStandard(0x64697370));  // 'disp' is not a loadable standard
  EXPECT_EQ(1001, p->LoadStandard(42));
}

TEST_F(ProfileFolders, StandardAndNamedProfilesComeFromTheFoldersSharedFirst) {
  // The file lies only in the user folder, so the load has to go on past the shared one. Its
  // description differs from the standard name on purpose: the name expected below is the fixed
  // one for the code, not the text in the file.
  WriteFile(fUser + "/AdobeRGB1998.icc", RGBProfile(L"Generated wide gamut"));
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  ASSERT_EQ(0, p->LoadStandard(0x31393938));  // '1998'
  CFStringRef display = p->GetDisplayNameCopy();
  EXPECT_EQ("Adobe RGB (1998)", Text(display));
  CFRelease(display);
  EXPECT_EQ("AdobeRGB1998.icc", Text(p->GetICCName()));
  EXPECT_EQ(0x31393938u, p->GetStandardCode());

  // The same file name in both folders, with different descriptions, so the display name tells
  // which copy was opened.
  WriteFile(fShared + "/Mine.icc", RGBProfile(L"Shared copy"));
  WriteFile(fUser + "/Mine.icc", RGBProfile(L"User copy"));
  QVRef<LCMSColorProfile> named(new LCMSColorProfile);
  ASSERT_EQ(0, named->LoadNamed(CFSTR("Mine.icc")));
  display = named->GetDisplayNameCopy();
  EXPECT_EQ("Shared copy", Text(display));
  CFRelease(display);
  EXPECT_EQ("Mine.icc", Text(named->GetICCName()));
  // Zero marks a profile that is not one of the standard ones. CreateCopy depends on this
  // difference: it copies a standard profile by code and any other by its bytes.
  EXPECT_EQ(0u, named->GetStandardCode());

  // By the name the profile lists show (its description), as a proof or export chooses it; a
  // name neither file nor description is refused.
  WriteFile(fUser + "/narrow-gamut.icc", RGBProfile(L"Narrow Gamut Proof"));
  QVRef<LCMSColorProfile> described(new LCMSColorProfile);
  ASSERT_EQ(0, described->LoadNamed(CFSTR("Narrow Gamut Proof")));
  display = described->GetDisplayNameCopy();
  EXPECT_EQ("Narrow Gamut Proof", Text(display));
  CFRelease(display);
  QVRef<LCMSColorProfile> unknown(new LCMSColorProfile);
  EXPECT_NE(0, unknown->LoadNamed(CFSTR("No Such Proof")));
}

TEST_F(ProfileFolders, ListingKeepsRGBProfilesWithIccNames) {
  // Of the five files two are kept. The capital extension counts as a profile name; Ink.icc drops
  // out for its colour space, notes.txt for its extension and broken.icc because three bytes
  // cannot be opened.
  WriteFile(fShared + "/Display.ICM", RGBProfile(L"Studio Display", cmsSigDisplayClass));
  WriteFile(fShared + "/Ink.icc", CMYKProfile());
  WriteFile(fShared + "/notes.txt", {1, 2, 3});
  WriteFile(fShared + "/broken.icc", {1, 2, 3});
  WriteFile(fUser + "/NoDescription.icc", RGBProfile(nullptr, cmsSigInputClass));
  CFArrayRef list = nullptr;
  ASSERT_EQ(0, LCMSColorProfile::GetICCProfilesCopy(&list));
  ASSERT_EQ(2, CFArrayGetCount(list));
  // Index 0 is the file from the shared folder and index 1 the one from the user folder, so these
  // checks also pin the order of the search.
  CImageColorProfileDesc* display = DescAt(list, 0);
  EXPECT_EQ("Studio Display", Text(display->GetDisplayName()));
  EXPECT_EQ("Display.ICM", Text(display->GetName()));
  EXPECT_EQ(fShared + "/Display.ICM", Text(display->GetPath()));
  EXPECT_EQ(1, display->GetType());
  CImageColorProfileDesc* scanner = DescAt(list, 1);
  // Without a description in the profile, the file name takes its place as the display name.
  EXPECT_EQ("NoDescription.icc", Text(scanner->GetDisplayName()));
  EXPECT_EQ(3, scanner->GetType());
  // The array holds a reference of its own to each description.
  EXPECT_EQ(1, display->RefCount());
  // The two descriptions were borrowed from the list, so neither may be used from here on.
  CFRelease(list);

  // Both look-ups ignore case. They return a reference that belongs to the caller, unlike the
  // pointers taken from the list, so each result is released here.
  CImageColorProfileDesc* byName = LCMSColorProfile::GetColorProfileDescWithNameCopy(CFSTR("display.icm"));
  ASSERT_NE(nullptr, byName);
  EXPECT_EQ("Studio Display", Text(byName->GetDisplayName()));
  byName->Release();
  CImageColorProfileDesc* byDisplay = LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(CFSTR("STUDIO display"));
  ASSERT_NE(nullptr, byDisplay);
  EXPECT_EQ("Display.ICM", Text(byDisplay->GetName()));
  byDisplay->Release();
  // No sRGB file was written to the folders; the built-in profile is found by name all the same.
  CImageColorProfileDesc* srgb = LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(CFSTR("sRGB"));
  ASSERT_NE(nullptr, srgb);
  EXPECT_EQ("sRGB Profile.icc", Text(srgb->GetName()));
  srgb->Release();
  EXPECT_EQ(nullptr, LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(CFSTR("No such profile anywhere 7f3a")));

  // A description of a folder profile loads it.
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  CFURLRef url = FileURL(fShared + "/Display.ICM");
  CImageColorProfileDesc* desc = nullptr;
  ASSERT_EQ(0, LCMSColorProfile::MakeDescFromPath(url, &desc));
  ASSERT_NE(nullptr, desc);
  EXPECT_EQ(0, p->Load(desc));
  EXPECT_EQ("Display.ICM", Text(p->GetICCName()));
  desc->Release();
  CFRelease(url);
}

TEST_F(ProfileFolders, AFolderOfCMYKProfilesListsAsSRGB) {
  WriteFile(fShared + "/Ink.icc", CMYKProfile());
  CFArrayRef list = nullptr;
  // Folders that hold no usable RGB profile still count as a success, with the built-in sRGB as
  // the single entry. It has no path and type 0, since no file stands behind it. Only missing
  // folders give 1001 and an empty list.
  ASSERT_EQ(0, LCMSColorProfile::GetICCProfilesCopy(&list));
  ASSERT_EQ(1, CFArrayGetCount(list));
  EXPECT_EQ("sRGB Profile.icc", Text(DescAt(list, 0)->GetName()));
  EXPECT_EQ("sRGB IEC61966-2.1", Text(DescAt(list, 0)->GetDisplayName()));
  EXPECT_EQ(nullptr, DescAt(list, 0)->GetPath());
  EXPECT_EQ(0, DescAt(list, 0)->GetType());
  CFRelease(list);
}

TEST_F(ProfileFolders, ImportCopiesIntoTheChosenFolderButNotBuiltInNames) {
  const std::string outside = fRoot + "/outside";
  // The content is a good RGB profile and the name is in lower case, so the refusal below can come
  // only from the name, compared without regard to case.
  WriteFile(outside + "/adobergb1998.icc", RGBProfile(L"Pretender"));
  WriteFile(outside + "/Paper.icc", RGBProfile(L"Paper"));
  CFURLRef pretender = FileURL(outside + "/adobergb1998.icc");
  CFURLRef paper = FileURL(outside + "/Paper.icc");
  CFURLRef missing = FileURL(outside + "/Missing.icc");
  CFURLRef copy = nullptr;

  EXPECT_EQ(1056, LCMSColorProfile::ImportColorProfile(pretender, true, &copy));
  EXPECT_EQ(nullptr, copy);
  EXPECT_FALSE(fs::exists(fUser + "/adobergb1998.icc"));
  EXPECT_EQ(1003, LCMSColorProfile::ImportColorProfile(missing, true, &copy));

  fs::remove_all(fUser);  // the target folder is made when missing
  // The second argument chooses the target: true copies to the user folder, false to the shared
  // one. On success the new file's URL is handed out and the caller releases it.
  ASSERT_EQ(0, LCMSColorProfile::ImportColorProfile(paper, true, &copy));
  ASSERT_NE(nullptr, copy);
  EXPECT_TRUE(fs::exists(fUser + "/Paper.icc"));
  CFRelease(copy);
  EXPECT_NE(0, LCMSColorProfile::ImportColorProfile(paper, true, &copy));  // an existing copy is not replaced
  ASSERT_EQ(0, LCMSColorProfile::ImportColorProfile(paper, false, &copy));
  EXPECT_TRUE(fs::exists(fShared + "/Paper.icc"));
  CFRelease(copy);

  // The flag starts as the opposite of a refusal, and is set back to true before the missing file,
  // so that a false read afterwards must have been written by the call.
  bool valid = true;
  EXPECT_EQ(0, LCMSColorProfile::IsUserColorProfileValid(paper, &valid));
  EXPECT_TRUE(valid);
  WriteFile(outside + "/Ink.icc", CMYKProfile());
  CFURLRef ink = FileURL(outside + "/Ink.icc");
  // The status only tells whether the question could be answered. A CMYK or missing profile gives
  // status 0 with the flag false; a null URL is the error.
  EXPECT_EQ(0, LCMSColorProfile::IsUserColorProfileValid(ink, &valid));
  EXPECT_FALSE(valid);
  valid = true;
  EXPECT_EQ(0, LCMSColorProfile::IsUserColorProfileValid(missing, &valid));
  EXPECT_FALSE(valid);
  EXPECT_EQ(1005, LCMSColorProfile::IsUserColorProfileValid(nullptr, &valid));
  for (CFURLRef u : {pretender, paper, missing, ink}) CFRelease(u);
}

TEST_F(ProfileFolders, PrinterProfilesComeFromTheUserICCFolderAndLoadByDisplayName) {
  // The system folder may hold printer profiles of its own; only ours are looked for.
  const std::string icc = zelktest::HomeEnvironment::Path() + "/.local/share/icc";
  // The printer profile lies one level down, so it is found only if subfolders are searched too.
  // The display-class profile beside it must not turn up among the printers.
  WriteFile(icc + "/vendor/ZelkTestPrinter.icm", RGBProfile(L"Zelk Test Printer", cmsSigOutputClass));
  WriteFile(icc + "/ZelkTestMonitor.icc", RGBProfile(L"Zelk Test Monitor", cmsSigDisplayClass));
  CFArrayRef printers = nullptr;
  ASSERT_EQ(0, LCMSColorProfile::GetPrinterProfilesCopy(&printers));
  ASSERT_NE(nullptr, printers);
  int found = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(printers); ++i) {
    CImageColorProfileDesc* d = DescAt(printers, i);
    EXPECT_EQ(2, d->GetType());
    EXPECT_NE("Zelk Test Monitor", Text(d->GetDisplayName()));
    if (Text(d->GetDisplayName()) != "Zelk Test Printer") continue;
    ++found;
    EXPECT_EQ(icc + "/vendor/ZelkTestPrinter.icm", Text(d->GetPath()));
    // A printer description uses the full path as its name, whereas a description from the profile
    // folders uses the bare file name.
    EXPECT_EQ(Text(d->GetPath()), Text(d->GetName()));
  }
  EXPECT_EQ(1, found);
  CFRelease(printers);
  EXPECT_EQ(1005, LCMSColorProfile::GetPrinterProfilesCopy(nullptr));

  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  ASSERT_EQ(0, p->LoadNamed(CFSTR("ZELK TEST PRINTER")));
  CFStringRef display = p->GetDisplayNameCopy();
  EXPECT_EQ("Zelk Test Printer", Text(display));
  CFRelease(display);
  CImageColorProfileDesc* desc = LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(CFSTR("zelk test printer"));
  ASSERT_NE(nullptr, desc);
  EXPECT_EQ(2, desc->GetType());
  desc->Release();
  // This folder lies in the test home shared by the whole run, not below fRoot, so without the
  // removal later tests would still find the printer profile.
  fs::remove_all(icc);
}

TEST(ColourProfile, InfoDictionaryCarriesICCBytesOrCheckedCubeData) {
  QVRef<LCMSColorProfile> srgb(new LCMSColorProfile);
  ASSERT_EQ(0, srgb->LoadStandard(0x73726762));
  CFMutableDictionaryRef info = srgb->GetInfoCopy();
  ASSERT_NE(nullptr, info);
  // The dictionary holds either "icc" or "raw" with "grid_size", never both in the cases here; the
  // cube loop below checks the other form.
  EXPECT_TRUE(CFDictionaryContainsKey(info, CFSTR("icc")));
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("raw")));
  QVRef<LCMSColorProfile> loaded(new LCMSColorProfile);
  ASSERT_EQ(0, loaded->Load(info));
  EXPECT_TRUE(loaded->IsValid());
  CFStringRef display = loaded->GetDisplayNameCopy();
  EXPECT_EQ("sRGB IEC61966-2.1", Text(display));  // from the description tag
  CFRelease(display);
  CFRelease(info);

  // Neither key: nothing changes.
  CFMutableDictionaryRef empty = QVUtilsCFDictionaryCreateMutable2();
  // An empty dictionary is no error and does not unload anything: the profile from the previous
  // load stays valid.
  EXPECT_EQ(0, loaded->Load(empty));
  EXPECT_TRUE(loaded->IsValid());
  CFRelease(empty);

  // The data must be exactly grid³ * 12 bytes, with a grid of at least 2. So 2 needs 8 * 12 = 96
  // and 3 needs 27 * 12 = 324; 95 is a byte short and 108 one point too many. A grid of 1 fails
  // although 12 bytes would fit. The huge grids have a product beyond 32 bits, the last even
  // beyond 64, so the size check must not wrap.
  struct Cube {
    int32_t grid;
    CFIndex bytes;
    int expected;
  } cubes[] = {{2, 96, 0},   {3, 324, 0},    {2, 95, 1006},    {2, 108, 1006},        {1, 12, 1006},
               {0, 0, 1006}, {-2, 96, 1006}, {2000, 96, 1006}, {0x7FFFFFFF, 12, 1006}};
  for (const Cube& c : cubes) {
    QVRef<LCMSColorProfile> p(new LCMSColorProfile);
    CFMutableDictionaryRef d = QVUtilsCFDictionaryCreateMutable2();
    std::vector<uint8_t> bytes(static_cast<size_t>(c.bytes), 0);
    CFDataRef raw = CreateData(bytes);
    CFDictionarySetValue(d, CFSTR("raw"), raw);
    QVUtilsCFDictionarySetValueInt(d, CFSTR("grid_size"), c.grid);
    EXPECT_EQ(c.expected, p->Load(d)) << c.grid << " " << c.bytes;
    if (c.expected == 0) {
      ASSERT_NE(nullptr, p->GetData());
      EXPECT_EQ(c.bytes, CFDataGetLength(p->GetData()));
      EXPECT_EQ(c.grid, p->GetGridSize());
      CFMutableDictionaryRef out = p->GetInfoCopy();
      EXPECT_TRUE(CFDictionaryContainsKey(out, CFSTR("raw")));
      EXPECT_EQ(c.grid, QVUtilsCFDictionaryGetValueInt(out, CFSTR("grid_size")));
      EXPECT_FALSE(CFDictionaryContainsKey(out, CFSTR("icc")));
      CFRelease(out);
    } else {
      EXPECT_EQ(nullptr, p->GetData());
      // A refused cube leaves no trace: there is no data, and the grid size is still the 32 a new
      // profile starts with.
      EXPECT_EQ(32, p->GetGridSize());
    }
    CFRelease(raw);
    CFRelease(d);
  }
}

TEST(ColourProfile, ICCBytesInAndOut) {
  QVRef<LCMSColorProfile> p(new LCMSColorProfile);
  EXPECT_EQ(1005, p->SetICCData(nullptr));
  const std::vector<uint8_t> good = RGBProfile(L"Round Trip");
  std::vector<uint8_t> unsigned_ = good;
  // Offset 36 of the ICC header holds the signature. The rest of the profile is intact, so this
  // one byte is the reason for the refusal.
  unsigned_[36] = 'x';  // no "acsp" signature
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{1, 2, 3}, unsigned_}) {
    // A good profile is loaded first on each pass, so the checks below show that failing bytes
    // also discard what was open, including its standard code.
    ASSERT_EQ(0, p->LoadStandard(0x73726762));
    CFDataRef data = CreateData(bad);
    EXPECT_EQ(1003, p->SetICCData(data));
    EXPECT_FALSE(p->IsValid());
    EXPECT_EQ(0u, p->GetStandardCode());
    CFRelease(data);
  }
  EXPECT_EQ(nullptr, p->CreateICCData());

  CFDataRef data = CreateData(good);
  ASSERT_EQ(0, p->SetICCData(data));
  CFRelease(data);
  CFStringRef display = p->GetDisplayNameCopy();
  EXPECT_EQ("Round Trip", Text(display));
  CFRelease(display);
  CFDataRef out = p->CreateICCData();
  ASSERT_NE(nullptr, out);
  QVRef<LCMSColorProfile> again(new LCMSColorProfile);
  EXPECT_EQ(0, again->SetICCData(out));
  CFRelease(out);

  // Copies: a standard profile by its code, any other by its bytes; nothing open, no copy.
  IImageColorProfile* copy = nullptr;
  ASSERT_EQ(0, again->CreateCopy(&copy));
  ASSERT_NE(nullptr, copy);
  EXPECT_TRUE(copy->IsValid());
  EXPECT_EQ(0u, static_cast<LCMSColorProfile*>(copy)->GetStandardCode());
  copy->Release();
  QVRef<LCMSColorProfile> srgb(new LCMSColorProfile);
  ASSERT_EQ(0, srgb->LoadNamed(CFSTR("sRGB")));
  ASSERT_EQ(0, srgb->CreateCopy(&copy));
  EXPECT_EQ(0x73726762u, static_cast<LCMSColorProfile*>(copy)->GetStandardCode());
  EXPECT_EQ("sRGB Profile.icc", Text(copy->GetICCName()));
  copy->Release();
  QVRef<LCMSColorProfile> empty(new LCMSColorProfile);
  // The odd start value is never dereferenced. It only makes sure that the null found below was
  // written by CreateCopy, which returns 0 even though there was nothing to copy.
  copy = reinterpret_cast<IImageColorProfile*>(1);
  EXPECT_EQ(0, empty->CreateCopy(&copy));
  EXPECT_EQ(nullptr, copy);
}

TEST(ColourProfile, DisplayProfileStaysAlsoWhenItsDataFails) {
  const std::vector<uint8_t> good = RGBProfile(L"Panel");
  CFDataRef data = CreateData(good);
  ASSERT_EQ(0, LCMSColorProfile::SetMonitorICCProfile(data));
  LCMSColorProfile* display = LCMSColorProfile::GetMonitorProfile();
  ASSERT_NE(nullptr, display);
  EXPECT_TRUE(display->IsValid());
  CFRelease(data);
  data = CreateData({9, 9, 9});
  // Bad bytes make the call fail, but the display profile object remains and turns invalid. Users
  // of GetMonitorProfile therefore have to ask IsValid and not rely on a null check.
  EXPECT_EQ(1003, LCMSColorProfile::SetMonitorICCProfile(data));
  ASSERT_NE(nullptr, LCMSColorProfile::GetMonitorProfile());
  EXPECT_FALSE(LCMSColorProfile::GetMonitorProfile()->IsValid());
  EXPECT_EQ(1005, LCMSColorProfile::SetMonitorICCProfile(nullptr));
  CFRelease(data);
}

TEST(ColourProfile, MonitorBytesAreTheHandedOverDisplayProfileWhileItIsUsable) {
  // Unlike the lambda of the same name further up, this one releases its argument. That lets it
  // take the result of a Create call directly, and the data must not be used or released again
  // afterwards.
  auto bytesOf = [](CFDataRef data) {
    std::vector<uint8_t> bytes;
    if (data) bytes.assign(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
    if (data) CFRelease(data);
    return bytes;
  };
  QVRef<LCMSColorProfile> srgb(new LCMSColorProfile);
  ASSERT_EQ(0, srgb->LoadStandard(kQVColorProfileStandardSRGB));
  const std::vector<uint8_t> srgbBytes = bytesOf(srgb->CreateICCData());
  CFDataRef monitor = nullptr;
  // The display profile is shared by the process. If the previous test ran first, it exists but is
  // invalid; sRGB's bytes are the answer both then and when none was ever set.
  ASSERT_EQ(0, QVColorProfileGetMonitorICC(&monitor));
  EXPECT_EQ(bytesOf(monitor), srgbBytes) << "nothing handed over yet";

  CFDataRef panel = CreateData(RGBProfile(L"Panel"));
  ASSERT_EQ(0, QVColorProfileSetMonitorICCProfile(panel));
  CFRelease(panel);
  ASSERT_EQ(0, QVColorProfileGetMonitorICC(&monitor));
  const std::vector<uint8_t> panelBytes = bytesOf(monitor);
  EXPECT_EQ(panelBytes, bytesOf(LCMSColorProfile::GetMonitorProfile()->CreateICCData()));
  EXPECT_NE(panelBytes, srgbBytes);

  CFDataRef broken = CreateData({9, 9, 9});
  EXPECT_EQ(1003, QVColorProfileSetMonitorICCProfile(broken));
  CFRelease(broken);
  ASSERT_EQ(0, QVColorProfileGetMonitorICC(&monitor));
  EXPECT_EQ(bytesOf(monitor), srgbBytes) << "an unusable display profile gives sRGB's bytes";
}

TEST_F(ProfileFolders, SpecialFilesNamedLikeProfilesAreSkippedWithoutWaiting) {
  WriteFile(fShared + "/Display.icc", RGBProfile(L"Studio Display"));
  const std::string fifo = fUser + "/evil.icc";
  // Opening a FIFO for reading normally waits until someone opens it for writing, so a look-up
  // that opened this file by its name alone would hang. The link to /dev/zero is the other trap:
  // reading it never comes to an end.
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  fs::create_symlink(fifo, fUser + "/link.icc");
  fs::create_symlink("/dev/zero", fUser + "/zero.icc");
  fs::create_symlink(fShared + "/Display.icc", fUser + "/linked.icc");  // a link to a real profile is read
  std::atomic<bool> done{false};
  // Starts at a value no listing can give, so a failed call cannot pass for a count. This and the
  // plain int below are written by the thread and read only after join, which makes the access
  // ordered without a lock.
  CFIndex count = -1;
  int named = 0;
  std::thread lookUp([&] {
    CFArrayRef list = nullptr;
    if (LCMSColorProfile::GetICCProfilesCopy(&list) == 0) count = CFArrayGetCount(list);
    if (list) CFRelease(list);
    QVRef<LCMSColorProfile> p(new LCMSColorProfile);
    named = p->LoadNamed(CFSTR("evil.icc"));
    done = true;
  });
  // Waits at most 500 * 10 ms = 5 seconds and stops early once the thread has finished.
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!done) {  // let a reader stuck on the FIFO go before failing
    // With O_NONBLOCK, opening for writing fails at once when nobody reads, so this thread cannot
    // get stuck itself. If a reader is waiting, the open wakes it and the close gives it end of
    // file, so that join can return.
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  lookUp.join();
  EXPECT_TRUE(done.load()) << "a look-up waited on a FIFO";
  // The two entries are Display.icc and linked.icc: a link to a real profile counts as an entry of
  // its own.
  EXPECT_EQ(2, count);
  EXPECT_NE(0, named);
}

TEST_F(ProfileFolders, DamagedStandardProfileFilesAreMadeAgain) {
  // The three files are damaged in different ways: bytes without any profile structure, a sound
  // profile of the wrong colour space, and one cut to 100 bytes, shorter than the 128-byte header.
  // The noise is computed, so it is the same in every run.
  std::vector<uint8_t> noise(3000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  WriteFile(fShared + "/ProPhoto.icm", noise);
  WriteFile(fUser + "/AdobeRGB1998.icc", CMYKProfile());  // opens, but not as an RGB profile
  std::vector<uint8_t> cut = RGBProfile(L"cut");
  cut.resize(100);
  WriteFile(fShared + "/ProPhoto(2.2) RGB.icc", cut);

  ASSERT_EQ(0, colorprofile::WriteMissingStandardProfiles());
  struct Case {
    std::string path;
    QVColorProfileStandardProfile code;
  };
  // The paths are those of the damaged files, so the AdobeRGB1998 copy is expected to be renewed
  // in the user folder, where it was, and the others in the shared one.
  const Case cases[] = {{fShared + "/ProPhoto.icm", 0x70726f70},
                        {fUser + "/AdobeRGB1998.icc", 0x31393938},
                        {fShared + "/ProPhoto(2.2) RGB.icc", 0x70703232}};
  for (const Case& c : cases) {
    CFHolder<CFDataRef> made(colorprofile::CreateStandardProfileData(c.code));
    ASSERT_TRUE(made);
    const std::string bytes = zelktest::ReadFile(c.path);
    ASSERT_EQ(static_cast<CFIndex>(bytes.size()), CFDataGetLength(made.get())) << c.path;
    EXPECT_EQ(0, std::memcmp(bytes.data(), CFDataGetBytePtr(made.get()), 24)) << c.path;
    QVRef<LCMSColorProfile> p(new LCMSColorProfile);
    EXPECT_EQ(0, p->LoadStandard(c.code)) << c.path;
  }
  // Intact copies are left as they are.
  struct stat before {};
  ASSERT_EQ(0, stat((fShared + "/ProPhoto.icm").c_str(), &before));
  ASSERT_EQ(0, colorprofile::WriteMissingStandardProfiles());
  struct stat after {};
  ASSERT_EQ(0, stat((fShared + "/ProPhoto.icm").c_str(), &after));
  // A file replaced by a newly created one would normally have another inode number, so equal
  // numbers show that the second call kept the existing file.
  EXPECT_EQ(before.st_ino, after.st_ino);
}
