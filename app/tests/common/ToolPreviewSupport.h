// A preview for the tool tests: a view (not shown) of 600 x 400 points over a picture (60 x 40
// unless given) whose mapping is the test document's canvas, for tools that map the pointer.
#pragma once

#include "CBaseCore.h"
#include "CoordImage.h"
#include "HMImageDataProvider.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"

namespace toolpreviewsupport {

struct ToolPreview {
  explicit ToolPreview(int width = 60, int height = 40) {
    controller.setView(&view);
    view.resize(600, 400);
    QVImageRef image = zelktest::MakeCoordImage(width, height);
    provider->setImage(image);
    provider->setOriginalRect({0, 0, float(width), float(height)});
    QVImageRelease(image);
    ready = controller.setDataProvider(provider.get()) == 0;
  }
  QVCoreView view;
  QVCoreViewController controller;
  QVRef<HMImageDataProvider> provider{new HMImageDataProvider};
  // The picture was taken by the controller.
  bool ready = false;
};

}  // namespace toolpreviewsupport
