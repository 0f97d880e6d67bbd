// Alpha groups made from parameters and their copies.
#include "CImageAlpha.h"

// A count of zero or less gives a group without channels. Name and external ID share one string,
// so the first channel is "Alpha-0" in both.
CImageAlpha* CImageAlpha::CreateWithParams(_QVRect rect, int32_t depth, int32_t count) {
  auto* alpha = new CImageAlpha();
  for (int32_t i = 0; i < count; ++i) {
    auto* channel = new CImageChannel();
    CFStringRef name = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("Alpha-%d"), i);
    channel->SetName(name);
    channel->SetExternalID(name);
    CFRelease(name);
    channel->fPSType = kPSTypeAlpha;
    channel->fType = kChannelAlpha;
    channel->fDepth = depth;
    channel->fIndex = i;
    channel->fRect = rect;
    channel->fTileSize = {512, 512};
    alpha->AddChannel(channel);
    // Gives up the reference that came with new; from here the channel belongs to the group.
    channel->Release();
  }
  return alpha;
}

int CImageAlpha::CreateCopy(CImageAlpha** outCopy, bool shallow) { return DocCreateGroupCopy(this, outCopy, shallow); }
