// The edit view's layers section.
#include "PCViewLayers.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "HMUtils.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBlendModes.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackPaneLayer.h"
#include "QVCoreStackPaneLayerButtonsWidget.h"
#include "QVCoreStackPaneLayerCtrlr.h"
#include "QVCoreStackPaneLayerOptionsWidget.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoPaneBase.h"
#include "ZarvoPanes.h"

// The options row, the panes and the buttons all work on one layer controller, fLayers, which is
// wired to them only after the widget tree stands. It is no child of this widget, so the
// destructor deletes it, while Qt's parent chain takes care of the widgets.
PCViewLayers::PCViewLayers(QWidget* parent)
    : QWidget(parent),
      fLayers(new QVCoreStackPaneLayerCtrlr()),
      fOptions(new QVCoreStackPaneLayerOptionsWidget(this)),
      fPanes(new ZarvoPanes(this)),
      fButtons(new QVCoreStackPaneLayerButtonsWidget(this)) {
  setAcceptDrops(true);
  setObjectName(QStringLiteral("PCViewLayers"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(0);
  // The section's header folds the section's body (options, panes, buttons) away and back.
  fHeader = new QToolButton(this);
  fHeader->setObjectName(QStringLiteral("layersTitle"));
  fHeader->setText(QCoreApplication::translate("PCViewLayers", "Layers"));
  fHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fHeader->setAutoRaise(true);
  fHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont bold = fHeader->font();
  bold.setBold(true);
  fHeader->setFont(bold);
  layout->addWidget(fHeader);
  fBody = new QWidget(this);
  fBody->setObjectName(QStringLiteral("layersBody"));
  auto* body = new QVBoxLayout(fBody);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  // Both widgets were made in the initializer list, before fBody existed, with the view as parent.
  // They must live inside fBody, or folding it would leave them showing.
  fOptions->setParent(fBody);
  fButtons->setParent(fBody);
  body->addWidget(fOptions);
  // The panel scrolls inside a list of the height sizeList gives.
  fList = new QScrollArea(fBody);
  fList->setObjectName(QStringLiteral("layersPanesScrollArea"));
  fList->setFrameShape(QFrame::NoFrame);
  fList->setWidgetResizable(true);
  fList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fPanes->setObjectName(QStringLiteral("layersPanes"));
  fList->setWidget(fPanes);
  body->addWidget(fList);
  body->addWidget(fButtons);
  layout->addWidget(fBody);
  connect(fHeader, &QToolButton::clicked, this, [this] { setLayersPaneExpanded(!layersPaneExpanded()); });
  // Needs fBody and fHeader in place; it also gives the header its first arrow.
  setLayersPaneExpanded(true);
  fLayers->setAlwaysSelect(true);
  fLayers->setPanesView(fPanes);
  fOptions->setLayerCtrlr(fLayers);
  fButtons->layersCtrlr = fLayers;
  // A pane picked in the panel: the row and the buttons show its layer.
  connect(fPanes, &ZarvoPanes::paneSelected, this, [this] {
    fOptions->updateControls();
    fButtons->updateControls();
  });
  fOptions->updateControls();
  fButtons->updateControls();
}

// Child widgets are deleted by the QWidget base after this body has run, so fPanes still exists
// while the controller takes its panels down.
PCViewLayers::~PCViewLayers() {
  fLayers->destroyPanels();
  delete fLayers;
}

// Null is accepted: the document then counts as null in layersDidChange. Panels are dropped only
// when the controller really changes, and while the old one is still set; fController has to be
// stored before layersDidChange reads it.
void PCViewLayers::setController(PCController* controller) {
  if (controller != fController) fLayers->destroyPanels();
  fController = controller;
  fLayers->setController(controller);
  layersDidChange();
}

// Brings the section in line with the current document. The order matters: panes are synced first,
// then the list is sized from them, then a selection is ensured, and last the options and buttons
// refresh from that selection.
void PCViewLayers::layersDidChange() {
  PCStackDocCtrlr* doc = fController ? fController->pcDocCtrlr() : nullptr;
  // Panels made for the former document go before the controller is pointed at the new one.
  if (fLayers->docCtrlr() != doc) {
    fLayers->destroyPanels();
    fLayers->setDocCtrlr(doc);
  }
  fLayers->syncWithDoc();
  // A photo of one layer shows only the buttons that add layers; the options row and the panes
  // come with a second layer.
  const bool layered = doc && doc->numLayers() > 1;
  // With no document or one layer both are hidden; from two layers on both show. The buttons are
  // left alone, so a first extra layer can still be added.
  fOptions->setVisible(layered);
  fList->setVisible(layered);
  sizeList();
  fLayers->alwaysEnsureSelection();
  fOptions->updateControls();
  fButtons->updateControls();
  if (HMUtils::startupTraceEnabled()) trace();
}

void PCViewLayers::trace() {
  // The layers top first (name, mode, opacity %, shown), the target's position; once laid out,
  // where each pane and button lies on the screen, for the program's scripts, and a closing line.
  QStringList layers;
  for (int i = 0; i < fLayers->panesCount(); ++i) {
    const QVCoreStackLayer* layer = fLayers->paneAt(i)->layer();
    // A blend mode code that is not in the table gives a negative index and is logged as "?".
    const int mode = QVCoreStackBlendModes::indexOfCode(layer->blendMode());
    layers << QStringLiteral("%1:%2:%3:%4")
                  .arg(layer->name(),
                       mode >= 0 ? QString::fromLatin1(QVCoreStackBlendModes::name(mode)) : QStringLiteral("?"))
                  .arg(int(layer->opacity() * 100.0f + 0.5f))
                  .arg(layer->visible() ? 1 : 0);
  }
  // Each layer's mask top first: the mean of its samples (0-255), "-" for none.
  QStringList masks;
  for (int i = 0; i < fLayers->panesCount(); ++i) {
    const QImage& mask = fLayers->paneAt(i)->layer()->mask();
    masks << (mask.isNull() ? QStringLiteral("-") : QString::number(int(QVCoreStackLayerMasks::mean(mask))));
  }
  const QVCoreStackLayer* target = fLayers->docCtrlr() ? fLayers->docCtrlr()->targetLayer() : nullptr;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: layers %1 target %2")
                                           .arg(layers.join(QLatin1Char('|')))
                                           .arg(fLayers->positionOfLayer(target)));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: layer masks %1").arg(masks.join(QLatin1Char('|'))));
  // Runs from the event loop, after the present change has finished. With the view as context, the
  // call is dropped if the view is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // The places once the layouts the change asked for are done.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Logs position and size in global screen coordinates; a missing or invisible widget writes no
    // line, so readers can't count on one line per pane.
    auto place = [](const QString& what, QWidget* widget) {
      if (!widget || !widget->isVisible()) return;
      const QPoint at = widget->mapToGlobal(QPoint(0, 0));
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: layer %1 %2 %3 %4 %5")
                                               .arg(what)
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(widget->width())
                                               .arg(widget->height()));
    };
    for (int i = 0; i < fLayers->panesCount(); ++i) {
      QVCoreStackPaneLayer* pane = fLayers->paneAt(i);
      place(QStringLiteral("pane %1").arg(i), pane->parentWidget());
      place(QStringLiteral("mode %1").arg(i), pane->blendModeComboBox());
    }
    for (QToolButton* button : fButtons->findChildren<QToolButton*>())
      place(QStringLiteral("button ") + button->objectName(), button);
    place(QStringLiteral("opacity"), fOptions->opacitySlider());
    // The places above belong to the layers line before them: a script waits for this one.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: layer places end"));
  });
}

