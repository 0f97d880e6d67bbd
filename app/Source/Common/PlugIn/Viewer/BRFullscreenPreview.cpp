// The full-screen window's form (a toolbar strip over the contents area, no margins), its
// placement over the whole parent and the hand-over of the previewer and the toolbar.
#include "BRFullscreenPreview.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "QVTheme.h"

// Lays a child widget over the whole of its parent, with a toolbar area stacked above a contents
// area that take in widgets borrowed by the owner. The constructor makes both areas and then calls
// setupLayout(), which gives each a layout for the set and remove methods to work on; without a
// parent it stops early, and a widget handed in is then only reparented. From then on an event
// filter on the parent keeps the geometry in step and emits placed() after each parent resize.
BRFullscreenPreview::BRFullscreenPreview(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("BRFullscreenPreview"));
  setWindowTitle(tr("Form"));
  resize(1044, 780);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  mVerticalLayout = new QVBoxLayout(this);
  mVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  mVerticalLayout->setSpacing(0);
  mVerticalLayout->setContentsMargins(0, 0, 0, 0);
  mToolbar = new QWidget(this);
  mToolbar->setObjectName(QStringLiteral("mToolbar"));
  mFullscreenPreviewContents = new QWidget(this);
  mFullscreenPreviewContents->setObjectName(QStringLiteral("mFullscreenPreviewContents"));
  mFullscreenPreviewContents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  mFullscreenPreviewContents->setMinimumSize(0, 0);
  mFullscreenPreviewContents->setMaximumSize(16777215, 16777215);
  mVerticalLayout->addWidget(mToolbar);
  // The toolbar area has stretch 0, so the spare height goes to the contents.
  mVerticalLayout->addWidget(mFullscreenPreviewContents, 100);
  setStyleSheet(QStringLiteral("background-color: %1").arg(QVTheme::toString(QVTheme::PANE_BACKGROUND_COLOR)));
  // A style sheet's background is not opaque to Qt: each paint inside the window would repaint
  // the main window's widgets beneath it first. The window fills itself and says it is opaque.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setupLayout();
}

BRFullscreenPreview::~BRFullscreenPreview() = default;

// With WA_OpaquePaintEvent set Qt erases nothing beforehand, so the whole exposed rectangle has to
// be filled here or old pixels would stay.
void BRFullscreenPreview::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), QVTheme::color(QVTheme::PANE_BACKGROUND_COLOR));
}

void BRFullscreenPreview::setupLayout() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  for (QWidget* area : {mFullscreenPreviewContents, mToolbar}) {
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  raise();
  setGeometry(0, 0, parent->width(), parent->height());
  // The window is placed by hand and not through a layout of the parent, so this filter is what
  // makes it follow later size changes.
  parent->installEventFilter(this);
}

bool BRFullscreenPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    // Emitted after the geometry is set, so a listener reads the new size. The event itself is
    // passed on, and the parent handles its resize as usual.
    emit placed();
  }
  return QWidget::eventFilter(watched, event);
}

void BRFullscreenPreview::setPreviewer(QWidget* previewer) {
  if (!previewer) return;
  // setParent() hides the widget, so the caller has to show it again.
  previewer->setParent(mFullscreenPreviewContents);
  if (QLayout* layout = mFullscreenPreviewContents->layout()) layout->addWidget(previewer);
}

void BRFullscreenPreview::removePreviewer(QWidget* previewer) {
  // The widget is still a child of the contents area after this; reparent it before the window is
  // deleted, or it is deleted too.
  if (QLayout* layout = mFullscreenPreviewContents->layout(); layout && previewer) layout->removeWidget(previewer);
}

void BRFullscreenPreview::setToolbarContents(QWidget* toolbar) {
  if (!toolbar) return;
  toolbar->setParent(mToolbar);
  if (QLayout* layout = mToolbar->layout()) layout->addWidget(toolbar);
}

void BRFullscreenPreview::removeToolbarContents(QWidget* toolbar) {
  if (QLayout* layout = mToolbar->layout(); layout && toolbar) layout->removeWidget(toolbar);
}

void BRFullscreenPreview::setToolbarVisible(bool visible) { mToolbar->setVisible(visible); }

QSize BRFullscreenPreview::sizeHint() const {
  if (const QWidget* parent = parentWidget()) return parent->size();
  // A bare widget without a layout gives the invalid size (-1, -1), which stands for no
  // preference.
  return QWidget().sizeHint();
}

int BRFullscreenPreview::findDesktopXPos() const {
  const QScreen* display = screen();
  if (!display) return 0;
  const qreal ratio = display->devicePixelRatio();
  return ratio > 0 ? int(display->availableGeometry().x() / ratio) : 0;
}
