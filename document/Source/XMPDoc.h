// Conversion between a photo's metadata fields and an XMP packet: the fixed mapping table,
// the GPS coordinate texts, the sidecar owner check and the dictionary form.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstddef>
#include <cstdint>

#include "CBaseCore.h"
#include "MetaDataModel.h"
#include "XMPIO.h"

// Namespace URIs of the mapping table. The standard ones are those every XMP reader and writer
// uses; the zarvo namespace is our own and never changes.
extern const CFStringRef kQVXMP_DC_NS;
extern const CFStringRef kQVXMP_XMP_NS;
extern const CFStringRef kQVXMP_XMP_RIGHTS_NS;
extern const CFStringRef kQVXMP_TIFF_NS;
extern const CFStringRef kQVXMP_EXIF_NS;
extern const CFStringRef kQVXMP_EXIF_AUX_NS;
extern const CFStringRef kQVXMP_PHOTOSHOP_NS;
extern const CFStringRef kQVXMP_IPTC_Core_NS;
extern const CFStringRef kQVXMP_IPTC_Ext_NS;
extern const CFStringRef kQVXMP_PLUS_NS;
extern const CFStringRef kPhotomechanicNSUri;
extern const CFStringRef kZarvoNSUri;
extern const CFStringRef kPanoramaNSUri;
extern const CFStringRef kLightroomNSUri;
extern const CFStringRef kPlusNSUri;

class MetaData;

class XmpDoc : public CBaseCore {
 public:
  enum ValueKind : int32_t { kRational = 2, kDate = 4, kString = 5, kInt32 = 6 };
  enum Direction : int32_t { kReadOnly = 1, kReadWrite = 2, kWriteOnly = 4 };

  // One row of the mapping table.
  struct XmpMappingEntry {
    CFStringRef nameSpace;     // XMP namespace URI
    CFStringRef structName;    // enclosing structure of a structure field, else none
    CFStringRef propertyName;  // property name or path
    QVMetaDataNameSpace metaNameSpace;
    CFStringRef fieldName;  // metadata field name
    uint8_t isArray;        // array of strings
    uint8_t isLangAlt;      // the "x-default" item of a language alternative
    int32_t kind;           // ValueKind
    int32_t direction;      // Direction
  };
  static const XmpMappingEntry sXmpMappingTable[81];
  static const size_t sXmpMappingTableCount;

  XmpDoc();
  ~XmpDoc() override;

  // Attaches (retains) the field model that rows are read into and written from; none
  // detaches. owner (retained too, may be none) is the object that holds the model.
  void SetModel(MetaDataModel* model, CBaseCore* owner = nullptr);
  // Attaches (retains) a metadata object: its field model.
  void SetMetaData(MetaData* metaData);
  MetaDataModel* GetModel() const { return fModel.get(); }
  // The extension of the photo a sidecar belongs to (retained), or none.
  void SetImageExtension(CFStringRef extension);
  // When off, a row is not read when its field already exists in the row's namespace.
  void SetOverwrite(bool overwrite) { fOverwrite = overwrite; }
  int ErrorCount() const { return fErrorCount; }
  CFStringRef GenericLang() const;
  CFStringRef SpecificLang() const;

  // Parses a packet; when it belongs to the image extension (or there is none) and fields are
  // attached, reads every row and the GPS coordinates. *outValid tells whether it belonged.
  int Read(CFDataRef data, bool* outValid);
  // Writes the attached fields into the packet and serialises it; *outData is a new packet
  // only when at least one row was written.
  int Write(CFDataRef* outData, bool changedOnly);
  // Writes every row and the GPS coordinates of the given fields into the packet already
  // read and serialises it.
  int Merge(MetaDataModel* other, CFDataRef* outData);
  int Merge(MetaData* other, CFDataRef* outData);
  // Reads rows from a dictionary of strings keyed by the lower-cased property names.
  int Load(CFDictionaryRef dictionary);
  // The packet without the properties the field is kept in (a field of the creator's contact
  // takes the whole contact structure; "GPS" takes every position property): *outData is a
  // new packet, or none when no property names the field. Bounded as Read.
  int RemoveField(CFDataRef data, CFStringRef field, CFDataRef* outData);

  // "45,30.5N" → 45/1, 30/1, 30 s and "N". A text without a comma gives a zero coordinate and
  // no reference; 1028 for a text without minutes digits, a reference other than N, S, W or
  // E, or degrees and minutes beyond a coordinate's range. *outRef is a new string or none.
  static int ConvertToDMS(CFStringRef text, _QVGPSCoordinate* outCoordinate, CFStringRef* outRef);
  // "%d,%f%@" of whole degrees, minutes plus seconds / 60, and the reference (a new string).
  static CFStringRef ConvertFromDMS(const _QVGPSCoordinate& coordinate, CFStringRef ref);

 private:
  int Initialize();
  int RegisterNamespaces();
  int ValidateReadContents(bool* outValid);
  int PrepareMandatoryFields();
  int ReadFields();
  int ReadFields(CFDictionaryRef dictionary);
  int ReadField(const XmpMappingEntry& row);
  int ReadField(const XmpMappingEntry& row, CFDictionaryRef dictionary);
  int ReadList(const XmpMappingEntry& row);
  int ReadCameraValue(const XmpMappingEntry& row);
  int ReadGpsFields();
  int ReadGpsField(CFStringRef property, CFStringRef field, CFStringRef refField);
  int WriteFields(MetaDataModel* model, bool changedOnly, int* outWritten);
  int WriteField(MetaDataModel* model, const XmpMappingEntry& row, bool changedOnly, bool* outWritten);
  int WriteList(const XmpMappingEntry& row, MetaDataEntry* entry);
  int WriteValuetoList(const XmpMappingEntry& row, CFStringRef value);
  int WriteGpsFields(MetaDataModel* model);
  bool Skipped(const XmpMappingEntry& row) const;

  XMPIO fIO;
  QVRef<CBaseCore> fOwner;  // the object that holds the attached model
  QVRef<MetaDataModel> fModel;
  CFStringRef fImageExtension = nullptr;
  bool fOverwrite = true;
  int fErrorCount = 0;
};

// Whether a GPS reference letter is exactly "N", "S", "W" or "E".
bool OrientationValid(CFStringRef ref);
