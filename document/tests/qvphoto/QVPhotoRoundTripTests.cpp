// A layered photo document written and read back through the image-format interface: its
// layers and their blocks, its resources, photo settings and smart photo's child document, the
// composite, sensor layers through the engine, the one turn of an oriented read, the proxy
// test, and malformed files refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BigEndianBytes.h"
#include "CImageDoc.h"
#include "CImageFormatQVPhoto.h"
#include "CImageLayer.h"
#include "CImageLayerSmartInfo.h"
#include "CImageLayerSmartItem.h"
#include "CImageMask.h"
#include "ImageDocPhotoSettings.h"
#include "ImageResources.h"
#include "LumoraTestImages.h"
#include "MetaData.h"
#include "PSDDoc.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVGeometry.h"
#include "QVImageFormat.h"
#include "QVImageFormatCalls.h"
#include "QVPhotoComposite.h"
#include "QVPhotoLayerBlocks.h"
#include "ReadTestFile.h"

namespace {

// Owns one CFURLRef for as long as the object is in scope, so a test can pass `.url` to a call
// without releasing it. The object has to outlive the call that uses the pointer, which is why the
// helpers below keep it as a named local. The destructor checks for null first because CFRelease
// must not be given a null reference.
struct Url {
  explicit Url(const std::string& path) : url(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false)) {}
  ~Url() {
    if (url) CFRelease(url);
  }
  CFURLRef url;
};

