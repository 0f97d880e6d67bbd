// The portrait sub-view and its faces toolbar.
#include "WYSubView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>

#include "HMConstants.h"
#include "HMFaceToolCtrlr2.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPanePortrait.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "QVProgress.h"
#include "QVWidgets.h"
#include "QVWidgetsStyle.h"
#include "TWStyleSource.h"
#include "WYSubViewDeleteFaceCmd.h"
#include "ZarvoHToolbar.h"
#include "ZarvoPanes.h"
#include "ZarvoProgressMgr.h"
#include "ZarvoScrollArea.h"
#include "ZarvoToolButton.h"

namespace {
// Runs the portrait column: a toolbar with a button for each face, and panes for the faces that
// are in the edit. A checked button stands for a face in the stack, an unchecked one for a face
// that was only found. Clicks and marked faces act on the stack through the pane controller, and
// the change messages coming back adjust the buttons. The button map holds a reference to each
// bundle. The toolbar is built in initialize, filled in createPanels and emptied in destroyPanels,
// which also stops the listening until the next fill.
QString FaceStyle(const char* checkedBorder) {
  const QString sheet = QStringLiteral(
                            "ZarvoToolButton { background-color: transparent; margin: 0px; border-radius: 2px;"
                            " border: 1px solid transparent; padding: 1px; }"
                            "ZarvoToolButton:checked { background-color: transparent; margin: 0px; border-radius: 2px;"
                            " border: %1; padding: 1px; }")
                            .arg(QLatin1String(checkedBorder));
  // Runs after arg(), so a theme word that came in with checkedBorder is replaced too.
  return QVWidgetsReplaceThemedProperties(sheet);
}

// A null bundle gives false, so callers can pass the bundle of a change or a target unchecked.
bool IsPortrait(QVCoreStackBundle* bundle) { return dynamic_cast<QVCoreStackBundlePortrait*>(bundle) != nullptr; }

// The side of the small copy of the photo that face pictures are cut from.
constexpr int kFacesPictureSide = 640;
// The side of a face's icon, points.
constexpr int kFaceIconSide = 30;
}  // namespace

WYSubView::WYSubView()
    : PCSubView(HMConstants::kQVKTZPluginIDDovraPortrait, PCModel::groupClassID(PCModel::kGroupPortrait),
                kKTZOverallSettingsPanePortrait) {
  // The two sheets differ only in the border colour of a checked button, so targeting a face does
  // not change the button's size.
  fPlainFaceStyle = FaceStyle("1px solid THEME_BORDER_COLOR");
  fTargetedFaceStyle = FaceStyle("1px solid THEME_ACCENT_COLOR");
}

WYSubView::~WYSubView() {
  // Comes first because it still needs the controller, to clear the face tool and cut the
  // emitter's connections.
  endFaceSession();
  listenTo(nullptr);
  // Gives back the references taken in addBundleToFacesToolbar. The buttons themselves are
  // children of the toolbar and go with it.
  for (auto it = fFaceButtons.begin(); it != fFaceButtons.end(); ++it) it.value()->Release();
  fFaceButtons.clear();
  // The click handler captures this object, while the button belongs to the toolbar's widget tree
  // and can outlive it.
  if (fAddFaceButton) QObject::disconnect(fAddFaceButton, nullptr, nullptr, nullptr);
}

void WYSubView::listenTo(QVCoreStackCtrlr* stack) {
  // Asking for the stack already listened to does nothing, so initialize and createPanels can both
  // call this without registering twice. Null only detaches.
  if (stack == fListened) return;
  // A stack of a document announces its changes through the document.
  if (fListenedDoc) {
    fListenedDoc->removeListener(this);
    fListenedDoc->Release();
    fListenedDoc = nullptr;
  } else if (fListened) {
    fListened->removeListener(this);
  }
  // The reference is dropped after the listener is removed, so the stack is still alive for that
  // call.
  if (fListened) fListened->Release();
  fListened = stack;
  if (!fListened) return;
  fListened->AddRef();
  // The document is kept with its own reference, so the later detach reaches the same object that
  // was registered with, whatever the stack's document is by then.
  if ((fListenedDoc = fListened->docCtrlr())) {
    fListenedDoc->AddRef();
    fListenedDoc->addListener(this);
  } else {
    fListened->addListener(this);
  }
}

