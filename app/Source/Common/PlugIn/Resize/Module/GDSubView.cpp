// The resize module's pane column: frames, binding to the photo's bundles, and its trace.
#include "GDSubView.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "GDController.h"
#include "GDPaneAlgorithm.h"
#include "GDPaneFilmGrain.h"
#include "GDPaneGalleryWrap.h"
#include "GDPaneSharpening.h"
#include "GDPaneTiling.h"
#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleSharpening.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "HMConstants.h"
#include "HMUtils.h"
#include "YBPrefsEx.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"

// Builds a scrolling column of framed panes and keeps five of them tied to the controller's resize
// stack. A replaced stack leads to bind(), which shuts the panes down and initializes them on the
// new bundles; any other change leads to reload(), which does nothing before the first successful
// bind. A frame's open state is read from the preferences when it is built and written back by the
// event filter. Scrolling, layout events and rebinding all end in scheduleTrace(), which merges a
// burst of them into one trace().
GDSubView::GDSubView(GDController* controller, QWidget* documentSize, QWidget* parent)
    : QScrollArea(parent), fController(controller) {
  setObjectName(QStringLiteral("resizePaneColumn"));
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fColumn = new ZarvoPanes(this);
  setWidget(fColumn);
  fAlgorithm = new GDPaneAlgorithm();
  fSharpening = new GDPaneSharpening();
  fFilmGrain = new GDPaneFilmGrain();
  fTiling = new GDPaneTiling();
  fWrap = new GDPaneGalleryWrap();
  // bind() pairs this list by index with its list of bundles, so both must keep the same order.
  // The Document Size pane is not in it and is never bound here.
  fStackPanes = {fAlgorithm, fSharpening, fFilmGrain, fTiling, fWrap};
  fSharpening->setHeaderName(tr("Sharpening"));
  fFilmGrain->setHeaderName(tr("Film Grain"));
  documentSize->setWindowTitle(tr("Document Size"));
  frame(documentSize, "DocumentSize", true);
  frame(fAlgorithm, "AlgorithmControl", true);
  frame(fSharpening, "Sharpening", false);
  frame(fFilmGrain, "FilmGrain", false);
  frame(fTiling, "Tiling", true);
  frame(fWrap, "GalleryWrap", true);
  fColumn->installEventFilter(this);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleTrace(); });
  connect(fController, &GDController::stackReplaced, this, &GDSubView::bind);
  connect(fController, &GDController::changed, this, &GDSubView::reload);
  // Covers a stack that exists already; with none yet, bind() returns at once and the
  // stackReplaced signal brings the first binding.
  bind();
}

GDSubView::~GDSubView() {
  for (QVCoreStackPane* pane : fStackPanes) pane->shutdown();
}

QString GDSubView::expandedKey(const char* name) {
  // "FilmGrain" gives "ResizePaneExpandedFilmGrain". Changing a name passed to frame() loses the
  // state stored under the old key.
  return QStringLiteral("ResizePaneExpanded%1").arg(QString::fromLatin1(name));
}

ZarvoPane* GDSubView::frame(QWidget* controls, const char* name, bool open) {
  auto* pane = new ZarvoPane(fColumn);
  // Numbered by the frames added so far, so Document Size is resizePane0 and Gallery Wrap
  // resizePane5.
  pane->setObjectName(QStringLiteral("resizePane%1").arg(fFrames.size()));
  pane->setSelectable(false);
  pane->setControlsWidget(controls);
  // Opened or closed as the person left it.
  YBPrefsEx().getBool(expandedKey(name), open, open);
  pane->setOpen(open);
  // The property marks the widget as a pane's controls and carries the key to eventFilter(), which
  // stores nothing for watched objects without it.
  controls->setProperty("resizeExpandedKey", expandedKey(name));
  fColumn->addPane(pane);
  fFrames.append(pane);
  pane->installEventFilter(this);
  // Installed after setOpen(), so restoring the stored state is not itself written back as a
  // choice.
  controls->installEventFilter(this);
  return pane;
}

