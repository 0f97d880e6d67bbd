// The metadata object's members and typed accessors: retained members, refused values that
// leave the stored one, getters that clear their out-values, lists, codes, dimensions,
// panorama data and the EXIF block loader's header rule.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "DocTestLog.h"
#include "MetaDataTestSupport.h"
#include "QVImage.h"

namespace {

// CFDataCreate copies the bytes, so the source buffer may go away at once, and the caller owns the
// result and has to release it. The length is passed separately because the EXIF blocks below
// contain zero bytes that strlen would stop at.
CFDataRef MakeData(const char* bytes, size_t length) {
  return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes), static_cast<CFIndex>(length));
}

// Follows the packet's reference count through three members that all hold the same data object.
// Creation gives the test one reference and each member that stores the packet adds one; storing
// it twice in the same member still counts once.
TEST(MetaDataObject, MembersAreRetainedAndSettingTheSameValueAgainIsSafe) {
  Meta m;
  CFDataRef packet = MakeData("<x:xmpmeta/>", 12);
  m->SetRawXMP(packet);
  m->SetRawXMP(packet);  // retain first, release second: the value survives
  EXPECT_EQ(CFGetRetainCount(packet), 2);
  EXPECT_EQ(m->GetRawXMP(), packet);
  m->SetXMPForSave(packet);
  m->SetRawIptc(packet);
  // One reference belongs to the test and one each to raw XMP, XMP for save and raw IPTC: 1 + 3 =
  // 4.
  EXPECT_EQ(CFGetRetainCount(packet), 4);
  m->SetRawXMP(nullptr);
  m->SetXMPForSave(nullptr);
  EXPECT_EQ(m->GetRawXMP(), nullptr);
  // Clearing two members gives back two references. The test's own and the raw IPTC member's are
  // left.
  EXPECT_EQ(CFGetRetainCount(packet), 2);
  CFRelease(packet);

  QVImageRef thumbnail = nullptr;
  // An assertion rather than an expectation, since the lines after it need a real image to retain
  // and release.
  ASSERT_EQ(QVImageCreateWithParams(_QVRect{0, 0, 16, 12}, 8, 3, &thumbnail), 0);
  m->SetThumbnail(thumbnail);
  m->SetThumbnail(thumbnail);
  EXPECT_EQ(m->GetThumbnail(), thumbnail);
  QVImageRelease(thumbnail);  // the object's reference keeps it
  EXPECT_EQ(m->GetThumbnail(), thumbnail);
}

// Fills five fields with accepted values, sends each of them values outside its range, and then
// reads all five back. Some stored values sit right at the limit: 86400 is kept while 86401 is
// refused, and camera orientation 8 is kept while 9 is refused.
TEST(MetaDataObject, RefusedValuesLeaveTheStoredOne) {
  // Has to exist before the first refusal, because the count taken after the loop covers the
  // events logged while it is alive.
  DocLogCapture log;
  Meta m;
  ASSERT_EQ(m->SetRating(3), 0);
  ASSERT_EQ(m->SetDuration(86400), 0);
  ASSERT_EQ(m->SetOrientation(6), 0);
  ASSERT_EQ(m->SetCameraOrientation(8), 0);
  ASSERT_EQ(m->SetFocusDistance(2.5f), 0);

  // Pairs a label for the failure message with a call to run later. The closures capture m by
  // reference, so the table must not outlive it.
  struct Case {
    const char* what;
    std::function<int()> set;
  } refused[] = {
      {"rating 6", [&] { return m->SetRating(6); }},
      {"rating -1", [&] { return m->SetRating(-1); }},
      {"duration 86401", [&] { return m->SetDuration(86401); }},
      {"duration -1", [&] { return m->SetDuration(-1); }},
      {"orientation 9", [&] { return m->SetOrientation(9); }},
      {"orientation -1", [&] { return m->SetOrientation(-1); }},
      {"camera orientation 0", [&] { return m->SetCameraOrientation(0); }},
      {"camera orientation 9", [&] { return m->SetCameraOrientation(9); }},
      {"focus distance -0.5", [&] { return m->SetFocusDistance(-0.5f); }},
  };
  for (const Case& c : refused) EXPECT_EQ(c.set(), kQVResultBadParam) << c.what;
  // Ties the log count to the table size, so a new row needs no change here. The accepted calls
  // above must not log this code, or the count would be too high.
  EXPECT_EQ(log.Events(kQVResultBadParam), static_cast<int>(std::size(refused))) << "each refusal is logged";

  // The start value -9 differs from every expected result, so a getter that returns true without
  // writing its out-value fails the comparison.
  int32_t rating = -9, duration = -9;
  QVMetaDataOrientation orientation = -9, camera = -9;
  float distance = -9;
  EXPECT_TRUE(m->GetRating(&rating));
  EXPECT_EQ(rating, 3);
  EXPECT_TRUE(m->GetDuration(&duration));
  EXPECT_EQ(duration, 86400);
  EXPECT_TRUE(m->GetOrientation(&orientation));
  EXPECT_EQ(orientation, 6);
  EXPECT_TRUE(m->GetCameraOrientation(&camera));
  EXPECT_EQ(camera, 8);
  EXPECT_TRUE(m->GetFocusDistance(&distance));
  // 2.5 has an exact binary form, so plain equality is enough and no tolerance is needed.
  EXPECT_EQ(distance, 2.5f);
}

