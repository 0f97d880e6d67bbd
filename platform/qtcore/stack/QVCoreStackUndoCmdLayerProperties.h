// Sets a layer's own properties (name, visibility, opacity, blend mode) as one undo step; undo
// brings back the properties it had before.
#pragma once

#include <QString>

#include "QVCoreStackUndoCmdLayer.h"

class QVCoreStackLayer;

// What a layer shows of itself besides its stack.
struct QVCoreStackLayerProperties {
  QString name;
  bool visible = true;
  float opacity = 1.0f;
  int blendMode = 0x6e6f726d;  // 'norm'
  bool operator==(const QVCoreStackLayerProperties& other) const {
    return name == other.name && visible == other.visible && opacity == other.opacity && blendMode == other.blendMode;
  }
  // The layer's properties now.
  static QVCoreStackLayerProperties of(const QVCoreStackLayer* layer);
  // The properties a new layer has: shown, full opacity, normal (the name kept).
  QVCoreStackLayerProperties reset() const;
};

class QVCoreStackUndoCmdLayerProperties : public QVCoreStackUndoCmdLayer {
 public:
  // Retains the layer; before is what undo restores (a change made live already is undone to it).
  QVCoreStackUndoCmdLayerProperties(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer,
                                    const QVCoreStackLayerProperties& before, const QVCoreStackLayerProperties& after,
                                    const QString& text);
  ~QVCoreStackUndoCmdLayerProperties() override;
  void undo() override;
  void redo() override;
  // The properties set on a layer of the document and announced (final or live).
  static void apply(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer, const QVCoreStackLayerProperties& values,
                    bool final);

 private:
  QVCoreStackLayer* fLayer = nullptr;
  QVCoreStackLayerProperties fBefore;
  QVCoreStackLayerProperties fAfter;
};