void GDSubView::bind() {
  GDStackCtrlr* stack = fController->stack();
  if (!stack) return;
  const QList<QVCoreStackBundle*> bundles{stack->algorithmBundle(), stack->sharpeningBundle(),
                                          stack->filmGrainBundle(), stack->tilingBundle(),
                                          stack->galleryWrapBundle()};
  for (int i = 0; i < fStackPanes.size(); ++i) {
    QVCoreStackPane* pane = fStackPanes[i];
    // From the second binding on, each pane must let go of its former bundle before it is
    // initialized again.
    if (fBound) pane->shutdown();
    _QVCoreStackPaneParams params;
    params.bundle = bundles[i];
    params.stackCtrlr = stack;
    params.undoStack = fController->undoStack();
    params.pluginID = HMConstants::kQVKTZPluginIDResize;
    pane->initialize(params);
  }
  fBound = true;
  scheduleTrace();
}

void GDSubView::reload() {
  if (!fBound) return;
  for (QVCoreStackPane* pane : fStackPanes) {
    pane->reload();
    // The switch is set with signals blocked, so showing the bundle's state is not taken for a
    // click that edits it.
    if (QVCoreStackBundle* bundle = pane->bundle())
      if (pane->onOffVisible()) pane->setOnOffCheckedAndBlockSignals(bundle->enabled());
  }
  scheduleTrace();
}

void GDSubView::configureForPhotoshop() {
  fSharpening->configureForPhotoshop();
  fFilmGrain->configureForPhotoshop();
}

bool GDSubView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A pane opened or closed by its frame (its controls shown or hidden within it, not with the window).
  if (type == QEvent::ShowToParent || type == QEvent::HideToParent)
    if (auto* controls = qobject_cast<QWidget*>(watched); controls && controls->property("resizeExpandedKey").isValid())
      YBPrefsEx().putBool(controls->property("resizeExpandedKey").toString(), type == QEvent::ShowToParent);
  // Any of these can move or resize a traced field. The event is only observed and still goes on
  // to its receiver.
  if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide ||
      type == QEvent::LayoutRequest)
    scheduleTrace();
  return QScrollArea::eventFilter(watched, event);
}

void GDSubView::scheduleTrace() {
  // While one trace is pending, further requests are dropped: ten resize events in one pass give a
  // single trace.
  if (!HMUtils::startupTraceEnabled() || fTracePending) return;
  fTracePending = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before tracing, so a request made during trace() can queue the next one.
    fTracePending = false;
    trace();
  });
}

void GDSubView::trace() {
  if (!isVisible()) return;
  const QRect shown(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
  auto line = [&shown](const QString& head, QWidget* widget, const QString& tail) {
    if (!widget || !widget->isVisible()) return;
    const QRect at(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Fields scrolled wholly out of the viewport are skipped; one that is partly in view is logged
    // with its full rectangle.
    if (!shown.intersects(at)) return;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("%1 %2 %3 %4 %5%6")
                                             .arg(head)
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(at.width())
                                             .arg(at.height())
                                             .arg(tail));
  };
  for (ZarvoPane* pane : fFrames) {
    auto* controls = qobject_cast<ZarvoPaneControlsWidget*>(pane->controlsWidget());
    const QString title = pane->heading().simplified();
    // Off only when a visible switch is unchecked; a pane without a switch, or with another kind
    // of controls widget, counts as on.
    const bool on = !controls || !controls->onOffVisible() || controls->onOffChecked();
    line(QStringLiteral("resize: pane %1").arg(title), pane, on ? QStringLiteral(" on") : QStringLiteral(" off"));
    if (controls && controls->onOffVisible())
      line(QStringLiteral("resize: field %1 switch").arg(title), controls->onOffButton(), QString());
  }
  // Every name is looked up in each of the three panes below, so a name that two panes share gives
  // a line for each.
  static const char* const kFields[] = {"algorithmComboBox", "ybBiasYSlider", "ybThresholdSlider", "ybSmoothnessSlider",
                                        "aiSmoothnessSlider", "widthEdit", "widthComboBox", "heightEdit",
                                        "heightComboBox", "overlapEdit", "overlapComboBox", "tileCountLabel",
                                        "typeComboBox", "thicknessEdit", "thicknessComboBox", "colorButton",
                                        "opacitySlider"};
  for (QVCoreStackPane* pane : std::initializer_list<QVCoreStackPane*>{fAlgorithm, fTiling, fWrap})
    for (const char* name : kFields)
      if (QWidget* widget = pane->findChild<QWidget*>(QString::fromLatin1(name)))
        line(QStringLiteral("resize: field %1").arg(QString::fromLatin1(name)), widget, QString());
}
