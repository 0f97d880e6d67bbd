// Whole-document operations: copies, proxies and full-size documents, turns and mirrors for
// every orientation, the uncompressed size, previews, colour conversion by name, smart
// layers and the legacy smart resource, new layers and the files being read.
#include <gtest/gtest.h>

#include <vector>

#include "CImageDoc.h"
#include "DocTestLog.h"
#include "MetaData.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVSmartRSRC.h"

namespace {

// Handles and class pointers are the same address under two types, so the cast converts nothing
// and adds no reference. The QVRef that owns the document has to outlive each handle made here.
QVDocRef Doc(CImageDoc* d) { return reinterpret_cast<QVDocRef>(d); }

// A one-channel 8-bit memory image whose pixel (x, y) holds 10 * y + x + 1.
QVImageRef NumberedImage(int32_t w, int32_t h) {
  // The caller owns the result and has to release it. A 3 x 2 image holds 1 2 3 over 11 12 13.
  // Values stay distinct only up to ten columns, and they have to fit in a byte, so keep the sizes
  // small.
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 8, 1, 1, 0, 1, &image), 0);
  std::vector<uint8_t> px(size_t(w * h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) px[size_t(y * w + x)] = uint8_t(10 * y + x + 1);
  // Rows are packed with no padding, so the row length passed is w bytes, matching the y * w + x
  // index above.
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 0, px.data(), w), 0);
  return image;
}

// Allocates one byte per pixel and reads with rows of w bytes, so it fits only one-channel 8-bit
// images. Reading through the image's own bounds takes in the whole image even if its origin is
// not (0, 0).
std::vector<uint8_t> Pixels(QVImageRef image) {
  int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
  std::vector<uint8_t> px(size_t(w * h));
  EXPECT_EQ(QVImageRead(image, QVImageGetBounds(image), 0, 0, px.data(), w), 0);
  return px;
}

QVRef<CImageDoc> NewDoc(int32_t mode, _QVRect bounds) {
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(mode);
  doc->SetImageBounds(bounds);
  return doc;
}

// Position counts as well as size: a rectangle of the right size at another origin is not the
// same.
bool Same(_QVRect a, _QVRect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// A null string gives false instead of a crash, so missing names can be passed straight in. Text
// of more than 255 UTF-8 bytes does not fit in the buffer; the conversion then fails and the
// answer is false too.
bool StringIs(CFStringRef s, const char* text) {
  char buf[256] = {};
  return s && CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8) && std::string(buf) == text;
}

TEST(DocCopies, DeepAndShallowCopies) {
  // Mode 18 is one that a deep copy does not keep: further down the copy reports mode 11 with
  // three planes.
  auto doc = NewDoc(18, {0, 0, 8, 6});
  // No name is set anywhere in this test, so the "a.psd" expected of the shallow copy has to come
  // from the last part of this path.
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/photos/a.psd"), kCFURLPOSIXPathStyle, false);
  doc->SetPath(url);
  CFRelease(url);
  QVImageRef composite = NumberedImage(8, 6);
  doc->SetCompositeImage(composite);
  // The source needs a thumbnail here, or the check that both copies lack one would prove nothing.
  doc->SetThumbnail(composite);
  CImageLayer* layer = doc->AddLayer(CFSTR("L"), {0, 0, 8, 6}, true, 1, 0, -1);
  // Noted before copying, because the ID tells the two copies apart: the deep copy's layer gets a
  // new one and the shallow copy's layer keeps this one.
  int32_t layerID = layer->GetID();
  QVRef<CImageAlpha> alpha(new CImageAlpha);
  doc->SetAlphaGroup(alpha.get());

  QVDocRef deep = nullptr, shallow = nullptr;
  ASSERT_EQ(QVDocCreateCopy(Doc(doc.get()), &deep), 0);
  ASSERT_EQ(QVDocCreateShallowCopy(Doc(doc.get()), &shallow), 0);
  auto* d = reinterpret_cast<CImageDoc*>(deep);
  auto* s = reinterpret_cast<CImageDoc*>(shallow);
  EXPECT_EQ(d->GetImageMode(), 11);
  EXPECT_EQ(d->GetNumPlanes(), 3);
  // A deep copy is a new, unsaved document: neither the name nor the path comes along.
  EXPECT_EQ(d->GetName(), nullptr);
  EXPECT_EQ(d->GetPath(), nullptr);
  EXPECT_NE(d->GetLayerAtIndex(0)->GetID(), layerID);
  // The target has to point into the copy's own layer list; a pointer carried over from the source
  // would fail here.
  EXPECT_EQ(d->GetTargetLayer(), d->GetLayerAtIndex(0));
  // Different pointers with equal pixels show that the image was duplicated, not shared.
  EXPECT_NE(d->GetCompositeImage(), composite);
  EXPECT_EQ(Pixels(d->GetCompositeImage()), Pixels(composite));
  EXPECT_NE(d->GetMetaData(), doc->GetMetaData());

  EXPECT_TRUE(StringIs(s->GetName(), "a.psd"));
  EXPECT_EQ(s->GetLayerAtIndex(0)->GetID(), layerID);
  EXPECT_EQ(s->GetCompositeImage(), composite);
  // The shallow copy shares the metadata object itself, so a change made through either document
  // shows in both.
  EXPECT_EQ(s->GetMetaData(), doc->GetMetaData());
  // What the two kinds of copy have in common: the thumbnail is dropped, and the alpha group is
  // present but is a separate object.
  for (CImageDoc* c : {d, s}) {
    EXPECT_EQ(c->GetThumbnail(), nullptr);
    ASSERT_NE(c->GetAlphaGroup(), nullptr);
    EXPECT_NE(c->GetAlphaGroup(), alpha.get());
  }
  QVDocRelease(deep);
  QVDocRelease(shallow);
  // Held until the end because the checks above compare against this pointer.
  QVImageRelease(composite);
}

