// Reconciliation, merge, copies and the GPS field copy of the metadata object: which source
// value reaches Global, when IPTC-IIM wins, what a copy keeps and drops.
#include <gtest/gtest.h>

#include "DocTestLog.h"
#include "MetaDataTestSupport.h"
#include "QVImage.h"
#include "QVSmartRSRC.h"
#include "QVUtilsHash.h"

namespace {

// The bytes are copied, so the vector may be a temporary. The caller releases the result.
CFDataRef Bytes(const std::vector<uint8_t>& bytes) {
  return CFDataCreate(kCFAllocatorDefault, bytes.data(), static_cast<CFIndex>(bytes.size()));
}

// Reads the Global entry itself and not through a getter, so no other namespace can supply the
// answer.
std::string Global(const Meta& m, CFStringRef field) { return Text(m.model()->GetValueString(kGlobal, field)); }

TEST(MetaDataReconcile, SourcesReachGlobalInTableOrder) {
  Meta m;
  m.model()->SetValueString(kEXIF, CFSTR("Make"), CFSTR("NIKON CORPORATION"));
  m.model()->SetValueString(kXMP, CFSTR("Make"), CFSTR("Nikon"));
  m.model()->SetValueString(kXMP, CFSTR("Model"), CFSTR("Z 6"));
  m.model()->SetValueString(kTIFF, CFSTR("Model"), nullptr);  // present but empty: skipped
  m.model()->SetValueInt32(kEXIF, CFSTR("Orientation"), 6);
  m.model()->SetValueInt32(kXMP, CFSTR("Orientation"), 8);
  EXPECT_EQ(m->Reconcile(), 0);

  // For the make EXIF comes before XMP; the orientation below goes the other way. The order
  // belongs to each field, not to the namespaces as a whole.
  EXPECT_EQ(Global(m, CFSTR("Make")), "NIKON CORPORATION");
  EXPECT_FALSE(m.model()->EntryExist(kEXIF, CFSTR("Make"))) << "the promoted entry leaves its namespace";
  EXPECT_EQ(Text(m.model()->GetValueString(kXMP, CFSTR("Make"))), "Nikon") << "later sources stay";
  EXPECT_EQ(Global(m, CFSTR("Model")), "Z 6");
  // An entry without a value doesn't win and isn't removed either; the search goes on to XMP.
  EXPECT_TRUE(m.model()->EntryExist(kTIFF, CFSTR("Model")));
  QVMetaDataOrientation orientation = 0;
  EXPECT_TRUE(m->GetOrientation(&orientation));
  EXPECT_EQ(orientation, 8) << "XMP comes first for the orientation";

  // Covers the sources left behind as well as the promoted entries.
  for (const auto& [name, nameSpace] : m.model()->GetKeys()) {
    CFStringRef field = MakeString(name.c_str());
    EXPECT_TRUE(m.model()->FindEntry(nameSpace, field)->GetChanged()) << name << " marked for a full write";
    CFRelease(field);
  }

  // Sources left behind by a run lost to the promoted one; a field whose only source was
  // promoted keeps its value through a second run.
  Meta once;
  once.model()->SetValueString(kXMP, CFSTR("Title"), CFSTR("Harbour"));
  once->Reconcile();
  once->Reconcile();
  EXPECT_EQ(Owned(once->GetTitleCopy()), "Harbour");
  // The first run moved the only source away. The second finds none and must not take that as a
  // reason to drop the Global value.
  EXPECT_EQ(once.model()->GetCount(), 1u);
}

TEST(MetaDataReconcile, KeepGlobalRowsLeaveAnExistingGlobalValue) {
  Meta m;
  m->SetLensModel(CFSTR("Corrected 24-70mm"));
  m.model()->SetValueString(kEXIF, CFSTR("LensModel"), CFSTR("24-70"));
  m.model()->SetValueString(kEXIF, CFSTR("SerialNumber"), CFSTR("EXIF-1"));
  // Set after the EXIF value, yet replaced by it: what counts is the field's row, not which value
  // was written last.
  m->SetCameraSerialNumber(CFSTR("old"));
  m->Reconcile();
  EXPECT_EQ(Owned(m->GetLensModelCopy()), "Corrected 24-70mm");
  EXPECT_EQ(Text(m.model()->GetValueString(kEXIF, CFSTR("LensModel"))), "24-70") << "nothing moves";
  EXPECT_EQ(Owned(m->GetCameraSerialNumberCopy()), "EXIF-1") << "other rows replace the Global value";
}

// "City" from Photoshop and from IPTC-IIM, with a recorded digest and a parsed block.
struct CityCase {
  const char* what;
  bool recordDigest;      // a Global "IptcDigest"
  bool digestOfTheBlock;  // recorded digest equals the parsed block's
  bool parseBlock;        // an IPTC block was parsed
  // Takes precedence over digestOfTheBlock when both are considered below.
  bool zeroDigest;        // the recorded digest is sixteen zero bytes
  const char* city;
};

TEST(MetaDataReconcile, IptcIimWinsWhenTheRecordedDigestIsStale) {
  const std::vector<uint8_t> block = {0x1C, 0x02, 0x5A, 0x00, 0x04, 'O', 's', 'l', 'o'};
  uint8_t md5[16];
  // The digest is calculated here from the same bytes that ParseIPTC gets, so the matching row
  // really matches and needs no fixed value.
  ASSERT_EQ(QVUtilsCalculateMD5Std(block.data(), static_cast<uint32_t>(block.size()), md5), 0);

  // Photoshop's "Bergen" is the normal winner. "Oslo" needs a recorded digest that either differs
  // from the parsed block's or, with no block parsed, is all zero. Without a recorded digest a
  // parsed block alone changes nothing.
  const CityCase cases[] = {
      {"no recorded digest", false, false, true, false, "Bergen"},
      {"digest matches the block", true, true, true, false, "Bergen"},
      {"digest differs from the block", true, false, true, false, "Oslo"},
      {"no block, zero digest", true, false, false, true, "Oslo"},
      {"no block, other digest", true, false, false, false, "Bergen"},
  };
  for (const CityCase& c : cases) {
    Meta m;
    m.model()->SetValueString(kPhotoshop, CFSTR("City"), CFSTR("Bergen"));
    m.model()->SetValueString(kIIM, CFSTR("City"), CFSTR("Oslo"));
    m.model()->SetValueString(kIIM, CFSTR("Make"), CFSTR("IIM make"));  // not an IPTC row: untouched
    if (c.parseBlock) {
      CFDataRef raw = Bytes(block);
      ASSERT_EQ(m->ParseIPTC(raw), 0);
      CFRelease(raw);
      // Parsing also leaves the block's digest on the object, and Reconcile compares the recorded
      // one with it. That is why parsing has to come first.
      ASSERT_NE(m->GetIptcBlockDigest(), nullptr);
    }
    if (c.recordDigest) {
      // Starts as the matching digest. Inverting one byte is then enough to make it stale.
      std::vector<uint8_t> recorded(md5, md5 + 16);
      if (c.zeroDigest)
        recorded.assign(16, 0);
      else if (!c.digestOfTheBlock)
        recorded[3] ^= 0xFF;
      CFDataRef data = Bytes(recorded);
      m.model()->SetValueData(kGlobal, CFSTR("IptcDigest"), data);
      CFRelease(data);
    }
    m->Reconcile();
    EXPECT_EQ(Owned(m->GetCityCopy()), c.city) << c.what;
    // IPTC-IIM values reach Global only for the fields that have an IPTC row, even in the cases
    // where IPTC-IIM wins.
    EXPECT_FALSE(m.model()->EntryExist(kGlobal, CFSTR("Make"))) << c.what;
  }
}

TEST(MetaDataCopy, CopyKeepsFieldsAndRawBlocksButNotTheRest) {
  Meta m;
  m->SetMake(CFSTR("Canon"));
  // Stored with kind 7, so the copy further down can show that the value is kept while the kind
  // changes.
  m.model()->AddEntry(kEXIF, CFSTR("SubjectDistanceRange"))->SetInteger(3, 7);
  CFDataRef packet = Bytes({'<', 'x', '/', '>'});
  m->SetRawXMP(packet);
  m->SetRawIptc(packet);
  m->SetXMPForSave(packet);
  m->SetIptcBlockDigest(packet);
  QVImageRef thumbnail = nullptr;
  ASSERT_EQ(QVImageCreateWithParams(_QVRect{0, 0, 8, 8}, 8, 3, &thumbnail), 0);
  m->SetThumbnail(thumbnail);
  QVImageRelease(thumbnail);
  QVSmartRSRCRef smart = QVSmartRSRCCreate();
  m->SetSmartRSRC(smart);
  // Setting the same object twice must leave exactly the reference the metadata needs. The version
  // is read after the caller's own reference is gone.
  m->SetSmartRSRC(smart);
  QVSmartRSRCRelease(smart);  // the object's reference keeps it
  EXPECT_EQ(QVSmartRSRCGetVersion(m->GetSmartRSRC()), 0);

  MetaData* raw = nullptr;
  ASSERT_EQ(MetaData::CreateCopy(m.object, &raw), 0);
  Meta copy(raw);
  EXPECT_EQ(Owned(copy->GetMakeCopy()), "Canon");
  // Different pointers: the copy has entries of its own, so changing one object can't reach the
  // other.
  EXPECT_NE(copy.model()->FindEntry(kGlobal, CFSTR("Make")), m.model()->FindEntry(kGlobal, CFSTR("Make")));
  MetaDataEntry* range = copy.model()->FindEntry(kEXIF, CFSTR("SubjectDistanceRange"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetKind(), MetaDataEntry::kInt32) << "the further integer kinds copy as kind 6";
  EXPECT_EQ(range->GetInt32(), 3);
  ASSERT_NE(copy->GetRawXMP(), nullptr);
  // Equal content is all that is asked for; whether the two objects share one block is left open.
  EXPECT_TRUE(CFEqual(copy->GetRawXMP(), packet));
  EXPECT_TRUE(CFEqual(copy->GetRawIptc(), packet));
  // What belongs to a single save or a single read is dropped: the packet for saving, the block
  // digest, the thumbnail and the smart resource.
  EXPECT_EQ(copy->GetXMPForSave(), nullptr);
  EXPECT_EQ(copy->GetIptcBlockDigest(), nullptr);
  EXPECT_EQ(copy->GetThumbnail(), nullptr);
  EXPECT_EQ(copy->GetSmartRSRC(), nullptr);
  CFRelease(packet);

  copy->SetMake(CFSTR("changed"));
  EXPECT_EQ(Owned(m->GetMakeCopy()), "Canon") << "the copy is independent";
}

TEST(MetaDataCopy, MergeLetsTheOtherValuesWinAndKeepsOwnBlocks) {
  Meta mine, theirs;
  mine->SetMake(CFSTR("mine"));
  mine->SetTitle(CFSTR("kept"));
  CFDataRef packet = Bytes({'<', 'x', '/', '>'});
  mine->SetRawXMP(packet);
  CFRelease(packet);
  theirs->SetMake(CFSTR("theirs"));
  // A second make in another namespace. Merging goes by name and namespace, so it arrives as an
  // EXIF entry and doesn't compete with the Global one.
  theirs.model()->SetValueString(kEXIF, CFSTR("Make"), CFSTR("exif"));
  CFArrayRef words = MakeStrings({"a", "b"});
  theirs->SetKeywords(words);
  CFRelease(words);

  EXPECT_EQ(mine->Merge(theirs.object), 0);
  EXPECT_EQ(Owned(mine->GetMakeCopy()), "theirs");
  EXPECT_EQ(Text(mine.model()->GetValueString(kEXIF, CFSTR("Make"))), "exif");
  // Fields the other object lacks are left alone.
  EXPECT_EQ(Owned(mine->GetTitleCopy()), "kept");
  EXPECT_EQ(Joined(mine->GetKeywordsCopy()), "a|b");
  EXPECT_NE(mine->GetRawXMP(), nullptr);
  EXPECT_NE(mine.model()->FindEntry(kGlobal, CFSTR("Make")), theirs.model()->FindEntry(kGlobal, CFSTR("Make")));
  EXPECT_EQ(mine->Merge(mine.object), 0) << "merging with itself changes nothing";
  // Make in Global and in EXIF, Title and Keywords. The merge with itself has neither doubled nor
  // removed any of them.
  EXPECT_EQ(mine.model()->GetCount(), 4u);
}

TEST(MetaDataCopy, GpsFieldsOfOneNamespaceAreCopied) {
  Meta from, to;
  _QVGPSCoordinate latitude = {{59, 1}, {54, 1}, {3012, 100}};
  from->SetGPSLatitude(latitude);
  from->SetGPSLatitudeRef(CFSTR("N"));
  from.model()->SetValueString(kGPS, CFSTR("GPSAreaInformat"), CFSTR("Oslo"));
  from.model()->SetValueString(kGlobal, CFSTR("GPSMapDatum"), CFSTR("WGS-84"));  // another namespace
  from.model()->SetValueString(kGPS, CFSTR("Make"), CFSTR("not a GPS field"));
  to->SetGPSLatitudeRef(CFSTR("S"));
  // Copies from the object it is called on into the argument. A field needs both the given
  // namespace and a GPS field name, so GPSMapDatum in Global and Make in the GPS namespace stay
  // behind.
  EXPECT_EQ(from->CopyGPS(kGPS, to.object), 0);
  // The target's own "S" is overwritten.
  EXPECT_EQ(Owned(to->GetGPSLatitudeRefCopy()), "N");
  _QVGPSCoordinate copied;
  EXPECT_TRUE(to->GetGPSLatitude(&copied));
  // The seconds keep their fraction of 3012/100, which is 30.12, rather than being reduced or
  // rounded.
  EXPECT_EQ(copied.seconds.numerator, 3012);
  EXPECT_TRUE(to.model()->EntryExist(kGPS, CFSTR("GPSAreaInformat")));
  EXPECT_FALSE(to.model()->EntryExist(kGPS, CFSTR("Make")));
  // The latitude, its reference and GPSAreaInformat.
  EXPECT_EQ(to.model()->GetCount(), 3u);
}

}  // namespace
