// The XMP document: the mapping table's rows written and read back, arrays, the sidecar owner
// check, GPS coordinate texts, camera values that never override EXIF, and date zones.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MetaDataNameSpaces.h"
#include "QVDate.h"
#include "QVMetaDataSidecar.h"
#include "QVUtilsString.h"
#include "XMPDoc.h"

using namespace metans;

namespace {

constexpr QVMetaDataNameSpace kExif = kQVMetaDataNameSpaceEXIF;
constexpr QVMetaDataNameSpace kXmp = kQVMetaDataNameSpaceXMP;
constexpr QVMetaDataNameSpace kGps = kQVMetaDataNameSpaceGPS;

// The caller releases the string; Str below does so on leaving its scope.
CFStringRef S(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }
std::string U(CFStringRef s) { return QVUtilsCFStringToStdString(s); }

// Owns one CFString and converts to it implicitly, so it can be passed wherever a CFStringRef is
// wanted. The text must be valid UTF-8: for anything else the creation gives null, and CFRelease
// of null crashes.
struct Str {
  explicit Str(const char* text) : ref(S(text)) {}
  ~Str() { CFRelease(ref); }
  operator CFStringRef() const { return ref; }
  CFStringRef ref;
};

// Null gives an empty string, which is how WritePacket reports that no packet was written. The
// data stays the caller's to release.
std::string Text(CFDataRef data) {
  return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data))) : "";
}

CFDataRef Data(const std::string& text) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
}

QVRef<MetaDataModel> NewModel() { return QVRef<MetaDataModel>(new MetaDataModel()); }

// The zone is in minutes from UTC, 330 for +05:30, and counts only when zoned is set. The caller
// releases the date.
QVDateRef Date(int y, int mo, int d, int h, int mi, int s, int zone, bool zoned) {
  QVDateComponents c{};
  c.year = y, c.month = mo, c.day = d, c.hour = h, c.minute = mi, c.second = s;
  c.extraValue = int16_t(zone);
  c.extraValueSet = zoned;
  QVDateRef date = nullptr;
  EXPECT_EQ(QVDateCreate(&c, &date), 0);
  return date;
}

// Writes the model into a new packet (optionally on top of base) and answers it.
std::string WritePacket(MetaDataModel* model, bool changedOnly = false, const char* extension = nullptr,
                        const std::string& base = {}) {
  QVRef<XmpDoc> doc(new XmpDoc());
  // The base is read before a model is attached, so its properties stay in the packet and don't
  // turn into fields of the model under test.
  if (!base.empty()) {
    CFDataRef data = Data(base);
    EXPECT_EQ(doc->Read(data, nullptr), 0);
    CFRelease(data);
  }
  doc->SetModel(model);
  // With an extension set, the packet is written as a sidecar and names the extension it belongs
  // to.
  if (extension) {
    Str ext(extension);
    doc->SetImageExtension(ext);
  }
  // Having nothing to write is a success with a null packet, so callers test for an empty string
  // and not for an error code.
  CFDataRef out = nullptr;
  EXPECT_EQ(doc->Write(&out, changedOnly), 0);
  EXPECT_EQ(doc->ErrorCount(), 0);
  std::string text = Text(out);
  if (out) CFRelease(out);
  return text;
}

// Reads a packet into the model; answers the validity.
bool ReadPacket(const std::string& packet, MetaDataModel* model, const char* extension = nullptr,
                bool overwrite = true) {
  QVRef<XmpDoc> doc(new XmpDoc());
  // Model, overwrite mode and extension all have to be set before Read, which applies them while
  // it fills the model.
  doc->SetModel(model);
  doc->SetOverwrite(overwrite);
  if (extension) {
    Str ext(extension);
    doc->SetImageExtension(ext);
  }
  CFDataRef data = Data(packet);
  bool valid = false;
  // A packet that belongs to another image still reads with code 0; only the validity flag tells
  // that its fields were left out.
  EXPECT_EQ(doc->Read(data, &valid), 0);
  CFRelease(data);
  return valid;
}

