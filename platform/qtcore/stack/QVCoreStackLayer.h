// A layer of an edit-stack document: its name, visibility, opacity, blend mode, layer mask and
// its pixels' own transparency, and the stack controller of its edits.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

#include "CBaseCore.h"
#include "PCStackUserSnapshotMgr.h"
#include "QVCoreTypes.h"

class PCStackCtrlr;
class QVCoreStackDocCtrlr;

class QVCoreStackLayer : public CBaseCore {
 public:
  // A new layer over a stack controller (retained); one reference for the caller.
  explicit QVCoreStackLayer(PCStackCtrlr* stackCtrlr);

  // An independent layer with a copy of the stack (the pixel base shared read-only).
  virtual int createCopy(QVCoreStackLayer*& outCopy) const;
  // A new layer of the same pixels and settings under a new name, for the same document.
  virtual int createDuplicate(QVCoreStackLayer*& outDuplicate) const;

  PCStackCtrlr* stackCtrlr() const { return fStackCtrlr; }
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  bool visible() const { return fVisible; }
  void setVisible(bool visible) { fVisible = visible; }
  // 0-1.
  float opacity() const { return fOpacity; }
  void setOpacity(float opacity);
  // A four-character code ('norm' = 0x6E6F726D, the bytes from the most significant), as
  // layered files store it; codes the compositor does not render are kept as they are.
  int blendMode() const { return fBlendMode; }
  void setBlendMode(int mode) { fBlendMode = mode; }
  // Where the layer's top-left corner lies on the canvas at 100 %.
  _QVPointF origin() const { return fOrigin; }
  void setOrigin(_QVPointF origin) { fOrigin = origin; }
  // Whether the layer stands for the file's own composite (a one-layer document whose layer is
  // the picture as the file shows it); set by the document load.
  bool standsForComposite() const { return fStandsForComposite; }
  void setStandsForComposite(bool stands) { fStandsForComposite = stands; }
  // How the layer lies over the canvas beyond its origin (an alignment's result): translation
  // (elements 0, 1, in canvas pixels at 100 %), scale (2, 3) and the turn in degrees (6) about
  // the layer's middle, positive from x towards y; 4 and 5 kept as they are. Identity 0, 0, 1, 1,
  // 0, 0, 0.
  QVOrientation transform() const { return fTransform; }
  void setTransform(const QVOrientation& transform) { fTransform = transform; }
  bool hasIdentityTransform() const;
  // The layer mask: one 8-bit grey plane over the layer's pixels at 100 % (255 shows the layer,
  // 0 hides it); null while the layer has none. Shared on copy, so an undo step keeps it cheaply.
  const QImage& mask() const { return fMask; }
  bool hasMask() const { return !fMask.isNull(); }
  // A mask of another format is kept as 8-bit grey; a null image takes the mask away.
  void setMask(const QImage& mask);
  // The transparency of the layer's own pixels (a layered file's layer that covers only part of
  // its rectangle): one 8-bit grey plane over them at 100 % (255 opaque), which the develop render
  // does not carry; null for opaque pixels. Kept apart from the mask, which the person edits.
  const QImage& transparency() const { return fTransparency; }
  void setTransparency(const QImage& transparency);
  // A colour-fill layer's colour (its pixels are that colour over the canvas); invalid for any
  // other layer.
  bool isColorFillLayer() const { return fFillColor.isValid(); }
  QColor fillColor() const { return fFillColor; }
  void setFillColor(const QColor& color) { fFillColor = color; }
  // The user's named snapshots of the layer's settings (copied with the layer).
  PCStackUserSnapshotMgr& userSnapshotMgr() { return fUserSnapshots; }
  const PCStackUserSnapshotMgr& userSnapshotMgr() const { return fUserSnapshots; }
  // The document the layer lies in (null while it stands alone).
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }

 protected:
  ~QVCoreStackLayer() override;

 private:
  friend class QVCoreStackDocCtrlr;
  PCStackCtrlr* fStackCtrlr = nullptr;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QString fName;
  bool fVisible = true;
  float fOpacity = 1.0f;
  int fBlendMode = 0x6e6f726d;  // 'norm'
  _QVPointF fOrigin{0.0f, 0.0f};
  bool fStandsForComposite = true;
  QImage fMask;
  QImage fTransparency;
  QVOrientation fTransform{0, 0, 1, 1, 0, 0, 0};
  PCStackUserSnapshotMgr fUserSnapshots;
  QColor fFillColor;
};

using QVCoreStackLayerList = std::vector<QVCoreStackLayer*>;
