// The proxy style of the sources tree: no painted row background, and a drop indicator over
// folder-like nodes that starts at the view's left edge instead of the item's indentation.
#pragma once

#include <QProxyStyle>

class QAbstractItemView;

class HMOverrideDropFrameStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The node type whose drop indicator spans from the view's left edge.
  static constexpr int kWideDropNodeType = 4;

  // Wraps the application's style (or base, which the style then owns) for view, which is
  // not owned and may be null.
  explicit HMOverrideDropFrameStyle(QAbstractItemView* view, QStyle* base = nullptr);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  QAbstractItemView* fView;
};