// A missing entry and an empty list both come back as an empty vector. Use EntryExist where the
// difference matters.
std::vector<std::string> List(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name) {
  Str n(name);
  std::vector<std::string> items;
  MetaDataEntry* entry = model->FindEntry(ns, n);
  for (CFIndex i = 0; entry && i < entry->GetListCount(); ++i) items.push_back(U(entry->GetListItem(i)->GetString()));
  return items;
}

std::string String(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name) {
  Str n(name);
  return U(model->GetValueString(ns, n));
}

// An empty items vector still creates the list, and writing such a list removes the property from
// a base packet.
void SetList(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name, std::vector<const char*> items) {
  Str n(name);
  MetaDataEntry* entry = model->CreateList(ns, n);
  for (const char* item : items) {
    Str s(item);
    entry->AddListItem(s);
  }
  // Marks the list as changed, so that a changed-only write would take it as well.
  entry->SetChanged(true);
}

// Ends inside the opening Description tag, without its closing bracket, so that Packet can add
// attributes. These may include further namespace declarations.
const char* kPacketHead =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
    "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' xmlns:exif='http://ns.adobe.com/exif/1.0/' "
    "xmlns:xmpRights='http://ns.adobe.com/xap/1.0/rights/' xmlns:lr='http://ns.adobe.com/lightroom/1.0/'";
const char* kPacketTail = "</rdf:Description></rdf:RDF></x:xmpmeta>";
std::string Packet(const std::string& attributes, const std::string& body = {}) {
  return std::string(kPacketHead) + " " + attributes + ">" + body + kPacketTail;
}
}  // namespace

TEST(XmpMappingTable, HasItsRowsInOrder) {
  // ASSERT, because the lines below index up to row 80. Code that names rows by number depends on
  // the order, so a row added in the middle shows up here.
  ASSERT_EQ(XmpDoc::sXmpMappingTableCount, 81u);
  const auto& t = XmpDoc::sXmpMappingTable;
  EXPECT_EQ(U(t[0].propertyName), "CopyrightStatus");
  EXPECT_EQ(U(t[80].propertyName), "CroppedAreaImageHeightPixels");
  // Rows 43 and 48 write one property; the copyright URL (later) wins.
  EXPECT_EQ(U(t[42].propertyName), "WebStatement");
  EXPECT_EQ(U(t[47].propertyName), "WebStatement");
  EXPECT_EQ(U(t[47].fieldName), "CopyrightURL");
  int readOnly = 0, writeOnly = 0;
  // Each comparison adds 0 or 1. With 13 read-only and 2 write-only rows, 66 of the 81 are
  // neither.
  for (const auto& row : t) {
    readOnly += row.direction == XmpDoc::kReadOnly;
    writeOnly += row.direction == XmpDoc::kWriteOnly;
  }
  EXPECT_EQ(readOnly, 13);
  EXPECT_EQ(writeOnly, 2);  // tiff:Make and tiff:Model; ISO is read back too
  EXPECT_EQ(U(kZarvoNSUri), "http://ns.tesquali.com/zarvo/1.0/");
}

