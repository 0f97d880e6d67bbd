// What the thumbnail update coalescer needs of the edit view: whether it can draw, and the
// redraw of a filter bundle's thumbnail and of its masking-options thumbnail.
#pragma once

class QVCoreStackBundle;

class IPCThumbnailView {
 public:
  virtual ~IPCThumbnailView() = default;
  virtual bool canDraw() const = 0;
  virtual void updateThumbnail(QVCoreStackBundle* bundle) = 0;
  virtual void updateMaskingOptionsThumbnail(QVCoreStackBundle* bundle) = 0;
};
