// The legacy smart-photo resource and its stream form.
#include "SmartRSRC.h"

#include "QVDocumentTypes.h"
#include "QVImageFormat.h"
#include "QVLog.h"

namespace {

// Bytes between the stream's position and its end.
uint64_t SmartBytesLeft(QVStreamRef stream) {
  // A position past the end would wrap the unsigned subtraction into a huge number. The answer is
  // 0 there and on a stream error, which makes ReadCount refuse every count above zero.
  uint64_t pos = 0, length = 0;
  if (QVStreamGetPos(stream, &pos) || QVStreamGetLength(stream, &length) || length < pos) return 0;
  return length - pos;
}

// A count read from the stream whose entries take at least `minEntryBytes` each; a negative
// count or one that cannot fit in the bytes left is refused with 1006.
int ReadCount(QVStreamRef stream, uint64_t minEntryBytes, int32_t* outCount) {
  int err = QVStreamReadInt32(stream, outCount);
  // The stream now stands behind the count, so only the entries' own bytes are compared. With 100
  // bytes left and 12 per entry, 8 passes (96) and 9 is refused (108). The product is formed in 64
  // bits, so a large count cannot overflow it.
  if (err == 0 && (*outCount < 0 || uint64_t(*outCount) * minEntryBytes > SmartBytesLeft(stream)))
    err = kQVResultInconsistent;
  QV_LOG_EVENT(err);
  return err;
}

// A counted UTF-16 string, its count checked against the bytes left.
int ReadString(QVStreamRef stream, CFStringRef* outString) {
  *outString = nullptr;
  int32_t units = 0;
  int err = ReadCount(stream, 2, &units);
  if (err == 0) {
    uint64_t pos = 0;
    err = QVStreamGetPos(stream, &pos);
    // Steps back over the 4-byte count just checked, because the string reader expects to read it
    // itself.
    if (err == 0) err = QVStreamSetPos(stream, pos - 4);
    if (err == 0) err = QVStreamReadUnicodeStringWithLenCopy(stream, outString);
    QV_LOG_EVENT(err);
  }
  return err;
}

// A null string is written as a zero count, the same four bytes an empty name takes.
int WriteString(QVStreamRef stream, CFStringRef string) {
  if (string) return QVStreamWriteUnicodeStringWithLen(stream, string);
  return QVStreamWriteUInt32(stream, 0);
}

// Entries' smallest stream forms: an item is an empty name, a position and a flag; a layer
// an empty name, a position, a thumbnail length and an item count.
constexpr uint64_t kMinItemBytes = 12;
// Four 32-bit fields for a layer, three for an item. These must stay true minimums: a larger value
// would make ReadCount refuse valid resources whose last entries are small.
constexpr uint64_t kMinLayerBytes = 16;

// The largest size a layer thumbnail is decoded at.
constexpr _QVSize kThumbnailDecodeBound = {1024, 1024};

}  // namespace

// ---- item ----

SmartRSRCItem::~SmartRSRCItem() {
  if (fPluginID) CFRelease(fPluginID);
}

void SmartRSRCItem::SetPluginID(CFStringRef pluginID) {
  // Retained before the old one is released, so setting the string already held does not free it.
  if (pluginID) CFRetain(pluginID);
  if (fPluginID) CFRelease(fPluginID);
  fPluginID = pluginID;
}

// The field order here and in Load must stay the same; the stream carries no tags to tell fields
// apart.
int SmartRSRCItem::Save(QVStreamRef stream) const {
  int err = WriteString(stream, fPluginID);
  if (err == 0) err = QVStreamWriteInt32(stream, fPosition);
  if (err == 0) err = QVStreamWriteInt32(stream, fVisible ? 1 : 0);
  QV_LOG_EVENT(err);
  return err;
}

int SmartRSRCItem::Load(QVStreamRef stream) {
  CFStringRef pluginID = nullptr;
  int32_t visible = 0;
  int err = ReadString(stream, &pluginID);
  if (err == 0) {
    SetPluginID(pluginID);
    // SetPluginID took its own reference, so the one from the read is given up.
    CFRelease(pluginID);
    err = QVStreamReadInt32(stream, &fPosition);
  }
  if (err == 0) err = QVStreamReadInt32(stream, &visible);
  if (err == 0) fVisible = visible != 0;
  QV_LOG_EVENT(err);
  return err;
}

// ---- layer ----

SmartRSRCLayer::SmartRSRCLayer() : fItems(CFArrayCreateMutable(kCFAllocatorDefault, 0, &sArrayCallbacks)) {}

SmartRSRCLayer::~SmartRSRCLayer() {
  if (fName) CFRelease(fName);
  if (fThumbnail) QVImageRelease(fThumbnail);
  // Not tested for null like the others, since the constructor creates the array and nothing
  // replaces it.
  CFRelease(fItems);
}

void SmartRSRCLayer::SetName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fName) CFRelease(fName);
  fName = name;
}

void SmartRSRCLayer::SetThumbnail(QVImageRef image) {
  // Retain first, for the same reason as in the string setters: the new image may be the one
  // already held.
  if (image) QVImageRetain(image);
  if (fThumbnail) QVImageRelease(fThumbnail);
  fThumbnail = image;
}

void SmartRSRCLayer::AddItem(SmartRSRCItem* item) { CFArrayAppendValue(fItems, item); }

