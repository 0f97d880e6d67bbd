// The information dictionary: what survives a round trip, what a reader makes of it, and
// the dictionaries from another process that are refused before anything is made.
#include <gtest/gtest.h>

#include <functional>

#include "CImageDoc.h"
#include "QVUtilsDictionary.h"

namespace {

using Dict = CFMutableDictionaryRef;

// A document of three layers (identifiers 2, 5 and 9), the middle one with a layer mask.
QVRef<CImageDoc> SampleDoc() {
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageMode(3);
  doc->SetImageBounds({0, 0, 100, 80});
  // The identifiers have gaps, so a reader that renumbered the layers 2, 3, 4 would be caught.
  for (int32_t id : {2, 5, 9}) {
    QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(CFSTR("layer"), 2, 8, {0, 0, 100, 80}, 1, 0));
    layer->SetID(id);
    // Opacity 30 and hidden differ from the values a loaded layer gets, which lets a test see that
    // they are not restored.
    layer->fOpacity = 30;
    layer->fVisible = 0;
    if (id == 5) layer->CreateLayerMask(nullptr);
    doc->AddLayer(layer.get(), -1, false);
  }
  return doc;
}

// The document read back from a dictionary.
QVRef<CImageDoc> Read(CFDictionaryRef info, int* outErr = nullptr) {
  // The document is returned even when Load fails, so a test can check what a refused dictionary
  // left behind. Pass outErr to see the result code.
  QVRef<CImageDoc> doc(new CImageDoc());
  int err = doc->Load(info);
  if (outErr) *outErr = err;
  return doc;
}

TEST(InfoDictionary, LayersComeBackWithTheirIdentifiersVisibleAndOpaque) {
  QVRef<CImageDoc> doc = SampleDoc();
  CFMutableDictionaryRef info = doc->GetInfoCopy();
  QVRef<CImageDoc> back = Read(info);
  // The dictionary is released before the checks, so the document that was read must not depend on
  // it staying alive.
  CFRelease(info);
  ASSERT_EQ(back->GetLayerCount(), 3);
  const int32_t ids[] = {2, 5, 9};
  for (int i = 0; i < 3; ++i) {
    CImageLayer* layer = back->GetLayerAtIndex(i);
    EXPECT_EQ(layer->GetID(), ids[i]);
    // The sample layers were hidden with opacity 30; reading gives visible and 255 instead.
    EXPECT_EQ(layer->fVisible, 1);
    EXPECT_EQ(layer->fOpacity, 255);
    // Three colour channels for colour space 2 plus one for transparency. The layer mask of the
    // middle layer is a separate object and is not counted here.
    EXPECT_EQ(layer->ChannelCount(), 4);
    EXPECT_EQ(layer->fBlend, kBlendNormal);
  }
  // Reading layers with identifiers of their own does not advance the counter, which stays at its
  // starting value.
  EXPECT_EQ(back->PeekNextLayerID(), 2);
  ASSERT_NE(back->GetLayerAtIndex(1)->GetLayerMask(), nullptr);
  EXPECT_EQ(back->GetLayerAtIndex(1)->GetLayerMask()->ChannelCount(), 1);
  EXPECT_EQ(back->GetImageMode(), 3);
  EXPECT_EQ(back->GetWidth(), 100);
  EXPECT_EQ(back->GetHeight(), 80);
}

TEST(InfoDictionary, WritingAndReadingAgainGivesTheSameDictionary) {
  QVRef<CImageDoc> doc = SampleDoc();
  QVRef<CImageAlpha> alpha(CImageAlpha::CreateWithParams({0, 0, 100, 80}, 8, 2));
  doc->SetAlphaGroup(alpha.get());
  CFMutableDictionaryRef first = doc->GetInfoCopy();
  QVRef<CImageDoc> back = Read(first);
  CFMutableDictionaryRef second = back->GetInfoCopy();
  // CFEqual compares the nested contents. The first document has opacity 30 and the second 255, so
  // this equality also shows that opacity is not written: adding it to the dictionary without
  // reading it back would fail here.
  EXPECT_TRUE(CFEqual(first, second));
  CFRelease(first);
  CFRelease(second);
}

