// The publish state of an album row: published to the sync service, publishing, paused, and the
// busy animation with the badges they give.
#pragma once

#include <cstdint>

class IAlbumPublish {
 public:
  virtual ~IAlbumPublish() = default;
  virtual int32_t exploreType() const = 0;
  virtual void setPublished(bool value) = 0;
  virtual bool published() const = 0;
  virtual void setPublishing(bool value) = 0;
  virtual bool publishing() const = 0;
  virtual void setPaused(bool value) = 0;
  virtual bool paused() const = 0;
  virtual void animateBegin() = 0;
  virtual void animateNext() = 0;
  virtual void animateEnd() = 0;
  virtual int animateFrame() const = 0;
  virtual bool animate() const = 0;
  virtual int calcBadge() const = 0;
  virtual int calcNodeInfo() const = 0;
  virtual int calcHoverBadge() const = 0;
  virtual bool calcDrawHover() const = 0;
  virtual bool canPublish() const = 0;
};