// Most values go in under the global namespace and come back under the one their mapping row
// names, so the checks below look in other places than the setup wrote to.
TEST(XmpDoc, WrittenRowsReadBackWithTheirValues) {
  auto model = NewModel();
  struct StringRow {
    QVMetaDataNameSpace ns;
    const char* field;
    const char* value;
  } strings[] = {
      {kGlobal, "Title", "Tïtle"},
      {kGlobal, "Description", "A caption"},
      {kGlobal, "Copyright", "© Someone"},
      {kGlobal, "Label", "Red"},
      {kGlobal, "Headline", "Head"},
      {kGlobal, "City", "Zürich"},
      {kGlobal, "State", "ZH"},
      {kGlobal, "Country", "Switzerland"},
      {kGlobal, "Source", "Src"},
      {kGlobal, "CreditLine", "Credit"},
      {kGlobal, "Instructions", "None"},
      {kGlobal, "Sublocation", "Old town"},
      {kGlobal, "UsageRights", "CC-BY"},
      {kGlobal, "JobIdentifier", "J-1"},
      {kGlobal, "CopyrightStatus", "True"},
      {kGlobal, "RightsMarked", "True"},
      {kGlobal, "IntellectualGenre", "News"},
      {kGlobal, "ISOCountryCode", "CHE"},
      {kGlobal, "DescriptionWriter", "Ed"},
      {kExif, "LensModel", "50mm"},
      {kExif, "SerialNumber", "123"},
      {kExif, "UserComment", "note"},
      {kExif, "Dimensions", "10x20"},
      {kQVMetaDataNameSpaceIPTC, "JobTitle", "Photographer"},
      {kQVMetaDataNameSpaceIPTC, "ContactInfoCity", "Bern"},
      {kQVMetaDataNameSpaceIPTC, "ContactInfoEmail", "a@b.c"},
      {kQVMetaDataNameSpaceIPTC, "DateCreated", "2021-03-04"},
      {kQVMetaDataNameSpaceZarvo, "ZelkGuid", "guid-1"},
      {kQVMetaDataNameSpaceGPano, "PanoramaProjectionType", "equirectangular"},
  };
  for (const auto& row : strings) {
    Str f(row.field), v(row.value);
    model->SetValueString(row.ns, f, v);
  }
  struct IntRow {
    QVMetaDataNameSpace ns;
    const char* field;
    int32_t value;
  } ints[] = {{kGlobal, "Rating", 4},
              {kGlobal, "Orientation", 6},
              {kExif, "ExposureProgram", 2},
              {kGlobal, "ISOSpeedRatings", 400},
              {kQVMetaDataNameSpaceZarvo, "UserSelectedFlag", 4},
              {kQVMetaDataNameSpaceGPano, "PanoramaFullPanoWidthPixels", 8000}};
  for (const auto& row : ints) {
    Str f(row.field);
    model->SetValueInt32(row.ns, f, row.value);
  }
  // These names are kept as variables because the same fields are looked up again in the second
  // model.
  Str exposure("ExposureTime"), fnumber("FNumber"), bias("ExposureBiasValue"), focal("FocalLength");
  model->SetValueRational(kGlobal, exposure, {1, 250});
  model->SetValueRational(kGlobal, fnumber, {28, 10});
  model->SetValueRational(kGlobal, bias, {-2, 3});
  model->SetValueRational(kExif, focal, {50, 1});
  SetList(model.get(), kGlobal, "Keywords", {"one", "zwei", "drëi"});
  SetList(model.get(), kGlobal, "Artist", {"A", "B"});
  Str original("DateTimeOriginal");
  QVDateRef date = Date(2021, 3, 4, 5, 6, 7, 330, true);
  model->SetValueDate(kGlobal, original, date);
  // The model has the date now, so the test gives up its own reference.
  QVDateRelease(date);

  std::string packet = WritePacket(model.get());
  ASSERT_FALSE(packet.empty());

  // A second, empty model, so that every value found in it must have come through the packet.
  auto back = NewModel();
  EXPECT_TRUE(ReadPacket(packet, back.get()));
  for (const auto& row : strings) {
    // Read back into each row's own namespace.
    bool found = false;
    // Looks for the table rows that fill this field with a string and passes if any of them holds
    // the value in its own namespace. Write-only rows are skipped, as they never bring a value
    // back.
    for (size_t i = 0; i < XmpDoc::sXmpMappingTableCount; ++i) {
      const auto& r = XmpDoc::sXmpMappingTable[i];
      if (U(r.fieldName) != row.field || r.kind != XmpDoc::kString || r.direction == XmpDoc::kWriteOnly) continue;
      if (String(back.get(), r.metaNameSpace, row.field) == row.value) found = true;
    }
    EXPECT_TRUE(found) << row.field;
  }
  // One variable serves all four lookups. The && keeps a failed lookup from being judged by the
  // number the previous one left behind.
  int32_t value = 0;
  Str rating("Rating"), orientation("Orientation"), iso("ISOSpeedRatings"), program("ExposureProgram");
  EXPECT_TRUE(back->GetValueInt32(kXmp, rating, &value) && value == 4);
  EXPECT_TRUE(back->GetValueInt32(kXmp, orientation, &value) && value == 6);
  // The ISO value was set as a global field and comes back as an EXIF one.
  EXPECT_TRUE(back->GetValueInt32(kExif, iso, &value) && value == 400);
  EXPECT_TRUE(back->GetValueInt32(kExif, program, &value) && value == 2);
  QVRational r{};
  EXPECT_TRUE(back->GetValueRational(kExif, exposure, &r));
  EXPECT_EQ(r.numerator, 1);
  EXPECT_EQ(r.denominator, 250);
  EXPECT_TRUE(back->GetValueRational(kExif, bias, &r));
  // The sign stays on the numerator: -2/3 does not become 2/-3.
  EXPECT_EQ(r.numerator, -2);
  EXPECT_EQ(r.denominator, 3);
  EXPECT_TRUE(back->GetValueRational(kExif, focal, &r) && r.numerator == 50 && r.denominator == 1);
  EXPECT_EQ(List(back.get(), kXmp, "Keywords"), (std::vector<std::string>{"one", "zwei", "drëi"}));
  // The one global keyword list is written to more than one property, so it returns in the
  // Photoshop namespace as well as in the XMP one.
  EXPECT_EQ(List(back.get(), kQVMetaDataNameSpacePhotoshop, "Keywords"),
            (std::vector<std::string>{"one", "zwei", "drëi"}));
  EXPECT_EQ(List(back.get(), kXmp, "Artist"), (std::vector<std::string>{"A", "B"}));
  QVDateComponents c{};
  // Fatal if the date is missing, since the next line takes it apart.
  ASSERT_NE(back->GetValueDate(kExif, original), nullptr);
  ASSERT_EQ(QVDateGetComponents(back->GetValueDate(kExif, original), &c), 0);
  EXPECT_EQ(c.year, 2021);
  EXPECT_EQ(c.second, 7);
  EXPECT_TRUE(c.extraValueSet);
  EXPECT_EQ(c.extraValue, 330);  // +05:30 survives
}