// A folder of its own below the working folder, removed at the end.
struct TempFolder {
  // mkdtemp overwrites the six X characters in place, so the pattern is a writable std::string and
  // is copied into `path` only once the call has succeeded. On failure `path` is left empty. The
  // random suffix keeps tests that run at the same time out of each other's files.
  TempFolder() {
    char cwd[PATH_MAX];
    std::string pattern = std::string(getcwd(cwd, sizeof cwd)) + "/qvphoto-XXXXXX";
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

// Hands the engine its three configuration files, then initialises it, in that order. The
// round-trip and image-format tests call this before they save or read. The ASSERT macros return
// from this helper alone: a failure here is recorded, but the calling test goes on running.
void SetUpEngine() {
  const std::string data = LUMORA_DATA_DIR;
  Url list(data + "/cameras.txt"), sizes(data + "/camerasizes.txt"), iso(data + "/isoranges.txt");
  ASSERT_EQ(CImageFormatQVPhoto::SetConfigFiles(list.url, sizes.url, iso.url), 0);
  ASSERT_EQ(CImageFormatQVPhoto::InitSupport(), 0);
}

// Reads the whole file into memory, so tests can look at its raw layout or compare two states of
// it byte for byte.
std::vector<uint8_t> FileBytes(const std::string& path) { return zelktest::ReadFile<std::vector<uint8_t>>(path); }

// The image resource ids of a layered file, in order.
std::vector<uint16_t> ResourceIds(const std::vector<uint8_t>& file) {
  std::vector<uint16_t> ids;
  // The walk starts behind the 26-byte header, at the length of the colour mode data, and skips
  // that length field and its data. With an empty colour mode section the resources' length is at
  // 30 and the first resource at 34. The bytes are cast to size_t before shifting, so that a high
  // first byte isn't shifted into the sign bit of an int. The file must be longer than these
  // fields, as nothing here checks its size.
  size_t pos = 26;
  pos += 4 + (size_t(file[pos]) << 24 | size_t(file[pos + 1]) << 16 | size_t(file[pos + 2]) << 8 | file[pos + 3]);
  const size_t length =
      size_t(file[pos]) << 24 | size_t(file[pos + 1]) << 16 | size_t(file[pos + 2]) << 8 | file[pos + 3];
  CFDataRef data = CFDataCreate(nullptr, file.data() + pos + 4, CFIndex(length));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  // The callback notes the id and returns 0 without reading the resource's data, so the ids come
  // out in file order, repeated ones included.
  ReadPSDResources(s, length, [&](uint16_t id, QVStreamRef, uint32_t) {
    ids.push_back(id);
    return 0;
  });
  QVStreamRelease(s);
  return ids;
}

// Gives neighbouring samples different values, so a shifted, swapped or turned image can't compare
// equal by accident. Values wrap at 65536, but the sizes used here stay below that: 32 x 24 x 3
// samples with step 7 end at 2303 * 7 = 16121.
std::vector<uint16_t> Ramp(size_t count, uint16_t step) {
  std::vector<uint16_t> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = uint16_t(i * step);
  return v;
}

// Appends the layer behind the existing ones by using the current count as its index, then creates
// its image before writing into it. No length goes with the sample pointer, so the vector must
// hold width * height * planes values for `rect`. The returned pointer is borrowed from the
// document and is not to be released by the caller.
CImageLayer* AddLayerWith(CImageDoc* doc, CFStringRef name, _QVRect rect, const std::vector<uint16_t>& samples) {
  CImageLayer* layer = doc->AddLayer(name, rect, false, 0, 0, doc->GetLayerCount());
  layer->CreateImage();
  QVImageWrite2(layer->GetImage(), rect, 0, -1, samples.data(), 0, 0);
  return layer;
}

// A 16-bit RGB document with a linear layer, a fill layer with a mask, a smart layer and a
// sensor layer, photo settings, a camera orientation and an original rectangle.
QVRef<CImageDoc> RichDoc(int32_t width, int32_t height) {
  // The original rectangles use a different factor for each owner, so one stored in another's
  // place would show: the document has 4 times the size, the linear layer 2 times, and the mask 3
  // times with its corner at (1, 2). For 32 x 24 that gives 128 x 96, 64 x 48 and 96 x 72, the
  // numbers the first test expects.
  QVRef<CImageDoc> doc(new CImageDoc);
  const _QVRect bounds = {0, 0, width, height};
  const size_t samples = size_t(width) * height * 3;
  doc->SetImageBounds(bounds);
  doc->SetImageMode(kQVColorSpaceRGB, 16);
  doc->fPlanes = 3;
  doc->fOrigRect100 = {0, 0, width * 4, height * 4};
  doc->SetMetaData(QVRef<MetaData>(new MetaData).get());
  doc->GetMetaData()->SetCameraOrientation(6);

  CImageLayer* linear = AddLayerWith(doc.get(), CFSTR("Linear"), bounds, Ramp(samples, 7));
  QVLinearImageInfoRef info = MakeLinearInfo(QVLumoraLinearBlob{});
  linear->SetLinearImageInfo(info);
  QVLinearImageInfoRelease(info);
  linear->SetOrigRect100({0, 0, width * 2, height * 2});

  CImageLayer* fill = AddLayerWith(doc.get(), CFSTR("Fill"), bounds, std::vector<uint16_t>(samples, 1000));
  fill->fContent = 1;
  const float colour[4] = {10, 20, 30, 1};
  std::memcpy(fill->fFillColor, colour, sizeof colour);
  fill->CreateLayerMask(nullptr);
  fill->GetLayerMask()->SetOrigRect100({1, 2, width * 3, height * 3});

  CImageLayer* smart = AddLayerWith(doc.get(), CFSTR("Smart"), bounds, std::vector<uint16_t>(samples, 2000));
  QVRef<CImageLayerSmartInfo> smartInfo(new CImageLayerSmartInfo);
  smartInfo->fState = 1;
  ImageHolder smartImage{MakeImage16(bounds, 3, kQVColorSpaceRGB, false, Ramp(samples, 3))};
  smartInfo->setImage(smartImage.image);
  QVRef<CImageLayerSmartItem> item(new CImageLayerSmartItem);
  item->SetPluginID(CFSTR("com.example.sharpen"));
  // The length 9 counts the characters of the text without its terminating zero. The settings are
  // treated as plain bytes, as is the 11-byte photo settings blob further down.
  CFDataRef settings = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("amount=40"), 9);
  item->SetData(settings);
  CFRelease(settings);
  CFMutableArrayRef items = CFArrayCreateMutable(nullptr, 0, &CBaseCore::sArrayCallbacks);
  CFArrayAppendValue(items, item.get());
  smartInfo->addItems(items);
  CFRelease(items);
  smart->SetSmartInfo(smartInfo.get());

  // A sensor layer: its image is what a reader showed, its info holds the mosaic.
  std::vector<uint16_t> sites(size_t(width) * height);
  // Columns rise by 3 and rows by 11, so a mosaic with its axes swapped would differ: the site
  // right of the first is 5003, the one below it 5011. The layer's own image is filled with zeros,
  // so these values can't be mistaken for it. The first test repeats this formula with width 32,
  // and the two must change together.
  for (size_t i = 0; i < sites.size(); ++i) sites[i] = uint16_t(5000 + 3 * (i % width) + 11 * (i / width));
  CImageLayer* sensor = AddLayerWith(doc.get(), CFSTR("Sensor"), bounds, std::vector<uint16_t>(samples, 0));
  QVCFAImageInfoRef cfa = QVCFAImageInfoCreate();
  ImageHolder mosaic{MakeImage16(bounds, 1, kQVColorSpaceGray, false, sites)};
  QVCFAImageInfoSetImage(cfa, mosaic.image);
  QVCFAImageInfoSetPattern(cfa, 1);
  QVCFAImageInfoSetOrientation(cfa, 1);
  sensor->SetCFAImageInfo(cfa);
  QVCFAImageInfoRelease(cfa);

  QVRef<ImageDocPhotoSettings> photo(new ImageDocPhotoSettings);
  CFDataRef blob = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("exposure=+1"), 11);
  photo->setData(blob);
  CFRelease(blob);
  photo->setVersion(CFSTR("7.1"));
  QVDateComponents c{};
  c.year = 2026;
  c.month = 12;
  c.day = 17;
  QVDateRef date = nullptr;
  QVDateCreate(&c, &date);
  photo->setModificationDate(date);
  QVDateRelease(date);
  doc->SetPhotoSettings(photo.get());

  ImageHolder composite{MakeImage16(bounds, 3, kQVColorSpaceRGB, false, std::vector<uint16_t>(samples, 30000))};
  doc->SetCompositeImage(composite.image);
  doc->SetTargetLayer(doc->GetLayerAtIndex(0));
  return doc;
}

