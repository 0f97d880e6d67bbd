// The grid page's view: the graphics view set up for the grid's scrolling and drawing.
#include "BRGridView.h"

BRGridView::BRGridView(QWidget* parent) : ZarvoGraphicsView(parent) {
  setObjectName(QStringLiteral("BRGridView"));
}

void BRGridView::startup() {
  fStarted = true;
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
}

void BRGridView::shutdown() {
  fStarted = false;
}