TEST(DocProxies, AQuarterScaleProxyAndTheFullSizeDocumentBack) {
  // At a scale of 0.25 the 4000 x 3000 bounds become 1000 x 750, with no rounding to blur the
  // comparison.
  auto doc = NewDoc(3, {0, 0, 4000, 3000});
  QVImageRef composite = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4000, 3000}, 8, 3, 2, 0, 0, &composite), 0);
  doc->SetCompositeImage(composite);
  QVImageRelease(composite);

  QVDocRef proxy = nullptr;
  ASSERT_EQ(QVDocCreateProxyDoc(Doc(doc.get()), &proxy, 0.25f), 0);
  EXPECT_TRUE(Same(QVDocGetBounds(proxy), {0, 0, 1000, 750}));
  // The proxy remembers the unscaled rectangle beside its own smaller bounds.
  EXPECT_TRUE(Same(QVDocGetOrigRect100(proxy), {0, 0, 4000, 3000}));
  EXPECT_TRUE(QVDocGetScaledProxy(proxy));
  // The source has a composite but no layers; the proxy gets one layer, named "Composite".
  ASSERT_EQ(QVDocGetLayerCount(proxy), 1);
  EXPECT_TRUE(StringIs(QVLayerGetName(QVDocGetLayerAtIndex(proxy, 0)), "Composite"));
  EXPECT_EQ(QVImageGetWidth(QVDocGetCompositeImage(proxy)), 1000);
  EXPECT_TRUE(QVDocGetScaledProxyNonRaw(proxy));

  QVDocRef full = nullptr;
  // Only the proxy is passed in, so the 4000 x 3000 size has to be recovered from what the proxy
  // itself carries.
  ASSERT_EQ(QVDocCreateFullSizeProxyDoc(proxy, &full), 0);
  EXPECT_TRUE(Same(QVDocGetBounds(full), {0, 0, 4000, 3000}));
  EXPECT_EQ(QVImageGetWidth(QVDocGetCompositeImage(full)), 4000);
  EXPECT_EQ(QVDocGetLayerCount(full), 1);
  QVDocRelease(full);
  QVDocRelease(proxy);

  // Not a proxy: the document itself, one more reference.
  QVDocRef same = nullptr;
  // Read just before the call, so that the check is on the difference and not on how many
  // references the document already has.
  int32_t before = doc->RefCount();
  ASSERT_EQ(QVDocCreateFullSizeProxyDoc(Doc(doc.get()), &same), 0);
  EXPECT_EQ(same, Doc(doc.get()));
  EXPECT_EQ(doc->RefCount(), before + 1);
  // Gives back the extra reference. The handle equals the source document, which the QVRef still
  // holds.
  QVDocRelease(same);
}

TEST(DocProxies, AMissingDocumentIsLogged1026AndTheOutParameterEmptied) {
  // Has to exist before the calls, since it counts the events logged while it is alive.
  DocLogCapture log;
  // A non-null marker that is never dereferenced. Starting from null would hide a call that leaves
  // the out parameter untouched.
  QVDocRef out = reinterpret_cast<QVDocRef>(1);
  EXPECT_EQ(QVDocCreateProxyDoc(nullptr, &out, 0.5f), 1026);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<QVDocRef>(1);
  EXPECT_EQ(QVDocCreateFullSizeProxyDoc(nullptr, &out), 1026);
  EXPECT_EQ(out, nullptr);
  // One event for each of the two failing calls.
  EXPECT_EQ(log.Events(1026), 2);
}