// Builds the URL and calls the public save function, returning its error code unchanged. Without
// options a null reference is passed on, not a default options object.
int Save(CImageDoc* doc, const std::string& path, QVImageFormatType type = kQVImageFormatQVPhoto,
         CImageFormatOptions* options = nullptr) {
  Url url(path);
  return QVImageFormatSaveDoc(url.url, type, options ? OptionsRef(options) : nullptr, DocRef(doc), nullptr);
}

// Takes over the reference the read created and stores it in `out` before the error code is
// returned. `doc` starts as null, so a read that fails without making a document leaves `out`
// empty, which the version test checks. Whatever `out` held before is replaced.
int Read(const std::string& path, CImageFormatOptions* options, QVRef<CImageDoc>* out) {
  Url url(path);
  QVDocRef doc = nullptr;
  int err = QVImageFormatCreateDocFromFile(url.url, nullptr, options ? OptionsRef(options) : nullptr, &doc);
  *out = QVRef<CImageDoc>(DocOf(doc));
  return err;
}

// Returns the first layer with exactly this name, as a borrowed pointer, or null when there is
// none. Tests look layers up by name so that they don't depend on the order in which a read lists
// them. Layers must have a name, since it goes straight to CFStringCompare.
CImageLayer* LayerNamed(CImageDoc* doc, CFStringRef name) {
  for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
    if (CFStringCompare(doc->GetLayerAtIndex(i)->GetName(), name, 0) == kCFCompareEqualTo)
      return doc->GetLayerAtIndex(i);
  return nullptr;
}

TEST(QVPhotoRoundTrip, LayersBlocksResourcesAndSettingsSurvive) {
  SetUpEngine();
  TempFolder folder;
  const std::string path = folder.path + "/rich.qvphoto";
  QVRef<CImageDoc> doc = RichDoc(32, 24);
  ASSERT_EQ(Save(doc.get(), path), 0);

  std::vector<uint8_t> file = FileBytes(path);
  // Guards the fixed offsets used next: bytes 4 and 5 are the big-endian version, and the resource
  // walk begins at 26.
  ASSERT_GT(file.size(), 26u);
  EXPECT_EQ(file[4], 0);
  EXPECT_EQ(file[5], 2) << "always the large-document layout";
  const std::vector<uint16_t> ids = ResourceIds(file);
  // The order expected here is the order of writing, not numeric order. Ids outside this list are
  // filtered out first, so other resources may stand between them, while a missing, repeated or
  // displaced id of this list still makes the comparison fail.
  const std::vector<uint16_t> own = {26985, 26996, 26992, 26994, 26995, 26993};
  std::vector<uint16_t> seen;
  for (uint16_t id : ids)
    if (std::find(own.begin(), own.end(), id) != own.end()) seen.push_back(id);
  EXPECT_EQ(seen, own) << "own resources in their order";

  // Read for a renderer: sensor and linear infos stay.
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  // This option makes the difference to the turning test below, which reads a document of the same
  // shape without it and gets layers whose linear and sensor infos are gone.
  options->fLoadGPUData = true;
  options->fAlwaysLoadComposite = 1;
  QVRef<CImageDoc> back;
  ASSERT_EQ(Read(path, options.get(), &back), 0);
  ASSERT_EQ(back->GetLayerCount(), 4);
  EXPECT_EQ(back->fImageFormat, kQVImageFormatQVPhoto);

  CImageLayer* linear = LayerNamed(back.get(), CFSTR("Linear"));
  ASSERT_NE(linear, nullptr);
  ASSERT_NE(linear->GetLinearImageInfo(), nullptr);
  EXPECT_EQ(BytesOf(QVLinearImageInfoGetProxyData(linear->GetLinearImageInfo())),
            QVLumoraLinearBlobEncode(QVLumoraLinearBlob{}));
  EXPECT_TRUE(QVRectEqual(linear->GetOrigRect100(), _QVRect{0, 0, 64, 48}));
  EXPECT_EQ(Samples16(linear->GetImage()), Ramp(32 * 24 * 3, 7)) << "16-bit pixels unchanged";

  CImageLayer* fill = LayerNamed(back.get(), CFSTR("Fill"));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->fContent, 1);
  EXPECT_EQ(std::vector<float>(fill->fFillColor, fill->fFillColor + 4), (std::vector<float>{10, 20, 30, 1}));
  ASSERT_NE(fill->GetLayerMask(), nullptr);
  EXPECT_TRUE(QVRectEqual(fill->GetLayerMask()->GetOrigRect100(), _QVRect{1, 2, 96, 72}));

  CImageLayer* smart = LayerNamed(back.get(), CFSTR("Smart"));
  ASSERT_NE(smart, nullptr);
  EXPECT_EQ(smart->fSmart, 1);
  ASSERT_EQ(CFArrayGetCount(smart->GetSmartItems()), 1);
  auto* item = static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(smart->GetSmartItems(), 0));
  EXPECT_EQ(CFStringCompare(item->GetPluginID(), CFSTR("com.example.sharpen"), 0), kCFCompareEqualTo);
  ASSERT_NE(smart->GetSmartImage(), nullptr) << "smart-object pixels matched to their layer";
  EXPECT_EQ(Samples16(smart->GetSmartImage()), Ramp(32 * 24 * 3, 3));

  CImageLayer* sensor = LayerNamed(back.get(), CFSTR("Sensor"));
  ASSERT_NE(sensor, nullptr);
  QVCFAImageInfoRef cfa = sensor->GetCFAImageInfo();
  ASSERT_NE(cfa, nullptr) << "kept for a renderer";
  EXPECT_EQ(QVCFAImageInfoGetPattern(cfa), 1);
  ASSERT_NE(QVCFAImageInfoGetImage(cfa), nullptr);
  std::vector<uint16_t> sites(32 * 24);
  for (size_t i = 0; i < sites.size(); ++i) sites[i] = uint16_t(5000 + 3 * (i % 32) + 11 * (i / 32));
  EXPECT_EQ(Samples16(QVCFAImageInfoGetImage(cfa)), sites) << "the mosaic travels in the stored layer";

  ImageDocPhotoSettings* photo = back->GetPhotoSettings();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(CFStringCompare(photo->version(), CFSTR("7.1"), 0), kCFCompareEqualTo);
  EXPECT_EQ(BytesOf(photo->data()).size(), 11u);
  // Starts at 0 so that the 6 checked below has to come from the file's metadata.
  QVMetaDataOrientation camera = 0;
  ASSERT_NE(back->GetMetaData(), nullptr);
  EXPECT_TRUE(back->GetMetaData()->GetCameraOrientation(&camera));
  EXPECT_EQ(camera, 6);
  EXPECT_TRUE(QVRectEqual(back->fOrigRect100, _QVRect{0, 0, 128, 96}));
  ASSERT_NE(back->GetCompositeImage(), nullptr);
  EXPECT_EQ(QVImageGetWidth(back->GetCompositeImage()), 32) << "the composite is stored whole";
}