KTZUndoStack* WYSubView::undoStack() const { return paneController() ? paneController()->mUndoStack : nullptr; }

QVCoreStackGroupPortrait* WYSubView::portraitGroup() const {
  QVCoreStackCtrlr* stack = paneController() ? paneController()->mStackCtrlr : nullptr;
  // Only looks the group up: null means there is no pane controller, no stack, or no portrait
  // group in it yet. Making the group is left to createPanels and
  // initializeFacesToolbarIfNecessary.
  return stack ? dynamic_cast<QVCoreStackGroupPortrait*>(stack->groupWithClassID(groupID())) : nullptr;
}

int WYSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (panes) panes->setPanesMoveable(false);
  paneController()->mOrderByPaneID = false;
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kPortrait);
  // The toolbar has to come before its add-face button. With a null overallSettings neither is
  // made, and the later toolbar steps check for that.
  setupFacesToolbarUI(overallSettings);
  setupAddFaceButtonUI(fFacesToolbar);
  listenTo(controller ? controller->stackCtrlr() : nullptr);
  return 0;
}

_QVCoreStackPaneOverallSettingsParams WYSubView::overallSettingsParams(QVCoreStackPaneCtrlr* panes) {
  _QVCoreStackPaneOverallSettingsParams params = PCSubView::overallSettingsParams(panes);
  params.filtersMode = false;
  // Hands the scroll area built in initialize to the pane, which is why the toolbar must exist
  // before the pane is created.
  params.extraWidget = fFacesScrollArea;
  return params;
}

QVCoreStackPaneOverallSettings* WYSubView::createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  if (!controller() || !dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr())) {
    PC_LOG_FAILURE(1026);
    return nullptr;
  }
  return newOverallSettingsPane(panes);
}

void WYSubView::reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  if (!controller() || !dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr())) {
    PC_LOG_FAILURE(1026);
    return;
  }
  // The faces toolbar stays the pane's from its creation: the record's widget is not taken again.
  if (overallSettingsPane()) {
    _QVCoreStackPaneOverallSettingsParams params = overallSettingsParams(panes);
    params.extraWidget = nullptr;
    overallSettingsPane()->reinitialize(params);
  }
}

int WYSubView::createPanels(bool open) {
  if (const int err = PCSubView::createPanels(open)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  auto* stack = controller() ? dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr()) : nullptr;
  if (!stack) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  if (fPanelsCreated) return 0;
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kPortrait);
  // Picks up the listening that destroyPanels ended; when initialize has already bound this stack,
  // the call changes nothing.
  listenTo(stack);
  QVCoreStackGroup* made = nullptr;
  if (const int err = stack->makeGroup(groupID(), made)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  auto* group = dynamic_cast<QVCoreStackGroupPortrait*>(made);
  // A failure in this loop returns with fPanelsCreated unset and some panes made. The checks for
  // an existing pane and button let a later call continue without doubles.
  for (int i = 0; made && i < made->numBundles(); ++i) {
    QVCoreStackBundle* bundle = made->bundleAtIndex(i);
    if (!paneController()->paneForBundle(bundle)) {
      if (const int err = paneController()->createPane(bundle, -1, open)) {
        PC_LOG_FAILURE(err);
        return err;
      }
    }
    if (!buttonOfFace(bundle)) addBundleToFacesToolbar(bundle, -1);
    updateButtonCheckState(bundle, true);
  }
  // Faces found but not in the edit follow those of the edit, and their buttons stay unchecked.
  for (int i = 0; group && i < group->numDetectedFaces(); ++i)
    if (!buttonOfFace(group->faceAtIndex(i))) addBundleToFacesToolbar(group->faceAtIndex(i), -1);
  fGroupWasPreset = false;
  fPanelsCreated = true;
  if (overallSettingsPane()) overallSettingsPane()->enableDisableControls();
  return 0;
}