TEST(XmpDoc, NothingToWriteGivesNoPacket) {
  auto model = NewModel();
  Str lat("GPSLatitude"), ref("GPSLatitudeRef"), n("N");
  // A position alone does not bring a packet into being, nor does a sidecar extension on top of
  // it. Tests that want the GPS rows written must set another field too.
  model->SetValueGPSCoordinate(kGps, lat, {{45, 1}, {30, 1}, {30, 1}});
  model->SetValueString(kGps, ref, n);
  EXPECT_TRUE(WritePacket(model.get()).empty());
  EXPECT_TRUE(WritePacket(model.get(), false, "cr2").empty());
  // With changed-only, unchanged entries are not rows written.
  Str title("Title"), t("x");
  model->SetValueString(kGlobal, title, t);
  // The mark is cleared after the value is set, which leaves an entry that exists but is
  // unchanged: a changed-only write skips it and a full write takes it.
  model->FindEntry(kGlobal, title)->SetChanged(false);
  EXPECT_TRUE(WritePacket(model.get(), true).empty());
  EXPECT_FALSE(WritePacket(model.get(), false).empty());
}

TEST(XmpDoc, SidecarOwnerDecidesWhetherFieldsAreRead) {
  struct Case {
    const char* owner;  // SidecarForExtension in the packet, or none
    const char* image;  // the image extension, or none
    bool valid;
  } cases[] = {
      {"CR2", "cr2", true}, {"CR2", "nef", false}, {nullptr, "nef", true}, {"", "jpg", true}, {"cr2", nullptr, true}};
  // Only two extensions that really differ lead to a refusal. CR2 and cr2 match, and a missing or
  // empty owner, or an image without an extension, lets the packet through.
  for (const auto& c : cases) {
    std::string attrs = "dc:format='image/x'";
    if (c.owner) attrs += std::string(" photoshop:SidecarForExtension='") + c.owner + "'";
    std::string packet =
        Packet(attrs, "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>T</rdf:li></rdf:Alt></dc:title>");
    auto model = NewModel();
    EXPECT_EQ(ReadPacket(packet, model.get(), c.image), c.valid)
        << (c.owner ? c.owner : "-") << "/" << (c.image ? c.image : "-");
    // A refused packet must leave the model without its fields, not just report itself invalid.
    EXPECT_EQ(String(model.get(), kXmp, "Title"), c.valid ? "T" : "") << (c.image ? c.image : "-");
  }
  // A sidecar write records the extension.
  auto model = NewModel();
  Str title("Title"), t("x");
  model->SetValueString(kGlobal, title, t);
  std::string packet = WritePacket(model.get(), false, "cr2");
  EXPECT_NE(packet.find("SidecarForExtension"), std::string::npos);
  // The temporary model lives until the end of the full expression, so the pointer stays good
  // throughout the call.
  EXPECT_FALSE(ReadPacket(packet, NewModel().get(), "jpg"));
}