TEST(InfoDictionary, OptionTwoReadsBackTheModeWithOriginalDepthEight) {
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageMode(11);
  CFMutableDictionaryRef info = doc->GetInfoCopy();
  // The key carries the option across. Mode 11 is already 16-bit and stays as it is, but the
  // original depth must read back as 8, matching a document that SetOptions(2) promoted from mode
  // 3.
  QVUtilsCFDictionarySetValueInt(info, CFSTR("doc_15_bit"), 2);
  QVRef<CImageDoc> back = Read(info);
  CFRelease(info);
  EXPECT_EQ(back->GetImageMode(), 11);
  EXPECT_EQ(back->GetOriginalDepth(), 8);
  EXPECT_EQ(back->GetOptions(), 2);
}

TEST(InfoDictionary, LastChannelDecidesTheLayerRectangleAndDocumentDecidesDepth) {
  QVRef<CImageDoc> doc = SampleDoc();
  CFMutableDictionaryRef info = doc->GetInfoCopy();
  CFArrayRef layers = static_cast<CFArrayRef>(CFDictionaryGetValue(info, CFSTR("layers")));
  // The cast lets the test edit the nested dictionary in place. It relies on GetInfoCopy building
  // its inner dictionaries as mutable ones, since changing an immutable one is not allowed.
  auto layer = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, 0)));
  QVUtilsCFDictionarySetValueInt(layer, CFSTR("width"), 100);
  QVUtilsCFDictionarySetValueInt(layer, CFSTR("depth"), 16);
  CFArrayRef channels = static_cast<CFArrayRef>(CFDictionaryGetValue(layer, CFSTR("channels")));
  // The layer says 100 wide and depth 16, its last channel says 80 wide, and the document's mode 3
  // means 8 bits. The layer comes back 80 wide and 8 bits deep, so its own two entries are
  // overruled.
  CFIndex last = CFArrayGetCount(channels) - 1;
  QVUtilsCFDictionarySetValueInt(
      const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(channels, last))),
      CFSTR("width"), 80);
  QVRef<CImageDoc> back = Read(info);
  CFRelease(info);
  EXPECT_EQ(back->GetLayerAtIndex(0)->GetBounds().width, 80);
  EXPECT_EQ(back->GetLayerAtIndex(0)->GetDepth(), 8);
}

TEST(InfoDictionary, NameAndPathAndWhatIsLeftOut) {
  QVRef<CImageDoc> doc(new CImageDoc());
  CFMutableDictionaryRef info = doc->GetInfoCopy();
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("alpha")));
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("selection")));
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("new_selection")));
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("doc_name")));
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("doc_path")));
  // The optional parts are left out when absent, but the layers key is written even for a document
  // without layers.
  EXPECT_TRUE(CFDictionaryContainsKey(info, CFSTR("layers")));
  CFDictionarySetValue(info, CFSTR("doc_name"), CFSTR("given"));
  CFDictionarySetValue(info, CFSTR("doc_path"), CFSTR("/photos/sea.tif"));
  QVRef<CImageDoc> back = Read(info);
  CFRelease(info);
  // Both a name and a path were given; the last component of the path wins over "given".
  EXPECT_TRUE(CFEqual(back->GetName(), CFSTR("sea.tif")));
  ASSERT_NE(back->GetPath(), nullptr);
  CFMutableDictionaryRef again = back->GetInfoCopy();
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(again, CFSTR("doc_path")), CFSTR("/photos/sea.tif")));
  CFRelease(again);
}