int WYSubView::destroyPanels() {
  endFaceSession();
  // faceThumbnail renders only when this picture is null, so clearing it makes the next fill draw
  // from the document shown then.
  fFacesPicture = QImage();
  // Listening ends before the teardown, so a change announced meanwhile cannot put buttons back.
  listenTo(nullptr);
  while (!fFaceButtons.isEmpty()) {
    ZarvoToolButton* button = fFaceButtons.firstKey();
    // The entry leaves the map before its button is deleted, so the map does not hold a dead key.
    // The reference it held is released below.
    QVCoreStackBundle* bundle = fFaceButtons.take(button);
    if (fFacesToolbar) fFacesToolbar->removeButton(button);
    bundle->Release();
    delete button;
  }
  const int err = PCSubView::destroyPanels();
  PC_LOG_FAILURE(err);
  return err;
}

int WYSubView::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  return createPaneShowingCategory(bundle, index, open, false);
}

// ---- the faces toolbar ----

void WYSubView::setupFacesToolbarUI(QWidget* parent) {
  // Builds the widgets once; a second call, or a null parent, leaves things as they are.
  if (!parent || fFacesScrollArea || fFacesToolbar) return;
  fFacesScrollArea = new ZarvoScrollArea(parent);
  fFacesScrollArea->setObjectName(QStringLiteral("facesScrollArea"));
  // The contents widget grows to the width of the area, which gives the stretches room to centre
  // the toolbar; when the faces need more width, the area scrolls.
  fFacesScrollArea->setWidgetResizable(true);
  fFacesScrollArea->setFrameShape(QFrame::NoFrame);
  fFacesScrollArea->setFixedHeight(44);
  auto* contents = new QWidget(fFacesScrollArea);
  auto* layout = new QHBoxLayout(contents);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(100);
  layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
  fFacesToolbar = new ZarvoHToolbar(contents);
  fFacesToolbar->setObjectName(QStringLiteral("facesToolbar"));
  // Several faces can be in the edit at once, so checking one button must not uncheck the others.
  fFacesToolbar->setExclusive(false);
  if (fFacesToolbar->layout()) fFacesToolbar->layout()->setSpacing(2);
  layout->addWidget(fFacesToolbar);
  layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
  layout->addStretch(100);
  fFacesScrollArea->setWidget(contents);
}

void WYSubView::setupAddFaceButtonUI(ZarvoHToolbar* toolbar) {
  if (!toolbar || fAddFaceButton) return;
  fAddFaceButton = new ZarvoToolButton(toolbar);
  fAddFaceButton->setObjectName(QStringLiteral("addFaceButton"));
  const QIcon icon = QVWidgetsLoadIcon(QStringLiteral(":/QVWidgets/ToolButtons/AddFace.png"));
  if (icon.isNull())
    fAddFaceButton->setText(QStringLiteral("+"));
  else
    fAddFaceButton->setIcon(icon);
  fAddFaceButton->setFixedSize(32, 32);
  // A click starts a marking session and has no lasting state; on this toolbar a check means that
  // a face is in the edit.
  fAddFaceButton->setCheckable(false);
  fAddFaceButton->setToolTip(QCoreApplication::translate("WYSubView", "Add Face"));
  QObject::connect(fAddFaceButton, &QToolButton::clicked, [this] { onAddFaceButtonClicked(); });
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(fAddFaceButton, QStringLiteral("edit: add face button"));
  toolbar->addButton(fAddFaceButton);
}

