// The row of an album or a smart album: its name, icon, kind, member count, colour label and the
// publish badges and busy animation of an album published to the sync service.
#pragma once

#include "BRAlbumsPaneModelNode.h"
#include "IAlbumPublish.h"

class BRAlbumsPaneModelAlbumNode : public BRAlbumsPaneModelNode, public IAlbumPublish {
 public:
  BRAlbumsPaneModelAlbumNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent);

  Qt::ItemFlags flags() const override;
  void setExploreItem(QVExploreBaseItem* item) override;
  QVariant data(int role) const override;
  QVExploreKey getUniqueId() const override;
  QString getGuid() const override;
  QString getName() const override;
  IAlbumPublish* getPublishInterface() override { return this; }
  bool canEdit() const override;
  bool canMoveToTop() const override { return true; }

  void setPublished(bool value) override;
  bool published() const override { return fPublished; }
  int32_t exploreType() const override;
  void setPublishing(bool value) override { fPublishing = value; }
  bool publishing() const override { return fPublishing; }
  void setPaused(bool value) override;
  bool paused() const override { return fPaused; }
  void animateBegin() override;
  void animateNext() override;
  void animateEnd() override;
  int animateFrame() const override { return fAnimateFrame; }
  bool animate() const override { return fAnimate; }
  bool canPublish() const override;
  int calcBadge() const override;
  int calcNodeInfo() const override { return fPublishing ? 128 : 0; }
  int calcHoverBadge() const override;
  bool calcDrawHover() const override { return false; }

 protected:
  ~BRAlbumsPaneModelAlbumNode() override = default;

 private:
  bool fPublished = false;
  bool fPublishing = false;
  bool fAnimate = false;
  int fAnimateFrame = 0;
  bool fPaused = false;
};
