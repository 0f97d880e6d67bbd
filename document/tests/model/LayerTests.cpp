// Layers and masks: channels made for each colour space, layer masks and their images,
// transparency removal, smart items and copies.
#include <gtest/gtest.h>

#include <vector>

#include "CImageLayer.h"

namespace {

// Returns an empty string for null. The text has to fit into 255 bytes of UTF-8 plus the
// terminator, because the result of the conversion is not checked.
std::string Str(CFStringRef s) {
  char buf[256] = {};
  if (s) CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8);
  return buf;
}

TEST(Layer, RGBLayerWithTransparencyAndMaskChannels) {
  // The last two arguments ask for a transparency channel and a mask channel. They follow the
  // colour channels in that order, at indexes 3 and 4.
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(CFSTR("L"), 2, 8, {0, 0, 20, 10}, 1, 1));
  ASSERT_EQ(layer->ChannelCount(), 5);
  const char* names[] = {"Red", "Green", "Blue", "Transparency", "Mask"};
  const int32_t types[] = {1, 1, 1, 4, 3};
  for (int i = 0; i < 5; ++i) {
    CImageChannel* c = layer->ChannelAt(i);
    EXPECT_EQ(Str(c->GetName()), names[i]);
    EXPECT_EQ(Str(c->GetExternalID()), "Layer0-" + std::to_string(i));
    EXPECT_EQ(c->fType, types[i]);
    EXPECT_EQ(c->fIndex, i);
    EXPECT_EQ(c->fTileSize.width, 512);
  }
  EXPECT_EQ(layer->fBackground, 0);
  // The five channels are also sorted into lists by type: three of type 1, one of type 4 and one
  // of type 3.
  EXPECT_EQ(CFArrayGetCount(layer->GetColorChannels()), 3);
  EXPECT_EQ(CFArrayGetCount(layer->GetTransparencies()), 1);
  EXPECT_EQ(CFArrayGetCount(layer->GetLayerMaskChannels()), 1);
  EXPECT_EQ(layer->GetTransparency(), layer->ChannelAt(3));
  EXPECT_EQ(layer->GetKind(), 1);
}

TEST(Layer, ColourChannelsFollowTheColourSpace) {
  // Each colour space maps to the fPSType values of its channels, in order. Space 1 uses 7, which
  // is also the last of the four in space 3. Spaces 5 and 0 get no colour channels, and the layer
  // is still created.
  const std::pair<int32_t, std::vector<int32_t>> table[] = {{1, {7}},        {2, {1, 2, 3}}, {3, {4, 5, 6, 7}},
                                                            {8, {8, 9, 10}}, {5, {}},        {0, {}}};
  for (const auto& [space, psTypes] : table) {
    QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, space, 16, {0, 0, 8, 8}, 0, 0));
    ASSERT_EQ(layer->ChannelCount(), static_cast<CFIndex>(psTypes.size())) << space;
    for (size_t i = 0; i < psTypes.size(); ++i) EXPECT_EQ(layer->ChannelAt(i)->fPSType, psTypes[i]);
    // Without a transparency channel the layer counts as background.
    EXPECT_EQ(layer->fBackground, 1);
  }
}

TEST(Layer, AddingATransparencyChannelClearsTheBackgroundFlag) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, 2, 8, {0, 0, 8, 8}, 0, 0));
  CImageChannel* c = layer->AddChannel(4, 16);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(layer->fBackground, 0);
  EXPECT_EQ(Str(c->GetName()), "Transparency");
}

TEST(Mask, NewMaskImageIsOpaqueWhiteAndTypedByInversion) {
  QVRef<CImageMask> mask(CImageMask::Create({0, 0, 6, 4}, 8, 0, 0));
  EXPECT_EQ(mask->GetID(), 0);
  EXPECT_EQ(Str(mask->ChannelAt(0)->GetExternalID()), "Mask 0-0");
  EXPECT_EQ(mask->GetColorSpaceType(), 1);
  ASSERT_EQ(mask->CreateImage(), 0);
  // The buffer starts at 0, so the 255s must come from the image. It holds 6 x 4 one-byte pixels,
  // with 6 bytes to a row.
  std::vector<uint8_t> pixels(24, 0);
  ASSERT_EQ(QVImageRead2(mask->GetImage(), {0, 0, 6, 4}, 0, 0, pixels.data(), 6, 0), 0);
  for (uint8_t p : pixels) EXPECT_EQ(p, 255);
  EXPECT_EQ(QVImageGetType(mask->GetImage()), 5);
  // Inverting reaches the image that already exists: its type changes from 5 to 6 without making
  // it again.
  mask->SetInverted(true);
  EXPECT_EQ(QVImageGetType(mask->GetImage()), 6);
  // Making the image again keeps the pixels that are there.
  const uint8_t zero = 0;
  // One black pixel in the white mask marks the image, so a second CreateImage that refilled it
  // would be noticed.
  ASSERT_EQ(QVImageWrite2(mask->GetImage(), {0, 0, 1, 1}, 0, 0, &zero, 1, 0), 0);
  ASSERT_EQ(mask->CreateImage(), 0);
  uint8_t p = 1;
  ASSERT_EQ(QVImageRead2(mask->GetImage(), {0, 0, 1, 1}, 0, 0, &p, 1, 0), 0);
  EXPECT_EQ(p, 0);
}