void WYSubView::onAddFaceButtonClicked() {
  // Everything the session needs is gathered and checked first, so a missing piece returns before
  // a running session is disturbed.
  IQVModuleToolCtrlr* tools = controller() ? controller()->toolController() : nullptr;
  HMFaceToolCtrlr2* faceTool = tools ? tools->faceToolController() : nullptr;
  PCEmitter* emitter = controller() ? controller()->emitter() : nullptr;
  QVCoreStackCtrlr* stack = paneController() ? paneController()->mStackCtrlr : nullptr;
  QVCoreStackGroupPortrait* group = portraitGroup();
  if (!tools || !faceTool || !emitter || !stack || !group) {
    PC_LOG_FAILURE(1026);
    return;
  }
  // Lets go of an earlier session's unplaced face and clears the tool before the new face is
  // handed to it.
  endFaceSession();
  QVCoreStackBundle* made = nullptr;
  if (const int err = stack->createBundleInstance(PCModel::kBundlePortrait, made)) {
    PC_LOG_FAILURE(err);
    return;
  }
  auto* face = dynamic_cast<QVCoreStackBundlePortrait*>(made);
  if (!face) {
    // The instance comes with a reference that this method owns, so one of the wrong type has to
    // be released here.
    if (made) made->Release();
    PC_LOG_FAILURE(1025);
    return;
  }
  // The stack's group takes it in when the face is marked; until then it stands alone.
  fSessionFace = face;
  // Both connections below use this object as their context. Each handler also compares it with
  // fFaceSession, because an ended session's context stays alive until deleteLater takes effect.
  fFaceSession = new QObject(tools);
  faceTool->setFace(face->skinEnhancer());
  faceTool->setTargetBundle(face);
  // The session's start ends any before it (that announcement is not this session's end).
  tools->beginOneShotToolSession(PCToolController::kToolFace);
  QObject* context = fFaceSession;
  fFaceAddedConnection =
      QObject::connect(emitter, &PCEmitter::faceAdded, context, [this, context](const _QVRectF& rect) {
        if (fFaceSession == context) onFaceMarked(rect);
      });
  QObject::connect(emitter, &PCEmitter::clearOneShotToolSession, context, [this, context] {
    if (fFaceSession == context) endFaceSession();
  });
}

void WYSubView::onFaceMarked(const _QVRectF& rect) {
  // Only the first face of a session counts.
  QObject::disconnect(fFaceAddedConnection);
  auto* face = dynamic_cast<QVCoreStackBundlePortrait*>(fSessionFace);
  QVCoreStackGroupPortrait* group = portraitGroup();
  KTZUndoStack* undo = undoStack();
  if (face && group && undo) {
    // The macro joins whatever the steps below push into a single undo step.
    undo->beginMacro(QCoreApplication::translate("WYSubView", "Change %1 - Add Face").arg(face->displayName()));
    // The rectangle is set before the face gets its button, since faceThumbnail returns no picture
    // for an empty one.
    face->setFaceRect(QRectF(rect.x, rect.y, rect.width, rect.height));
    // The face first joins the group's list of found faces; the insert message for it then makes
    // stackModelDidChange take it off that list and add its button.
    group->insertFaceAtIndex(-1, face);
    insertPane(face);
    undo->endMacro();
  }
  // One face a session: the tool is left once this turn of the event loop is over.
  if (IQVModuleToolCtrlr* tools = controller() ? controller()->toolController() : nullptr)
    QTimer::singleShot(0, tools, [tools] { tools->endOneShotToolSession(); });
}

void WYSubView::endFaceSession() {
  // Ending twice, or with no session, is harmless: the disconnect then finds nothing, and the
  // context and the face are each tested before use.
  QObject::disconnect(fFaceAddedConnection);
  // The context is the tool controller's child: gone with it, the tools have nothing to clear.
  if (QObject* context = fFaceSession) {
    // Cleared before the tool is touched, so a signal raised by the steps below fails the
    // handlers' comparison and does not enter this method again.
    fFaceSession = nullptr;
    // The context goes later: its connections go now, so the next session's start is not its end.
    if (PCEmitter* emitter = controller() ? controller()->emitter() : nullptr)
      QObject::disconnect(emitter, nullptr, context, nullptr);
    if (IQVModuleToolCtrlr* tools = controller() ? controller()->toolController() : nullptr)
      if (HMFaceToolCtrlr2* faceTool = tools->faceToolController()) faceTool->Clear();
    // This can run inside a handler connected through the context, so the object is deleted only
    // when control is back in the event loop.
    context->deleteLater();
  }
  // A placed face lives on in the stack; one never placed goes with this reference.
  if (fSessionFace) fSessionFace->Release();
  fSessionFace = nullptr;
}