TEST(XmpDoc, KeywordArrays) {
  const std::string base =
      Packet("dc:format='x'",
             "<dc:subject><rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li><rdf:li>a</rdf:li></rdf:Bag></dc:subject>"
             "<lr:hierarchicalSubject><rdf:Bag><rdf:li>p|c</rdf:li></rdf:Bag></lr:hierarchicalSubject>"
             "<photoshop:Keywords><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></photoshop:Keywords>");
  // Reading: a text twice in the array, or already in the list, is added once.
  auto model = NewModel();
  // The list starts with b. The packet brings a, b, a: the first a is appended, b is there
  // already, and the second a is a repeat, which gives b, a.
  SetList(model.get(), kXmp, "Keywords", {"b"});
  ReadPacket(base, model.get());
  EXPECT_EQ(List(model.get(), kXmp, "Keywords"), (std::vector<std::string>{"b", "a"}));

  // An empty list deletes all three keyword properties.
  auto empty = NewModel();
  // The hierarchical keywords are a field of their own, so both lists have to be emptied to clear
  // all three properties.
  SetList(empty.get(), kGlobal, "Keywords", {});
  SetList(empty.get(), kGlobal, "HierarchicalKeywords", {});
  // The base is needed here, as without it there would be no properties to delete.
  std::string packet = WritePacket(empty.get(), false, nullptr, base);
  // The remaining dc:format keeps the packet from being empty.
  ASSERT_FALSE(packet.empty());
  auto back = NewModel();
  ReadPacket(packet, back.get());
  EXPECT_TRUE(List(back.get(), kXmp, "Keywords").empty());
  EXPECT_TRUE(List(back.get(), kXmp, "HierarchicalKeywords").empty());
  EXPECT_TRUE(List(back.get(), kQVMetaDataNameSpacePhotoshop, "Keywords").empty());

  // An empty middle item is left out; order stays.
  auto three = NewModel();
  SetList(three.get(), kGlobal, "Keywords", {"x", "", "z"});
  auto read = NewModel();
  ReadPacket(WritePacket(three.get()), read.get());
  EXPECT_EQ(List(read.get(), kXmp, "Keywords"), (std::vector<std::string>{"x", "z"}));

  // A single text (an EXIF artist) is written as a one-item creator list.
  auto artist = NewModel();
  Str a("Artist"), name("Jane Doe");
  // Set as a plain string and not as a list, the form the writer has to turn into an array itself.
  artist->SetValueString(kGlobal, a, name);
  auto creators = NewModel();
  ReadPacket(WritePacket(artist.get()), creators.get());
  EXPECT_EQ(List(creators.get(), kXmp, "Artist"), std::vector<std::string>{"Jane Doe"});
}