// The parent is 16 x 12 and the child 8 x 6 with its own layer name and ramp step, so a read that
// handed back the parent's pixels as the child's could not pass.
TEST(QVPhotoRoundTrip, SmartPhotoCarriesItsChildDocument) {
  SetUpEngine();
  TempFolder folder;
  QVRef<CImageDoc> doc = RichDoc(16, 12);
  QVRef<CImageDoc> child(new CImageDoc);
  child->SetImageBounds({0, 0, 8, 6});
  child->SetImageMode(kQVColorSpaceRGB, 16);
  child->fPlanes = 3;
  AddLayerWith(child.get(), CFSTR("Source"), {0, 0, 8, 6}, Ramp(8 * 6 * 3, 100));
  doc->SetChildDoc(child.get());
  doc->fSmartPhoto = true;

  const std::string path = folder.path + "/smart.qvphoto";
  ASSERT_EQ(Save(doc.get(), path), 0);
  const std::vector<uint16_t> ids = ResourceIds(FileBytes(path));
  EXPECT_NE(std::find(ids.begin(), ids.end(), 26997), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 26998), ids.end());

  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fLoadCompleteSmartPhoto = true;
  QVRef<CImageDoc> back;
  ASSERT_EQ(Read(path, options.get(), &back), 0);
  EXPECT_TRUE(back->fSmartPhoto);
  ASSERT_NE(back->GetChildDoc(), nullptr);
  CImageDoc* readChild = back->GetChildDoc();
  ASSERT_EQ(readChild->GetLayerCount(), 1);
  EXPECT_EQ(Samples16(readChild->GetLayerAtIndex(0)->GetImage()), Ramp(8 * 6 * 3, 100));

  // The same document as a plain PSD: the smart-photo resources without the document's own.
  const std::string psd = folder.path + "/smart.psd";
  // `doc` still has its photo settings, camera orientation and original rectangle at this point.
  // The missing ids checked below therefore come from the chosen format and not from a document
  // with nothing to store.
  ASSERT_EQ(Save(doc.get(), psd, kQVImageFormatPSD), 0);
  const std::vector<uint16_t> psdIds = ResourceIds(FileBytes(psd));
  for (uint16_t id : {26997, 26998}) EXPECT_NE(std::find(psdIds.begin(), psdIds.end(), id), psdIds.end()) << id;
  for (uint16_t id : {26992, 26993, 26994, 26995})
    EXPECT_EQ(std::find(psdIds.begin(), psdIds.end(), id), psdIds.end()) << id;
}