// Walks 0 to 8 through both orientation setters. They differ only at 0, which the plain
// orientation stores and the camera orientation refuses.
TEST(MetaDataObject, EveryOrientationIsAcceptedWhereItMeansSomething) {
  Meta m;
  for (QVMetaDataOrientation o = 0; o <= 8; ++o) {
    EXPECT_EQ(m->SetOrientation(o), 0) << o;
    QVMetaDataOrientation back = -1;
    // For o = 0 the getter returns true with the value 0. That is how a stored 0 is told apart
    // from an absent field, which also gives 0 but returns false.
    EXPECT_TRUE(m->GetOrientation(&back));
    EXPECT_EQ(back, o);
    EXPECT_EQ(m->SetCameraOrientation(o), o == 0 ? kQVResultBadParam : 0) << o;
  }
}

// Calls getters on an object with nothing set. Each out-value starts with something other than its
// cleared state, so a getter that only returned false and left the variable alone would be caught.
// Keep that pattern when adding a getter here.
TEST(MetaDataObject, GettersClearTheirOutValuesWhenTheFieldIsAbsent) {
  // Can be const because operator-> is a const member that hands out a non-const pointer.
  const Meta m;
  int32_t i = 77;
  EXPECT_FALSE(m->GetRating(&i));
  EXPECT_EQ(i, 0);
  i = 77;
  EXPECT_FALSE(m->GetDuration(&i));
  EXPECT_EQ(i, 0);
  i = 77;
  EXPECT_FALSE(m->GetISO(&i));
  EXPECT_EQ(i, 0);
  QVMetaDataOrientation o = 7;
  EXPECT_FALSE(m->GetOrientation(&o));
  EXPECT_EQ(o, 0);
  o = 7;
  EXPECT_FALSE(m->GetCameraOrientation(&o));
  EXPECT_EQ(o, 0);
  QVMetaDataUserFlags flags = 4;
  EXPECT_FALSE(m->GetFlag(&flags));
  EXPECT_EQ(flags, 0);
  uint16_t code = 9;
  EXPECT_FALSE(m->GetFlash(&code));
  EXPECT_EQ(code, 0);
  float f = 3;
  EXPECT_FALSE(m->GetFocusDistance(&f));
  EXPECT_EQ(f, 0);
  f = 3;
  EXPECT_FALSE(m->Get35mmScaleFactor(&f));
  EXPECT_EQ(f, 0);
  f = 3;
  EXPECT_FALSE(m->Get35mmFocalLengthEquivalent(&f));
  EXPECT_EQ(f, 0);
  f = 3;
  EXPECT_FALSE(m->GetAperture(&f));
  EXPECT_EQ(f, 0);
  QVRational r = {5, 7};
  EXPECT_FALSE(m->GetShutterSpeed(&r));
  EXPECT_EQ(r.numerator, 0);
  EXPECT_EQ(r.denominator, 0);
  _QVGPSCoordinate g;
  g.degrees = {1, 1};
  EXPECT_FALSE(m->GetGPSLatitude(&g));
  EXPECT_EQ(g.degrees.numerator, 0);
  _QVSize size = {4, 4};
  EXPECT_FALSE(m->GetDimensions(&size));
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
  bool marked = true;
  EXPECT_FALSE(m->GetRightsMarked(&marked));
  EXPECT_FALSE(marked);
  QVMetaDataIPTCContactData contact;
  // A constant string, so it can be overwritten with null without a release being owed.
  contact.city = CFSTR("stale");
  EXPECT_FALSE(m->GetCreatorsContactInfoCopy(&contact));
  EXPECT_EQ(contact.city, nullptr);
  QVMetaDataPanoramaData pano = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(m->GetPanoramaData(&pano));
  EXPECT_EQ(pano.projectionType, 0);
  EXPECT_EQ(pano.cropHeight, 0);
  // Starts as true because the call has to write false itself when the packet is not recognised.
  bool found = true;
  CFDataRef packet = MakeData("<x/>", 4);  // not an XMP packet
  m->ProcessSidecarXMP(packet, CFSTR("jpg"), &found);
  EXPECT_FALSE(found);
  CFRelease(packet);
  // The cast pointer is only a marker and is never used as data. With no metadata to write, the
  // call succeeds with 0 and replaces the marker with null.
  CFDataRef out = reinterpret_cast<CFDataRef>(CFSTR("stale"));
  EXPECT_EQ(m->CreateExifData(kQVStreamByteOrderBigEndian, &out), 0);
  EXPECT_EQ(out, nullptr);
}