TEST(Layer, LayerMaskIsMadeOnce) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, 2, 8, {0, 0, 8, 8}, 0, 0));
  layer->SetID(7);
  layer->fPSLayerID = 3;
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  CImageMask* mask = layer->GetLayerMask();
  ASSERT_NE(mask, nullptr);
  // The name is built from fPSLayerID 3 and identifier 7, so both are set before the mask is made.
  EXPECT_EQ(Str(mask->ChannelAt(0)->GetExternalID()), "Mask 3-7");
  EXPECT_EQ(mask->GetID(), 7);
  EXPECT_NE(mask->GetImage(), nullptr);
  // A second call succeeds without adding anything: there is still one mask, and it is the same
  // object.
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  EXPECT_EQ(CFArrayGetCount(layer->GetMasks()), 1);
  EXPECT_EQ(layer->GetLayerMask(), mask);
  EXPECT_EQ(layer->RemoveLayerMask(), 0);
  EXPECT_EQ(layer->GetLayerMask(), nullptr);
}

TEST(Layer, RemoveTransparencyLeavesTheColourChannels) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, 2, 8, {0, 0, 8, 8}, 1, 0));
  ASSERT_EQ(layer->CreateImage(), 0);
  ASSERT_EQ(layer->RemoveTransparency(), 0);
  EXPECT_EQ(layer->ChannelCount(), 3);
  EXPECT_EQ(CFArrayGetCount(layer->GetTransparencies()), 0);
  // The plane goes together with the channel. If they got out of step, channel indexes would no
  // longer match the planes of the image.
  EXPECT_EQ(QVImageGetNumPlanes(layer->GetImage()), 3);
}

TEST(Layer, ResetImageClearsColourAndMakesTransparencyOpaque) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, 2, 16, {0, 0, 3, 2}, 1, 0));
  ASSERT_EQ(layer->CreateImage(), 0);
  // Filling with 9 first means that neither expected value, 0 or 0xFFFF, can be left over from
  // before the reset.
  ASSERT_EQ(QVImageFill(layer->GetImage(), 9), 0);
  ASSERT_EQ(layer->ResetImage(), 0);
  std::vector<uint16_t> px(3 * 2 * 4, 1);
  ASSERT_EQ(QVImageRead2(layer->GetImage(), {0, 0, 3, 2}, 0, 3, px.data(), 3 * 4 * 2, 0), 0);
  // Samples are interleaved four to a pixel, so indexes 3, 7, 11 and so on are transparency. A row
  // takes 3 pixels x 4 planes x 2 bytes = 24 bytes.
  for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(px[i], i % 4 == 3 ? 0xFFFF : 0) << i;
}

TEST(Layer, UpdateImageAddsMissingPlanes) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, 2, 8, {0, 0, 4, 4}, 0, 0));
  // The first call has no image to work on and makes one with three planes; after a channel is
  // added, the next call brings it to four.
  ASSERT_EQ(layer->UpdateImage(), 0);
  EXPECT_EQ(QVImageGetNumPlanes(layer->GetImage()), 3);
  layer->AddChannel(4, 16);
  ASSERT_EQ(layer->UpdateImage(), 0);
  EXPECT_EQ(QVImageGetNumPlanes(layer->GetImage()), 4);
}

