// The metadata record of one photo: every field in the namespace of its source plus one
// effective Global value, the raw XMP and IPTC blocks, the EXIF thumbnail and typed accessors.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "CBaseCore.h"
#include "MetaDataModel.h"
#include "QVDate.h"
#include "QVImage.h"
#include "QVMetaDataTypes.h"
#include "QVStream.h"

class MetaData : public CBaseCore {
 public:
  // One row of the reconcile table: the field, its source namespaces in preference order
  // and whether an existing Global value stays.
  struct ReconcileRow {
    const CFStringRef* field;  // a field-name constant
    QVMetaDataNameSpace sources[5];
    int32_t sourceCount;
    bool keepGlobal;
  };
  // One row of the orientation table: the orientation a photo has, the orientation applied
  // to it, and the orientation that results.
  struct OrientationRow {
    QVMetaDataOrientation current;
    QVMetaDataOrientation applied;
    QVMetaDataOrientation result;
  };
  // One colour label: its name (UTF-8) and colour.
  struct ColorRow {
    const char* name;
    QVMetaDataColor color;
  };

  static constexpr int kReconcileRowCount = 54;
  static constexpr int kOrientationRowCount = 64;
  static constexpr int kColorRowCount = 24;
  static const ReconcileRow kReconcileTable[kReconcileRowCount];
  static const OrientationRow kOrientationLookupTable[kOrientationRowCount];
  static const ColorRow kColorLookupTable[kColorRowCount];

  MetaData();
  ~MetaData() override;

  // The field store (borrowed; lives as long as this object).
  MetaDataModel* GetModel() const { return fModel; }

  // Members. Setters retain the new value before releasing the old one; null clears.
  // Getters borrow.
  void SetRawXMP(CFDataRef packet);
  CFDataRef GetRawXMP() const { return fRawXMP; }
  // The extended XMP packet of a file whose XMP did not fit one JPEG segment, kept beside the
  // raw XMP (the standard packet that names it) and written back with it.
  void SetRawExtendedXMP(CFDataRef packet);
  CFDataRef GetRawExtendedXMP() const { return fRawExtendedXMP; }
  void SetXMPForSave(CFDataRef packet);
  CFDataRef GetXMPForSave() const { return fXMPForSave; }
  void SetRawIptc(CFDataRef block);
  CFDataRef GetRawIptc() const { return fRawIptc; }
  // The MD5 digest (16 bytes) of the parsed raw IPTC block, or none.
  void SetIptcBlockDigest(CFDataRef digest);
  CFDataRef GetIptcBlockDigest() const { return fIptcBlockDigest; }
  void SetThumbnail(QVImageRef image);
  QVImageRef GetThumbnail() const { return fThumbnail; }
  void SetSmartRSRC(QVSmartRSRCRef record);
  QVSmartRSRCRef GetSmartRSRC() const { return fSmartRSRC; }

  // Loading; each answers a result code (0 success).
  // Parses an XMP packet into the fields; with overwrite off, fields already present in a
  // mapping row's namespace stay. The packet itself is not kept.
  int ParseXMP(CFDataRef packet, bool overwrite);
  // Takes the field out of the raw XMP packets (the one kept for saving too) and the raw IPTC
  // block, so that no file written from this object says it again ("GPS": every position
  // property of the packets). A packet that cannot be read for it is dropped, not written.
  void RemoveFromRawBlocks(CFStringRef field);
  // As ParseXMP with overwrite, for a sidecar: accepted only when its "SidecarForExtension"
  // is absent, empty or the image extension (case ignored); found says whether it was read.
  int ProcessSidecarXMP(CFDataRef packet, CFStringRef imageExtension, bool* outFound);
  // Reads an EXIF block (a TIFF structure); with loadThumbnail the second directory's image
  // becomes the thumbnail.
  int LoadExif(QVStreamRef stream, bool loadThumbnail);
  // Only the EXIF namespace reads anything: an "Exif\0\0" header is skipped and the rest read
  // by LoadExif. Another namespace answers 0.
  int LoadData(CFDataRef data, QVMetaDataNameSpace nameSpace, bool loadThumbnail);
  // Reads an IPTC-IIM block; on success its MD5 digest becomes the IPTC block digest.
  int ParseIPTC(CFDataRef block);
  // Reads a TIFF file's main, EXIF and GPS directories into the fields.
  int LoadFromTiff(CFURLRef url, QVMetaDataNameSpace nameSpace);
  int LoadFromTiff(QVStreamRef stream, QVMetaDataNameSpace nameSpace);
  // Reads fields from strings keyed by lower-cased XMP property names; answers 0.
  int LoadCFDictionary(CFDictionaryRef dictionary);
  // A new object (one reference) read from an EXIF block; nothing on failure (logged).
  static int LoadExif(QVStreamRef stream, MetaData** outMetaData, bool loadThumbnail);

