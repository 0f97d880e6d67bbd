// A layer of an edit-stack document: its name, visibility, opacity and blend mode, and the stack
// controller of its edits.
#pragma once

#include <QString>
#include <vector>

#include "CBaseCore.h"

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
  int blendMode() const { return fBlendMode; }
  void setBlendMode(int mode) { fBlendMode = mode; }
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
  int fBlendMode = 0;
};

using QVCoreStackLayerList = std::vector<QVCoreStackLayer*>;