TEST(InfoDictionary, UnsafeDocumentPathsAreDroppedAndTheRestIsRead) {
  for (CFStringRef path : {CFSTR("relative/a.tif"), CFSTR("/photos/../etc/passwd"), CFSTR("/photos/./a.tif"),
                           CFSTR("/photos/.."), CFSTR("")}) {
    QVRef<CImageDoc> doc = SampleDoc();
    CFMutableDictionaryRef info = doc->GetInfoCopy();
    CFDictionarySetValue(info, CFSTR("doc_name"), CFSTR("kept"));
    CFDictionarySetValue(info, CFSTR("doc_path"), path);
    // Starting from -1 makes sure that the 0 checked below was really reported by Load.
    int err = -1;
    QVRef<CImageDoc> back = Read(info, &err);
    CFRelease(info);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(back->GetPath(), nullptr);
    // A rejected path is not an error. It is dropped before it can name the document, so the name
    // from doc_name stays and the layers are read as usual.
    EXPECT_TRUE(CFEqual(back->GetName(), CFSTR("kept")));
    EXPECT_EQ(back->GetLayerCount(), 3);
  }
  // A path with a NUL byte inside.
  const UniChar withNul[] = {'/', 'a', 0, 'b'};
  // The length is passed explicitly, so the NUL stays inside the string. Read as a C string, this
  // path would end after "/a".
  CFStringRef nul = CFStringCreateWithCharacters(nullptr, withNul, 4);
  // The temporary document is gone after this statement; the dictionary is a copy owned by the
  // test and outlives it.
  CFMutableDictionaryRef info = QVRef<CImageDoc>(new CImageDoc())->GetInfoCopy();
  CFDictionarySetValue(info, CFSTR("doc_path"), nul);
  QVRef<CImageDoc> back = Read(info);
  EXPECT_EQ(back->GetPath(), nullptr);
  CFRelease(info);
  CFRelease(nul);
}

TEST(InfoDictionary, TileSizesZeroMeansInitialForTheDocumentAndIsKeptForChannels) {
  QVRef<CImageDoc> doc = SampleDoc();
  // Zero has two meanings here. For a channel it is a real value that must survive reading, while
  // the zero written below for the document stands for the initial 512.
  doc->GetLayerAtIndex(0)->ChannelAt(0)->fTileSize = {0, 0};
  CFMutableDictionaryRef info = doc->GetInfoCopy();
  QVUtilsCFDictionarySetValueInt(info, CFSTR("tile_width"), 0);
  // A missing document tile key gives 512, just as a zero does, while the 256 set next is taken as
  // it is.
  CFDictionaryRemoveValue(info, CFSTR("out_tile_height"));
  QVUtilsCFDictionarySetValueInt(info, CFSTR("tile_height"), 256);
  int err = -1;
  QVRef<CImageDoc> back = Read(info, &err);
  CFRelease(info);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(back->fInTileWidth, 512);
  EXPECT_EQ(back->fInTileHeight, 256);
  EXPECT_EQ(back->fOutTileHeight, 512);
  EXPECT_EQ(back->GetLayerAtIndex(0)->ChannelAt(0)->fTileSize.width, 0);
}

// Edits of a valid document dictionary that a reader must refuse.
void LayerKey(CFMutableDictionaryRef info, CFStringRef key, int64_t value) {
  CFArrayRef layers = static_cast<CFArrayRef>(CFDictionaryGetValue(info, CFSTR("layers")));
  QVUtilsCFDictionarySetValueLongLong(
      const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, 0))), key, value);
}

// Edits the first channel of the first layer in place, so the dictionary passed in must have at
// least one layer with at least one channel.
void ChannelKey(CFMutableDictionaryRef info, CFStringRef key, int64_t value) {
  CFArrayRef layers = static_cast<CFArrayRef>(CFDictionaryGetValue(info, CFSTR("layers")));
  auto layer = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, 0));
  CFArrayRef channels = static_cast<CFArrayRef>(CFDictionaryGetValue(layer, CFSTR("channels")));
  QVUtilsCFDictionarySetValueLongLong(
      const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(channels, 0))), key,
      value);
}