  // Generating.
  // A packet of the fields (a new reference), or none when no field was written; a held raw
  // packet is read first so that its properties survive.
  int CreateXMP(CFDataRef* outPacket, bool changedOnly);
  int CreateXMPForSidecar(CFDataRef* outPacket, CFStringRef imageExtension, bool changedOnly);
  // An IPTC-IIM block (a new reference): the one produced, else the raw block, else none.
  CFDataRef CreateIptc(bool force);
  int CreateExifData(QVStreamByteOrder byteOrder, CFDataRef* outData);
  // Writes the EXIF and GPS directories (and the thumbnail) into a TIFF file in place.
  int AppendToTiffFile(CFURLRef url);
  bool DoesExifNamespaceExist() const;

  // Combining.
  // The other's fields replace or join ours (its values win); blocks and images stay.
  int Merge(const MetaData* other);
  // A new object (one reference) with copies of the raw XMP, raw IPTC and fields; the XMP
  // for save, block digest, thumbnail and smart resource are not copied.
  static int CreateCopy(const MetaData* source, MetaData** outCopy);
  // Promotes the source values into Global by the reconcile table, then marks every entry
  // changed. Answers 0.
  int Reconcile();
  bool IPTCIIMTakesPrecedence() const;
  bool ReconcileField(const ReconcileRow& row, bool iptcFirst);
  bool PromoteField(QVMetaDataNameSpace nameSpace, CFStringRef name, bool keepGlobal);
  // Copies the GPS fields of the given namespace into the target. Answers 0.
  int CopyGPS(QVMetaDataNameSpace nameSpace, MetaData* target) const;

  // Camera and lens (Global strings; Copy getters hand out a new reference or none; a null
  // string stores an empty value).
  CFStringRef GetMakeCopy() const;
  void SetMake(CFStringRef text);
  CFStringRef GetModelCopy() const;
  void SetModel(CFStringRef text);
  CFStringRef GetCameraSerialNumberCopy() const;
  void SetCameraSerialNumber(CFStringRef text);
  CFStringRef GetLensSerialNumberCopy() const;
  void SetLensSerialNumber(CFStringRef text);
  CFStringRef GetLensMakeCopy() const;
  void SetLensMake(CFStringRef text);
  CFStringRef GetLensModelCopy() const;
  void SetLensModel(CFStringRef text);
  CFStringRef GetLensIDCopy() const;
  void SetLensID(CFStringRef text);
  CFStringRef GetLensInfoCopy() const;
  void SetLensInfo(CFStringRef text);

  // Orientation: getters zero their out-value and answer whether the field exists.
  // SetOrientation accepts 0 to 8, SetCameraOrientation 1 to 8; others answer 1005.
  bool GetOrientation(QVMetaDataOrientation* outOrientation) const;
  int SetOrientation(QVMetaDataOrientation orientation);
  bool GetCameraOrientation(QVMetaDataOrientation* outOrientation) const;
  int SetCameraOrientation(QVMetaDataOrientation orientation);
  // The orientation after applying `applied` to a photo shown with `current`
  // (applied ∘ current⁻¹); a value outside 1 to 8 answers current unchanged.
  static QVMetaDataOrientation AdjustOrientation90(QVMetaDataOrientation current, QVMetaDataOrientation applied);

  // Rating 0 to 5 (others 1005); label, its colour and the colour table.
  bool GetRating(int32_t* outRating) const;
  int SetRating(int32_t rating);
  CFStringRef GetLabelCopy() const;
  void SetLabel(CFStringRef text);
  bool GetColor(QVMetaDataColor* outColor) const;
  // The first table row of that name (case ignored); the colour starts as (0, 0, 0, 255).
  static bool GetColorFromString(CFStringRef name, QVMetaDataColor* outColor);
  // The name of the first table row of that colour (alpha ignored), or none.
  static CFStringRef GetStringFromColorCopy(const QVMetaDataColor& color);
  static bool MatchColor(const QVMetaDataColor& a, const QVMetaDataColor& b);