// Sets values through the typed setters and reads them straight from the model, so a setter that
// wrote to the wrong namespace cannot be hidden by a getter that reads from the same wrong place.
TEST(MetaDataObject, PlainStringsLiveInTheirNamespace) {
  Meta m;
  m->SetMake(CFSTR("FUJIFILM"));
  m->SetUserComments(CFSTR("note"));
  m->SetJobTitle(CFSTR("Photographer"));
  m->SetCopyrightURL(CFSTR("https://example.org"));
  m->SetZelkRef(CFSTR("guid"));
  m->SetLabel(nullptr);
  EXPECT_EQ(Text(m.model()->GetValueString(kGlobal, CFSTR("Make"))), "FUJIFILM");
  EXPECT_EQ(Text(m.model()->GetValueString(kEXIF, CFSTR("UserComment"))), "note");
  EXPECT_EQ(Text(m.model()->GetValueString(kIPTC, CFSTR("JobTitle"))), "Photographer");
  EXPECT_EQ(Text(m.model()->GetValueString(kXMP, CFSTR("CopyrightURL"))), "https://example.org");
  EXPECT_EQ(Text(m.model()->GetValueString(kQVMetaDataNameSpaceZarvo, CFSTR("ZelkGuid"))), "guid");
  // Text without its release flag, because this getter does not pass on a reference. The Copy
  // getters below go through Owned, which releases what they return.
  EXPECT_EQ(Text(m->GetZelkRef()), "guid") << "borrowed";
  EXPECT_EQ(Owned(m->GetMakeCopy()), "FUJIFILM");
  EXPECT_EQ(Owned(m->GetModelCopy()), "<none>");
  EXPECT_TRUE(m.model()->EntryExist(kGlobal, CFSTR("Label"))) << "a null label leaves an empty value";
  EXPECT_FALSE(m.model()->FindEntry(kGlobal, CFSTR("Label"))->ValueExists());

  m->SetRightsMarked(true);
  EXPECT_EQ(Text(m.model()->GetValueString(kGlobal, CFSTR("RightsMarked"))), "True");
  // Written straight into the model because the setter itself only produces "True". The getter has
  // to accept other letter case as well.
  m.model()->SetValueString(kGlobal, CFSTR("RightsMarked"), CFSTR("TRUE"));
  bool marked = false;
  EXPECT_TRUE(m->GetRightsMarked(&marked));
  EXPECT_TRUE(marked);
}