TEST(Layer, SmartItemsInsertAndAppend) {
  QVRef<CImageLayer> layer(new CImageLayer());
  QVRef<CImageLayerSmartItem> a(new CImageLayerSmartItem()), b(new CImageLayerSmartItem()),
      c(new CImageLayerSmartItem()), d(new CImageLayerSmartItem());
  layer->InsertSmartItem(a.get(), -1);
  layer->InsertSmartItem(b.get(), -1);
  // Index 7 is past the end of a two-item list and appends, like -1. With d inserted at the front,
  // the order is d, a, b, c.
  layer->InsertSmartItem(c.get(), 7);
  layer->InsertSmartItem(d.get(), 0);
  CFArrayRef items = layer->GetSmartItems();
  ASSERT_EQ(CFArrayGetCount(items), 4);
  EXPECT_EQ(CFArrayGetValueAtIndex(items, 0), d.get());
  EXPECT_EQ(CFArrayGetValueAtIndex(items, 3), c.get());
  layer->RemoveSmartItemAtIndex(0);
  EXPECT_EQ(CFArrayGetValueAtIndex(layer->GetSmartItems(), 0), a.get());
  layer->SetSmartInfo(nullptr);
  // After the smart info is cleared the getter still returns an array, an empty one, so callers
  // can count it without a null check.
  EXPECT_EQ(CFArrayGetCount(layer->GetSmartItems()), 0);
  EXPECT_EQ(layer->fSmart, 0);
}

TEST(SmartInfo, ShallowCopySharesDeepCopyDuplicates) {
  QVRef<CImageLayerSmartInfo> info(new CImageLayerSmartInfo());
  info->fState = 1;
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4, 4}, 8, 3, 2, 0, 1, &image), 0);
  info->setImage(image);
  QVImageRelease(image);
  QVRef<CImageLayerSmartItem> item(new CImageLayerSmartItem());
  CFDataRef blob = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("abc"), 3);
  item->SetData(blob);
  item->SetPluginID(CFSTR("com.example.blur"));
  // The item keeps its data alive by itself; the test gives up its own reference here and reads
  // the data later.
  CFRelease(blob);
  CFArrayAppendValue(info->fItems, item.get());
  for (bool shallow : {true, false}) {
    CImageLayerSmartInfo* raw = nullptr;
    ASSERT_EQ(info->createCopy(&raw, shallow), 0);
    QVRef<CImageLayerSmartInfo> copy(raw);
    EXPECT_EQ(copy->fState, 1);
    EXPECT_EQ(copy->getImage() == info->getImage(), shallow);
    auto* itemCopy = static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(copy->fItems, 0));
    EXPECT_NE(itemCopy, item.get()) << "items are always new";
    // A shallow copy hands over the same data object, while a deep copy must hold a different
    // object with equal bytes. The plug-in identifier is the same object in both.
    EXPECT_EQ(itemCopy->GetData() == item->GetData(), shallow);
    EXPECT_TRUE(CFEqual(itemCopy->GetData(), item->GetData()));
    EXPECT_EQ(itemCopy->GetPluginID(), item->GetPluginID());
  }
  EXPECT_EQ(info->addItems(nullptr), kQVResultBadParam);
}

TEST(Layer, CopyKeepsIdentifierAndLeavesThumbnailAndRawData) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(CFSTR("top"), 2, 8, {1, 2, 8, 8}, 1, 0));
  layer->SetID(9);
  layer->fOpacity = 40;
  layer->fVisible = 0;
  layer->fBlend = 0x6D756C20;  // 'mul '
  ASSERT_EQ(layer->CreateImage(), 0);
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  QVImageRef thumb = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 2, 2}, 8, 3, 2, 0, 1, &thumb), 0);
  layer->SetThumbnail(thumb);
  QVImageRelease(thumb);
  for (bool shallow : {true, false}) {
    CImageLayer* raw = nullptr;
    ASSERT_EQ(layer->CreateCopy(&raw, shallow), 0);
    QVRef<CImageLayer> copy(raw);
    EXPECT_EQ(copy->GetID(), 9);
    EXPECT_EQ(copy->fOpacity, 40);
    EXPECT_EQ(copy->fVisible, 0);
    EXPECT_EQ(copy->fBlend, 0x6D756C20);
    // The thumbnail was set on the original, so null here shows that neither kind of copy takes it
    // along.
    EXPECT_EQ(copy->GetThumbnail(), nullptr);
    EXPECT_EQ(copy->GetRawData(), nullptr);
    EXPECT_EQ(copy->ChannelCount(), 4);
    EXPECT_EQ(CFArrayGetCount(copy->GetTransparencies()), 1) << "the copy sorts its channels";
    ASSERT_NE(copy->GetLayerMask(), nullptr);
    // Even a shallow copy gets a mask object of its own. Sharing applies to the pixels, as the
    // image comparison below shows.
    EXPECT_NE(copy->GetLayerMask(), layer->GetLayerMask());
    EXPECT_EQ(copy->GetImage() == layer->GetImage(), shallow);
  }
}