SmartRSRCItem* SmartRSRCLayer::GetItemAtIndex(CFIndex index) const {
  if (index < 0 || index >= CFArrayGetCount(fItems)) return nullptr;
  return static_cast<SmartRSRCItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fItems, index)));
}

// The thumbnail is encoded before the first byte is written, because its length precedes its data.
// A failed encoding costs the thumbnail and not the save.
int SmartRSRCLayer::Save(QVStreamRef stream) const {
  CFDataRef png = nullptr;
  if (!fThumbnail) {
    QVLogUTF8("Smart resource: a layer without thumbnail is written with none.");
  } else if (int err = QVImageFormatSaveImageToData(fThumbnail, kQVImageFormatPNG, &png); err != 0) {
    QVLogUTF8("Smart resource: a layer thumbnail could not be encoded as PNG (%d); written with none.", err);
  }
  int err = WriteString(stream, fName);
  if (err == 0) err = QVStreamWriteInt32(stream, fPosition);
  if (err == 0) err = QVStreamWriteInt32(stream, png ? int32_t(CFDataGetLength(png)) : 0);
  if (err == 0 && png) err = QVStreamWrite(stream, CFDataGetBytePtr(png), uint64_t(CFDataGetLength(png)));
  if (png) CFRelease(png);
  if (err == 0) err = QVStreamWriteInt32(stream, int32_t(GetNumItems()));
  QV_LOG_EVENT(err);
  // Runs only when the header fields were written, and stops at the first item that fails.
  for (CFIndex i = 0; err == 0 && i < GetNumItems(); i++) err = GetItemAtIndex(i)->Save(stream);
  return err;
}

// Reads name, position, thumbnail length and bytes, item count and items, in the order Save writes
// them. A stream error ends the load, and the layer keeps what was set before it.
int SmartRSRCLayer::Load(QVStreamRef stream, int32_t version) {
  CFStringRef name = nullptr;
  int err = ReadString(stream, &name);
  if (err) return err;
  SetName(name);
  CFRelease(name);
  int32_t length = 0;
  // The length counts single bytes, hence a minimum entry of 1; it is checked before the data is
  // read.
  if ((err = QVStreamReadInt32(stream, &fPosition)) != 0 || (err = ReadCount(stream, 1, &length)) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (length > 0) {
    CFMutableDataRef data = nullptr;
    if ((err = QVStreamReadDataCopy(stream, uint64_t(length), &data)) != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
    QVImageRef image = nullptr;
    // A JPEG thumbnail is decoded at a reduced scale when its header claims more than a
    // thumbnail's size, so a few bytes cannot make a huge image.
    int decodeErr = version == 1 ? QVImageFormatCreateImageFromJPEGData(data, kThumbnailDecodeBound, nullptr, &image)
                                 : QVImageFormatCreateImageFromData(data, kQVImageFormatPNG, &image);
    CFRelease(data);
    if (decodeErr == 0)
      SetThumbnail(image);
    else
      QVLogUTF8("Smart resource: a layer thumbnail of %d bytes did not decode (%d); dropped.", length, decodeErr);
    // SetThumbnail holds its own reference, so the decoder's is released here.
    if (image) QVImageRelease(image);
  }
  int32_t count = 0;
  if ((err = ReadCount(stream, kMinItemBytes, &count)) != 0) return err;
  for (int32_t i = 0; i < count; i++) {
    QVRef<SmartRSRCItem> item(new SmartRSRCItem);
    if ((err = item->Load(stream)) != 0) return err;
    // Added only after a complete load, so a half-read item never enters the list.
    AddItem(item.get());
  }
  return 0;
}

// ---- resource ----

SmartRSRC::SmartRSRC() : fLayers(CFArrayCreateMutable(kCFAllocatorDefault, 0, &sArrayCallbacks)) {}

SmartRSRC::~SmartRSRC() { CFRelease(fLayers); }

void SmartRSRC::AddLayer(SmartRSRCLayer* layer) { CFArrayAppendValue(fLayers, layer); }

SmartRSRCLayer* SmartRSRC::GetLayerAtIndex(CFIndex index) const {
  if (index < 0 || index >= CFArrayGetCount(fLayers)) return nullptr;
  return static_cast<SmartRSRCLayer*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayers, index)));
}

int SmartRSRC::Save(QVStreamRef stream) const {
  // Writes the current version and not fVersion: a resource read as version 1 with JPEG thumbnails
  // is saved as version 3 with PNG ones, which is what Load expects for that number.
  int err = QVStreamWriteInt32(stream, kCurrentVersion);
  if (err == 0) err = QVStreamWriteInt32(stream, int32_t(GetNumLayers()));
  QV_LOG_EVENT(err);
  for (CFIndex i = 0; err == 0 && i < GetNumLayers(); i++) err = GetLayerAtIndex(i)->Save(stream);
  return err;
}

int SmartRSRC::Load(QVStreamRef stream) {
  int32_t version = 0, count = 0;
  int err = QVStreamReadInt32(stream, &version);
  QV_LOG_EVENT(err);
  if (err) return err;
  // Stored before the layers are read, as each needs it to choose its thumbnail decoder.
  fVersion = version;
  if ((err = ReadCount(stream, kMinLayerBytes, &count)) != 0) return err;
  for (int32_t i = 0; i < count; i++) {
    QVRef<SmartRSRCLayer> layer(new SmartRSRCLayer);
    if ((err = layer->Load(stream, fVersion)) != 0) return err;
    AddLayer(layer.get());
  }
  return 0;
}