// Covers list fields, the joined search texts and the codes that can be stored either as a list or
// as a plain string.
TEST(MetaDataObject, KeywordListsAndSingleCodes) {
  Meta m;
  // "sea" appears twice so that the later removal shows which of the two matches goes.
  CFArrayRef words = MakeStrings({"sea", "Sky", "sea", "dune"});
  EXPECT_EQ(m->SetKeywords(words), 0);
  CFRelease(words);
  // A word that is not in the list is no error: the call returns 0 and the list stays as it was.
  EXPECT_EQ(m->RemoveKeyword(CFSTR("SEA")), 0) << "case counts";
  EXPECT_EQ(Joined(m->GetKeywordsCopy()), "sea|Sky|sea|dune");
  EXPECT_EQ(m->RemoveKeyword(CFSTR("sea")), 0);
  EXPECT_EQ(Joined(m->GetKeywordsCopy()), "sea|Sky|dune") << "the last match goes";
  // Each word is followed by a semicolon, the last one too, so the text ends in ";".
  EXPECT_EQ(Owned(m->ShowForSearch()), "sea;Sky;dune;");

  CFArrayRef empty = CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks);
  m->SetArtists(empty);
  CFRelease(empty);
  EXPECT_EQ(Joined(m->GetArtistsCopy()), "<none>") << "an empty list gives none";
  EXPECT_EQ(m->RemoveKeyword(CFSTR("x")), 0);

  m->SetTitle(CFSTR("Dunes"));
  m->SetDescription(CFSTR("Evening"));
  // The description comes first, then the title, then the keywords, whatever the order of the
  // setters. With no flag set, the next call gives null instead of an empty string.
  EXPECT_EQ(Owned(m->Show(kQVMetaDataShowSearch)), "Evening;Dunes;sea;Sky;dune;");
  EXPECT_EQ(Owned(m->Show(0)), "<none>");

  m->SetSubjectCode(CFSTR("04000000"));
  // A single code is still stored as a list, here with one element.
  EXPECT_EQ(m.model()->FindEntry(kGlobal, CFSTR("SubjectCode"))->GetListCount(), 1);
  EXPECT_EQ(Owned(m->GetFirstSubjectCodeCopy()), "04000000");
  // Both entries now hold the same plain string instead of a list, so the different answers below
  // come from the getters and not from the data.
  m.model()->SetValueString(kGlobal, CFSTR("SubjectCode"), CFSTR("plain"));
  m.model()->SetValueString(kGlobal, CFSTR("SceneCode"), CFSTR("plain"));
  EXPECT_EQ(Owned(m->GetFirstSubjectCodeCopy()), "plain") << "a plain subject entry is read";
  EXPECT_EQ(Owned(m->GetFirstSceneCodeCopy()), "<none>") << "scene codes are read from lists only";
}

TEST(MetaDataObject, ContactRecordStoresAllEightFields) {
  Meta m;
  // The empty braces null the six fields that are not assigned below. They are stored too, which
  // is why the count is 8 and not 2.
  QVMetaDataIPTCContactData in = {};
  in.city = CFSTR("Lyon");
  in.website = CFSTR("https://example.org");
  EXPECT_EQ(m->SetCreatorsContactInfo(in), 0);
  EXPECT_EQ(m.model()->GetCount(), 8u);
  QVMetaDataIPTCContactData out;
  EXPECT_TRUE(m->GetCreatorsContactInfoCopy(&out));
  // The strings in the filled record belong to the caller, so Owned releases them.
  EXPECT_EQ(Owned(out.city), "Lyon");
  EXPECT_EQ(Owned(out.website), "https://example.org");
  EXPECT_EQ(out.address, nullptr) << "an empty value is present but has no string";
}