TEST(XmpDoc, CameraValuesOnlyFillWhatExifLacks) {
  const std::string packet = Packet(
      "exif:ExposureTime='1/60' exif:FNumber='5.6' exif:FocalLength='35/1' exif:ExposureBiasValue='bad'",
      "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>800</rdf:li><rdf:li>1600</rdf:li></rdf:Seq></exif:ISOSpeedRatings>");
  auto model = NewModel();
  Str exposure("ExposureTime"), fnumber("FNumber"), focal("FocalLength"), iso("ISOSpeedRatings"),
      bias("ExposureBiasValue");
  // This field is present under the same EXIF name that the packet would fill.
  model->SetValueRational(kExif, exposure, {1, 125});
  // The ISO value is placed in the global namespace on purpose: a value there also counts as
  // present, so the packet's 800 must not appear under EXIF.
  model->SetValueInt32(kGlobal, iso, 100);
  ReadPacket(packet, model.get());
  QVRational r{};
  EXPECT_TRUE(model->GetValueRational(kExif, exposure, &r));
  EXPECT_EQ(r.denominator, 125);  // the file's EXIF stays
  int32_t value = 0;
  EXPECT_FALSE(model->GetValueInt32(kExif, iso, &value));  // the Global one came from EXIF
  EXPECT_TRUE(model->GetValueRational(kExif, fnumber, &r));
  // The packet says 5.6 and not a fraction, so the numerator and denominator are the converter's
  // choice and only their quotient is compared.
  EXPECT_NEAR(double(r.numerator) / r.denominator, 5.6, 1e-4);  // a decimal
  // A text that is already a fraction keeps its two numbers.
  EXPECT_TRUE(model->GetValueRational(kExif, focal, &r) && r.numerator == 35 && r.denominator == 1);
  EXPECT_FALSE(model->EntryExist(kExif, bias));  // not a number: nothing stored

  // The same packet on an empty model shows that the ISO value above was held back by the existing
  // one and not unreadable.
  auto fresh = NewModel();
  ReadPacket(packet, fresh.get());
  EXPECT_TRUE(fresh->GetValueInt32(kExif, iso, &value));
  EXPECT_EQ(value, 800);  // the first item
}

TEST(XmpDoc, OverwriteOffKeepsExistingFields) {
  const std::string packet =
      Packet("dc:format='x'", "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>New</rdf:li></rdf:Alt></dc:title>");
  // Only the flag differs between the two rounds, so the outcome depends on it alone.
  for (bool overwrite : {false, true}) {
    auto model = NewModel();
    Str title("Title"), old("Old");
    model->SetValueString(kXmp, title, old);
    ReadPacket(packet, model.get(), nullptr, overwrite);
    EXPECT_EQ(String(model.get(), kXmp, "Title"), overwrite ? "New" : "Old");
  }
}

TEST(XmpDoc, CopyrightUrlWinsTheWebStatement) {
  auto model = NewModel();
  Str web("WebStatement"), url("CopyrightURL"), a("http://a.example/"), b("http://b.example/");
  // Two fields in different namespaces feed one property. The row for the URL comes later in the
  // table and replaces the first value, so the first address must be gone from the packet
  // altogether.
  model->SetValueString(kGlobal, web, a);
  model->SetValueString(kXmp, url, b);
  std::string packet = WritePacket(model.get());
  EXPECT_EQ(packet.find("a.example"), std::string::npos);
  EXPECT_NE(packet.find("b.example"), std::string::npos);
}

TEST(XmpDoc, ForeignPropertiesSurviveAWrite) {
  // Neither property is set in the model. They are in the output only if the writer changes the
  // base packet in place of building a new one.
  const std::string base = Packet("dc:format='image/jpeg' xmlns:foo='http://foo.example/ns/' foo:Bar='kept'");
  auto model = NewModel();
  Str title("Title"), t("T");
  model->SetValueString(kGlobal, title, t);
  std::string packet = WritePacket(model.get(), false, nullptr, base);
  EXPECT_NE(packet.find("kept"), std::string::npos);
  EXPECT_NE(packet.find("image/jpeg"), std::string::npos);
}