// The document records camera orientation 6 and the read also asks for orientation 6, so applying
// both would turn the image by half a turn. That would give 32 x 24 again, whereas one quarter
// turn gives 24 x 32. A stored pixel (x, y) has to show at (23 - y, x): (0, 0) moves to (23, 0)
// and (31, 23) moves to (0, 31).
TEST(QVPhotoRoundTrip, PixelReadRendersLinearLayersAndTurnsOnce) {
  SetUpEngine();
  TempFolder folder;
  const std::string path = folder.path + "/turn.qvphoto";
  QVRef<CImageDoc> doc = RichDoc(32, 24);
  ASSERT_EQ(Save(doc.get(), path), 0);

  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fOrientation = 6;
  QVRef<CImageDoc> back;
  ASSERT_EQ(Read(path, options.get(), &back), 0);
  EXPECT_EQ(back->GetWidth(), 24);
  EXPECT_EQ(back->GetHeight(), 32);
  CImageLayer* linear = LayerNamed(back.get(), CFSTR("Linear"));
  ASSERT_NE(linear, nullptr);
  EXPECT_EQ(linear->GetLinearImageInfo(), nullptr) << "rendered pixels carry no linear description";
  QVImageRef image = linear->GetImage();
  ASSERT_EQ(QVImageGetWidth(image), 24);
  ASSERT_EQ(QVImageGetHeight(image), 32);
  // One quarter turn clockwise: the stored top-left pixel shows at the top right.
  std::vector<uint16_t> pixels = Samples16(image);
  const uint16_t firstStored = 0;  // Ramp's first red sample, rendered: gamma of 0 is 0
  EXPECT_EQ(pixels[(0 * 24 + 23) * 3], firstStored);
  // The last pixel's red is sample 2301, stored as 2301 * 7 = 16107. As a fraction of 65535 that
  // is about 0.246, and raised to 1 / 2.2 about 0.528, so the rendered sample is near 34630. A
  // layer returned without rendering would still hold 16107 and fail. The tolerance of 1 allows
  // for rounding.
  const double lastStored = double(uint16_t((32 * 24 * 3 - 3) * 7)) / 65535.0;  // the last pixel's red
  EXPECT_NEAR(pixels[(31 * 24 + 0) * 3], 65535.0 * std::pow(lastStored, 1 / 2.2), 1.0)
      << "the stored bottom-right pixel shows at the bottom left";
  CImageLayer* sensor = LayerNamed(back.get(), CFSTR("Sensor"));
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->GetCFAImageInfo(), nullptr) << "the pixel read leaves no sensor info";
}

// The composite is stored whole as planes in one compressed stream, as any reader of layered files reads
// them; a file written before, whose composite is a length and a half-size JPEG, still opens with
// that JPEG as its composite.
TEST(QVPhotoRoundTrip, TheCompositeIsStoredWholeAsPlanesAndTheEarlierJPEGFormStillReads) {
  SetUpEngine();
  TempFolder folder;
  QVRef<CImageDoc> doc(new CImageDoc);
  const _QVRect bounds = {0, 0, 3000, 2000};
  doc->SetImageBounds(bounds);
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  doc->fPlanes = 3;
  CImageLayer* layer = doc->AddLayer(CFSTR("Layer"), bounds, true, 0, 0, 0);
  layer->CreateImage();
  // Three different values despite the name, so that exchanged planes are noticed. On the 8-bit
  // scale they are 63.75, 127.5 and 191.25.
  const float grey[3] = {0.25f, 0.5f, 0.75f};
  QVImageFillColor(layer->GetImage(), grey, 0, -1);
  doc->SetCompositeImage(layer->GetImage());
  const std::string path = folder.path + "/big.qvphoto";
  ASSERT_EQ(Save(doc.get(), path), 0);

  // The image data section follows the header (26 bytes), the colour mode data, the resources
  // (a u32 length each) and the layer block (a u64 length in this large-document layout).
  std::vector<uint8_t> bytes = FileBytes(path);
  ASSERT_GT(bytes.size(), 46u);
  // Returns 64 bits so that the high half of the layer block's length can be shifted left by 32
  // below. It captures `bytes` by reference and doesn't check bounds.
  auto u32 = [&](size_t at) { return uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 | bytes[at + 2] << 8 | bytes[at + 3]; };
  size_t at = 26;
  // On each of these lines the length is read at the old position before `at` moves. An empty
  // section moves it by 4, and a layer block whose two halves are 0 and 1000 moves it by 1008.
  // `at` ends on the composite's two-byte compression code.
  at += 4 + size_t(u32(at));
  at += 4 + size_t(u32(at));
  at += 8 + size_t(u32(at) << 32 | u32(at + 4));
  ASSERT_LT(at + 2, bytes.size());
  EXPECT_EQ(bytes[at] << 8 | bytes[at + 1], 3) << "the planes in one stream compressed with prediction";

  struct Case {
    const char* what;
    int32_t width, height;
  };
  // The order matters: the first case reads the file as it was saved, and the second then
  // overwrites that file with the earlier form. The width 1500 also serves as the sign that the
  // rewrite is due.
  const Case cases[] = {{"planes", 3000, 2000}, {"earlier JPEG", 1500, 1000}};
  for (const Case& c : cases) {
    if (c.width == 1500) {
      CFDataRef jpeg = nullptr;
      ASSERT_EQ(QVPhotoCreateCompositeJPEG(doc.get(), layer->GetImage(), 4, &jpeg), 0);
      const std::vector<uint8_t> encoded = BytesOf(jpeg);
      CFRelease(jpeg);
      // Cuts the file at the start of the image data, dropping the compression code as well,
      // because the earlier form begins directly with its length. Header, resources and layers
      // stay byte for byte as saved.
      bytes.resize(at);
      // Appends the length as eight bytes, highest first. A length of 0x12345 becomes 00 00 00 00
      // 00 01 23 45.
      for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(uint8_t(uint64_t(encoded.size()) >> shift));
      bytes.insert(bytes.end(), encoded.begin(), encoded.end());
      // The stream is a temporary that is flushed and closed at the end of this statement, so the
      // read below sees the complete file.
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    std::streamsize(bytes.size()));
    }
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fCompositeOnly = 1;
    QVRef<CImageDoc> back;
    ASSERT_EQ(Read(path, options.get(), &back), 0) << c.what;
    ASSERT_NE(back->GetCompositeImage(), nullptr) << c.what;
    EXPECT_EQ(QVImageGetWidth(back->GetCompositeImage()), c.width) << c.what;
    EXPECT_EQ(QVImageGetHeight(back->GetCompositeImage()), c.height) << c.what;
    uint8_t middle[3] = {0, 0, 0};
    // Reads the one pixel at the centre, planes 0 to 2, into three bytes. The tolerance of 3 used
    // on them covers rounding to 8 bits and the loss of the JPEG form.
    ASSERT_EQ(QVImageRead(back->GetCompositeImage(), {c.width / 2, c.height / 2, 1, 1}, 0, 2, middle, 3), 0) << c.what;
    for (int plane = 0; plane < 3; ++plane)
      EXPECT_NEAR(middle[plane], grey[plane] * 255.0f, 3.0f) << c.what << " plane " << plane;
  }
}