// Where the pixel shown at (x, y) of the turned image comes from in a W x H source.
struct Orientation {
  // The value handed to QVDocRotate2. Codes 1 to 8 follow the EXIF orientation numbering.
  int32_t code;
  // True for the quarter turns and diagonal mirrors, where width and height change places.
  bool swaps;
  // x and y are positions in the turned image, while w and h are the size of the source. For code
  // 6 on a 3 x 2 source, the pixel shown at (0, 0) comes from (0, 1), whose value is 11.
  int32_t (*srcX)(int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t (*srcY)(int32_t x, int32_t y, int32_t w, int32_t h);
};

TEST(DocRotation, EveryOrientationTurnsAndMirrorsTheCompositeAndLayers) {
  // Unequal sides make a missing swap of width and height visible, and the six pixels all differ,
  // so no wrong mapping can pass by chance.
  const int32_t W = 3, H = 2;
  // Captureless lambdas convert to the plain function pointers in the struct. The last row, code
  // 0, lies outside 1 to 8 and is expected to leave the picture as it is.
  const Orientation cases[] = {
      {1, false, [](int32_t x, int32_t, int32_t, int32_t) { return x; },
       [](int32_t, int32_t y, int32_t, int32_t) { return y; }},
      {2, false, [](int32_t x, int32_t, int32_t w, int32_t) { return w - 1 - x; },
       [](int32_t, int32_t y, int32_t, int32_t) { return y; }},
      {3, false, [](int32_t x, int32_t, int32_t w, int32_t) { return w - 1 - x; },
       [](int32_t, int32_t y, int32_t, int32_t h) { return h - 1 - y; }},
      {4, false, [](int32_t x, int32_t, int32_t, int32_t) { return x; },
       [](int32_t, int32_t y, int32_t, int32_t h) { return h - 1 - y; }},
      {5, true, [](int32_t, int32_t y, int32_t, int32_t) { return y; },
       [](int32_t x, int32_t, int32_t, int32_t) { return x; }},
      {6, true, [](int32_t, int32_t y, int32_t, int32_t) { return y; },
       [](int32_t x, int32_t, int32_t, int32_t h) { return h - 1 - x; }},
      {7, true, [](int32_t, int32_t y, int32_t w, int32_t) { return w - 1 - y; },
       [](int32_t x, int32_t, int32_t, int32_t h) { return h - 1 - x; }},
      {8, true, [](int32_t, int32_t y, int32_t w, int32_t) { return w - 1 - y; },
       [](int32_t x, int32_t, int32_t, int32_t) { return x; }},
      {0, false, [](int32_t x, int32_t, int32_t, int32_t) { return x; },
       [](int32_t, int32_t y, int32_t, int32_t) { return y; }},
  };
  for (const Orientation& c : cases) {
    // A new document for each code, so that turns do not add up from one case to the next.
    auto doc = NewDoc(1, {0, 0, W, H});
    QVImageRef composite = NumberedImage(W, H);
    doc->SetCompositeImage(composite);
    // Copied out before the turn, as the expected values below are looked up in the unturned
    // picture.
    std::vector<uint8_t> source = Pixels(composite);
    QVImageRelease(composite);
    CImageLayer* layer = doc->AddLayer(CFSTR("L"), {0, 0, 1, 1}, false, 0, 0, -1);  // top-left pixel
    ASSERT_EQ(QVDocRotate2(Doc(doc.get()), c.code), 0) << c.code;

    int32_t w = c.swaps ? H : W, h = c.swaps ? W : H;
    // Stops the case on a wrong width, since the loop below indexes the pixels with rows of w.
    ASSERT_EQ(doc->GetWidth(), w) << c.code;
    std::vector<uint8_t> turned = Pixels(doc->GetCompositeImage());
    ASSERT_EQ(QVImageGetWidth(doc->GetCompositeImage()), w) << c.code;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        EXPECT_EQ(turned[size_t(y * w + x)], source[size_t(c.srcY(x, y, W, H) * W + c.srcX(x, y, W, H))])
            << "orientation " << c.code << " at " << x << "," << y;
    // The one-pixel layer covers where the source's top-left pixel went, whatever the turn.
    _QVRect r = layer->GetBounds();
    // Maps the layer's new corner back to the source, where the value has to be 1. With code 6 the
    // layer should land at (1, 0), which maps to (0, 0).
    EXPECT_EQ(source[size_t(c.srcY(r.x, r.y, W, H) * W + c.srcX(r.x, r.y, W, H))], 1) << c.code;
  }
}

TEST(DocRotation, AQuarterTurnSetsTheOriginalRectangleAndDirectionsZeroAndOneDoNothing) {
  auto doc = NewDoc(3, {0, 0, 40, 30});
  // Direction 2 is a quarter turn: 40 x 30 becomes 30 x 40, in the bounds and in the original
  // rectangle alike.
  ASSERT_EQ(QVDocRotate(Doc(doc.get()), 2), 0);
  EXPECT_TRUE(Same(doc->fBounds, {0, 0, 30, 40}));
  EXPECT_TRUE(Same(doc->fOrigRect100, {0, 0, 30, 40}));
  // Both directions succeed without turning, so the document keeps the 30 x 40 left by the turn
  // above.
  for (int32_t direction : {0, 1}) {
    ASSERT_EQ(QVDocRotate(Doc(doc.get()), direction), 0);
    EXPECT_TRUE(Same(doc->fBounds, {0, 0, 30, 40}));
  }
}

TEST(DocAnswers, UncompressedSizeAndBestPreview) {
  auto doc = NewDoc(3, {0, 0, 100, 100});
  // 100 x 100 pixels at 3 bytes make the 30000. No image has been set, so that part follows from
  // the mode and bounds, not from stored pixels.
  EXPECT_EQ(QVDocGetUncompressedSize(Doc(doc.get())), 30000 + 57600);

  QVImageRef full = NumberedImage(4, 4), thumb = NumberedImage(2, 2);
  doc->SetFullSizePreview(full);
  doc->SetThumbnail(thumb);
  CImageLayer* layer = doc->AddLayer(CFSTR("raw"), {0, 0, 100, 100}, true, 0, 0, -1);
  QVLinearImageInfoRef info = QVLinearImageInfoCreate();
  layer->SetLinearImageInfo(info);
  QVLinearImageInfoRelease(info);
  EXPECT_TRUE(QVDocGetQVPhoto(Doc(doc.get())));
  // The full-size preview is preferred while there is one; once it is cleared, the answer falls
  // back to the thumbnail.
  EXPECT_EQ(QVDocGetBestPreview(Doc(doc.get())), full);
  doc->SetFullSizePreview(nullptr);
  EXPECT_EQ(QVDocGetBestPreview(Doc(doc.get())), thumb);
  // The test's own references last until here, so both pointers stay valid for comparison even
  // after the document's preview is cleared.
  QVImageRelease(full);
  QVImageRelease(thumb);
}

TEST(DocColour, ConversionsThatChangeNothing) {
  auto doc = NewDoc(3, {0, 0, 4, 4});
  QVColorProfileRef before = doc->GetColorProfile();
  // An unknown profile name fails with 1003 and has to leave the current profile in place.
  EXPECT_EQ(QVDocConvertColorProfileName(Doc(doc.get()), CFSTR("No Such Profile 42"), nullptr), 1003);
  EXPECT_EQ(doc->GetColorProfile(), before);
  // A null profile is not an error: the call returns 0 and the document ends up without a profile.
  EXPECT_EQ(QVDocConvertColorProfile(Doc(doc.get()), nullptr, nullptr), 0);
  EXPECT_EQ(doc->GetColorProfile(), nullptr);
}

TEST(DocSmart, PluginsListedOnceAndTheLegacyResource) {
  auto doc = NewDoc(3, {0, 0, 4, 4});
  // With no smart layers there is no resource at all, rather than an empty one.
  EXPECT_EQ(QVDocCreateSmartRSRC(Doc(doc.get())), nullptr);
  // Four items but three different IDs, as the blur appears on both layers. It should be listed
  // once.
  const char* plugins[][2] = {{"com.example.blur", "com.example.grain"}, {"com.example.blur", "com.example.tone"}};
  for (auto& pair : plugins) {
    CImageLayer* layer = doc->AddLayer(CFSTR("S"), {0, 0, 4, 4}, false, 0, 0, -1);
    layer->fSmart = 1;
    for (const char* id : pair) {
      QVRef<CImageLayerSmartItem> item(new CImageLayerSmartItem);
      CFStringRef s = CFStringCreateWithCString(nullptr, id, kCFStringEncodingUTF8);
      item->SetPluginID(s);
      CFRelease(s);
      layer->InsertSmartItem(item.get(), -1);
    }
  }
  // A layer that is not smart, to show that the resource leaves it out: two layers are counted
  // below, not three.
  doc->AddLayer(CFSTR("plain"), {0, 0, 4, 4}, false, 0, 0, -1);
  EXPECT_TRUE(QVDocIsSmart(Doc(doc.get())));
  CFArrayRef ids = QVDocGetAllSmartItemPluginIDsCopy(Doc(doc.get()));
  ASSERT_EQ(CFArrayGetCount(ids), 3);
  // Index 2 fits the order in which IDs are first met: blur and grain on the first layer, then
  // tone on the second, where the repeated blur is skipped.
  EXPECT_TRUE(StringIs(static_cast<CFStringRef>(CFArrayGetValueAtIndex(ids, 2)), "com.example.tone"));
  CFRelease(ids);

  auto resource = static_cast<QVSmartRSRCRef>(QVDocCreateSmartRSRC(Doc(doc.get())));
  ASSERT_NE(resource, nullptr);
  ASSERT_EQ(QVSmartRSRCGetNumLayers(resource), 2);
  // Layers and items are parts of the resource and are not released on their own, so use them only
  // before the resource is released.
  QVSmartRSRCLayerRef second = QVSmartRSRCGetLayerAtIndex(resource, 1);
  EXPECT_EQ(QVSmartRSRCLayerGetPosition(second), 1);
  ASSERT_EQ(QVSmartRSRCLayerGetNumItems(second), 2);
  EXPECT_EQ(QVSmartRSRCItemGetPosition(QVSmartRSRCLayerGetItemAtIndex(second, 1)), 1);
  QVSmartRSRCRelease(resource);

  // Simplifying has to clear the smart state of both layers, because one remaining smart layer
  // would keep the document smart.
  ASSERT_EQ(QVDocSimplifyAllLayers(Doc(doc.get()), false), 0);
  EXPECT_FALSE(QVDocIsSmart(Doc(doc.get())));
}

TEST(DocLayers, NormalizedDocumentAndNewLayers) {
  auto doc = NewDoc(3, {0, 0, 4, 4});
  QVImageRef composite = nullptr;
  // Three colour planes and no layers, so the single layer with four planes found below has to be
  // made by normalizing.
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4, 4}, 8, 3, 2, 0, 1, &composite), 0);
  doc->SetCompositeImage(composite);
  QVImageRelease(composite);
  QVDocRef normalized = nullptr;
  ASSERT_EQ(QVDocCreateNormalizedDoc(Doc(doc.get()), false, &normalized), 0);
  // An assertion, because the next line fetches layer 0.
  ASSERT_EQ(QVDocGetLayerCount(normalized), 1);
  QVLayerRef only = QVDocGetLayerAtIndex(normalized, 0);
  EXPECT_EQ(QVImageGetNumPlanes(QVLayerGetImage(only)), 4);
  EXPECT_EQ(QVDocGetTargetLayer(normalized), only);
  QVLayerRef added = nullptr;
  ASSERT_EQ(QVDocCreateNewLayer(normalized, CFSTR("new"), &added), 0);
  EXPECT_EQ(QVDocGetLayerAtIndex(normalized, 0), added);  // just before the old target
  // The new layer takes over as target from the one that was there before.
  EXPECT_EQ(QVDocGetTargetLayer(normalized), added);
  QVDocRelease(normalized);
}