TEST(XmpDoc, GpsTexts) {
  struct Case {
    const char* text;
    int result;
    QVRational d, m;
    double seconds;
    const char* ref;
  } cases[] = {
      {"45,30.5N", 0, {45, 1}, {30, 1}, 30.0, "N"},   {"8,0.25E", 0, {8, 1}, {0, 1}, 15.0, "E"},
      {"45,30.5X", 1028, {0, 0}, {0, 0}, 0, nullptr}, {"45,N", 1028, {0, 0}, {0, 0}, 0, nullptr},
      {"45", 0, {0, 0}, {0, 0}, 0, nullptr},          {"99999999999,1N", 1028, {0, 0}, {0, 0}, 0, nullptr},
      {"45,1e30N", 1028, {0, 0}, {0, 0}, 0, nullptr},
  };
  // The fraction of the minutes becomes seconds: 30.5 is 30 minutes and 0.5 * 60 = 30 seconds,
  // 0.25 is 15 seconds. A plain "45" returns 0 but fills in nothing, so success alone doesn't
  // prove that there is a coordinate.
  for (const auto& c : cases) {
    Str text(c.text);
    // Zeroed for each case, so that the expected zeros show that a refused text leaves the
    // coordinate alone.
    _QVGPSCoordinate g{};
    CFStringRef ref = nullptr;
    EXPECT_EQ(XmpDoc::ConvertToDMS(text, &g, &ref), c.result) << c.text;
    EXPECT_EQ(g.degrees.numerator, c.d.numerator) << c.text;
    EXPECT_EQ(g.degrees.denominator, c.d.denominator) << c.text;
    EXPECT_EQ(g.minutes.numerator, c.m.numerator) << c.text;
    // Refused texts leave the denominator at 0, which counts as 0 seconds here.
    double s = g.seconds.denominator ? double(g.seconds.numerator) / g.seconds.denominator : 0;
    EXPECT_NEAR(s, c.seconds, 1e-3) << c.text;
    EXPECT_EQ(U(ref), c.ref ? c.ref : "") << c.text;
    // The reference string belongs to the caller, like the text that ConvertFromDMS returns below.
    if (ref) CFRelease(ref);
  }
  Str n("N");
  // The packet form has no seconds; they move into the minutes: 30 + 30 / 60 = 30.5, with six
  // decimals.
  CFStringRef text = XmpDoc::ConvertFromDMS({{45, 1}, {30, 1}, {30, 1}}, n);
  EXPECT_EQ(U(text), "45,30.500000N");
  CFRelease(text);
  // A part with a zero denominator counts as 0, whatever its numerator.
  text = XmpDoc::ConvertFromDMS({{45, 0}, {30, 0}, {1, 0}}, n);  // zero denominators are no crash
  EXPECT_EQ(U(text), "0,0.000000N");
  CFRelease(text);

  // Both coordinates through a packet and back.
  auto model = NewModel();
  Str title("Title"), t("x"), lat("GPSLatitude"), lon("GPSLongitude"), latRef("GPSLatitudeRef"),
      lonRef("GPSLongitudeRef"), w("W");
  // The title is there because coordinates alone would give no packet.
  model->SetValueString(kGlobal, title, t);
  model->SetValueGPSCoordinate(kGps, lat, {{45, 1}, {30, 1}, {30, 1}});
  model->SetValueString(kGps, latRef, n);
  // The seconds are 0, so the minutes must come back as exactly 15 and not as 14 with 60 seconds.
  model->SetValueGPSCoordinate(kGps, lon, {{122, 1}, {15, 1}, {0, 1}});
  model->SetValueString(kGps, lonRef, w);
  auto back = NewModel();
  ReadPacket(WritePacket(model.get()), back.get());
  _QVGPSCoordinate g{};
  ASSERT_TRUE(back->GetValueGPSCoordinate(kGps, lon, &g));
  EXPECT_EQ(g.degrees.numerator, 122);
  EXPECT_EQ(g.minutes.numerator, 15);
  EXPECT_EQ(String(back.get(), kGps, "GPSLongitudeRef"), "W");
  EXPECT_EQ(String(back.get(), kGps, "GPSLatitudeRef"), "N");
}

