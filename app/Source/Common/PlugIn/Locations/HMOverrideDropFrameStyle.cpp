// The sources tree's proxy style.
#include "HMOverrideDropFrameStyle.h"

#include "HMSourcesTypes.h"

#include <QAbstractItemView>

// The base style goes to QProxyStyle, while view is kept as a plain pointer and read when a drop
// indicator is drawn, so it must outlive such drawing.
HMOverrideDropFrameStyle::HMOverrideDropFrameStyle(QAbstractItemView* view, QStyle* base)
    : QProxyStyle(base), fView(view) {}

static_assert(QStyle::PE_IndicatorItemViewItemDrop == 43 && QStyle::PE_PanelItemViewRow == 45);

void HMOverrideDropFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const {
  if (element == PE_PanelItemViewRow) return;
  if (element == PE_IndicatorItemViewItemDrop && fView && option) {
    const QModelIndex index = fView->indexAt(option->rect.topLeft());
    if (index.isValid() && HMSourcesTypes::getNodeType(index.data(Qt::UserRole).toUInt()) == kWideDropNodeType) {
      QStyleOption copy(*option);
      // Only the left edge moves: a rectangle at x 40, 100 wide, becomes 140 wide at x 0. The copy
      // is needed because option is const.
      copy.rect.setLeft(0);
      QProxyStyle::drawPrimitive(element, &copy, painter, widget);
      return;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}