// Checks both directions of the 16-bit codes. 0x12345 in the model comes out as 0x2345, with the
// upper bits dropped.
TEST(MetaDataObject, ExifCodesAreHandedOutAsTheirLow16Bits) {
  Meta m;
  m.model()->SetValueInt32(kEXIF, CFSTR("Flash"), 0x12345);
  uint16_t flash = 0;
  EXPECT_TRUE(m->GetFlash(&flash));
  EXPECT_EQ(flash, 0x2345);
  m->SetMeteringMode(65535);
  int32_t stored = 0;
  EXPECT_TRUE(m.model()->GetValueInt32(kEXIF, CFSTR("MeteringMode"), &stored));
  // 65535 must stay positive when widened to 32 bits; with sign extension it would be stored as
  // -1.
  EXPECT_EQ(stored, 65535);
}

// Goes through three states: only the EXIF pair, the EXIF pair with half a Global pair, and a full
// pair from the setter.
TEST(MetaDataObject, DimensionsComeFromGlobalOrElseFromExif) {
  Meta m;
  m.model()->SetValueInt32(kEXIF, CFSTR("PixelXDimension"), 6000);
  m.model()->SetValueInt32(kEXIF, CFSTR("PixelYDimension"), 4000);
  _QVSize size;
  EXPECT_TRUE(m->GetDimensions(&size));
  EXPECT_EQ(size.width, 6000);
  EXPECT_EQ(size.height, 4000);

  m.model()->SetValueInt32(kGlobal, CFSTR("ImageWidth"), 3000);
  // The height is missing from Global and is not borrowed from EXIF, which would mix sizes of two
  // sources. The width is still filled in although the call returns false.
  EXPECT_FALSE(m->GetDimensions(&size)) << "one Global side hides the EXIF pair";
  EXPECT_EQ(size.width, 3000);

  EXPECT_EQ(m->SetDimensions(_QVSize{1200, 800}), 0);
  // Setting dimensions removes the EXIF pair, so 6000 x 4000 cannot come back as an outdated
  // second answer.
  EXPECT_FALSE(m.model()->EntryExist(kEXIF, CFSTR("PixelXDimension")));
  EXPECT_FALSE(m.model()->EntryExist(kEXIF, CFSTR("PixelYDimension")));
  EXPECT_TRUE(m->GetDimensions(&size));
  EXPECT_EQ(size.width, 1200);
  EXPECT_EQ(size.height, 800);
}

// TIFF already has an entry and is updated, Global gets one although it had none, and EXIF had
// none and must stay without.
TEST(MetaDataObject, BitsPerSampleOverwritesOnlySourcesThatHaveIt) {
  Meta m;
  m.model()->SetValueInt32(kTIFF, CFSTR("BitsPerSample"), 8);
  m->SetBitsPerSample(16);
  int32_t tiff = 0, global = 0;
  EXPECT_TRUE(m.model()->GetValueInt32(kTIFF, CFSTR("BitsPerSample"), &tiff));
  EXPECT_TRUE(m.model()->GetValueInt32(kGlobal, CFSTR("BitsPerSample"), &global));
  EXPECT_EQ(tiff, 16);
  EXPECT_EQ(global, 16);
  EXPECT_FALSE(m.model()->EntryExist(kEXIF, CFSTR("BitsPerSample")));
}

// With no stored equivalent the result is focal length times scale factor, 50 / 1 * 1.5 = 75.
// Storing 70 then takes precedence, although the product would still be 75.
TEST(MetaDataObject, FocalLengthIn35mmFromTheScaleFactor) {
  Meta m;
  m->SetFocalLength(QVRational{50, 1});
  EXPECT_EQ(m->Set35mmScaleFactor(1.5f), 0);
  float f = 0;
  EXPECT_TRUE(m->Get35mmFocalLengthEquivalent(&f));
  EXPECT_FLOAT_EQ(f, 75.0f);
  EXPECT_EQ(m->Set35mmFocalLengthEquivalent(70.0f), 0);
  EXPECT_TRUE(m->Get35mmFocalLengthEquivalent(&f));
  EXPECT_FLOAT_EQ(f, 70.0f) << "a stored equivalent wins";

  m->SetFocalLength(QVRational{0, 1});
  QVRational r;
  EXPECT_FALSE(m->GetFocalLength(&r)) << "a zero focal length is none";
}

