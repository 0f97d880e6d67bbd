// Colour profile handles: shared standard profiles across threads, standard codes of names
// and profiles, registered profiles, creation by display name and from disk, copies and info
// dictionaries, descriptions, and the rules for null handles.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "Colour2TestSupport.h"

namespace {

// AddRef's answer includes the reference it has just taken, so one is subtracted, and Release puts
// the count back. With three holders AddRef gives 4 and the result is 3. The number is steady only
// while no other thread takes or drops a reference.
int32_t CountOf(QVColorProfileRef profile) {
  IImageColorProfile* p = IImageColorProfile::From(profile);
  const int32_t n = p->AddRef() - 1;
  p->Release();
  return n;
}

}  // namespace

TEST(ColourHandle, ThreadsShareEachStandardProfile) {
  StartColour();
  for (QVColorProfileStandardProfile code : {kSRGB, kAdobe, kProPhoto, kProPhoto22}) {
    Profile first(QVColorProfileCreateStandard(code));
    // Taken while `first` holds its own reference, so the baseline already includes it and the
    // later difference comes from the threads alone.
    const int32_t before = CountOf(first);
    std::vector<QVColorProfileRef> got(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own slot and the vector keeps its size, so no lock is needed. The
    // index is captured by value because the loop goes on changing it.
    for (size_t i = 0; i < got.size(); ++i)
      threads.emplace_back([&, i] { got[i] = QVColorProfileCreateStandard(code); });
    // Joining comes before any slot or count is read; it also ends the threads' use of the
    // captured locals.
    for (std::thread& t : threads) t.join();
    for (QVColorProfileRef p : got) EXPECT_EQ(first.get(), p);
    // Eight creations add eight references to one object: a baseline of 2 would become 10.
    EXPECT_EQ(before + 8, CountOf(first));
    // The slots are raw handles without a Profile owner, so the references counted above are given
    // back by hand.
    for (QVColorProfileRef p : got) QVColorProfileRelease(p);
  }
  EXPECT_EQ(nullptr, QVColorProfileCreateStandard(0x12345678));
}

TEST(ColourHandle, StandardCodes) {
  StartColour();
  struct Case {
    CFStringRef name;
    QVColorProfileStandardProfile code;
  };
  // Case is ignored, but a shared beginning is not enough: "ProPhoto RGB 2" and "Adobe RGB" give
  // 1, the answer for a name that is no standard one.
  const Case cases[] = {
      {CFSTR("sRGB Profile.icc"), kSRGB},
      {CFSTR("SRGB BUILT-IN"), kSRGB},
      {CFSTR("srgb"), kSRGB},
      {CFSTR("sRGB IEC61966-2.1"), kSRGB},
      {CFSTR("adobe rgb (1998)"), kAdobe},
      {CFSTR("AdobeRGB1998.icc"), kAdobe},
      {CFSTR("ProPhoto RGB"), kProPhoto},
      {CFSTR("prophoto.ICM"), kProPhoto},
      {CFSTR("PROPHOTO(2.2) RGB"), kProPhoto22},
      {CFSTR("ProPhoto(2.2) RGB.icc"), kProPhoto22},
      {CFSTR("ProPhoto RGB 2"), 1},
      {CFSTR("Adobe RGB"), 1},
      {CFSTR(""), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, QVColorProfileGetStandardFromName(c.name)) << Text(c.name);
  // Null gives 0, distinct from the 1 of an unknown or empty name.
  EXPECT_EQ(0u, QVColorProfileGetStandardFromName(nullptr));

  EXPECT_EQ(0u, QVColorProfileGetStandard(nullptr));
  Profile empty(QVColorProfileCreate());
  EXPECT_EQ(1u, QVColorProfileGetStandard(empty));
  // The code follows the name alone: this profile has no ICC data set, yet it changes from 1 to
  // the ProPhoto code.
  QVColorProfileSetICCName(empty, CFSTR("ProPhoto.icm"));
  EXPECT_EQ(kProPhoto, QVColorProfileGetStandard(empty));
  Profile disk(QVColorProfileCreateFromDisk(CFSTR("AdobeRGB1998.icc")));
  ASSERT_TRUE(QVColorProfileIsValid(disk));
  EXPECT_EQ(kAdobe, QVColorProfileGetStandard(disk));  // by its name, not its identity
  EXPECT_EQ(nullptr, QVColorProfileCreateFromDisk(CFSTR("Nowhere.icc")));
}

TEST(ColourHandle, SRGBByItsNamesIsTheSharedProfile) {
  StartColour();
  Profile shared(QVColorProfileCreateStandard(kSRGB));
  for (CFStringRef name :
       {CFSTR("sRGB built-in"), CFSTR("SRGB"), CFSTR("sRGB IEC61966-2.1"), CFSTR("srgb profile.icc")}) {
    // Equal addresses show that neither route built a second sRGB object; both wrappers hold a
    // reference to the shared one.
    Profile byName(QVColorProfileCreateFromDisk(name));
    EXPECT_EQ(shared.get(), byName.get()) << Text(name);
    Profile device(QVColorProfileCreateDeviceNamed(name));
    EXPECT_EQ(shared.get(), device.get()) << Text(name);
  }
  // Other names still load their own profile.
  Profile adobe(QVColorProfileCreateFromDisk(CFSTR("AdobeRGB1998.icc")));
  ASSERT_TRUE(QVColorProfileIsValid(adobe));
  EXPECT_NE(shared.get(), adobe.get());
}

TEST(ColourHandle, RegisteredProfilesByDisplayName) {
  StartColour();
  // Two different shared objects, so comparing addresses tells which registration a lookup found.
  Profile first(Standard(kAdobe)), second(Standard(kProPhoto));
  ASSERT_EQ(0, QVColorRegisterProfile(CFSTR("Studio Screen"), first));
  // The same name in another case replaces the earlier entry instead of failing or adding a second
  // one.
  ASSERT_EQ(0, QVColorRegisterProfile(CFSTR("studio screen"), second));
  Profile found(QVColorProfileCreateDeviceNamed(CFSTR("STUDIO SCREEN")));
  EXPECT_EQ(second.get(), found.get());
  // The length 7 is passed explicitly, so both trailing NULs become part of the string. The lookup
  // with the five letters "proof" must still find it.
  const UniChar withNuls[] = {'P', 'r', 'o', 'o', 'f', 0, 0};
  CFStringRef padded = CFStringCreateWithCharacters(nullptr, withNuls, 7);
  ASSERT_EQ(0, QVColorRegisterProfile(padded, first));
  // Released before the lookup, so the registration cannot rely on the caller's reference to the
  // name.
  CFRelease(padded);
  Profile proof(QVColorProfileCreateDeviceNamed(CFSTR("proof")));
  EXPECT_EQ(first.get(), proof.get());
  // Not registered: loaded by file name.
  Profile loaded(QVColorProfileCreateDeviceNamed(CFSTR("ProPhoto.icm")));
  EXPECT_TRUE(QVColorProfileIsValid(loaded));
  // Loading by file name makes an object of its own, even though a shared ProPhoto profile exists.
  EXPECT_NE(second.get(), loaded.get());
  EXPECT_EQ(nullptr, QVColorProfileCreateDeviceNamed(CFSTR("Unknown Device")));
  EXPECT_EQ(1005, QVColorRegisterProfile(nullptr, first));
  EXPECT_EQ(1005, QVColorRegisterProfile(CFSTR("x"), nullptr));
}

TEST(ColourHandle, CreationByDisplayName) {
  StartColour();
  // A non-null start value, so the null seen afterwards must have been written by the call. An
  // unknown name is reported as 0 with a null handle, so callers have to test the handle too.
  QVColorProfileRef out = reinterpret_cast<QVColorProfileRef>(1);
  EXPECT_EQ(0, QVColorProfileCreateWithName(CFSTR("No Such Screen"), &out));
  EXPECT_EQ(nullptr, out);
  Profile adobe(Standard(kAdobe));
  ASSERT_EQ(0, QVColorProfileCreateWithName(CFSTR("Adobe RGB (1998)"), &out));
  // Takes over the reference in `out` before that variable is passed to another call.
  Profile named(out);
  EXPECT_EQ(adobe.get(), named.get());  // a standard name gives the shared profile
  EXPECT_EQ(1005, QVColorProfileCreateWithName(nullptr, &out));

  QVColorProfileDescRef desc = QVColorProfileGetDefaultProfileDescCopy();
  ASSERT_NE(nullptr, desc);
  EXPECT_EQ("sRGB Profile.icc", Text(QVColorProfileDescGetName(desc)));
  EXPECT_EQ("sRGB IEC61966-2.1", Text(QVColorProfileDescGetDisplayName(desc)));
  EXPECT_EQ(nullptr, QVColorProfileGetPathFromDesc(desc));
  Profile named2(QVColorProfileCreate());
  // Of the description's two names it is the file name that becomes the ICC name, not the display
  // name.
  QVColorProfileSetICCNameFromDesc(named2, desc);
  EXPECT_EQ("sRGB Profile.icc", Text(QVColorProfileGetICCName(named2)));
  QVColorProfileDescRelease(desc);
}

TEST(ColourHandle, CopiesInfoAndNullHandles) {
  StartColour();
  Profile adobe(Standard(kAdobe));
  QVColorProfileRef copyRef = nullptr;
  ASSERT_EQ(0, QVColorProfileCreateCopy(adobe, &copyRef));
  Profile copy(copyRef);
  // Unlike creating a standard profile twice, a copy is a separate object.
  EXPECT_NE(adobe.get(), copy.get());
  EXPECT_TRUE(QVColorProfileIsValid(copy));
  CFMutableDictionaryRef info = QVColorProfileGetInfoCopy(copy);
  ASSERT_NE(nullptr, info);
  Profile fromInfo(QVColorProfileCreateWithInfo(info));
  CFRelease(info);
  EXPECT_TRUE(QVColorProfileIsValid(fromInfo));
  // A null dictionary still gives a handle, but one that is not valid; null checks alone do not
  // catch it.
  Profile nothing(QVColorProfileCreateWithInfo(nullptr));
  ASSERT_NE(nullptr, nothing.get());
  EXPECT_FALSE(QVColorProfileIsValid(nothing));

  // Null handles: nothing happens, getters give their neutral value.
  QVColorProfileRetain(nullptr);
  QVColorProfileRelease(nullptr);
  EXPECT_FALSE(QVColorProfileIsValid(nullptr));
  EXPECT_FALSE(QVColorProfileValid(nullptr));
  EXPECT_EQ(nullptr, QVColorProfileGetDisplayNameCopy(nullptr));
  EXPECT_EQ(nullptr, QVColorProfileGetICCName(nullptr));
  EXPECT_EQ(0, QVColorProfileGetGridSize(nullptr));
  EXPECT_EQ(nullptr, QVColorProfileCreateICCData(nullptr));
  // `copyRef` still holds the address owned by `copy`. The refused call clears the variable, which
  // loses nothing because the wrapper keeps the reference.
  EXPECT_EQ(1005, QVColorProfileCreateCopy(nullptr, &copyRef));
  EXPECT_EQ(nullptr, copyRef);
  EXPECT_EQ(1005, QVColorProfileSetICCData(nullptr, nullptr));
  EXPECT_EQ(1005, QVColorProfileGetPrinterProfilesCopy(nullptr));
  bool valid = true;
  EXPECT_EQ(1005, QVColorProfileUserColorProfileValid(nullptr, &valid));
}

TEST(ColourHandle, ImportIntoTheUserFolder) {
  StartColour();
  const std::string dir = std::string(getenv("ZELK_HOME")) + "/import";
  // Both files get the same bytes, so only their names can explain why one is imported and the
  // other refused.
  ProfileSpec spec;
  spec.description = L"Imported screen";
  WriteFile(dir + "/Mine.icc", MakeProfileBytes(spec));
  WriteFile(dir + "/adobergb1998.icc", MakeProfileBytes(spec));
  CFURLRef mine = FileURL(dir + "/Mine.icc");
  QVColorProfileDescRef desc = nullptr;
  ASSERT_EQ(0, QVColorProfileImportUserColorProfile(mine, &desc));
  ASSERT_NE(nullptr, desc);
  EXPECT_EQ("Mine.icc", Text(QVColorProfileDescGetName(desc)));
  EXPECT_EQ("Imported screen", Text(QVColorProfileDescGetDisplayName(desc)));
  EXPECT_EQ(1, QVColorProfileDescGetType(desc));
  EXPECT_TRUE(std::filesystem::exists(Text(QVColorProfileGetPathFromDesc(desc))));
  QVColorProfileDescRelease(desc);
  // Starts as the opposite of the expected answer, so the call has to write it.
  bool valid = false;
  EXPECT_EQ(0, QVColorProfileUserColorProfileValid(mine, &valid));
  EXPECT_TRUE(valid);
  CFRelease(mine);

  CFURLRef builtIn = FileURL(dir + "/adobergb1998.icc");
  // The refused import must overwrite this start value with null. The file name differs from the
  // standard "AdobeRGB1998.icc" only in case, and that is enough for 1056.
  desc = reinterpret_cast<QVColorProfileDescRef>(1);
  EXPECT_EQ(1056, QVColorProfileImportUserColorProfile(builtIn, &desc));
  EXPECT_EQ(nullptr, desc);
  CFRelease(builtIn);
}
