// The format table and the descriptors it holds.
#include "CImageFormatDesc.h"

#include <mutex>

#include "QVBase.h"
#include "QVFileMgr.h"
#include "QVLocale.h"

namespace {
std::mutex gTableLock;
CFMutableArrayRef gTable = nullptr;

constexpr const char* kRawExtensions =
    "crw,cr2,cr3,erf,raf,3fr,fff,dcs,dcr,drf,k25,kdc,raw,rwl,mos,pxn,mef,mrw,nef,nrw,orf,rw2,ptx,pef,cap,iiq,eip,"
    "x3f,cs1,cs16,cs4,arw,srw,srf,sr2,gpr";

CFStringRef String(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

void Append(CFMutableArrayRef table, QVImageFormatType type, CFStringRef name, bool write, bool transparency,
            bool exportable, const char* extensions) {
  CFStringRef list = String(extensions);
  auto* desc = new CImageFormatDesc(type, name, write, transparency, exportable, list);
  CFRelease(list);
  CFArrayAppendValue(table, static_cast<CBaseCore*>(desc));  // the table holds its own reference
  desc->Release();
}

CFMutableArrayRef BuildTable() {
  CFMutableArrayRef table = CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks());
  Append(table, kQVImageFormatJPEG, CFSTR("JPEG"), true, false, true, "jpg,jpeg");
  Append(table, kQVImageFormatJPEG2000, CFSTR("JPEG2000"), false, true, false, "jp2,jpf,jpc,jpt,j2k");
  Append(table, kQVImageFormatPSD, CFSTR("Photoshop"), true, true, true, "psd");
  Append(table, kQVImageFormatPSB, QVLocaleGetString(CFSTR("Photoshop Large Document")), true, true, true, "psb");
  Append(table, kQVImageFormatRaw, CFSTR("Raw"), false, false, false, kRawExtensions);
  Append(table, kQVImageFormatTIFF, CFSTR("TIFF"), true, true, true, "tif,tiff");
  Append(table, kQVImageFormatPNG, CFSTR("PNG"), true, true, true, "png");
  Append(table, kQVImageFormatDNG, CFSTR("DNG"), false, true, true, "dng");
  Append(table, kQVImageFormatQVPhoto, CFSTR("QVPhoto"), true, true, false, "qvphoto");
  Append(table, kQVImageFormatHEIC, CFSTR("HEIC"), true, true, false, "heic,hif");
  Append(table, kQVImageFormatJLS, CFSTR("JLS"), true, true, false, "jls");
  return table;
}

CImageFormatDesc* At(CFArrayRef table, CFIndex i) {
  return static_cast<CImageFormatDesc*>(static_cast<CBaseCore*>(const_cast<void*>(CFArrayGetValueAtIndex(table, i))));
}
}  // namespace

CImageFormatDesc::CImageFormatDesc(QVImageFormatType type, CFStringRef displayName, bool write, bool transparency,
                                   bool exportable, CFStringRef extensions)
    : fExtensions(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)) {
  Init(type, displayName, write, transparency, exportable);
  AddExtensions(extensions);
}

CImageFormatDesc::~CImageFormatDesc() {
  CFRelease(fExtensions);
  if (fDisplayName) CFRelease(fDisplayName);
}

void CImageFormatDesc::Init(QVImageFormatType type, CFStringRef displayName, bool write, bool transparency,
                            bool exportable) {
  fType = type;
  fWrite = write;
  fTransparency = transparency;
  fExport = exportable;
  SetDisplayName(displayName);
}

void CImageFormatDesc::SetDisplayName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fDisplayName) CFRelease(fDisplayName);
  fDisplayName = name;
}

CFIndex CImageFormatDesc::Position(CFStringRef ext) const {
  CFIndex low = 0, high = CFArrayGetCount(fExtensions);
  while (low < high) {
    CFIndex middle = low + (high - low) / 2;
    auto item = static_cast<CFStringRef>(CFArrayGetValueAtIndex(fExtensions, middle));
    if (CFStringCompare(item, ext, kCFCompareCaseInsensitive) == kCFCompareLessThan)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void CImageFormatDesc::AddExtensions(CFStringRef list) {
  if (!list) return;
  CFArrayRef pieces = CFStringCreateArrayBySeparatingStrings(nullptr, list, CFSTR(","));
  if (!pieces) return;
  for (CFIndex i = 0; i < CFArrayGetCount(pieces); ++i) {
    auto piece = static_cast<CFStringRef>(CFArrayGetValueAtIndex(pieces, i));
    CFArrayInsertValueAtIndex(fExtensions, Position(piece), piece);
  }
  CFRelease(pieces);
}

bool CImageFormatDesc::HasExtension(CFStringRef ext) const {
  if (!ext) return false;
  CFIndex at = Position(ext);
  return at < CFArrayGetCount(fExtensions) &&
         CFStringCompare(static_cast<CFStringRef>(CFArrayGetValueAtIndex(fExtensions, at)), ext,
                         kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

CFArrayRef CImageFormatDesc::GetDescs() {
  std::lock_guard<std::mutex> guard(gTableLock);
  if (!gTable) gTable = BuildTable();  // never torn down: descriptors are lent out for good
  return gTable;
}

CImageFormatDesc* CImageFormatDesc::GetImageFormatDescWithExt(CFStringRef ext) {
  CFArrayRef table = GetDescs();
  if (!ext) return nullptr;
  for (CFIndex i = 0; i < CFArrayGetCount(table); ++i)
    if (At(table, i)->HasExtension(ext)) return At(table, i);
  return nullptr;
}

CImageFormatDesc* CImageFormatDesc::GetImageFormatDescWithType(QVImageFormatType type) {
  CFArrayRef table = GetDescs();
  for (CFIndex i = 0; i < CFArrayGetCount(table); ++i)
    if (At(table, i)->GetType() == type) return At(table, i);
  return nullptr;
}

QVImageFormatType CImageFormatDesc::GetTypeFromName(CFStringRef name) {
  if (!name) return kQVImageFormatUnknown;
  CFStringRef ext = QVFileMgrGetNormalizedExtNameCopy(name);
  if (!ext) return kQVImageFormatUnknown;
  CImageFormatDesc* desc = GetImageFormatDescWithExt(ext);
  CFRelease(ext);
  return desc ? desc->GetType() : kQVImageFormatUnknown;
}
