// The keyword token box: tokens in a list model, drawn by a delegate of its own.
#include "ZarvoTokenBox.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ZarvoKeyMimeType.h"

namespace {

// Shows each token as one model row split into three areas: plus, text and cross. TokenLeft and
// TokenRight place the icons both for painting and for hit tests, so what is drawn and what is
// clicked stay together. A press remembers its row; a move past the drag distance turns it into a
// drag, and a release over an icon becomes a click signal.
constexpr int kTokenIcon = 14;
// Holds the category; the role after it holds the identifier.
constexpr int kTokenDataRole = Qt::UserRole + 1;

QRect TokenLeft(const QRect& row) { return QRect(row.left() + 2, row.center().y() - kTokenIcon / 2, kTokenIcon, kTokenIcon); }
QRect TokenRight(const QRect& row) {
  return QRect(row.right() - 2 - kTokenIcon, row.center().y() - kTokenIcon / 2, kTokenIcon, kTokenIcon);
}

// "+ text ×" in a rounded box.
class TokenDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The one-pixel cut at top and bottom is repeated in leftIconRect and rightIconRect; change
    // all three together, or clicks can miss the drawn icons.
    const QRect box = option.rect.adjusted(0, 1, 0, -1);
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(option.palette.color(QPalette::Button));
    painter->drawRoundedRect(box, 4, 4);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(TokenLeft(box), Qt::AlignCenter, QStringLiteral("+"));
    painter->drawText(TokenRight(box), Qt::AlignCenter, QStringLiteral("\u00d7"));
    // 20 pixels go on either side: a box 80 wide leaves 40 for the text, and longer text is
    // elided.
    const QRect text = box.adjusted(kTokenIcon + 6, 0, -(kTokenIcon + 6), 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int width = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // 44 pixels beyond the text's width, 4 more than paint takes off, so a text 36 wide asks for
    // 80 and is drawn whole.
    return QSize(width + 2 * kTokenIcon + 16, std::max(kTokenIcon, option.fontMetrics.height()) + 6);
  }
};

}  // namespace

ZarvoTokenBox::ZarvoTokenBox(QWidget* parent) : QListView(parent), fModel(new QStandardItemModel(this)) {
  setModel(fModel);
  // The view does not own its delegate; the parent given here deletes it.
  setItemDelegate(new TokenDelegate(this));
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(false);
  setSpacing(2);
  setLayoutMode(QListView::Batched);
  // Lays out 200 tokens at a time and returns to the event loop between batches, so a long list
  // does not block the window.
  setBatchSize(200);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ZarvoTokenBox::~ZarvoTokenBox() = default;

void ZarvoTokenBox::addToken(const ZarvoTokenBoxUserData& data) {
  auto* item = new QStandardItem(data.text);
  item->setData(data.category, kTokenDataRole);
  item->setData(data.identifier, kTokenDataRole + 1);
  item->setToolTip(data.text);
  fModel->appendRow(item);
}

void ZarvoTokenBox::removeAllTokens() { fModel->clear(); }

int ZarvoTokenBox::tokenCount() const { return fModel->rowCount(); }

ZarvoTokenBoxUserData ZarvoTokenBox::token(int row) const {
  const QModelIndex index = fModel->index(row, 0);
  // A row out of range gives three empty strings, as an invalid index holds no data.
  return {index.data(Qt::DisplayRole).toString(), index.data(kTokenDataRole).toString(),
          index.data(kTokenDataRole + 1).toString()};
}

QRect ZarvoTokenBox::leftIconRect(int row) const { return TokenLeft(visualRect(fModel->index(row, 0)).adjusted(0, 1, 0, -1)); }

QRect ZarvoTokenBox::rightIconRect(int row) const {
  return TokenRight(visualRect(fModel->index(row, 0)).adjusted(0, 1, 0, -1));
}

void ZarvoTokenBox::setPlaceholderText(const QString& text) {
  fPlaceholder = text;
  viewport()->update();
}

QMimeData* ZarvoTokenBox::dragData(int row) const {
  if (fDragMimeType.isEmpty() || row < 0 || row >= fModel->rowCount()) return nullptr;
  auto* data = new QMimeData();
  data->setData(fDragMimeType, ZarvoKeyMimeType::encodeKeywords({token(row).text}));
  return data;
}

void ZarvoTokenBox::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  fPressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
  fPressedAt = event->position().toPoint();
  QListView::mousePressEvent(event);
}

void ZarvoTokenBox::mouseMoveEvent(QMouseEvent* event) {
  // The box selects nothing, so the view would start no drag: a press moved far enough on a
  // token drags that token.
  if (fPressedRow >= 0 && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - fPressedAt).manhattanLength() >= QApplication::startDragDistance()) {
    const int row = fPressedRow;
    // Cleared before exec, which runs its own event loop until the drop: the release may never
    // arrive here, and a later move must not start the drag again.
    fPressedRow = -1;
    if (QMimeData* data = dragData(row)) {
      auto* drag = new QDrag(this);
      drag->setMimeData(data);
      drag->exec(Qt::CopyAction);
      return;
    }
  }
  QListView::mouseMoveEvent(event);
}

void ZarvoTokenBox::mouseReleaseEvent(QMouseEvent* event) {
  fPressedRow = -1;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && event->button() == Qt::LeftButton) {
    ZarvoTokenBoxUserData data = token(index.row());
    const QPoint at = event->position().toPoint();
    // Each click hands its own copy: a handler may clear the box before it reads it.
    if (leftIconRect(index.row()).contains(at)) {
      // data lives only until this function returns, so receivers must copy what they keep and
      // must not use a queued connection. The return follows at once because the index may be
      // stale if the handler cleared the box.
      emit leftIconClicked(at, &data);
      return;
    }
    if (rightIconRect(index.row()).contains(at)) {
      emit rightIconClicked(at, &data);
      return;
    }
  }
  QListView::mouseReleaseEvent(event);
}

void ZarvoTokenBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (fModel->rowCount() > 0 || fPlaceholder.isEmpty()) return;
  // A scroll area shows its content in the viewport, so the painter opens on that and not on the
  // box itself.
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop, fPlaceholder);
}