// Height that shows up to ten closed panes, or an open pane plus one row; the rest scrolls.
// Spacing is counted above, between and below the rows. With rows of 24 and spacing 2, three
// closed panes give 24 + 48 + 8 = 80, and twelve stop at ten rows: 24 + 216 + 22 = 262. Heights
// 24, 120, 24 give 120 + 24 + 6 = 150.
int PCViewLayers::listHeight(const QList<int>& paneHeights, int rowHeight, int spacing) {
  const int n = int(paneHeights.size());
  if (n == 0) return 0;
  // The first pane open beyond its row, else a row.
  const auto taller =
      std::find_if(paneHeights.cbegin(), paneHeights.cend(), [rowHeight](int h) { return h > rowHeight; });
  const int first = taller == paneHeights.cend() ? rowHeight : *taller;
  const int rows = std::min(n, first == rowHeight ? 10 : 2);
  return first + rowHeight * (rows - 1) + spacing * (rows + 1);
}

// The smallest size hint among the panes stands for a closed row. The test is isHidden, not
// isVisible, so panes still count while the list or the whole section around them is not on
// screen.
void PCViewLayers::sizeList() {
  QList<int> heights;
  for (QWidget* pane : fPanes->panes())
    if (!pane->isHidden()) heights << pane->sizeHint().height();
  const int row = heights.isEmpty() ? 0 : *std::min_element(heights.cbegin(), heights.cend());
  // A layout may report a negative spacing, which would shrink the list, so it is raised to 0.
  const int spacing = fPanes->layout() ? std::max(0, fPanes->layout()->spacing()) : 0;
  fList->setFixedHeight(listHeight(heights, row, spacing));
}

// Tells whether the section itself was hidden, so it stays true while a parent, such as a tab in
// the background, is not showing.
bool PCViewLayers::layersPaneVisible() const { return !isHidden(); }

void PCViewLayers::setLayersPaneVisible(bool visible) {
  setVisible(visible);
  if (HMUtils::startupTraceEnabled()) traceState();
}

// Only the body is hidden; the header stays and can unfold it again.
void PCViewLayers::setLayersPaneExpanded(bool expanded) {
  fBody->setVisible(expanded);
  fHeader->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  if (HMUtils::startupTraceEnabled()) traceState();
}

void PCViewLayers::traceState() {
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("edit: layers pane %1 %2")
          .arg(layersPaneVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
          .arg(layersPaneExpanded() ? QStringLiteral("expanded") : QStringLiteral("collapsed")));
}

// Leaving the event unaccepted refuses the drag, and Qt then delivers no moves or drop for it
// here.
void PCViewLayers::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (fController && fController->canAddNewLayer() && data && data->hasFormat(QString::fromLatin1(kZarvoMimeTypeId))) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
}

// No test is repeated: moves arrive only after dragEnterEvent has accepted the drag, and the whole
// section is a valid target.
void PCViewLayers::dragMoveEvent(QDragMoveEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// The payload is parsed only here; a missing controller or unreadable keys refuse the drop.
void PCViewLayers::dropEvent(QDropEvent* event) {
  QList<QVExploreKey> keys;
  if (!fController || !ZarvoKeyMimeType::parseMimePayload(event->mimeData(), keys)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // After the drag has ended: the insertion may ask a question of its own.
  QTimer::singleShot(0, this, [this, keys] {
    // Tested again because the controller may have been cleared between the drop and this call.
    // The keys are captured by copy, since the local list is gone by then.
    if (fController) fController->insertLayersFromKeys(-1, keys);
  });
}
