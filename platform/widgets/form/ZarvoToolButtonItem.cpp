// One button of a tool button group.
#include "ZarvoToolButtonItem.h"

#include <QAction>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>

ZarvoToolButtonItem::ZarvoToolButtonItem(const QString& text, QWidget* parent)
    : ZarvoToolButton(parent), fBaseText(text) {
  setText(text);
  setCheckable(true);
  setAutoRaise(true);
  connect(this, &QToolButton::clicked, this, [this] {
    if (fMenu) return;
    fClicked = true;
    emit valueChanged(fValue);
  });
}

ZarvoToolButtonItem::~ZarvoToolButtonItem() = default;

void ZarvoToolButtonItem::setSelected(bool selected, bool modified) {
  setChecked(selected);
  setText(selected && modified ? fBaseText + QStringLiteral("*") : fBaseText);
}

void ZarvoToolButtonItem::setMenuProvider(std::function<void(QMenu*)> provider) {
  fProvider = std::move(provider);
  if (!fProvider || fMenu) return;
  setCheckable(false);
  fMenu = new QMenu(this);
  fMenu->setObjectName(QStringLiteral("toolButtonItemMenu"));
  setMenu(fMenu);
  setPopupMode(QToolButton::InstantPopup);
  connect(fMenu, &QMenu::aboutToShow, this, [this] {
    fMenu->clear();
    if (fProvider) fProvider(fMenu);
  });
  connect(fMenu, &QMenu::hovered, this, [this](QAction* action) {
    const QString id = action->data().toString();
    if (!id.isEmpty()) emit valueChanging(id);
  });
  connect(fMenu, &QMenu::triggered, this, [this](QAction* action) { emit triggerMenu(action); });
  connect(fMenu, &QMenu::aboutToHide, this, [this] { emit dismissMenu(QString()); });
}

int ZarvoToolButtonItem::wholeTextWidth() const {
  const QFontMetrics metrics = fontMetrics();
  const QString widest = fMenu ? fBaseText : fBaseText + QStringLiteral("*");
  int width = sizeHint().width() - metrics.horizontalAdvance(text()) + metrics.horizontalAdvance(widest);
  if (fMenu) width += 2 * style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
  return width;
}

void ZarvoToolButtonItem::enterEvent(QEnterEvent* event) {
  ZarvoToolButton::enterEvent(event);
  fClicked = false;
  if (!fMenu && isEnabled() && !fValue.isEmpty()) emit valueChanging(fValue);
}

void ZarvoToolButtonItem::leaveEvent(QEvent* event) {
  ZarvoToolButton::leaveEvent(event);
  if (!fMenu && isEnabled() && !fValue.isEmpty() && !fClicked) emit dismissMenu(fValue);
  fClicked = false;
}