QImage WYSubView::faceThumbnail(QVCoreStackBundle* bundle) {
  auto* face = dynamic_cast<QVCoreStackBundlePortrait*>(bundle);
  QVCoreStackCtrlr* stack = paneController() ? paneController()->mStackCtrlr : nullptr;
  if (!face || !stack || face->faceRect().isEmpty()) return {};
  // One small render serves all the faces and is kept until destroyPanels clears it. A failed
  // render stays null and is tried again at the next call.
  if (fFacesPicture.isNull()) {
    const _QVSizeF size = stack->baseSizeAt100();
    if (!(size.width > 0) || !(size.height > 0)) return {};
    fFacesPicture = TWStyleSource::render(stack->docCtrlr(), kFacesPictureSide);
    // The photo's size is kept with the picture so that the scale below matches what was rendered.
    fFacesPictureOf = QSizeF(size.width, size.height);
    if (fFacesPicture.isNull()) return {};
  }
  // Face rectangles are in photo units, and one factor serves both axes. With a photo 5120 wide
  // and a picture 640 wide, k is 0.125, so a face at (1000, 800) of 400 by 480 is cut at (125,
  // 100), 50 by 60.
  const double k = double(fFacesPicture.width()) / fFacesPictureOf.width();
  const QRectF r = face->faceRect();
  // toAlignedRect rounds outward to whole pixels, and the intersection trims a face that reaches
  // past the edge. A face wholly outside gives a null image.
  const QRect cut =
      QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).toAlignedRect().intersected(fFacesPicture.rect());
  return cut.isEmpty() ? QImage() : fFacesPicture.copy(cut);
}