TEST(DocInProgress, FilesAreListedByThreadAndRemovedOnce) {
  CFURLRef a = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/photos/a.jpg"), kCFURLPOSIXPathStyle, false);
  // The list belongs to the process and not to a document, so counts and indexes are taken
  // relative to what is already in it.
  int32_t base = QVDocGetInProgressCount();
  QVDocAddInProgress(a, 7);
  // The same file on a second thread is an entry of its own: path and thread together identify an
  // entry.
  QVDocAddInProgress(a, 8);
  EXPECT_EQ(QVDocGetInProgressCount(), base + 2);
  QVDocRemoveInProgress(a, 9);  // no entry of that thread
  QVDocRemoveInProgress(a, 7);
  ASSERT_EQ(QVDocGetInProgressCount(), base + 1);
  CFStringRef path = nullptr;
  uint64_t thread = 0;
  // Entries before base were there already, so the one left by this test sits at index base. The
  // path handed out is the caller's to release.
  ASSERT_TRUE(QVDocGetInProgress(base, &path, &thread));
  EXPECT_TRUE(StringIs(path, "/photos/a.jpg"));
  EXPECT_EQ(thread, 8u);
  CFRelease(path);
  // One past the end gives false and also clears the path. That matters here, since the variable
  // still held the string released just above.
  EXPECT_FALSE(QVDocGetInProgress(base + 1, &path, &thread));
  EXPECT_EQ(path, nullptr);
  // Brings the list back to its starting count, so that other tests in the process are not
  // affected.
  QVDocRemoveInProgress(a, 8);
  CFRelease(a);
}

}  // namespace