// Writes a record, reads it back, and then tries a refused type, a type text in the wrong case and
// finally removal.
TEST(MetaDataObject, PanoramaDataRoundTripAndRemoval) {
  Meta m;
  const QVMetaDataPanoramaData pano = {kQVMetaDataPanoramaTypeCylindrical, 8000, 2000, 10, 20, 7000, 1800};
  EXPECT_EQ(m->SetPanoramaData(pano), 0);
  EXPECT_EQ(Text(m.model()->GetValueString(kQVMetaDataNameSpaceGPano, CFSTR("PanoramaProjectionType"))), "cylindrical");
  QVMetaDataPanoramaData back;
  EXPECT_TRUE(m->GetPanoramaData(&back));
  // Compares raw bytes, so all fields are covered at once, but any padding added to the struct
  // would be compared too.
  EXPECT_EQ(0, std::memcmp(&back, &pano, sizeof pano));

  EXPECT_EQ(m->SetPanoramaData(QVMetaDataPanoramaData{3, 1, 1, 1, 1, 1, 1}), kQVResultBadParam);
  EXPECT_TRUE(m->GetPanoramaData(&back)) << "a refused type changes nothing";

  m.model()->SetValueString(kQVMetaDataNameSpaceGPano, CFSTR("PanoramaProjectionType"), CFSTR("Cylindrical"));
  EXPECT_FALSE(m->GetPanoramaData(&back)) << "the type text is compared with case";

  // The count covers the whole model, so this also shows that the type text written directly above
  // is gone.
  EXPECT_EQ(m->SetPanoramaData(QVMetaDataPanoramaData{}), 0);
  EXPECT_EQ(m.model()->GetCount(), 0u) << "type 0 removes the type and the six integers";
}

TEST(MetaDataObject, ExifBlocksAreLoadedOnlyForTheExifNamespace) {
  // A big-endian TIFF structure whose one directory holds Make "Abc".
  static const char kBlock[] =
      "MM\0*\0\0\0\x08\0\x01\x01\x0F\0\x02\0\0\0\x04"
      "Abc\0\0\0\0\0";
  // The literal is the six-byte header followed by the terminator the language adds, hence the
  // explicit 6 below.
  static const char kHeader[] = "Exif\0\0";
  // The block contains zero bytes, so the string is built with a length. The - 1 drops the
  // terminator that sizeof counts.
  const std::string bare(kBlock, sizeof kBlock - 1), withHeader = std::string(kHeader, 6) + bare;
  for (const std::string& bytes : {bare, withHeader}) {
    Meta m;
    CFDataRef block = MakeData(bytes.data(), bytes.size());
    EXPECT_EQ(m->LoadData(block, kQVMetaDataNameSpaceIPTC, false), 0);
    EXPECT_EQ(m.model()->GetCount(), 0u) << "another namespace reads nothing";
    EXPECT_EQ(m->LoadData(block, kEXIF, true), 0);
    CFRelease(block);
    bool found = false;
    // Searches all keys because the test does not fix which namespace the tag ends up in. The flag
    // is needed as well: without it, a load that produced no Make entry would skip every check and
    // pass.
    for (const auto& [name, nameSpace] : m.model()->GetKeys()) {
      if (name != "Make") continue;
      found = true;
      EXPECT_EQ(Text(m.model()->GetValueString(nameSpace, CFSTR("Make"))), "Abc");
    }
    EXPECT_TRUE(found) << (bytes.size() == bare.size() ? "without" : "with") << " the APP1 header";
  }
  Meta m;
  // Five bytes end one short of the six-byte header, so a reader that compared all six without
  // looking at the length would run past the data.
  CFDataRef headerOnly = MakeData(kHeader, 5);
  m->LoadData(headerOnly, kEXIF, false);  // a block shorter than its header: read, whatever it answers
  CFRelease(headerOnly);

  // A stream made without data stands for an empty source. Loading from it still succeeds and
  // gives an object whose single reference belongs to the caller.
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  MetaData* loaded = nullptr;
  EXPECT_EQ(MetaData::LoadExif(stream, &loaded, false), 0);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->RefCount(), 1);
  loaded->Release();
  QVStreamRelease(stream);
}

}  // namespace