TEST(XmpDoc, RefusesMissingData) {
  QVRef<XmpDoc> doc(new XmpDoc());
  // Starts as true so that Read has to clear it, even when it returns early with an error.
  bool valid = true;
  EXPECT_EQ(doc->Read(nullptr, &valid), 1005);
  EXPECT_FALSE(valid);
  CFDataRef empty = CFDataCreate(nullptr, nullptr, 0);
  // Data of zero length is not an error, unlike null, but it is not a valid packet either.
  EXPECT_EQ(doc->Read(empty, &valid), 0);
  EXPECT_FALSE(valid);
  CFRelease(empty);
  CFDataRef out = nullptr;
  EXPECT_EQ(doc->Write(&out, false), 1026);  // no fields attached
  // One byte above the limit, so the size must be checked with the limit itself still allowed or
  // refused elsewhere; the blanks are turned down for their length and not for their content.
  CFDataRef huge = Data(std::string(kQVMetaDataXMPMaxBytes + 1, ' '));
  EXPECT_EQ(doc->Read(huge, &valid), 1025);  // above the XMP size limit
  CFRelease(huge);
  CFDataRef garbage = Data("not xmp <<<");
  // Only a failure is asked for here, not a certain code.
  EXPECT_NE(doc->Read(garbage, &valid), 0);
  CFRelease(garbage);
}

TEST(XmpDoc, LoadsADictionary) {
  const void* keys[] = {CFSTR("title"), CFSTR("subject"), CFSTR("rating"), CFSTR("userflag")};
  const void* values[] = {CFSTR("T"), CFSTR("a,b"), CFSTR("3"), CFSTR("0")};
  // The type callbacks make the dictionary retain its keys and values, and it can be released
  // right after Load because the model has its fields by then.
  CFDictionaryRef dict =
      CFDictionaryCreate(nullptr, keys, values, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  auto model = NewModel();
  QVRef<XmpDoc> doc(new XmpDoc());
  doc->SetModel(model.get());
  // A null dictionary is answered with 1 and leaves the document usable for the next call.
  EXPECT_EQ(doc->Load(nullptr), 1);
  EXPECT_EQ(doc->Load(dict), 0);
  CFRelease(dict);
  EXPECT_EQ(String(model.get(), kXmp, "Title"), "T");
  // The subject is a single text that is split at the comma into list items.
  EXPECT_EQ(List(model.get(), kXmp, "Keywords"), (std::vector<std::string>{"a", "b"}));
  int32_t value = 0;
  Str rating("Rating"), flag("UserSelectedFlag");
  // Numbers arrive as text and are stored as integers.
  EXPECT_TRUE(model->GetValueInt32(kXmp, rating, &value) && value == 3);
  EXPECT_FALSE(model->EntryExist(kQVMetaDataNameSpaceZarvo, flag));  // 0 is not stored
}

// Each XMP document owns its packet: documents on several threads at once read and write
// without touching each other (the library is bound once, whichever thread comes first).
TEST(XmpDoc, DocumentsOnSeveralThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value, because the loop changes t while the threads run.
    // The counter is captured by reference and outlives them, as they are joined below.
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 20; ++i) {
        auto model = NewModel();
        // Each title is unique to its thread and round, for example "T2-7", so a packet mixed up
        // between documents can't pass as the right one.
        std::string title = "T" + std::to_string(t) + "-" + std::to_string(i);
        Str f("Title"), v(title.c_str());
        model->SetValueString(kGlobal, f, v);
        auto back = NewModel();
        ReadPacket(WritePacket(model.get()), back.get());
        if (String(back.get(), kXmp, "Title") != title) ++failures;
      }
    });
  }
  // All threads must have ended before the counter is judged and before the vector is destroyed:
  // destroying a thread that is still joinable ends the program.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}