// A new canvas is a document of bounds and depth with no layers (the new canvas dialog's):
// saved, it reopens whole - one layer of its size and depth, not the file's reduced 8-bit
// composite - and that document saves again and reopens the same.
TEST(QVPhotoRoundTrip, ANewCanvasIsStoredWholeAndSavesAgain) {
  SetUpEngine();
  TempFolder folder;
  const _QVRect bounds = {0, 0, 288, 432};
  QVDocRef canvas = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 16, 4, 1, 72.0, 72.0);
  ASSERT_NE(canvas, nullptr);
  DocOf(canvas)->SetName(CFSTR("Can"));
  const std::string path = folder.path + "/Can.qvphoto";
  ASSERT_EQ(Save(DocOf(canvas), path), 0);
  // The canvas is given up before the first read, so the checks below look at what the file holds
  // and not at the document that was saved.
  QVDocRelease(canvas);
  // The first round reads the canvas as first saved, and the second reads what the first round
  // wrote over it. A layer lost, doubled or reduced to 8 bits by saving again would therefore show
  // in round 1 of the trace.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QVRef<CImageDoc> back;
    ASSERT_EQ(Read(path, nullptr, &back), 0);
    EXPECT_EQ(back->GetWidth(), 288);
    EXPECT_EQ(back->GetHeight(), 432);
    EXPECT_EQ(back->GetDepth(), 16);
    ASSERT_EQ(back->GetLayerCount(), 1);
    CImageLayer* layer = back->GetLayerAtIndex(0);
    ASSERT_NE(layer->GetImage(), nullptr);
    EXPECT_TRUE(QVRectEqual(layer->GetBounds(), bounds));
    EXPECT_TRUE(QVRectEqual(QVImageGetBounds(layer->GetImage()), bounds));
    EXPECT_EQ(QVImageGetDepth(layer->GetImage()), 16);
    EXPECT_EQ(QVImageGetNumPlanes(layer->GetImage()), 4);
    EXPECT_EQ(QVImageGetTransparency(layer->GetImage()), 1);
    // The reopened document is saved again over its file (the stack save's route).
    ASSERT_EQ(Save(back.get(), path), 0);
  }
}

TEST(QVPhotoRoundTrip, ProxyFilesAreToldByTheirMarker) {
  SetUpEngine();
  TempFolder folder;
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds({0, 0, 16, 12});
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  doc->fPlanes = 3;
  doc->AddLayer(CFSTR("Layer"), {0, 0, 16, 12}, true, 0, 0, 0)->CreateImage();
  const std::string plain = folder.path + "/plain.qvphoto", proxy = folder.path + "/proxy.QVPHOTO";
  ASSERT_EQ(Save(doc.get(), plain), 0);
  // Set between the two saves, so the plain file and the proxy come from the same document and
  // differ in this flag and the compression option.
  doc->fScaledProxy = true;
  QVRef<CImageFormatOptions> rle(new CImageFormatOptions);
  rle->fCompressType = 1;  // the proxy's layers in a lossless form the options name
  ASSERT_EQ(Save(doc.get(), proxy, kQVImageFormatQVPhoto, rle.get()), 0);
  // The copy has the same bytes as the proxy, yet the expected answer is false: the marker counts
  // only together with the .qvphoto extension. The capital letters in the proxy's own name show
  // that the extension's case doesn't matter.
  std::filesystem::copy_file(proxy, folder.path + "/proxy.psd");
  std::ofstream(folder.path + "/broken.qvphoto") << "8BPS";
  struct Case {
    std::string name;
    bool expected;
  } cases[] = {{"/plain.qvphoto", false},
               {"/proxy.QVPHOTO", true},
               {"/proxy.psd", false},
               {"/broken.qvphoto", false},
               {"/missing.qvphoto", false}};
  for (const Case& c : cases) {
    Url url(folder.path + c.name);
    EXPECT_EQ(CImageFormatQVPhoto::IsProxyFile(url.url), c.expected) << c.name;
  }
  EXPECT_FALSE(CImageFormatQVPhoto::IsProxyFile(nullptr));
}