TEST(Layer, DepthReachesMasksAndRotationRecordsTheNewRectangle) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(nullptr, 2, 8, {10, 5, 20, 10}, 0, 0));
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  layer->SetDepth(16);
  EXPECT_EQ(layer->GetLayerMask()->GetDepth(), 16);
  ASSERT_EQ(layer->Rotate({0, 0, 100, 50}, 2), 0);
  _QVRect r = layer->GetOrigRect100();
  // The rectangle makes a quarter turn inside the 100 x 50 canvas: the new x is 50 - 5 - 10 = 35,
  // and the old height 10 becomes the width.
  EXPECT_EQ(r.x, 35);
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(layer->GetLayerMask()->GetBounds().x, 10) << "masks are not rotated";
  // Unlike Rotate, AdjustBounds does reach the masks.
  ASSERT_EQ(layer->AdjustBounds({0, 0, 4, 4}), 0);
  EXPECT_EQ(layer->GetLayerMask()->GetBounds().width, 4);
  // The mask image was made before SetDepth(16) and is still 8-bit, so it takes 4 x 4 x 1 = 16
  // bytes; at 16 bits it would be 32.
  EXPECT_EQ(layer->GetUncompressedSize(), 4 * 4) << "the layer has no image; its mask's is 8-bit";
}

}  // namespace

namespace {

TEST(Layer, ProxyLayersGoDownAndBackUp) {
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(CFSTR("big"), 2, 8, {0, 0, 400, 200}, 1, 0));
  layer->SetID(6);
  layer->fPSLayerID = 11;
  layer->fOpacity = 90;
  ASSERT_EQ(layer->CreateImage(), 0);
  // A flat fill keeps its value through scaling down and up, so the sample at the end can be
  // compared exactly.
  ASSERT_EQ(QVImageFill(layer->GetImage(), 200), 0);
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  // Inversion is not the initial state, so the proxy's mask can only report it if it was carried
  // over.
  layer->GetLayerMask()->SetInverted(true);

  CImageLayer* raw = nullptr;
  ASSERT_EQ(layer->CreateProxyLayer(0.25f, nullptr, &raw), 0);
  QVRef<CImageLayer> proxy(raw);
  EXPECT_EQ(proxy->GetBounds().width, 100);
  EXPECT_EQ(proxy->GetBounds().height, 50);
  // The proxy is 400 x 0.25 = 100 wide but still records the full 400, the size that
  // CreateFullSizeProxyLayer returns to below.
  EXPECT_EQ(proxy->GetOrigRect100().width, 400);
  EXPECT_EQ(proxy->GetID(), 6);
  EXPECT_EQ(proxy->fOpacity, 90);
  EXPECT_EQ(proxy->ChannelCount(), 4) << "the scaled image has transparency";
  EXPECT_FALSE(proxy->fScaledProxy);
  ASSERT_NE(proxy->GetLayerMask(), nullptr);
  EXPECT_EQ(proxy->GetLayerMask()->GetBounds().width, 100);
  EXPECT_TRUE(proxy->GetLayerMask()->GetInverted());
  EXPECT_EQ(proxy->GetLayerMask()->GetOrigRect100().width, 400);

  raw = nullptr;
  ASSERT_EQ(proxy->CreateFullSizeProxyLayer(&raw), 0);
  QVRef<CImageLayer> full(raw);
  EXPECT_EQ(full->GetBounds().width, 400);
  EXPECT_EQ(QVImageGetWidth(full->GetImage()), 400);
  // The flag marks the layer scaled back up from a proxy; the reduced proxy itself does not have
  // it.
  EXPECT_TRUE(full->fScaledProxy);
  ASSERT_NE(full->GetLayerMask(), nullptr);
  EXPECT_EQ(full->GetLayerMask()->GetBounds().height, 200);
  uint8_t sample = 0;
  // The sample is taken from the middle, away from the edges, where scaling could mix in other
  // values.
  ASSERT_EQ(QVImageRead2(full->GetImage(), {200, 100, 1, 1}, 0, 0, &sample, 1, 0), 0);
  EXPECT_EQ(sample, 200);
}

}  // namespace