// Replaces the array under the key with one that holds its first element count times. The elements
// are references to one object, so 40000 layers cost little memory. The array must not be empty to
// begin with.
void RepeatInArray(CFMutableDictionaryRef holder, CFStringRef key, CFIndex count) {
  CFArrayRef old = static_cast<CFArrayRef>(CFDictionaryGetValue(holder, key));
  CFTypeRef element = CFArrayGetValueAtIndex(old, 0);
  CFMutableArrayRef many = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < count; ++i) CFArrayAppendValue(many, element);
  // Storing the new array may free the old one. The element survives because the new array retains
  // it, but old must not be used after this line.
  CFDictionarySetValue(holder, key, many);
  CFRelease(many);
}

// Each case breaks one entry of a valid dictionary. The sizes 300001 and 20000 lie above the
// limits 300000 and 16384 that are accepted at the end. A width of 1LL << 32 would become 0 if cut
// to 32 bits, so the reader has to check the range before narrowing. Mode -1 is refused here
// although SetImageMode accepts it.
TEST(InfoDictionary, RefusedDictionariesGiveAnEmptyDocument) {
  struct Case {
    const char* what;
    std::function<void(CFMutableDictionaryRef)> edit;
  } table[] = {
      {"negative canvas", [](Dict d) { QVUtilsCFDictionarySetValueInt(d, CFSTR("width"), -1); }},
      {"oversized canvas", [](Dict d) { QVUtilsCFDictionarySetValueInt(d, CFSTR("height"), 300001); }},
      {"canvas beyond 32 bits", [](Dict d) { QVUtilsCFDictionarySetValueLongLong(d, CFSTR("width"), 1LL << 32); }},
      {"fractional canvas", [](Dict d) { QVUtilsCFDictionarySetValueDouble(d, CFSTR("width"), 10.5); }},
      {"negative layer rectangle", [](Dict d) { LayerKey(d, CFSTR("width"), -5); }},
      {"layer origin far away", [](Dict d) { LayerKey(d, CFSTR("x"), -300001); }},
      {"oversized channel", [](Dict d) { ChannelKey(d, CFSTR("height"), 400000); }},
      {"document tile -1", [](Dict d) { QVUtilsCFDictionarySetValueInt(d, CFSTR("tile_width"), -1); }},
      {"document tile 20000", [](Dict d) { QVUtilsCFDictionarySetValueInt(d, CFSTR("out_tile_height"), 20000); }},
      {"channel tile -1", [](Dict d) { ChannelKey(d, CFSTR("tile_width"), -1); }},
      {"channel tile 20000", [](Dict d) { ChannelKey(d, CFSTR("tile_height"), 20000); }},
      {"mode 99", [](Dict d) { QVUtilsCFDictionarySetValueInt(d, CFSTR("mode"), 99); }},
      {"mode -1", [](Dict d) { QVUtilsCFDictionarySetValueInt(d, CFSTR("mode"), -1); }},
      {"layer depth 7", [](Dict d) { LayerKey(d, CFSTR("depth"), 7); }},
      {"channel depth 7", [](Dict d) { ChannelKey(d, CFSTR("depth"), 7); }},
      {"40000 layers", [](Dict d) { RepeatInArray(d, CFSTR("layers"), 40000); }},
      {"57 channels",
       [](Dict d) {
         CFArrayRef layers = static_cast<CFArrayRef>(CFDictionaryGetValue(d, CFSTR("layers")));
         RepeatInArray(const_cast<Dict>(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, 0))),
                       CFSTR("channels"), 57);
       }},
      {"17 masks",
       [](Dict d) {
         // The masks are repeated in the layer at index 1, as it is the one layer of the sample
         // that has a mask to repeat.
         CFArrayRef layers = static_cast<CFArrayRef>(CFDictionaryGetValue(d, CFSTR("layers")));
         RepeatInArray(const_cast<Dict>(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, 1))),
                       CFSTR("masks"), 17);
       }},
      {"layers not an array", [](Dict d) { CFDictionarySetValue(d, CFSTR("layers"), CFSTR("x")); }},
      {"a layer not a dictionary",
       [](Dict d) {
         CFTypeRef values[] = {CFSTR("x")};
         CFArrayRef a = CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks);
         CFDictionarySetValue(d, CFSTR("layers"), a);
         CFRelease(a);
       }},
      {"alpha not a dictionary", [](Dict d) { CFDictionarySetValue(d, CFSTR("alpha"), CFSTR("x")); }},
  };
  QVRef<CImageDoc> sample = SampleDoc();
  for (const Case& c : table) {
    // A fresh copy for each case keeps the edits from adding up, so a refusal is due to this one
    // edit.
    CFMutableDictionaryRef info = sample->GetInfoCopy();
    c.edit(info);
    int err = 0;
    QVRef<CImageDoc> back = Read(info, &err);
    CFRelease(info);
    EXPECT_EQ(err, kQVResultInconsistent) << c.what;
    // The sample has three layers, mode 3 and width 100. None of it may show up, even when the bad
    // entry sits deep in a layer, so checking must be finished before the document is changed.
    EXPECT_EQ(back->GetLayerCount(), 0) << c.what;
    EXPECT_EQ(back->GetImageMode(), 0) << c.what;
    EXPECT_EQ(back->GetWidth(), 0) << c.what;
  }
  // The limits themselves are accepted.
  CFMutableDictionaryRef info = sample->GetInfoCopy();
  // All the limits go into one dictionary. If this load fails, try the entries one at a time to
  // find which limit moved.
  QVUtilsCFDictionarySetValueInt(info, CFSTR("width"), 300000);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("tile_width"), 16384);
  QVUtilsCFDictionarySetValueInt(info, CFSTR("mode"), 18);
  LayerKey(info, CFSTR("x"), -300000);
  // A channel depth of 32 is accepted in a document whose mode 18 is 16-bit: the depth has to be a
  // permitted value, not the document's own.
  ChannelKey(info, CFSTR("depth"), 32);
  int err = -1;
  QVRef<CImageDoc> back = Read(info, &err);
  CFRelease(info);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(back->GetWidth(), 300000);
}

