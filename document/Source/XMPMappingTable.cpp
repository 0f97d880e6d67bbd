// The XMP mapping table: which packet property each metadata field is read from and written
// to. Row order is part of the format: when two rows write one property the later one wins.
#include "MetaDataNameSpaces.h"
#include "XMPDoc.h"

using namespace metans;

// Pairs properties of an XMP packet with fields of the program's own metadata, one pair a row. A
// row names the property by namespace URI, an optional enclosing structure and a name, and the
// field by a metadata namespace and a key. Then come an array flag, a language-alternative flag,
// the value type and the direction in which the row may be used. The URI constants feed the first
// column, and the short aliases keep a row on one line. All of it is constant data, so what a
// maintainer has to preserve is the spelling of the strings and the order of the rows.
const CFStringRef kQVXMP_DC_NS = CFSTR("http://purl.org/dc/elements/1.1/");
// Feeds rows 28 and 30 to 33. CreateDate is read into the DateTime field but not written back,
// while ModifyDate goes both ways as DateImageModified. Rating is an integer here, unlike the
// string of row 73.
const CFStringRef kQVXMP_XMP_NS = CFSTR("http://ns.adobe.com/xap/1.0/");
const CFStringRef kQVXMP_XMP_RIGHTS_NS = CFSTR("http://ns.adobe.com/xap/1.0/rights/");
// MetadataDate under this URI (row 29) is read only: the date can come from here, but it is
// written through row 28 alone. Make and Model are the table's only write-only rows, so a packet's
// values for them never come back through this table.
const CFStringRef kQVXMP_TIFF_NS = CFSTR("http://ns.adobe.com/tiff/1.0/");
// Feeds rows 7 to 15, all read and written. Exposure time, bias, aperture and focal length are
// rationals, which keeps a value such as 1/3 exact. ISOSpeedRatings is an array of integers in XMP
// even when it holds one number, hence its array flag.
const CFStringRef kQVXMP_EXIF_NS = CFSTR("http://ns.adobe.com/exif/1.0/");
// Feeds rows 16 to 21. The property Lens has a different name on the field side, LensModel. LensID
// and LensInfo are read only, so an edit of those fields does not reach the packet through these
// rows.
const CFStringRef kQVXMP_EXIF_AUX_NS = CFSTR("http://ns.adobe.com/exif/1.0/aux/");
// Properties under this URI are split between two metadata namespaces: Headline, City, State,
// Country and Keywords go to kPhotoshop, while Source, Credit, Instructions,
// TransmissionReference, AuthorsPosition and CaptionWriter go to kIptc. The URI alone therefore
// does not tell where a value lands.
const CFStringRef kQVXMP_PHOTOSHOP_NS = CFSTR("http://ns.adobe.com/photoshop/1.0/");
// Every row under this URI goes to kIptc and is read and written. DateCreated in row 59 is kept as
// a string, whereas the photoshop property of the same name in row 40 is parsed as a date and is
// read only.
const CFStringRef kQVXMP_IPTC_Core_NS = CFSTR("http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/");
// Rows 67 to 69 carry a whole path in the property column instead of a plain name. XMP counts
// array items from 1, so LocationCreated[1] is the first location, and any further ones are not
// read. The three rows are read only; only CountryCode in row 66 is also written.
const CFStringRef kQVXMP_IPTC_Ext_NS = CFSTR("http://iptc.org/std/Iptc4xmpExt/2008-02-29/");
const CFStringRef kQVXMP_PLUS_NS = CFSTR("http://ns.useplus.org/ldf/xmp/1.0/");
// Both rows under this URI are read only and land in kMechanic. That keeps their Rating and Label
// apart from the fields with the same keys in kXmp, which rows 33 and 30 fill.
const CFStringRef kPhotomechanicNSUri = CFSTR("http://ns.camerabits.com/photomechanic/1.0/");
// CFSTR takes nothing but a string literal, so kQVXMPZarvoNSUri has to be a macro that expands to
// one; a char pointer in its place would not compile.
const CFStringRef kZarvoNSUri = CFSTR(kQVXMPZarvoNSUri);
// Feeds rows 75 to 81. The projection type is a string and the six sizes and offsets are integers
// in pixels. The field keys repeat the property names with Panorama in front.
const CFStringRef kPanoramaNSUri = CFSTR("http://ns.google.com/photos/1.0/panorama/");
// Used by row 6 alone. The hierarchical keywords have a field of their own, apart from the flat
// lists of row 23 (dc:subject) and row 42 (photoshop:Keywords), so a change to one list does not
// alter the others by way of this table.
const CFStringRef kLightroomNSUri = CFSTR("http://ns.adobe.com/lightroom/1.0/");
// Holds the same text as kQVXMP_PLUS_NS and has to stay equal to it, since a namespace is
// recognised by its exact URI. Row 1 takes its URI from this constant.
const CFStringRef kPlusNSUri = CFSTR("http://ns.useplus.org/ldf/xmp/1.0/");

