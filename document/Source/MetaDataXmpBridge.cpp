// The metadata object's XMP and IPTC-IIM entry points: packets through the XMP document,
// blocks through the IPTC document.
#include "DocResultCodes.h"
#include "IptcDoc.h"
#include "MetaData.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "XMPDoc.h"

namespace {
// Reads a packet into the metadata; with an image extension, only a packet of that image.
int ReadPacket(MetaData* metaData, CFDataRef packet, bool overwrite, CFStringRef imageExtension, bool* outFound) {
  int result = QVGuard([&] {
    QVRef<XmpDoc> doc(new XmpDoc());
    doc->SetMetaData(metaData);
    doc->SetOverwrite(overwrite);
    if (imageExtension) doc->SetImageExtension(imageExtension);
    return doc->Read(packet, outFound);
  });
  // A packet past the size or structure bounds was logged once where it was refused.
  if (result != kQVResultUnsupported) Logged(result);
  return result;
}

// A packet of the fields, built on the held raw packet so that its other properties stay.
int WritePacket(MetaData* metaData, CFDataRef* outPacket, CFStringRef imageExtension, bool changedOnly) {
  if (!outPacket) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outPacket = nullptr;
  int result = QVGuard([&] {
    QVRef<XmpDoc> doc(new XmpDoc());
    doc->SetMetaData(metaData);
    if (imageExtension) doc->SetImageExtension(imageExtension);
    if (CFDataRef raw = metaData->GetRawXMP()) {
      // The held packet only fills in what the fields lack: a field given since it was read
      // (a new title, rating or keyword list) is what the new packet says.
      doc->SetOverwrite(false);
      int read = doc->Read(raw, nullptr);
      if (read != 0) return read;
    }
    return doc->Write(outPacket, changedOnly);
  });
  Logged(result);
  return result;
}
}  // namespace

int MetaData::ParseXMP(CFDataRef packet, bool overwrite) {
  if (!packet) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  int result = ReadPacket(this, packet, overwrite, nullptr, nullptr);
  if (result != kQVResultUnsupported) return result;
  // A packet past the bounds is dropped whole: neither its fields nor the packet itself are kept,
  // and the rest of the file reads on.
  if (GetRawXMP() == packet) SetRawXMP(nullptr);
  if (GetRawExtendedXMP() == packet) SetRawExtendedXMP(nullptr);
  return 0;
}

void MetaData::RemoveFromRawBlocks(CFStringRef field) {
  if (!field) return;
  for (auto [get, set] : {std::pair{&MetaData::GetRawXMP, &MetaData::SetRawXMP},
                          std::pair{&MetaData::GetRawExtendedXMP, &MetaData::SetRawExtendedXMP},
                          std::pair{&MetaData::GetXMPForSave, &MetaData::SetXMPForSave}}) {
    CFDataRef packet = (this->*get)();
    if (!packet) continue;
    CFDataRef filtered = nullptr;
    int result = QVGuard([&] {
      QVRef<XmpDoc> doc(new XmpDoc());
      return doc->RemoveField(packet, field, &filtered);
    });
    if (result != 0) {
      Logged(result);
      (this->*set)(nullptr);
    } else if (filtered) {
      (this->*set)(filtered);
    }
    if (filtered) CFRelease(filtered);
  }
  CFDataRef block = GetRawIptc();
  if (!block || CFEqual(field, CFSTR("GPS"))) return;
  // The block read into a scratch model, so this object's fields stay as they are.
  QVRef<IptcDoc> doc(new IptcDoc());
  QVRef<MetaDataModel> scratch(new MetaDataModel());
  doc->SetModel(scratch.get());
  CFDataRef written = nullptr;
  int result = doc->Read(CFDataGetBytePtr(block), size_t(CFDataGetLength(block)));
  if (result == 0) {
    doc->Omit(field);
    result = doc->Write(&written, false);
  }
  if (result != 0 || !written) Logged(result);
  SetRawIptc(result == 0 ? written : nullptr);
  if (written) CFRelease(written);
}

int MetaData::ProcessSidecarXMP(CFDataRef packet, CFStringRef imageExtension, bool* outFound) {
  if (outFound) *outFound = false;
  if (!packet) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return ReadPacket(this, packet, true, imageExtension, outFound);
}

int MetaData::ParseIPTC(CFDataRef block) {
  if (!block) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVRef<IptcDoc> doc(new IptcDoc());
  doc->SetMetaData(this);
  int result = doc->Read(block);
  if (result != 0) return result;  // logged by the reader
  if (CFDataRef digest = doc->GetMD5Copy()) {
    SetIptcBlockDigest(digest);
    CFRelease(digest);
  }
  return 0;
}

int MetaData::LoadCFDictionary(CFDictionaryRef dictionary) {
  QVRef<XmpDoc> doc(new XmpDoc());
  doc->SetMetaData(this);
  doc->Load(dictionary);
  return 0;
}

int MetaData::CreateXMP(CFDataRef* outPacket, bool changedOnly) {
  return WritePacket(this, outPacket, nullptr, changedOnly);
}

int MetaData::CreateXMPForSidecar(CFDataRef* outPacket, CFStringRef imageExtension, bool changedOnly) {
  return WritePacket(this, outPacket, imageExtension, changedOnly);
}

CFDataRef MetaData::CreateIptc(bool force) {
  CFDataRef raw = fRawIptc;
  if (!raw && !force) return nullptr;
  QVRef<IptcDoc> doc(new IptcDoc());
  CFDataRef block = nullptr;
  if (raw) {
    // The raw block is the base of the new one: its datasets that no field replaces are kept.
    // It is read into a scratch model, so this object's fields stay as they are.
    QVRef<MetaDataModel> scratch(new MetaDataModel());
    doc->SetModel(scratch.get());
    int result = doc->Read(CFDataGetBytePtr(raw), size_t(CFDataGetLength(raw)));
    if (result > 0) QVLogUTF8("MetaData::Generate parsing data error: %d.", result);
  }
  doc->SetMetaData(this);
  int result = doc->Write(&block, true);
  if (result > 0) QVLogUTF8("MetaData::Generate IPTC data error: %d.", result);
  if (block) return block;
  if (raw) CFRetain(raw);
  return raw;
}