// A smart photo whose child is a smart photo, nested the given number of levels deep.
QVRef<CImageDoc> NestedSmartPhoto(int levels) {
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds({0, 0, 4, 4});
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  doc->fPlanes = 3;
  doc->AddLayer(CFSTR("Layer"), {0, 0, 4, 4}, true, 0, 0, 0)->CreateImage();
  // Level 0 is a plain document and ends the recursion, so `levels` equals the number of child
  // documents below the outermost one. The child's temporary reference ends with the SetChildDoc
  // statement, and from then on the parent keeps the child alive.
  if (levels > 0) {
    doc->fSmartPhoto = true;
    doc->SetChildDoc(NestedSmartPhoto(levels - 1).get());
  }
  return doc;
}

TEST(QVPhotoRoundTrip, NestedDocumentsAreReadTwoLevelsDeepAndNoDeeper) {
  SetUpEngine();
  TempFolder folder;
  struct Case {
    int levels;
    int code;
  } cases[] = {{1, 0}, {2, 0}, {3, -1}};
  // Saving has to succeed for all three depths, since the limit applies to reading. Three levels
  // make the whole read fail with -1 instead of returning a document with its innermost child left
  // out.
  for (const Case& c : cases) {
    const std::string path = folder.path + "/nested" + std::to_string(c.levels) + ".qvphoto";
    ASSERT_EQ(Save(NestedSmartPhoto(c.levels).get(), path), 0) << c.levels;
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fLoadCompleteSmartPhoto = true;
    QVRef<CImageDoc> back;
    EXPECT_EQ(Read(path, options.get(), &back), c.code) << c.levels << " levels";
    if (c.code == 0) {
      // Counts the steps from a document to its child until there is none, so levels 2 must give
      // 2. This catches a read that reports success but drops a nested document.
      int depth = 0;
      for (CImageDoc* d = back.get(); d && d->GetChildDoc(); d = d->GetChildDoc()) ++depth;
      EXPECT_EQ(depth, c.levels);
    }
  }
}

TEST(QVPhotoRoundTrip, RecordVersionsWeDoNotReadFailTheRead) {
  SetUpEngine();
  TempFolder folder;
  struct Case {
    const char* what;
    bool sensor;
    int32_t version;
  } cases[] = {{"oCii version 3", true, 3}, {"oLii version 2", false, 2}};
  for (const Case& c : cases) {
    QVRef<CImageDoc> doc = RichDoc(8, 6);
    // Changes the version in the info the layer already holds, on the kind of layer the case
    // names. The save writes that version without complaint and the read then refuses the whole
    // file with 1006. If no layer carried the info, nothing would change and the expected error
    // would not come.
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
      CImageLayer* layer = doc->GetLayerAtIndex(i);
      if (c.sensor && layer->GetCFAImageInfo()) QVCFAImageInfoSetVersion(layer->GetCFAImageInfo(), c.version);
      if (!c.sensor && layer->GetLinearImageInfo()) QVLinearImageInfoSetVersion(layer->GetLinearImageInfo(), c.version);
    }
    const std::string path = folder.path + "/version.qvphoto";
    ASSERT_EQ(Save(doc.get(), path), 0) << c.what;
    QVRef<CImageDoc> back;
    EXPECT_EQ(Read(path, nullptr, &back), 1006) << c.what;
    EXPECT_FALSE(back) << c.what;
  }
}

