// The EXIF block of a photo: read into the metadata fields with the own TIFF structure
// reader, and built from the fields (directory 0, EXIF, GPS, interoperability, thumbnail).
#pragma once

#include <CoreFoundation/CFData.h>

#include "CBaseCore.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVStream.h"
#include "TiffCustomBehaviors.h"
#include "TiffDoc.h"

class MetaData;
class MetaDataEntry;
class MetaDataModel;

class QV_EXPORT ExifDoc : public CBaseCore {
 public:
  // What a mapping row does to its field on reading and on writing.
  enum ExifMappingAction : int32_t {
    kActionNone = 0,
    kActionList = 1,        // one list item on reading; items joined with "; " on writing
    kActionColorSpace = 3,  // profile code <-> EXIF colour space
    kActionDate = 4,        // text parsed as a date; the date as EXIF text
    kActionResUnit = 6,     // EXIF resolution unit <-> document density unit
    kActionNotWritten = 8,
    kActionMove = 9,
    kActionRemove = 10
  };
  struct ExifMapping {
    const char* exifName;
    QVMetaDataNameSpace nameSpace;  // 2 EXIF or 6 GPS
    const char* fieldName;
    ExifMappingAction action;
  };
  // The 40 rows of the EXIF mapping table, in order.
  static const ExifMapping* GetMappingTable(size_t* outCount);

  ExifDoc();
  ~ExifDoc() override;

  void SetMetaData(MetaData* metaData);
  void SetLoadThumbnail(bool load) { fLoadThumbnail = load; }

  // Reads the EXIF block (a TIFF structure) on the stream into the attached metadata.
  int Read(QVStreamRef stream);
  // The EXIF block of the attached metadata in the byte order (1 big-endian, 2 little-endian),
  // or no data (and 0) when directory 0 would be empty.
  int Write(QVStreamByteOrder byteOrder, CFDataRef* outData);

  // The reading of Read on a field model: the fields and, when asked and present, the
  // thumbnail (a new reference in *outThumbnail).
  static int ReadInto(MetaDataModel* model, QVStreamRef stream, bool loadThumbnail, QVImageRef* outThumbnail);
  // The block of Write on a field model (with the thumbnail step of Write's first rule done by
  // the caller); outData stays null when directory 0 is empty.
  static int WriteFrom(MetaDataModel* model, QVImageRef thumbnail, QVStreamByteOrder byteOrder, CFDataRef* outData);
  // The TIFF document of the block: directory 0 with the main image's fields, the EXIF and
  // GPS directories, and directory 1 for the thumbnail. Answers the thumbnail step's result.
  static int CreateExifDoc(MetaDataModel* model, QVImageRef thumbnail, QVStreamByteOrder byteOrder, TiffDoc** outDoc);

  // The mapping-table reading actions over the EXIF namespace.
  static int ReadFields(MetaDataModel* model);
  // The maker note's decoding, for cameras whose maker note is understood (Canon: lens and
  // focus distance): logged failures are not answered by Read.
  static int ReadMakerNote(MetaDataModel* model, QVStreamRef stream, TiffDoc* doc);
  // The behaviour rows of an EXIF read: the maker note and the interoperability directory
  // are read as sub-directories of the EXIF directory.
  static TiffBehaviorList getMakerNoteTagBehaviors();

  // The written name, target namespace and action of a field.
  static void MapFieldWrite(const char* fieldName, const char** outName, QVMetaDataNameSpace* outNameSpace,
                            ExifMappingAction* outAction);
  // EXIF colour space of a profile code: 1 for sRGB, 0xFFFF (uncalibrated) for every other.
  static uint16_t ProfileToColorSpace(uint32_t profileCode);

 private:
  MetaData* fMetaData = nullptr;
  bool fLoadThumbnail = false;
};