TEST(InfoDictionary, ChannelDictionaryRoundTrip) {
  QVRef<CImageChannel> channel(new CImageChannel());
  // The numbers differ from one another where possible, so two fields swapped in writing or
  // reading would not go unnoticed.
  channel->fRect = {1, 2, 3, 4};
  channel->fTileOrigin = {5, 6};
  channel->fTileSize = {0, 0};
  channel->fPSType = 16;
  channel->fType = 4;
  channel->fDepth = 16;
  channel->fIndex = 3;
  channel->fWriteChannel = 7;
  channel->fDirty = true;
  channel->fTarget = 1;
  channel->SetExternalID(CFSTR("Layer2-3"));
  CFMutableDictionaryRef info = channel->GetInfoCopy();
  EXPECT_FALSE(CFDictionaryContainsKey(info, CFSTR("doc_name"))) << "no name, no key";
  QVRef<CImageChannel> back(new CImageChannel());
  ASSERT_EQ(back->Load(info), 0);
  CFMutableDictionaryRef again = back->GetInfoCopy();
  // Comparing the dictionaries covers the fields that are written; a field left out of GetInfoCopy
  // would not be missed here.
  EXPECT_TRUE(CFEqual(info, again));
  CFRelease(info);
  CFRelease(again);
  // Added to a layer, an unnamed transparency channel is named after its type.
  QVRef<CImageLayer> layer(new CImageLayer());
  layer->AddChannel(back.get());
  EXPECT_TRUE(CFEqual(back->GetName(), CFSTR("Transparency")));
}

}  // namespace