// A linear description travels through the file as bytes: one carrying camera data is kept
// and renders; one of a version this build does not know (what a build that knows only the first
// version sees in a newer file) stays with its layer through a read for a renderer and a save,
// while a pixel read refuses it with 1006 and leaves the file alone.
TEST(QVPhotoRoundTrip, LinearDescriptionsTravelAsBytesAndAnUnknownOneIsKept) {
  SetUpEngine();
  TempFolder folder;
  QVLumoraLinearCamera camera;
  camera.illuminants[0] = 17;
  camera.calibration.correctedWhiteBalance = 1;
  const std::vector<uint8_t> second = QVLumoraLinearBlobEncode({}, camera);
  std::vector<uint8_t> unknown = second;
  // Changes one byte of a description that is otherwise the same as the known one, so the
  // different outcome of the two cases comes from the version alone.
  unknown[7] = 3;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int pixelRead;
  } cases[] = {{"camera data", second, 0}, {"unknown version", unknown, 1006}};
  for (const Case& c : cases) {
    QVRef<CImageDoc> doc = RichDoc(8, 6);
    CImageLayer* linear = LayerNamed(doc.get(), CFSTR("Linear"));
    ASSERT_NE(linear, nullptr);
    QVLinearImageInfoRef info = MakeLinearInfo(c.bytes);
    linear->SetLinearImageInfo(info);
    QVLinearImageInfoRelease(info);
    const std::string first = folder.path + "/first.qvphoto", again = folder.path + "/again.qvphoto";
    ASSERT_EQ(Save(doc.get(), first), 0) << c.what;

    // The read for a renderer hands the description on without having to understand it, so it
    // succeeds in both cases. A pixel read has to render the layer from it, and there the unknown
    // version fails.
    QVRef<CImageFormatOptions> gpu(new CImageFormatOptions);
    gpu->fLoadGPUData = true;
    gpu->fAlwaysLoadComposite = 1;
    QVRef<CImageDoc> back;
    ASSERT_EQ(Read(first, gpu.get(), &back), 0) << c.what;
    ASSERT_EQ(back->GetLayerCount(), 4) << c.what;
    linear = LayerNamed(back.get(), CFSTR("Linear"));
    ASSERT_NE(linear, nullptr) << c.what;
    ASSERT_NE(linear->GetLinearImageInfo(), nullptr) << c.what;
    EXPECT_EQ(BytesOf(QVLinearImageInfoGetProxyData(linear->GetLinearImageInfo())), c.bytes) << c.what;
    // Saves the document that was read, not the one built here, so the bytes must survive two
    // trips through a file. The second read below proves it.
    ASSERT_EQ(Save(back.get(), again), 0) << c.what;
    QVRef<CImageDoc> saved;
    ASSERT_EQ(Read(again, gpu.get(), &saved), 0) << c.what;
    linear = LayerNamed(saved.get(), CFSTR("Linear"));
    ASSERT_NE(linear, nullptr) << c.what;
    EXPECT_EQ(BytesOf(QVLinearImageInfoGetProxyData(linear->GetLinearImageInfo())), c.bytes) << c.what;

    // Taken before the pixel read and compared after it, so that the file is shown to be unchanged
    // whether the read succeeds or ends with 1006.
    const std::vector<uint8_t> before = FileBytes(again);
    QVRef<CImageDoc> pixels;
    EXPECT_EQ(Read(again, nullptr, &pixels), c.pixelRead) << c.what;
    EXPECT_EQ(FileBytes(again), before) << c.what;
  }
}

TEST(QVPhotoImageFormat, ProxyAndSmartPhotoQueriesAndTheProxyPreview) {
  SetUpEngine();
  TempFolder folder;
  QVRef<CImageDoc> smart = NestedSmartPhoto(1);
  const std::string psd = folder.path + "/smart.psd", qvphoto = folder.path + "/photo.qvphoto";
  ASSERT_EQ(Save(smart.get(), psd, kQVImageFormatPSD), 0);
  ASSERT_EQ(Save(RichDoc(40, 30).get(), qvphoto), 0);

  Url psdUrl(psd), photoUrl(qvphoto);
  bool isSmart = false;
  EXPECT_EQ(QVImageFormatIsSmartPhotoPSD(psdUrl.url, &isSmart), 0);
  EXPECT_TRUE(isSmart);
  // `isSmart` is still true from the query before, so this one has to write false itself for the
  // next check to pass.
  EXPECT_EQ(QVImageFormatIsSmartPhotoPSD(photoUrl.url, &isSmart), 0);
  EXPECT_FALSE(isSmart);
  EXPECT_EQ(QVImageFormatIsSmartPhotoPSD(nullptr, &isSmart), 1005);
  EXPECT_FALSE(QVImageFormatIsProxyFile(photoUrl.url));
  EXPECT_FALSE(QVImageFormatIsProxyFile(nullptr));

  // A raw proxy of the document at a requested size: the decoded composite as its preview.
  _QVSize size = {20, 20};
  QVDocRef doc = nullptr;
  // The fit takes the smaller of 20 / 40 and 20 / 30, which is 0.5. That gives 20 x 15, and the
  // odd 15 made from the even side 30 becomes 14.
  ASSERT_EQ(QVImageFormatGetPreviews(photoUrl.url, kQVPreviewRawProxy | kQVPreviewRequestedSize, &size, nullptr, &doc),
            0);
  ASSERT_NE(doc, nullptr);
  CImageDoc* proxy = DocOf(doc);
  EXPECT_EQ(proxy->GetWidth(), 20);
  EXPECT_EQ(proxy->GetHeight(), 14) << "40 x 30 fitted into 20 x 20, even sides kept even";
  EXPECT_EQ(proxy->GetCompositeImage(), nullptr);
  ASSERT_NE(proxy->GetIntermediatePreview(), nullptr);
  EXPECT_LE(QVImageGetWidth(proxy->GetIntermediatePreview()), 20);
  // The preview call returned a reference that no QVRef took over here, so the test gives it back
  // by hand.
  proxy->Release();
}

}  // namespace