  // Descriptive and rights texts (Global unless noted).
  CFStringRef GetDescriptionCopy() const;
  void SetDescription(CFStringRef text);
  CFStringRef GetCommentsCopy() const;
  void SetComments(CFStringRef text);
  CFStringRef GetTitleCopy() const;
  void SetTitle(CFStringRef text);
  CFStringRef GetSublocationCopy() const;
  void SetSublocation(CFStringRef text);
  CFStringRef GetUserCommentsCopy() const;  // EXIF "UserComment"
  void SetUserComments(CFStringRef text);
  CFStringRef GetCopyrightCopy() const;
  void SetCopyright(CFStringRef text);
  CFStringRef GetWebStatementOfRightsCopy() const;
  void SetWebStatementOfRights(CFStringRef text);
  CFStringRef GetLicensorURLCopy() const;
  void SetLicensorURL(CFStringRef text);
  CFStringRef GetCopyrightStatusCopy() const;
  void SetCopyrightStatus(CFStringRef text);
  CFStringRef GetRightsUsageCopy() const;
  void SetRightsUsage(CFStringRef text);
  CFStringRef GetLanguageCopy() const;
  void SetLanguage(CFStringRef text);
  CFStringRef GetCopyrightURLCopy() const;  // XMP "CopyrightURL"
  void SetCopyrightURL(CFStringRef text);
  // Stored as "True" or "False"; the getter answers whether the field exists.
  bool GetRightsMarked(bool* outMarked) const;
  void SetRightsMarked(bool marked);
  CFStringRef GetJobTitleCopy() const;  // IPTC "JobTitle"
  void SetJobTitle(CFStringRef text);
  CFStringRef GetHeadlineCopy() const;
  void SetHeadline(CFStringRef text);
  CFStringRef GetDescriptionWriterCopy() const;
  void SetDescriptionWriter(CFStringRef text);
  CFStringRef GetIntellectualGenreCopy() const;
  void SetIntellectualGenre(CFStringRef text);
  CFStringRef GetJobIdentifierCopy() const;
  void SetJobIdentifier(CFStringRef text);
  CFStringRef GetInstructionsCopy() const;
  void SetInstructions(CFStringRef text);
  CFStringRef GetCreditLineCopy() const;
  void SetCreditLine(CFStringRef text);
  CFStringRef GetSourceCopy() const;
  void SetSource(CFStringRef text);
  CFStringRef GetCityCopy() const;
  void SetCity(CFStringRef text);
  CFStringRef GetStateCopy() const;
  void SetState(CFStringRef text);
  CFStringRef GetCountryCopy() const;
  void SetCountry(CFStringRef text);
  CFStringRef GetISOCountryCodeCopy() const;
  void SetISOCountryCode(CFStringRef text);
  // One-item lists; the subject getter also reads a plain string entry.
  CFStringRef GetFirstSubjectCodeCopy() const;
  int SetSubjectCode(CFStringRef code);
  CFStringRef GetFirstSceneCodeCopy() const;
  int SetSceneCode(CFStringRef code);

  // Lists of strings: a new array or none; setters replace the list (answer 0).
  CFArrayRef GetKeywordsCopy() const;
  int SetKeywords(CFArrayRef keywords);
  // Removes the last keyword equal to the text (case counts); answers 0.
  int RemoveKeyword(CFStringRef keyword);
  CFArrayRef GetHierarchicalKeywordsCopy() const;
  int SetHierarchicalKeywords(CFArrayRef keywords);
  CFArrayRef GetArtistsCopy() const;
  int SetArtists(CFArrayRef artists);

  // The eight IPTC contact fields: the getter hands out a new reference per present field
  // (others null) and answers whether one was present; the setter stores all eight.
  bool GetCreatorsContactInfoCopy(QVMetaDataIPTCContactData* outContact) const;
  int SetCreatorsContactInfo(const QVMetaDataIPTCContactData& contact);

  // The like/dislike flag (zarvo "UserSelectedFlag").
  bool GetFlag(QVMetaDataUserFlags* outFlags) const;
  void SetFlag(QVMetaDataUserFlags flags);