namespace {
using E = XmpDoc;
// A field is identified by namespace and key together. The key DateTime, for example, occurs under
// kXmp in row 32 and under kPhotoshop in row 40, and these are two separate fields.
constexpr QVMetaDataNameSpace kExif = kQVMetaDataNameSpaceEXIF, kIptc = kQVMetaDataNameSpaceIPTC,
                              kXmp = kQVMetaDataNameSpaceXMP, kMechanic = kQVMetaDataNameSpacePhotomechanic,
                              kZarvo = kQVMetaDataNameSpaceZarvo, kPlus = kQVMetaDataNameSpacePLUS;
// Both flags are 1, so the column gives the meaning: kArr belongs in the sixth column and kAlt in
// the seventh. The compiler accepts them swapped, and the row would then treat a list as a
// language alternative or the reverse. No row sets both.
constexpr uint8_t kArr = 1, kAlt = 1;
// The enclosing structure of rows 51 to 58, the only rows whose second column is not null. Their
// Ci names are members of this structure and not properties at the top level of the packet.
const CFStringRef kContact = CFSTR("CreatorContactInfo");
}  // namespace

// clang-format off
const XmpDoc::XmpMappingEntry XmpDoc::sXmpMappingTable[81] = {
  /*  1 */ {kPlusNSUri, nullptr, CFSTR("CopyrightStatus"), kPlus, CFSTR("CopyrightStatus"), 0, 0, E::kString, E::kReadWrite},
  /*  2 */ {kZarvoNSUri, nullptr, CFSTR("UserFlag"), kZarvo, CFSTR("UserSelectedFlag"), 0, 0, E::kInt32, E::kReadWrite},
  /*  3 */ {kZarvoNSUri, nullptr, CFSTR("zelkRef"), kZarvo, CFSTR("ZelkGuid"), 0, 0, E::kString, E::kReadWrite},
  /*  4 */ {kZarvoNSUri, nullptr, CFSTR("zelkNonDestructive"), kZarvo, CFSTR("ZelkSettingsGuid"), 0, 0, E::kString, E::kReadWrite},
  /*  5 */ {kZarvoNSUri, nullptr, CFSTR("zelkExportData"), kZarvo, CFSTR("ZelkExportData"), 0, 0, E::kString, E::kReadWrite},
  /*  6 */ {kLightroomNSUri, nullptr, CFSTR("hierarchicalSubject"), kXmp, CFSTR("HierarchicalKeywords"), kArr, 0, E::kString, E::kReadWrite},
  // Camera values read back only fill what the file's EXIF lacks (see XMPDoc.cpp).
  /*  7 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("ExposureTime"), kExif, CFSTR("ExposureTime"), 0, 0, E::kRational, E::kReadWrite},
  /*  8 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("ExposureBiasValue"), kExif, CFSTR("ExposureBiasValue"), 0, 0, E::kRational, E::kReadWrite},
  /*  9 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("FNumber"), kExif, CFSTR("FNumber"), 0, 0, E::kRational, E::kReadWrite},
  /* 10 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("ISOSpeedRatings"), kExif, CFSTR("ISOSpeedRatings"), kArr, 0, E::kInt32, E::kReadWrite},
  /* 11 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("FocalLength"), kExif, CFSTR("FocalLength"), 0, 0, E::kRational, E::kReadWrite},
  /* 12 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("DateTimeOriginal"), kExif, CFSTR("DateTimeOriginal"), 0, 0, E::kDate, E::kReadWrite},
  /* 13 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("dimensions"), kExif, CFSTR("Dimensions"), 0, kAlt, E::kString, E::kReadWrite},
  /* 14 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("ExposureProgram"), kExif, CFSTR("ExposureProgram"), 0, 0, E::kInt32, E::kReadWrite},
  /* 15 */ {kQVXMP_EXIF_NS, nullptr, CFSTR("userComment"), kExif, CFSTR("UserComment"), 0, kAlt, E::kString, E::kReadWrite},
  /* 16 */ {kQVXMP_EXIF_AUX_NS, nullptr, CFSTR("Lens"), kExif, CFSTR("LensModel"), 0, 0, E::kString, E::kReadWrite},
  /* 17 */ {kQVXMP_EXIF_AUX_NS, nullptr, CFSTR("LensID"), kExif, CFSTR("LensID"), 0, 0, E::kString, E::kReadOnly},
  /* 18 */ {kQVXMP_EXIF_AUX_NS, nullptr, CFSTR("LensInfo"), kExif, CFSTR("LensInfo"), 0, 0, E::kString, E::kReadOnly},
  /* 19 */ {kQVXMP_EXIF_AUX_NS, nullptr, CFSTR("SerialNumber"), kExif, CFSTR("SerialNumber"), 0, 0, E::kString, E::kReadWrite},
  /* 20 */ {kQVXMP_EXIF_AUX_NS, nullptr, CFSTR("IsMergedHDR"), kExif, CFSTR("IsMergedHDR"), 0, 0, E::kString, E::kReadWrite},
  /* 21 */ {kQVXMP_EXIF_AUX_NS, nullptr, CFSTR("IsMergedPanorama"), kExif, CFSTR("IsMergedPanorama"), 0, 0, E::kString, E::kReadWrite},
  /* 22 */ {kQVXMP_DC_NS, nullptr, CFSTR("title"), kXmp, CFSTR("Title"), 0, kAlt, E::kString, E::kReadWrite},
  /* 23 */ {kQVXMP_DC_NS, nullptr, CFSTR("subject"), kXmp, CFSTR("Keywords"), kArr, 0, E::kString, E::kReadWrite},
  /* 24 */ {kQVXMP_DC_NS, nullptr, CFSTR("description"), kXmp, CFSTR("Description"), 0, kAlt, E::kString, E::kReadWrite},
  /* 25 */ {kQVXMP_DC_NS, nullptr, CFSTR("rights"), kXmp, CFSTR("Copyright"), 0, kAlt, E::kString, E::kReadWrite},
  /* 26 */ {kQVXMP_DC_NS, nullptr, CFSTR("language"), kXmp, CFSTR("Language"), 0, 0, E::kString, E::kReadOnly},
  /* 27 */ {kQVXMP_DC_NS, nullptr, CFSTR("creator"), kXmp, CFSTR("Artist"), kArr, 0, E::kString, E::kReadWrite},
  /* 28 */ {kQVXMP_XMP_NS, nullptr, CFSTR("MetadataDate"), kXmp, CFSTR("MetadataDate"), 0, 0, E::kDate, E::kReadWrite},
  /* 29 */ {kQVXMP_TIFF_NS, nullptr, CFSTR("MetadataDate"), kXmp, CFSTR("MetadataDate"), 0, 0, E::kDate, E::kReadOnly},
  /* 30 */ {kQVXMP_XMP_NS, nullptr, CFSTR("Label"), kXmp, CFSTR("Label"), 0, 0, E::kString, E::kReadWrite},
  /* 31 */ {kQVXMP_XMP_NS, nullptr, CFSTR("ModifyDate"), kXmp, CFSTR("DateImageModified"), 0, 0, E::kDate, E::kReadWrite},
  /* 32 */ {kQVXMP_XMP_NS, nullptr, CFSTR("CreateDate"), kXmp, CFSTR("DateTime"), 0, 0, E::kDate, E::kReadOnly},
  /* 33 */ {kQVXMP_XMP_NS, nullptr, CFSTR("Rating"), kXmp, CFSTR("Rating"), 0, 0, E::kInt32, E::kReadWrite},
  /* 34 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("Headline"), kPhotoshop, CFSTR("Headline"), 0, 0, E::kString, E::kReadWrite},
  /* 35 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("Source"), kIptc, CFSTR("Source"), 0, 0, E::kString, E::kReadWrite},
  /* 36 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("Credit"), kIptc, CFSTR("CreditLine"), 0, 0, E::kString, E::kReadWrite},
  /* 37 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("City"), kPhotoshop, CFSTR("City"), 0, 0, E::kString, E::kReadWrite},
  /* 38 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("State"), kPhotoshop, CFSTR("State"), 0, 0, E::kString, E::kReadWrite},
  /* 39 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("Country"), kPhotoshop, CFSTR("Country"), 0, 0, E::kString, E::kReadWrite},
  /* 40 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("DateCreated"), kPhotoshop, CFSTR("DateTime"), 0, 0, E::kDate, E::kReadOnly},
  /* 41 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("SidecarForExtension"), kPhotoshop, CFSTR("SidecarForExtension"), 0, 0, E::kString, E::kReadOnly},
  /* 42 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("Keywords"), kPhotoshop, CFSTR("Keywords"), kArr, 0, E::kString, E::kReadWrite},
  /* 43 */ {kQVXMP_XMP_RIGHTS_NS, nullptr, CFSTR("WebStatement"), kGlobal, CFSTR("WebStatement"), 0, 0, E::kString, E::kReadWrite},
  /* 44 */ {kQVXMP_XMP_RIGHTS_NS, nullptr, CFSTR("Marked"), kXmp, CFSTR("RightsMarked"), 0, 0, E::kString, E::kReadWrite},
  /* 45 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("Instructions"), kIptc, CFSTR("Instructions"), 0, 0, E::kString, E::kReadWrite},
  /* 46 */ {kQVXMP_IPTC_Core_NS, nullptr, CFSTR("Location"), kIptc, CFSTR("Sublocation"), 0, 0, E::kString, E::kReadWrite},
  /* 47 */ {kQVXMP_XMP_RIGHTS_NS, nullptr, CFSTR("UsageTerms"), kGlobal, CFSTR("UsageRights"), 0, kAlt, E::kString, E::kReadWrite},
  /* 48 */ {kQVXMP_XMP_RIGHTS_NS, nullptr, CFSTR("WebStatement"), kXmp, CFSTR("CopyrightURL"), 0, 0, E::kString, E::kReadWrite},
  /* 49 */ {kQVXMP_XMP_RIGHTS_NS, nullptr, CFSTR("TransmissionReference"), kIptc, CFSTR("JobIdentifier"), 0, 0, E::kString, E::kReadOnly},
  /* 50 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("TransmissionReference"), kIptc, CFSTR("JobIdentifier"), 0, 0, E::kString, E::kReadWrite},
  /* 51 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiAdrExtadr"), kIptc, CFSTR("ContactInfoAddress"), 0, 0, E::kString, E::kReadWrite},
  /* 52 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiAdrCity"), kIptc, CFSTR("ContactInfoCity"), 0, 0, E::kString, E::kReadWrite},
  /* 53 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiAdrRegion"), kIptc, CFSTR("ContactInfoState"), 0, 0, E::kString, E::kReadWrite},
  /* 54 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiAdrPcode"), kIptc, CFSTR("ContactInfoPostalCode"), 0, 0, E::kString, E::kReadWrite},
  /* 55 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiAdrCtry"), kIptc, CFSTR("ContactInfoCountry"), 0, 0, E::kString, E::kReadWrite},
  /* 56 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiTelWork"), kIptc, CFSTR("ContactInfoPhone"), 0, 0, E::kString, E::kReadWrite},
  /* 57 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiEmailWork"), kIptc, CFSTR("ContactInfoEmail"), 0, 0, E::kString, E::kReadWrite},
  /* 58 */ {kQVXMP_IPTC_Core_NS, kContact, CFSTR("CiUrlWork"), kIptc, CFSTR("ContactInfoWebsite"), 0, 0, E::kString, E::kReadWrite},
  /* 59 */ {kQVXMP_IPTC_Core_NS, nullptr, CFSTR("DateCreated"), kIptc, CFSTR("DateCreated"), 0, 0, E::kString, E::kReadWrite},
  /* 60 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("AuthorsPosition"), kIptc, CFSTR("JobTitle"), 0, 0, E::kString, E::kReadWrite},
  /* 61 */ {kQVXMP_PHOTOSHOP_NS, nullptr, CFSTR("CaptionWriter"), kIptc, CFSTR("DescriptionWriter"), 0, 0, E::kString, E::kReadWrite},
  /* 62 */ {kQVXMP_IPTC_Core_NS, nullptr, CFSTR("SubjectCode"), kIptc, CFSTR("SubjectCode"), kArr, 0, E::kString, E::kReadWrite},
  /* 63 */ {kQVXMP_IPTC_Core_NS, nullptr, CFSTR("Scene"), kIptc, CFSTR("SceneCode"), kArr, 0, E::kString, E::kReadWrite},
  /* 64 */ {kQVXMP_IPTC_Core_NS, nullptr, CFSTR("Caption"), kIptc, CFSTR("Description"), 0, 0, E::kString, E::kReadWrite},
  /* 65 */ {kQVXMP_IPTC_Core_NS, nullptr, CFSTR("IntellectualGenre"), kIptc, CFSTR("IntellectualGenre"), 0, 0, E::kString, E::kReadWrite},
  /* 66 */ {kQVXMP_IPTC_Ext_NS, nullptr, CFSTR("CountryCode"), kIptc, CFSTR("ISOCountryCode"), 0, 0, E::kString, E::kReadWrite},
  /* 67 */ {kQVXMP_IPTC_Ext_NS, nullptr, CFSTR("Iptc4xmpExt:LocationCreated[1]/Iptc4xmpExt:City"), kIptc, CFSTR("City"), 0, 0, E::kString, E::kReadOnly},
  /* 68 */ {kQVXMP_IPTC_Ext_NS, nullptr, CFSTR("Iptc4xmpExt:LocationCreated[1]/Iptc4xmpExt:CountryName"), kIptc, CFSTR("Country"), 0, 0, E::kString, E::kReadOnly},
  /* 69 */ {kQVXMP_IPTC_Ext_NS, nullptr, CFSTR("Iptc4xmpExt:LocationCreated[1]/Iptc4xmpExt:ProvinceState"), kIptc, CFSTR("State"), 0, 0, E::kString, E::kReadOnly},
  /* 70 */ {kQVXMP_TIFF_NS, nullptr, CFSTR("Make"), kXmp, CFSTR("Make"), 0, 0, E::kString, E::kWriteOnly},
  /* 71 */ {kQVXMP_TIFF_NS, nullptr, CFSTR("Model"), kXmp, CFSTR("Model"), 0, 0, E::kString, E::kWriteOnly},
  /* 72 */ {kQVXMP_TIFF_NS, nullptr, CFSTR("Orientation"), kXmp, CFSTR("Orientation"), 0, 0, E::kInt32, E::kReadWrite},
  /* 73 */ {kPhotomechanicNSUri, nullptr, CFSTR("Rating"), kMechanic, CFSTR("Rating"), 0, 0, E::kString, E::kReadOnly},
  /* 74 */ {kPhotomechanicNSUri, nullptr, CFSTR("ColorClass"), kMechanic, CFSTR("Label"), 0, 0, E::kString, E::kReadOnly},
  /* 75 */ {kPanoramaNSUri, nullptr, CFSTR("ProjectionType"), kGPano, CFSTR("PanoramaProjectionType"), 0, 0, E::kString, E::kReadWrite},
  /* 76 */ {kPanoramaNSUri, nullptr, CFSTR("FullPanoWidthPixels"), kGPano, CFSTR("PanoramaFullPanoWidthPixels"), 0, 0, E::kInt32, E::kReadWrite},
  /* 77 */ {kPanoramaNSUri, nullptr, CFSTR("FullPanoHeightPixels"), kGPano, CFSTR("PanoramaFullPanoHeightPixels"), 0, 0, E::kInt32, E::kReadWrite},
  /* 78 */ {kPanoramaNSUri, nullptr, CFSTR("CroppedAreaLeftPixels"), kGPano, CFSTR("PanoramaCroppedAreaLeftPixels"), 0, 0, E::kInt32, E::kReadWrite},
  /* 79 */ {kPanoramaNSUri, nullptr, CFSTR("CroppedAreaTopPixels"), kGPano, CFSTR("PanoramaCroppedAreaTopPixels"), 0, 0, E::kInt32, E::kReadWrite},
  /* 80 */ {kPanoramaNSUri, nullptr, CFSTR("CroppedAreaImageWidthPixels"), kGPano, CFSTR("PanoramaCroppedAreaImageWidthPixels"), 0, 0, E::kInt32, E::kReadWrite},
  /* 81 */ {kPanoramaNSUri, nullptr, CFSTR("CroppedAreaImageHeightPixels"), kGPano, CFSTR("PanoramaCroppedAreaImageHeightPixels"), 0, 0, E::kInt32, E::kReadWrite},
};
// clang-format on

const size_t XmpDoc::sXmpMappingTableCount = sizeof(sXmpMappingTable) / sizeof(sXmpMappingTable[0]);
// A new row needs the bound 81 raised in the definition and in this line. More initialisers than
// the bound do not compile; with fewer, the language fills the rest with zeroed rows, which
// sXmpMappingTableCount counts too, because it is derived from the bound. The numbers in the row
// comments are kept by hand.
static_assert(sizeof(XmpDoc::sXmpMappingTable) / sizeof(XmpDoc::XmpMappingEntry) == 81, "81 rows");
