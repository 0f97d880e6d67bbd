// One image format of the process-wide format table (type, display name, flags, sorted
// extensions) and the table itself, built once on first use and never changed after.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include "CBaseCore.h"
#include "QVImageFormatDesc.h"

class CImageFormatDesc : public CBaseCore {
 public:
  // extensions: a comma-separated list, kept sorted without regard to case.
  CImageFormatDesc(QVImageFormatType type, CFStringRef displayName, bool write, bool transparency, bool exportable,
                   CFStringRef extensions);
  ~CImageFormatDesc() override;

  void Init(QVImageFormatType type, CFStringRef displayName, bool write, bool transparency, bool exportable);
  void AddExtensions(CFStringRef list);
  void SetDisplayName(CFStringRef name);
  bool HasExtension(CFStringRef ext) const;

  QVImageFormatType GetType() const { return fType; }
  bool GetWrite() const { return fWrite; }
  bool GetExport() const { return fExport; }
  bool GetTransparency() const { return fTransparency; }
  CFArrayRef GetExtensions() const { return fExtensions; }
  CFStringRef GetDisplayName() const { return fDisplayName; }

  // The table in its fixed order (borrowed), built by the first caller.
  static CFArrayRef GetDescs();
  // The first format, in table order, with that extension (any case) or type; none else.
  static CImageFormatDesc* GetImageFormatDescWithExt(CFStringRef ext);
  static CImageFormatDesc* GetImageFormatDescWithType(QVImageFormatType type);
  // The type of a file name by its extension, 0 when it has none or an unknown one.
  static QVImageFormatType GetTypeFromName(CFStringRef name);

 private:
  // Where ext is, or would be inserted, in the sorted extensions.
  CFIndex Position(CFStringRef ext) const;

  QVImageFormatType fType = 0;
  bool fExport = false;
  bool fWrite = false;
  bool fTransparency = false;
  CFMutableArrayRef fExtensions;
  CFStringRef fDisplayName = nullptr;
};