  // Exposure.
  bool GetISO(int32_t* outISO) const;
  void SetISO(int32_t iso);
  CFStringRef GetISOCopy() const;
  bool GetAperture(float* outFNumber) const;
  bool GetAperture(QVRational* outFNumber) const;
  bool GetApertureValue(QVRational* outAperture) const;
  void SetAperture(QVRational fNumber);
  CFStringRef GetApertureCopy() const;
  bool GetShutterSpeed(QVRational* outExposureTime) const;
  void SetShutterSpeed(QVRational exposureTime);
  CFStringRef GetShutterSpeedCopy() const;
  bool GetExposureBias(QVRational* outBias) const;
  void SetExposureBias(QVRational bias);
  CFStringRef GetExposureBiasCopy() const;
  // EXIF "FocalLength": false when missing or with a zero numerator or denominator.
  bool GetFocalLength(QVRational* outFocalLength) const;
  void SetFocalLength(QVRational focalLength);
  CFStringRef GetFocalLengthCopy() const;
  bool Get35mmFocalLengthEquivalent(float* outFocalLength) const;
  int Set35mmFocalLengthEquivalent(float focalLength);
  bool Get35mmScaleFactor(float* outScale) const;
  int Set35mmScaleFactor(float scale);
  // A negative distance answers 1005.
  bool GetFocusDistance(float* outDistance) const;
  int SetFocusDistance(float distance);
  // Seconds, 0 to 86400 (others 1005).
  bool GetDuration(int32_t* outSeconds) const;
  int SetDuration(int32_t seconds);
  // EXIF codes kept as 32-bit integers and handed out as their low 16 bits.
  bool GetExposureProgram(uint16_t* outValue) const;
  void SetExposureProgram(uint16_t value);
  bool GetMeteringMode(uint16_t* outValue) const;
  void SetMeteringMode(uint16_t value);
  bool GetFlash(uint16_t* outValue) const;
  void SetFlash(uint16_t value);
  bool GetWhiteBalance(uint16_t* outValue) const;
  void SetWhiteBalance(uint16_t value);

  // Dates (new references out).
  // "DateTimeOriginal", else "DateTime", else none.
  QVDateRef GetDateTimeCopy() const;
  void SetDateTime(QVDateRef date);
  void SetDateTimeOriginal(QVDateRef date);
  QVDateRef GetDateTimeMetadataModified() const;
  int SetDateTimeMetadataModified(QVDateRef date);

  // Geometry.
  bool GetDimensions(_QVSize* outSize) const;
  int SetDimensions(_QVSize size);
  void SetBitsPerSample(int32_t bitsPerSample);

  // GPS (namespace GPS).
  bool GetGPSLatitude(_QVGPSCoordinate* outCoordinate) const;
  void SetGPSLatitude(const _QVGPSCoordinate& coordinate);
  bool GetGPSLongitude(_QVGPSCoordinate* outCoordinate) const;
  void SetGPSLongitude(const _QVGPSCoordinate& coordinate);
  CFStringRef GetGPSLatitudeRefCopy() const;
  void SetGPSLatitudeRef(CFStringRef ref);
  CFStringRef GetGPSLongitudeRefCopy() const;
  void SetGPSLongitudeRef(CFStringRef ref);
  // Whether "GPSDestLatitudeRef" exists.
  bool HasGPS() const;
  // "lat,lon" in decimal degrees, and the degrees-minutes-seconds text; none without position.
  CFStringRef GetGPSDegreesCopy() const;
  CFStringRef GetGPSDMSCopy() const;
  // Decimal degrees, negative for a reference "S" or "W" (case ignored).
  static double NormalizeGPSCoordinate(const _QVGPSCoordinate& coordinate, CFStringRef ref);

  // Other namespaces.
  CFStringRef GetSidecarForExtensionCopy() const;  // Photoshop "SidecarForExtension"
  bool GetPanoramaData(QVMetaDataPanoramaData* outData) const;
  int SetPanoramaData(const QVMetaDataPanoramaData& data);
  // zarvo "ZelkGuid", "ZelkSettingsGuid", "ZelkExportData"; these getters borrow.
  CFStringRef GetZelkRef() const;
  void SetZelkRef(CFStringRef text);
  CFStringRef GetZelkSettingsGuid() const;
  void SetZelkSettingsGuid(CFStringRef text);
  CFStringRef GetExportData() const;
  void SetExportData(CFStringRef text);

  // Listings (new strings): 1 the search text, 2 and 3 the field listing, others none.
  CFStringRef Show(QVMetaDataShowFlags flags) const;
  CFStringRef ShowForSearch() const;

 private:
  CFStringRef CopyString(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  void StoreString(QVMetaDataNameSpace nameSpace, CFStringRef name, CFStringRef text);
  CFArrayRef CopyList(CFStringRef name) const;
  int StoreList(CFStringRef name, CFArrayRef items);
  bool GetInt32(QVMetaDataNameSpace nameSpace, CFStringRef name, int32_t* out) const;
  bool GetUInt16(CFStringRef name, uint16_t* out) const;

  MetaDataModel* fModel;
  CFDataRef fRawXMP = nullptr;
  CFDataRef fRawExtendedXMP = nullptr;
  CFDataRef fXMPForSave = nullptr;
  CFDataRef fRawIptc = nullptr;
  CFDataRef fIptcBlockDigest = nullptr;
  QVImageRef fThumbnail = nullptr;
  QVSmartRSRCRef fSmartRSRC = nullptr;
};