void WYSubView::setFaceIcon(ZarvoToolButton* button, QVCoreStackBundle* bundle) {
  const QImage thumbnail = faceThumbnail(bundle);
  // The face's pane shows the same picture in its header.
  if (auto* face = dynamic_cast<QVCoreStackBundlePortrait*>(bundle)) {
    // A null picture is passed on as well, so the header does not keep an old one.
    face->setThumbImage(thumbnail);
    if (auto* pane = paneController() ? dynamic_cast<QVCoreStackPanePortrait*>(paneController()->paneForBundle(bundle))
                                      : nullptr)
      pane->updateThumbnail();
  }
  if (thumbnail.isNull()) {
    // Without a picture of the face the button shows its place in the photo's list.
    button->setIcon(QIcon());
    // The button is not in the map yet when addBundleToFacesToolbar calls this, hence the + 1:
    // with two faces listed, the new button reads 3.
    button->setText(QString::number(fFaceButtons.size() + 1));
    return;
  }
  // The ratio is cut to a whole number of at least 1. At 2 the icon is drawn 60 pixels wide and
  // shown at 30 points; 1.5 counts as 1.
  const int r = std::max(1, int(fFacesToolbar ? fFacesToolbar->devicePixelRatioF() : 1.0));
  QImage scaled = thumbnail.scaled(kFaceIconSide * r, kFaceIconSide * r, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(r);
  QIcon icon;
  const QPixmap pixmap = QPixmap::fromImage(scaled);
  icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
  // The same pixmap is given for the disabled state, otherwise Qt would derive a greyed one.
  icon.addPixmap(pixmap, QIcon::Disabled, QIcon::Off);
  button->setText(QString());
  button->setIcon(icon);
}

void WYSubView::addBundleToFacesToolbar(QVCoreStackBundle* bundle, int position) {
  if (!bundle || !fFacesToolbar) return;
  auto* button = new ZarvoToolButton(fFacesToolbar);
  button->setObjectName(QStringLiteral("faceButton"));
  button->setFixedSize(32, 32);
  button->setIconSize(QSize(30, 30));
  button->setCheckable(true);
  button->setStyleSheet(fPlainFaceStyle);
  button->setContextMenuPolicy(Qt::CustomContextMenu);
  // Must run before the button enters the map, because the fallback number is taken from the map's
  // size.
  setFaceIcon(button, bundle);
  QObject::connect(button, &QToolButton::clicked,
                   [this, button](bool checked) { onFaceButtonClicked(button, checked); });
  QObject::connect(button, &QWidget::customContextMenuRequested,
                   [this, button](const QPoint& at) { onFaceButtonContextMenu(at, button); });
  // The add-face button is the toolbar's first: position 1 is right after it.
  fFacesToolbar->insertButton(position < 0 ? int(fFacesToolbar->buttons().size()) : position, button);
  // The map's own reference, given back in removeBundleFromFacesToolbar, destroyPanels or the
  // destructor.
  bundle->AddRef();
  fFaceButtons.insert(button, bundle);
}

void WYSubView::removeBundleFromFacesToolbar(QVCoreStackBundle* bundle) {
  ZarvoToolButton* button = buttonOfFace(bundle);
  if (!button) return;
  QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
  if (fFacesToolbar) fFacesToolbar->removeButton(button);
  fFaceButtons.remove(button);
  // This may be the last reference, so the bundle is not used after it.
  bundle->Release();
  button->hide();
  // The removal may be reached from one of the button's own signals, so the button is hidden now
  // and deleted later.
  button->deleteLater();
}

void WYSubView::updateButtonCheckState(QVCoreStackBundle* bundle, bool checked) {
  ZarvoToolButton* button = buttonOfFace(bundle);
  // Returns before the bundle is dereferenced. stackModelDidChange relies on this when it calls
  // here right after a snapshot removal has dropped the button and its reference.
  if (!button) return;
  button->setChecked(checked);
  // An empty name leaves the old tip in place.
  if (!bundle->displayName().isEmpty() && button->toolTip() != bundle->displayName())
    button->setToolTip(bundle->displayName());
}

void WYSubView::updateButtonTargetState(QVCoreStackBundle* bundle, bool targeted) {
  if (ZarvoToolButton* button = buttonOfFace(bundle))
    button->setStyleSheet(targeted ? fTargetedFaceStyle : fPlainFaceStyle);
}

ZarvoToolButton* WYSubView::buttonOfFace(QVCoreStackBundle* bundle) const {
  // Compares by identity, and null means the face has no button; callers use that to avoid adding
  // a second one.
  for (auto it = fFaceButtons.begin(); it != fFaceButtons.end(); ++it)
    if (it.value() == bundle) return it.key();
  return nullptr;
}

QList<ZarvoToolButton*> WYSubView::faceButtons() const {
  QList<ZarvoToolButton*> out;
  if (!fFacesToolbar) return out;
  // Walks the toolbar to get the order on screen, since the map is sorted by pointer. The add-face
  // button is left out because it is not in the map.
  for (QAbstractButton* button : fFacesToolbar->buttons())
    if (auto* face = qobject_cast<ZarvoToolButton*>(button); face && fFaceButtons.contains(face)) out << face;
  return out;
}

// ---- the user's actions ----

void WYSubView::insertPane(QVCoreStackBundle* bundle) {
  if (!paneController()) return;
  QVCoreStackCtrlr* stack = paneController()->mStackCtrlr;
  QVCoreStackGroup* group = stack ? stack->groupWithClassID(groupID()) : nullptr;
  PC_LOG_FAILURE(paneController()->insertBundle(PCModel::kBundlePortrait, group, bundle));
}

void WYSubView::removePane(QVCoreStackBundle* bundle) {
  if (paneController()) PC_LOG_FAILURE(paneController()->removeBundle(bundle));
}

void WYSubView::onFaceButtonClicked(ZarvoToolButton* button, bool checked) {
  QVCoreStackBundle* bundle = fFaceButtons.value(button, nullptr);
  if (!bundle) return;
  // Qt has already flipped the button when clicked arrives: checked means the face was not in the
  // edit until now, so it goes in.
  if (checked) {
    insertPane(bundle);
    return;
  }
  // A click never takes a face out of the edit: it targets its pane.
  {
    // Putting the check back would emit toggled; the blocker keeps this correction silent.
    const QSignalBlocker quiet(button);
    button->setChecked(true);
  }
  QVCoreStackCtrlr* stack = paneController() ? paneController()->mStackCtrlr : nullptr;
  if (stack && stack->targetBundle() != bundle && controller()) controller()->setTargetBundle(bundle);
}

void WYSubView::deleteFace(ZarvoToolButton* button) {
  QVCoreStackBundle* bundle = fFaceButtons.value(button, nullptr);
  KTZUndoStack* undo = undoStack();
  if (!bundle || !undo) return;
  // Holds the bundle through the whole macro, as removing its pane or button can drop other
  // references to it.
  QVRef<QVCoreStackBundle> keep = QVRef<QVCoreStackBundle>::Retain(bundle);
  undo->beginMacro(QCoreApplication::translate("WYSubView", "Delete Face"));
  // A face that was only found has no pane. For one in the edit, the pane goes first, because its
  // remove message puts the face back on the found list; the delete command has to follow that.
  if (paneController()->paneForBundle(bundle)) removePane(bundle);
  undo->push(new WYSubViewDeleteFaceCmd(this, bundle));
  undo->endMacro();
}

void WYSubView::onFaceButtonContextMenu(const QPoint& position, ZarvoToolButton* button) {
  QMenu* menu = QVWidgetsCreateStyledMenu(QString(), button);
  QAction* remove = menu->addAction(QCoreApplication::translate("WYSubView", "Delete Face"));
  remove->setShortcut(QKeySequence());
  // The menu stays open while other events run, so the button may be gone when the item is chosen;
  // the pointer is null then.
  QPointer<ZarvoToolButton> target(button);
  QObject::connect(remove, &QAction::triggered, [this, target] {
    if (target) deleteFace(target);
  });
  // popup() returns at once, so the menu disposes of itself. deleteLater still lets the chosen
  // action's signal arrive after the menu hides.
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  menu->popup(button->mapToGlobal(position));
}

int WYSubView::initializeFacesToolbarIfNecessary() {
  // The group is made here when the stack has none. The search below runs on each call, while the
  // toolbar is filled only when the list of found faces was empty before.
  QVCoreStackGroupPortrait* group = portraitGroup();
  if (!group) {
    auto* stack = controller() ? dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr()) : nullptr;
    QVCoreStackGroup* made = nullptr;
    if (stack && stack->makeGroup(groupID(), made) == 0) group = dynamic_cast<QVCoreStackGroupPortrait*>(made);
  }
  if (!group) return 1026;
  const int before = group->numDetectedFaces();
  // The application's progress window while the search runs, its Cancel polled by the search.
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const QString title = progress->title();
  // Zero means that no progress window is open; otherwise it is the run that endProgress needs.
  int run = 0;
  // Command 0 opens the window once, 0 and 1 set its title, 2 and 4 close it. Each call returns
  // whether the user has cancelled, whatever the command.
  const auto report = [progress, &run](int command, double) {
    if (command == 0 && run == 0) {
      run = progress->beginProgress(QApplication::activeWindow(), 0);
      progress->setCancelEnabled(true);
    }
    if ((command == 0 || command == 1) && run != 0) {
      progress->setTitle(QCoreApplication::translate("QObject", "Finding Faces..."));
      if (command == 0 && HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: progress Finding Faces..."));
    }
    if ((command == 2 || command == 4) && run != 0) {
      progress->endProgress(run);
      run = 0;
    }
    QVProgressRef current = progress->copyCurrentProgress();
    const bool cancelled = current && QVProgressGetCancel(current);
    // The copy comes with a reference that is released once the cancel flag has been read.
    if (current) QVProgressRelease(current);
    return cancelled;
  };
  const int err = group->findFaces(paneController()->mStackCtrlr, report);
  // Closes a window that is still open because the search returned without sending 2 or 4.
  if (run != 0) progress->endProgress(run);
  // The progress manager is shared by the application, so its earlier title is put back.
  progress->setTitle(title);
  PC_LOG_FAILURE(err);
  // Going from 0 to 3 found faces adds the missing buttons, and the first face gets a pane if the
  // column is empty. A list that already held 2 adds nothing here.
  if (before == 0 && group->numDetectedFaces() > 0) {
    // Works on a copy, since inserting a face makes stackModelDidChange take it off the group's
    // own list.
    QList<QVCoreStackBundle*> faces;
    for (int i = 0; i < group->numDetectedFaces(); ++i) faces << group->faceAtIndex(i);
    for (QVCoreStackBundle* face : faces)
      if (!buttonOfFace(face)) addBundleToFacesToolbar(face, -1);
    if (paneController()->panesCount() == 0 && !faces.isEmpty()) insertPane(faces.first());
  }
  return err;
}

// ---- following the stack ----

void WYSubView::stackModelDidChange(QVCoreStackChangeMsg* message) {
  if (!message || !message->hasGroup(groupID())) return;
  QVCoreStackGroupPortrait* group = portraitGroup();
  // A snapshot replaces the state as a whole, so its removed faces are dropped instead of going
  // back to the found list.
  const bool snapshot = message->name() == PCStackDocCtrlr::kApplySnapShotMsg;
  for (const QVCoreStackChange& change : message->changes()) {
    QVCoreStackBundle* bundle = change.bundle;
    if (!IsPortrait(bundle)) continue;
    if (change.type == kQVCoreStackChangeRemoved) {
      // An ordinary removal, such as undoing an insertion, returns the face to the found list: its
      // button stays, unchecked, and a click can bring the face back.
      if (snapshot)
        removeBundleFromFacesToolbar(bundle);
      else if (group)
        group->insertFaceAtIndex(-1, bundle);
      updateButtonCheckState(bundle, false);
    } else if (change.type == kQVCoreStackChangeInserted) {
      // A face is either in the stack or on the found list, so entering the stack takes it off the
      // list.
      if (group) group->removeFace(bundle);
      if (!buttonOfFace(bundle)) addBundleToFacesToolbar(bundle, 1);
      // A snapshot can also bring found faces that have no button yet; they go at the end of the
      // toolbar, unchecked.
      if (snapshot && group)
        for (int i = 0; i < group->numDetectedFaces(); ++i)
          if (!buttonOfFace(group->faceAtIndex(i))) addBundleToFacesToolbar(group->faceAtIndex(i), -1);
      updateButtonCheckState(bundle, true);
    }
  }
}

void WYSubView::aboutToChangeTargetBundle(QVCoreStackBundle* bundle) {
  // Pairs with didChangeTargetBundle: the old target gets its plain border back here before the
  // new one is marked.
  if (IsPortrait(bundle)) updateButtonTargetState(bundle, false);
}

void WYSubView::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  if (IsPortrait(bundle)) updateButtonTargetState(bundle, true);
}

void WYSubView::docModelDidChange(QVCoreStackChangeMsg* message) {
  (void)message;
  // Passing each button its own check state changes no check; the pass is there to bring the tips
  // in line with renamed faces.
  for (auto it = fFaceButtons.begin(); it != fFaceButtons.end(); ++it)
    updateButtonCheckState(it.value(), it.key()->isChecked());
}
