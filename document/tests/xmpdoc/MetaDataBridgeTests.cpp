// The metadata object's packet and block entry points: a held raw packet or block is the base
// of the one produced, so properties and datasets the fields do not know survive.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <string>

#include "MetaData.h"
#include "QVUtilsString.h"

namespace {
// CFDataCreate copies the bytes, so the text may be a temporary. The caller releases the result.
CFDataRef Data(const std::string& text) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
}
// Takes the length from the data, so zero bytes inside an IPTC block survive. Null gives an empty
// string, and the data is not released.
std::string Text(CFDataRef data) {
  return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data))) : "";
}
const std::string kPacket =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
    "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' xmlns:foo='http://foo.example/ns/' foo:Bar='kept' "
    "photoshop:SidecarForExtension='cr2' photoshop:City='Bern'/></rdf:RDF></x:xmpmeta>";
}  // namespace

TEST(MetaDataBridge, PacketsKeepForeignPropertiesAndOwnership) {
  QVRef<MetaData> meta(new MetaData());
  CFDataRef packet = Data(kPacket);
  // Starts as true so that the false below must come from the call.
  bool found = true;
  EXPECT_EQ(meta->ProcessSidecarXMP(packet, CFSTR("jpg"), &found), 0);
  EXPECT_FALSE(found);  // written for the raw file of the pair
  // A packet refused for its extension leaves the model untouched.
  EXPECT_EQ(meta->GetModel()->GetCount(), 0u);
  // The extension is compared without regard to case: the packet says cr2.
  EXPECT_EQ(meta->ProcessSidecarXMP(packet, CFSTR("CR2"), &found), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(QVUtilsCFStringToStdString(meta->GetModel()->GetValueString(kQVMetaDataNameSpacePhotoshop, CFSTR("City"))),
            "Bern");

  // The raw packet becomes the base of the next one; "kept" belongs to a property without a field
  // and can reach the output only from there.
  meta->SetRawXMP(packet);
  meta->SetTitle(CFSTR("Nëw"));
  CFDataRef out = nullptr;
  ASSERT_EQ(meta->CreateXMPForSidecar(&out, CFSTR("cr2"), true), 0);
  std::string text = Text(out);
  EXPECT_NE(text.find("kept"), std::string::npos);
  EXPECT_NE(text.find("Nëw"), std::string::npos);
  EXPECT_NE(text.find("Bern"), std::string::npos);
  if (out) CFRelease(out);
  CFRelease(packet);
}

TEST(MetaDataBridge, IptcBlockKeepsUnmappedDatasetsAndItsDigest) {
  // Two datasets of eight bytes, five of header and three of text. The length is given because the
  // literal holds zero bytes, at which the string would otherwise end.
  const std::string raw("\x1c\x02\x05\x00\x03Old\x1c\x02\x0f\x00\x03SPO", 16);
  CFDataRef block = Data(raw);
  QVRef<MetaData> meta(new MetaData());
  ASSERT_EQ(meta->ParseIPTC(block), 0);
  ASSERT_NE(meta->GetIptcBlockDigest(), nullptr);
  EXPECT_EQ(CFDataGetLength(meta->GetIptcBlockDigest()), 16);
  EXPECT_EQ(QVUtilsCFStringToStdString(meta->GetModel()->GetValueString(kQVMetaDataNameSpaceIPTC, CFSTR("Title"))),
            "Old");

  meta->SetRawIptc(block);
  meta->SetTitle(CFSTR("New"));
  // Counted after SetTitle, so that only CreateIptc could change the number.
  size_t before = meta->GetModel()->GetCount();
  CFDataRef out = meta->CreateIptc(false);
  ASSERT_NE(out, nullptr);
  std::string text = Text(out);
  EXPECT_NE(text.find("New"), std::string::npos);
  EXPECT_NE(text.find("SPO"), std::string::npos);
  // The new title replaces its dataset and doesn't stand beside the old one.
  EXPECT_EQ(text.find("Old"), std::string::npos);
  EXPECT_EQ(meta->GetModel()->GetCount(), before);  // the raw block was not read into the fields
  CFRelease(out);
  CFRelease(block);

  QVRef<MetaData> empty(new MetaData());
  // With neither fields nor a raw block there is nothing to write, and the answer is null.
  EXPECT_EQ(empty->CreateIptc(false), nullptr);
}
