// The text tool: its session on a document, modes, gestures, properties and history steps.
#include "HMTextToolCtrlr2.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

#include "HMSettings.h"
#include "HMTextToolEdit.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCTextToolOptionsBar.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"
#include "QVLog.h"
#include "QVStackTextDocument.h"

const char* const HMTextToolCtrlr2::kLayerName = "Text Tool";

namespace {
using Areas = std::vector<QVCoreStackSettingsForTextElement>;
// Half the side of a grip square, view points.
constexpr double kTextGripHalf = 4.0;
// A nudge with Shift held, screen pixels.
constexpr double kTextNudgeShift = 10.0;

QString TextTr(const char* text) { return QCoreApplication::translate("HMTextToolCtrlr2", text); }

// Compares the lists element by element; record uses it to tell whether a change needs a step.
bool SameAreas(const Areas& a, const Areas& b) { return a == b; }

QRectF Rect(const _QVRectF& r) { return QRectF(double(r.x), double(r.y), double(r.width), double(r.height)); }
}  // namespace

// The layer stays hidden until begin shows it. Its draw callback captures this, so the destructor
// has to clear it.
HMTextToolCtrlr2::HMTextToolCtrlr2() : fLayer(new QVCoreViewOverlayTool()) {
  fBar = new PCTextToolOptionsBar(this);
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the view's event filter takes the mouse
  fLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
  makeMenu();
}

// end comes first because committing the typing still needs the editor, the view and the document.
// attach(nullptr) returns early when the controller is already null, so a remaining editor is
// deleted here as well. The bar is deleted here unless a parent owns it.
HMTextToolCtrlr2::~HMTextToolCtrlr2() {
  end();
  attach(nullptr);
  fLayer->setDrawCB({});
  if (fBar && !fBar->parent()) delete fBar.data();
  if (fEdit) delete fEdit.data();
}

ZarvoToolOptionsBar* HMTextToolCtrlr2::optionsBar() const { return fBar.data(); }

HMTextToolEdit* HMTextToolCtrlr2::editor() const { return fEdit.data(); }

void HMTextToolCtrlr2::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  // Committed while the old editor still exists, since its text is read from it.
  if (fMode == kEdit) commitEditing();
  if (fController) fController->removeToolLayer(fLayer.get());
  if (fView) fView->removeEventFilter(this);
  if (fEdit) delete fEdit.data();
  fController = controller;
  fView = controller ? controller->view() : nullptr;
  if (!controller) return;
  controller->addToolLayer(fLayer.get(), kLayerName);
  if (fView) {
    fView->installEventFilter(this);
    fEdit = new HMTextToolEdit(fView.data());
    connect(fEdit.data(), &HMTextToolEdit::finished, this, &HMTextToolCtrlr2::commitEditing);
    connect(fEdit.data(), &HMTextToolEdit::pasteCut, this, [this](qsizetype kept, qsizetype offered) {
      QVLogUTF8("HMTextToolCtrlr2: a paste of %lld characters cut to %lld", static_cast<long long>(offered),
                static_cast<long long>(kept));
      if (HMUtils::startupTraceEnabled() && fEdit)
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: text paste cut %1 of %2 holds %3")
                                                 .arg(kept)
                                                 .arg(offered)
                                                 .arg(fEdit->document()->characterCount() - 1));
    });
    // The format at the caret changes as the caret moves, so listeners are told to read
    // currentProperties again.
    connect(fEdit.data(), &QTextEdit::currentCharFormatChanged, this, [this] {
      if (fMode == kEdit) emit stateChanged();
    });
  }
}

// ---- the session ----

int HMTextToolCtrlr2::begin(QVCoreStackDocCtrlr* doc, KTZUndoStack* history) {
  // The former session ends first, even when doc is null, so its typing or move is recorded on its
  // own document and history.
  end();
  if (!doc) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fDoc = doc;
  fHistory = history;
  if (!history) QVLogUTF8("HMTextToolCtrlr2: no history to record the text's steps on; changes are made without steps");
  // QUndoStack also emits indexChanged for a newly pushed step, so followHistory runs after the
  // tool's own steps as well as after undo and redo.
  if (history) connect(history, &QUndoStack::indexChanged, this, &HMTextToolCtrlr2::followHistory);
  fLayer->setVisible(true);
  setMode(kSelect);
  trace("begin");
  return 0;
}

void HMTextToolCtrlr2::end() {
  if (!sessionActive()) return;
  // The typing and an open move become steps while fDoc and fHistory are still set; the history is
  // disconnected only after that.
  if (fMode == kEdit) commitEditing();
  finishMove();
  if (fHistory) disconnect(fHistory.data(), nullptr, this, nullptr);
  fSelected.clear();
  fBefore.reset();
  fButtonDown = false;
  fGrip = kNoGrip;
  fDropper = false;
  setMode(kOff);
  fDoc = nullptr;
  fHistory = nullptr;
  fLayer->setVisible(false);
  if (fView) fView->unsetCursor();
  trace("end");
}

void HMTextToolCtrlr2::setMode(Mode mode) {
  fMode = mode;
  if (fView) fView->update();
  emit stateChanged();
}

// Skipped during typing, because fBefore then holds the state the typing's step has to start from.
// commitEditing leaves kEdit before it records, so its own step does get through.
void HMTextToolCtrlr2::followHistory() {
  // An undo or redo changed the areas: a selection whose area went is dropped.
  if (fMode == kEdit || !sessionActive()) return;
  // The document now holds another state, so a remembered one no longer fits as the start of a
  // step; an open move is dropped with it.
  fBefore.reset();
  fMoving = false;
  if (!fSelected.isEmpty() && !element(fSelected)) {
    fSelected.clear();
    setMode(kSelect);
  } else {
    // The area is still there but its values may have changed, so listeners have to read them
    // again.
    emit stateChanged();
  }
  if (fView) fView->update();
}

// ---- the areas ----

Areas HMTextToolCtrlr2::areas() const { return fDoc ? fDoc->textSettings() : Areas(); }

// Falls back to the photo's size when the canvas rectangle has no area, and gives an empty size
// without a document. Callers test for that before dividing by it.
QSizeF HMTextToolCtrlr2::canvasSize() const {
  if (!fDoc) return QSizeF();
  const _QVRectF canvas = fDoc->canvasRect100();
  if (canvas.width > 0 && canvas.height > 0) return QSizeF(canvas.width, canvas.height);
  const _QVRectF photo = fDoc->origImageRectAt100();
  return QSizeF(photo.width, photo.height);
}

// Searches the caller's own copy from areas(), so the result can be changed without touching the
// document until the list goes to showLive or record.
Areas::iterator HMTextToolCtrlr2::find(Areas& all, const QString& id) const {
  return std::find_if(all.begin(), all.end(), [&id](const auto& a) { return a.uniqueTextAreaId() == id; });
}

// Points into the document's list for reading. Don't keep it across a setTextSettings, which
// replaces that list; take a copy through areas() to make changes.
const QVCoreStackSettingsForTextElement* HMTextToolCtrlr2::element(const QString& id) const {
  if (!fDoc || id.isEmpty()) return nullptr;
  const Areas& all = fDoc->textSettings();
  auto it = std::find_if(all.begin(), all.end(), [&id](const auto& a) { return a.uniqueTextAreaId() == id; });
  return it == all.end() ? nullptr : &*it;
}

// Areas are stored as fractions of the canvas. On a canvas of 4000 x 3000, (0.25, 0.5, 0.4, 0.2)
// becomes a box at (1000, 1500) of 1600 x 600. An unknown id or an empty canvas gives an empty
// rectangle, which callers take as no box.
QRectF HMTextToolCtrlr2::boxAt100(const QString& id) const {
  const QVCoreStackSettingsForTextElement* area = element(id);
  const QSizeF canvas = canvasSize();
  if (!area || canvas.isEmpty()) return QRectF();
  const QRectF rel = Rect(area->relativeRectAt100());
  return QRectF(rel.x() * canvas.width(), rel.y() * canvas.height(), rel.width() * canvas.width(),
                rel.height() * canvas.height());
}

QString HMTextToolCtrlr2::areaAt(QPointF photo) const {
  const Areas all = areas();
  const QVCoreStackSettingsForTextElement* top = nullptr;
  for (const auto& area : all) {
    const QRectF box = boxAt100(area.uniqueTextAreaId());
    const bool inside = photo.x() >= box.left() && photo.x() <= box.right() && photo.y() >= box.top() &&
                        photo.y() <= box.bottom();
    // The highest stacking number wins; with equal numbers the area later in the list does.
    if (inside && (!top || area.stackingNumber() >= top->stackingNumber())) top = &area;
  }
  return top ? top->uniqueTextAreaId() : QString();
}

// Puts a state into the document and refreshes the view without a history step. Used during drags
// and typing, where record makes the step at the end.
void HMTextToolCtrlr2::showLive(Areas areas) {
  if (!fDoc) return;
  fDoc->setTextSettings(std::move(areas));
  fDoc->textChanged(false);
  if (fView) fView->update();
}

// Ends a change with one step at most. The state before is fBefore when a move or typing has set
// it, otherwise what the document holds now, so a one-shot change just passes its new list.
void HMTextToolCtrlr2::record(PCStackCmdTextAreas::Change change, Areas after) {
  if (!fDoc) return;
  Areas before = fBefore ? *fBefore : fDoc->textSettings();
  fBefore.reset();
  if (SameAreas(before, after)) {
    // Equal lists still go to the document, which may hold a live state such as the area hidden
    // during typing. A new box left empty ends here: it is in neither list, so there is no step.
    showLive(std::move(after));
    return;
  }
  if (!fHistory) {
    showLive(std::move(after));
    fDoc->textChanged(true);
    return;
  }
  // The step reads the state before from the document, then applies after (and tells the views).
  fDoc->setTextSettings(std::move(before));
  auto* step = new PCStackCmdTextAreas(fDoc, change, std::move(after));
  fHistory->pushCommand(step);
  trace("step");
}

void HMTextToolCtrlr2::addTextAreaAt(QPointF photo) {
  if (!sessionActive() || !canAddArea()) return;
  // An open move is recorded first, since fBefore is overwritten further down.
  finishMove();
  const QSizeF canvas = canvasSize();
  if (canvas.isEmpty()) return;
  // The box spans 40 % of the view each way, kept inside the photo.
  QSizeF size(canvas.width() * 0.4, canvas.height() * 0.4);
  // Dividing by the scale turns view points into canvas pixels: a view 1000 wide at scale 0.5
  // shows 2000 canvas pixels, so the box gets 800.
  if (fView && viewScale() > 0) size = QSizeF(0.4 * fView->width() / viewScale(), 0.4 * fView->height() / viewScale());
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. On a canvas smaller than kMinBoxSize the box keeps that smallest size.
  size = QSizeF(std::clamp(size.width(), kMinBoxSize, std::max(kMinBoxSize, canvas.width())),
                std::clamp(size.height(), kMinBoxSize, std::max(kMinBoxSize, canvas.height())));
  // The press is the box's top left corner unless the box would stick out: on a canvas 4000 wide,
  // a box of 800 pressed at 3900 starts at 3200.
  const double x = std::clamp(photo.x(), 0.0, std::max(0.0, canvas.width() - size.width()));
  const double y = std::clamp(photo.y(), 0.0, std::max(0.0, canvas.height() - size.height()));
  QVCoreStackSettingsForTextElement area;
  area.setUniqueTextAreaId(QUuid::createUuid().toString(QUuid::WithoutBraces));
  const _QVTextToolUiProperties defaults = defaultProperties();
  area.setHtml(defaultHtml(defaults));
  area.setoRelativeRectAt100({float(x / canvas.width()), float(y / canvas.height()), float(size.width() / canvas.width()),
                              float(size.height() / canvas.height())});
  area.setTextOpacity(defaults.opacity);
  area.setBackgroundFill(defaults.backgroundFill);
  area.setBackgroundColor(defaults.backgroundColor);
  area.setBackgroundOpacity(defaults.backgroundOpacity);
  area.setLineSpacing(defaults.lineSpacing);
  area.setCharacterSpacing(defaults.characterSpacing);
  Areas all = areas();
  // Starting at -1 gives the first area number 0; later ones go on top of the highest.
  int top = -1;
  for (const auto& a : all) top = std::max(top, a.stackingNumber());
  area.setStackingNumber(top + 1);
  // The step runs from the areas without the new one.
  fBefore = all;
  all.push_back(area);
  fDoc->setTextSettings(std::move(all));
  // startEditing finds fBefore set and so leaves both it and this flag alone; commitEditing then
  // names the step kAdded.
  fNewArea = true;
  startEditing(area.uniqueTextAreaId());
}

void HMTextToolCtrlr2::addTextAreaInView() {
  if (!fController || !fView) return;
  if (fMode == kMoveResize) select(QString());
  // The view's middle may lie beside the photo when it is scrolled away, so it is held to the
  // canvas. It becomes the new box's top left corner, not its centre.
  QPointF middle = fController->localToWorld100(QPointF(fView->width() / 2.0, fView->height() / 2.0));
  const QSizeF canvas = canvasSize();
  middle = QPointF(std::clamp(middle.x(), 0.0, canvas.width()), std::clamp(middle.y(), 0.0, canvas.height()));
  addTextAreaAt(middle);
}

void HMTextToolCtrlr2::select(const QString& id) {
  if (!sessionActive() || fMode == kEdit) return;
  // An open move belongs to the box selected until now, so it is recorded before the selection
  // changes. Selecting the same box again leaves the move open.
  if (id != fSelected) finishMove();
  // An id whose area is gone counts as no selection.
  if (id.isEmpty() || !element(id)) {
    fSelected.clear();
    setMode(kSelect);
  } else {
    fSelected = id;
    setMode(kMoveResize);
  }
  trace("select");
}

void HMTextToolCtrlr2::startEditing(const QString& id, std::optional<QPointF> caretOnView) {
  const QVCoreStackSettingsForTextElement* area = element(id);
  if (!area || !fEdit) return;
  // Has to come before the fBefore test: recording the move clears fBefore, so the typing's step
  // starts from the moved box.
  finishMove();
  if (!fBefore) {
    // Kept until commitEditing, so the typing and every property changed meanwhile end up in a
    // single step.
    fBefore = fDoc->textSettings();
    fNewArea = false;
  }
  fSelected = id;
  // The area is drawn by the editor while it is typed in, not by the render.
  Areas all = areas();
  auto it = find(all, id);
  // The values are copied out because the list is moved into the document below, after which the
  // iterator can't be used.
  const QString html = it->html();
  const bool fill = it->backgroundFill();
  const QColor background = it->backgroundColor();
  const int backgroundOpacity = it->backgroundOpacity();
  it->setShown(false);
  showLive(std::move(all));
  fEdit->setBackground(fill, background, backgroundOpacity);
  fEdit->open(html, viewScale(), boxOnView(boxAt100(id)), !caretOnView.has_value(), caretOnView.value_or(QPointF()));
  // Comes after the editor is opened, as stateChanged leads listeners to currentProperties, which
  // reads the editor in this mode.
  setMode(kEdit);
  trace("edit");
}

void HMTextToolCtrlr2::commitEditing() {
  if (fMode != kEdit || !fEdit) return;
  trace("committing");
  // Taken at 100 % scale, so the stored text does not depend on the zoom it was typed at.
  const QString html = fEdit->htmlAt100();
  // Text of nothing but spaces or line breaks counts as empty.
  const bool empty = fEdit->toPlainText().trimmed().isEmpty();
  fEdit->hide();
  if (fView) fView->setFocus(Qt::OtherFocusReason);
  Areas all = areas();
  auto it = find(all, fSelected);
  const bool isNew = fNewArea;
  fNewArea = false;
  // Set directly, without the signal, so that followHistory acts on the step recorded below;
  // setMode announces the change once everything is in place.
  fMode = kSelect;
  if (it != all.end()) {
    // Undoes the hiding done by startEditing. Without it the recorded state would carry a hidden
    // area, and a redo would make the text vanish.
    it->setShown(true);
    if (empty) {
      // An empty box goes: no step for a new one, "Text Deleted" for one that had text.
      all.erase(it);
    } else {
      it->setHtml(html);
    }
  }
  fSelected.clear();
  record(empty ? PCStackCmdTextAreas::Change::kDeleted
               : (isNew ? PCStackCmdTextAreas::Change::kAdded : PCStackCmdTextAreas::Change::kEdited),
         std::move(all));
  setMode(kSelect);
  trace("committed");
}

void HMTextToolCtrlr2::deleteSelected() {
  if (!canDeleteArea()) return;
  deleteArea(fSelected);
}

void HMTextToolCtrlr2::deleteArea(const QString& id) {
  if (!sessionActive() || fMode == kEdit || !element(id)) return;
  // The move gets a step of its own, so undoing the deletion brings the box back at the place it
  // was moved to.
  finishMove();
  Areas all = areas();
  all.erase(find(all, id));
  // The menu can delete a box other than the selected one; the selection then stays, and the mode
  // below follows from it.
  if (fSelected == id) fSelected.clear();
  record(PCStackCmdTextAreas::Change::kDeleted, std::move(all));
  setMode(fSelected.isEmpty() ? kSelect : kMoveResize);
}

void HMTextToolCtrlr2::duplicate(const QString& id) {
  if (!sessionActive() || fMode == kEdit || !element(id)) return;
  finishMove();
  const QSizeF canvas = canvasSize();
  Areas all = areas();
  QVCoreStackSettingsForTextElement copy;
  QVCoreStackSettingsForTextElement::detachedCopy(copy, *find(all, id));
  // The copy needs an id of its own, since find and element stop at the first match.
  copy.setUniqueTextAreaId(QUuid::createUuid().toString(QUuid::WithoutBraces));
  _QVRectF rel = copy.relativeRectAt100();
  // The offset is in canvas pixels, so the fraction is turned into pixels, shifted and turned
  // back. The shift is then equally long in both directions whatever the canvas's shape.
  rel.x = float((double(rel.x) * canvas.width() + kDuplicateOffset) / canvas.width());
  rel.y = float((double(rel.y) * canvas.height() + kDuplicateOffset) / canvas.height());
  // Kept inside the photo: a copy of a box at the right or bottom edge stays where it was.
  rel.x = std::min(rel.x, 1.0f - rel.width);
  rel.y = std::min(rel.y, 1.0f - rel.height);
  copy.setoRelativeRectAt100(rel);
  int top = -1;
  for (const auto& a : all) top = std::max(top, a.stackingNumber());
  copy.setStackingNumber(top + 1);
  all.push_back(copy);
  record(PCStackCmdTextAreas::Change::kDuplicated, std::move(all));
  // Selected after the step, once the document holds the copy and element can find it.
  fSelected = copy.uniqueTextAreaId();
  setMode(kMoveResize);
}

namespace {
// The area directly above (up) or below an area by stacking number; null for none.
const QVCoreStackSettingsForTextElement* Neighbour(const Areas& all, const QVCoreStackSettingsForTextElement& area,
                                                   bool up) {
  // Looks for the nearest number strictly beyond the area's own: among 0, 2 and 5, the one above 0
  // is 2 and the one below 5 is 2. Areas with an equal number are not neighbours.
  const QVCoreStackSettingsForTextElement* next = nullptr;
  for (const auto& a : all) {
    // Compared by address, so the area passed must be an element of this very list and not a copy
    // of one.
    if (&a == &area) continue;
    const bool beyond = up ? a.stackingNumber() > area.stackingNumber() : a.stackingNumber() < area.stackingNumber();
    if (!beyond) continue;
    if (!next || (up ? a.stackingNumber() < next->stackingNumber() : a.stackingNumber() > next->stackingNumber()))
      next = &a;
  }
  return next;
}
}  // namespace

bool HMTextToolCtrlr2::canMoveUp(const QString& id) const {
  const QVCoreStackSettingsForTextElement* area = element(id);
  // The order can't be changed during typing, which has a step of its own open. The area comes
  // from the document's list, the same one handed to Neighbour.
  return area && (fMode == kSelect || fMode == kMoveResize) && Neighbour(fDoc->textSettings(), *area, true);
}

bool HMTextToolCtrlr2::canMoveDown(const QString& id) const {
  const QVCoreStackSettingsForTextElement* area = element(id);
  return area && (fMode == kSelect || fMode == kMoveResize) && Neighbour(fDoc->textSettings(), *area, false);
}

void HMTextToolCtrlr2::moveUp(const QString& id) {
  if (canMoveUp(id)) reorder(id, true);
}

void HMTextToolCtrlr2::moveDown(const QString& id) {
  if (canMoveDown(id)) reorder(id, false);
}

// Callers check canMoveUp or canMoveDown first, so a neighbour exists and its pointer is used
// without a test. The cast is sound because the list is a local, non-const copy.
void HMTextToolCtrlr2::reorder(const QString& id, bool up) {
  finishMove();
  Areas all = areas();
  auto it = find(all, id);
  // The two areas exchange their stacking numbers.
  auto* other = const_cast<QVCoreStackSettingsForTextElement*>(Neighbour(all, *it, up));
  const int mine = it->stackingNumber();
  // Numbers 1 and 4 become 4 and 1; the other areas keep theirs, and the order within the list
  // does not change.
  it->setStackingNumber(other->stackingNumber());
  other->setStackingNumber(mine);
  record(PCStackCmdTextAreas::Change::kReordered, std::move(all));
}

void HMTextToolCtrlr2::moveSelectedTo(const QRectF& box) {
  if (fMode != kMoveResize || fSelected.isEmpty()) return;
  const QSizeF canvas = canvasSize();
  if (canvas.isEmpty()) return;
  const QRectF now = boxAt100(fSelected);
  // A press without movement must not open a move, as that would count as a drag at the release.
  // Once a move is open, coming back to the start is applied like any other place.
  if (!fMoving && std::fabs(now.x() - box.x()) < 1e-6 && std::fabs(now.y() - box.y()) < 1e-6 &&
      std::fabs(now.width() - box.width()) < 1e-6 && std::fabs(now.height() - box.height()) < 1e-6)
    return;
  if (!fMoving) {
    // Remembered at the first change only, so a whole drag, or a run of nudges, becomes one step
    // from here.
    fBefore = areas();
    fMoving = true;
  }
  Areas all = areas();
  auto it = find(all, fSelected);
  if (it == all.end()) return;
  // The box is turned back into fractions and is not held inside the canvas, so it can be dragged
  // partly off the photo.
  it->setoRelativeRectAt100({float(box.x() / canvas.width()), float(box.y() / canvas.height()),
                             float(box.width() / canvas.width()), float(box.height() / canvas.height())});
  showLive(std::move(all));
}

// Closes a drag or a run of nudges as one step. Methods that change the areas or the selection
// call it first, so the step keeps its place in the order. A box dragged back to exactly where it
// was gives no step.
void HMTextToolCtrlr2::finishMove() {
  if (!fMoving) return;
  fMoving = false;
  record(PCStackCmdTextAreas::Change::kMoved, areas());
  trace("moved");
}

void HMTextToolCtrlr2::nudge(QPointF by) {
  // Without a selection the box is empty and nothing happens. The move is left open, so several
  // key presses in a row add up to one step.
  const QRectF box = boxAt100(fSelected);
  if (fMode != kMoveResize || box.isEmpty()) return;
  moveSelectedTo(box.translated(by));
  trace("nudged");
}

// ---- properties ----

_QVTextToolUiProperties HMTextToolCtrlr2::defaultProperties() {
  _QVTextToolUiProperties properties;
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->getTextToolTextProperties(properties);
  // Stored settings are held to the same 1 to 1000 points that setTextSize accepts.
  properties.pointSize = float(std::clamp(double(properties.pointSize), 1.0, 1000.0));
  return properties;
}

// Reads the whole stored set, changes one value and writes it back, so the other defaults stay as
// stored. It reads the settings themselves rather than defaultProperties, which would write its
// clamped size back too.
void HMTextToolCtrlr2::storeDefault(const std::function<void(_QVTextToolUiProperties&)>& change) {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return;
  _QVTextToolUiProperties properties;
  settings->getTextToolTextProperties(properties);
  change(properties);
  settings->setTextToolTextProperties(properties);
}

// Anything without a centre, right or justify flag counts as left (1), also a value with vertical
// flags alone.
int HMTextToolCtrlr2::alignmentCode(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return 2;
  if (alignment & Qt::AlignRight) return 3;
  if (alignment & Qt::AlignJustify) return 4;
  return 1;
}

Qt::Alignment HMTextToolCtrlr2::qtAlignment(int code) {
  switch (code) {
    case 2:
      return Qt::AlignHCenter;
    case 3:
      return Qt::AlignRight;
    case 4:
      return Qt::AlignJustify;
    default:
      return Qt::AlignLeft;
  }
}

QString HMTextToolCtrlr2::defaultHtml(const _QVTextToolUiProperties& properties) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat chars;
  chars.setFontFamilies({properties.fontFamily});
  chars.setFontPointSize(std::clamp(double(properties.pointSize), 1.0, 1000.0));
  // Rebuilt from red, green and blue to drop any alpha; how opaque the text is belongs to the
  // area's textOpacity.
  chars.setForeground(QColor(properties.textColor.red(), properties.textColor.green(), properties.textColor.blue()));
  chars.setFontWeight(properties.bold ? QFont::Bold : QFont::Normal);
  chars.setFontItalic(properties.italic);
  chars.setFontUnderline(properties.underline);
  QTextBlockFormat block;
  block.setAlignment(qtAlignment(properties.alignment));
  // The paragraph format is set first, so the text inserted next falls into an aligned paragraph.
  cursor.setBlockFormat(block);
  cursor.insertText(TextTr("Text"), chars);
  return doc.toHtml();
}

QString HMTextToolCtrlr2::reformatHtml(const QString& html, const QTextCharFormat& chars,
                                       const QTextBlockFormat* blocks) {
  QVStackTextDocument doc;
  doc.setSafeHtml(html);
  QTextCursor cursor(&doc);
  cursor.select(QTextCursor::Document);
  // Merging sets just the properties present in chars: making a box bold keeps its words'
  // different colours and sizes. A null blocks leaves the paragraphs as they are.
  cursor.mergeCharFormat(chars);
  if (blocks) cursor.mergeBlockFormat(*blocks);
  return doc.toHtml();
}

_QVTextToolUiProperties HMTextToolCtrlr2::currentProperties() const {
  // The defaults are the starting point and the answer without a selection, so the bar then shows
  // what a new box would get.
  _QVTextToolUiProperties properties = defaultProperties();
  const QVCoreStackSettingsForTextElement* area = element(fSelected);
  if (!area) return properties;
  QTextCharFormat chars;
  QTextBlockFormat block;
  if (fMode == kEdit && fEdit) {
    chars = fEdit->currentCharFormat();
    block = fEdit->textCursor().blockFormat();
    // The editor holds sizes multiplied for the screen. At a factor of 0.5, text of 24 points is
    // held as 12 and divided back to 24; rounding to hundredths removes what the floating point
    // leaves over.
    const double factor = fEdit->scale() * fEdit->pointFactor();
    if (chars.hasProperty(QTextFormat::FontPointSize) && factor > 0)
      chars.setFontPointSize(std::round(chars.fontPointSize() / factor * 100.0) / 100.0);
  } else {
    QVStackTextDocument doc;
    doc.setSafeHtml(area->html());
    QTextCursor cursor(&doc);
    // A cursor reports the format of the character before it, so one step forward reads the first
    // character's. Different formats further on in the text are not looked at.
    cursor.movePosition(QTextCursor::NextCharacter);
    chars = cursor.charFormat();
    block = cursor.blockFormat();
  }
  if (!chars.fontFamilies().toStringList().isEmpty()) properties.fontFamily = chars.fontFamilies().toStringList().first();
  // A property the text doesn't state keeps the default set above.
  if (chars.hasProperty(QTextFormat::FontPointSize)) properties.pointSize = float(chars.fontPointSize());
  if (chars.hasProperty(QTextFormat::ForegroundBrush)) properties.textColor = chars.foreground().color();
  properties.bold = chars.fontWeight() >= QFont::DemiBold;
  properties.italic = chars.fontItalic();
  properties.underline = chars.fontUnderline();
  properties.alignment = alignmentCode(block.alignment());
  properties.secondSize = properties.pointSize;
  properties.opacity = area->textOpacity();
  properties.backgroundFill = area->backgroundFill();
  properties.backgroundColor = area->backgroundColor();
  properties.backgroundOpacity = area->backgroundOpacity();
  properties.lineSpacing = area->lineSpacing();
  properties.characterSpacing = area->characterSpacing();
  return properties;
}

void HMTextToolCtrlr2::changeElement(const std::function<void(QVCoreStackSettingsForTextElement&)>& change) {
  if (!canEditProperties()) return;
  Areas all = areas();
  auto it = find(all, fSelected);
  if (it == all.end()) return;
  change(*it);
  if (fMode == kEdit) {
    // Kept with the typing's step; the editor shows the background at once.
    fDoc->setTextSettings(all);
    if (fEdit) fEdit->setBackground(it->backgroundFill(), it->backgroundColor(), it->backgroundOpacity());
  } else {
    record(PCStackCmdTextAreas::Change::kEdited, std::move(all));
  }
  emit stateChanged();
  trace("format");
}

void HMTextToolCtrlr2::changeFormat(const QTextCharFormat& chars, const QTextBlockFormat* blocks) {
  if (!canEditProperties()) return;
  if (fMode == kEdit && fEdit) {
    // The selection, or the whole box when nothing is selected; sizes at the screen's scale.
    QTextCharFormat shown = chars;
    // The reverse of what currentProperties does: 24 points at a factor of 0.5 go into the editor
    // as 12.
    if (chars.hasProperty(QTextFormat::FontPointSize))
      shown.setFontPointSize(chars.fontPointSize() * fEdit->scale() * fEdit->pointFactor());
    QTextCursor cursor = fEdit->textCursor();
    if (!cursor.hasSelection()) {
      // A second cursor formats the whole text, so the user's caret stays where it is.
      QTextCursor whole(fEdit->document());
      whole.select(QTextCursor::Document);
      whole.mergeCharFormat(shown);
      if (blocks) whole.mergeBlockFormat(*blocks);
      // Also sets the format for what is typed next, which matters in an empty box, where there
      // are no characters to merge into.
      fEdit->mergeCurrentCharFormat(shown);
    } else {
      cursor.mergeCharFormat(shown);
      if (blocks) cursor.mergeBlockFormat(*blocks);
    }
    emit stateChanged();
    trace("format");
    return;
  }
  // Outside typing the stored HTML is rewritten at its own 100 % sizes, without the editor's
  // factor, and becomes one step.
  changeElement([&](QVCoreStackSettingsForTextElement& area) { area.setHtml(reformatHtml(area.html(), chars, blocks)); });
}

// Like the setters below, it changes the selected area if there is one and then stores the value
// as the default for new boxes, also when nothing is selected.
void HMTextToolCtrlr2::setTextFamily(const QString& family) {
  if (family.isEmpty()) return;
  QTextCharFormat chars;
  chars.setFontFamilies({family});
  changeFormat(chars, nullptr);
  storeDefault([&](auto& p) { p.fontFamily = family; });
}

void HMTextToolCtrlr2::setTextSize(double points) {
  // std::clamp would let a NaN through, so it is refused before.
  if (!std::isfinite(points)) return;
  const double size = std::clamp(points, 1.0, 1000.0);
  QTextCharFormat chars;
  chars.setFontPointSize(size);
  changeFormat(chars, nullptr);
  storeDefault([&](auto& p) { p.pointSize = float(size); });
}

void HMTextToolCtrlr2::setTextColor(const QColor& color) {
  if (!color.isValid()) return;
  // Alpha is dropped, as in defaultHtml.
  const QColor opaque(color.red(), color.green(), color.blue());
  QTextCharFormat chars;
  chars.setForeground(opaque);
  changeFormat(chars, nullptr);
  storeDefault([&](auto& p) { p.textColor = opaque; });
}

void HMTextToolCtrlr2::setTextBold(bool on) {
  QTextCharFormat chars;
  chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
  changeFormat(chars, nullptr);
  storeDefault([&](auto& p) { p.bold = on; });
}

void HMTextToolCtrlr2::setTextItalics(bool on) {
  QTextCharFormat chars;
  chars.setFontItalic(on);
  changeFormat(chars, nullptr);
  storeDefault([&](auto& p) { p.italic = on; });
}

void HMTextToolCtrlr2::setTextUnderline(bool on) {
  QTextCharFormat chars;
  chars.setFontUnderline(on);
  changeFormat(chars, nullptr);
  storeDefault([&](auto& p) { p.underline = on; });
}

void HMTextToolCtrlr2::setTextAlign(int alignment) {
  if (alignment < 1 || alignment > 4) return;
  QTextBlockFormat block;
  block.setAlignment(qtAlignment(alignment));
  // The empty character format merges nothing, so the alignment alone changes.
  changeFormat(QTextCharFormat(), &block);
  storeDefault([&](auto& p) { p.alignment = alignment; });
}

void HMTextToolCtrlr2::setTextOpacity(int percent) {
  // Out of range values are ignored and not clamped, so neither the area nor the default changes.
  if (percent < 0 || percent > 100) return;
  changeElement([&](auto& area) { area.setTextOpacity(percent); });
  storeDefault([&](auto& p) { p.opacity = percent; });
}

void HMTextToolCtrlr2::setBackgroundFill(bool on) {
  changeElement([&](auto& area) { area.setBackgroundFill(on); });
  storeDefault([&](auto& p) { p.backgroundFill = on; });
}

void HMTextToolCtrlr2::setBackgroundColor(const QColor& color) {
  if (!color.isValid()) return;
  changeElement([&](auto& area) { area.setBackgroundColor(color); });
  storeDefault([&](auto& p) { p.backgroundColor = color; });
}

void HMTextToolCtrlr2::setBackgroundOpacity(int percent) {
  if (percent < 0 || percent > 100) return;
  changeElement([&](auto& area) { area.setBackgroundOpacity(percent); });
  storeDefault([&](auto& p) { p.backgroundOpacity = percent; });
}

void HMTextToolCtrlr2::setLineSpacing(double spacing) {
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(spacing >= 0.01 && spacing <= 10.1)) return;
  changeElement([&](auto& area) { area.setLineSpacing(float(spacing)); });
  if (fMode == kEdit && fEdit) {
    QTextBlockFormat block;
    // Qt takes a proportional height in percent: a spacing of 1.5 is set as 150. The area's own
    // value doesn't reach the open editor, so its paragraphs are changed here.
    block.setLineHeight(spacing * 100.0, QTextBlockFormat::ProportionalHeight);
    QTextCursor whole(fEdit->document());
    whole.select(QTextCursor::Document);
    whole.mergeBlockFormat(block);
  }
  storeDefault([&](auto& p) { p.lineSpacing = float(spacing); });
}

void HMTextToolCtrlr2::setBackgroundDropper(bool on) {
  // Can't be switched on outside a session. While it is on, mousePress takes the next left press
  // for the colour before anything else.
  fDropper = on && sessionActive();
  if (fView) fView->setCursor(fDropper ? Qt::CrossCursor : Qt::ArrowCursor);
  emit stateChanged();
}

void HMTextToolCtrlr2::setCharacterSpacing(int pixels) {
  changeElement([&](auto& area) { area.setCharacterSpacing(pixels); });
  if (fMode == kEdit && fEdit) {
    QTextCharFormat chars;
    chars.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    // The spacing is in pixels at 100 %, so 4 pixels are shown as 2 in an editor at half scale.
    chars.setFontLetterSpacing(pixels * fEdit->scale());
    QTextCursor whole(fEdit->document());
    whole.select(QTextCursor::Document);
    whole.mergeCharFormat(chars);
  }
  storeDefault([&](auto& p) { p.characterSpacing = pixels; });
}

// ---- geometry ----

HMTextToolCtrlr2::Grip HMTextToolCtrlr2::gripAt(const QRectF& box, QPointF p, double reach) {
  // With a reach of 6 and a box of 100 x 60 at the origin, (4, -5) is the top left grip, (52, 3)
  // the top one, (25, 0) the body and (25, -3) nothing.
  if (box.isEmpty()) return kNoGrip;
  const bool nearLeft = std::fabs(p.x() - box.left()) <= reach, nearRight = std::fabs(p.x() - box.right()) <= reach;
  const bool nearTop = std::fabs(p.y() - box.top()) <= reach, nearBottom = std::fabs(p.y() - box.bottom()) <= reach;
  const bool withinX = p.x() >= box.left() - reach && p.x() <= box.right() + reach;
  const bool withinY = p.y() >= box.top() - reach && p.y() <= box.bottom() + reach;
  // The near tests look at one coordinate each, so a point far below the box can still be near its
  // left edge; this rules it out.
  if (!withinX || !withinY) return kNoGrip;
  // Corners are tested before the sides, so in a small box where their zones overlap the corner
  // wins.
  if (nearTop && nearLeft) return kTopLeft;
  if (nearTop && nearRight) return kTopRight;
  if (nearBottom && nearLeft) return kBottomLeft;
  if (nearBottom && nearRight) return kBottomRight;
  const bool midX = std::fabs(p.x() - box.center().x()) <= reach, midY = std::fabs(p.y() - box.center().y()) <= reach;
  if (nearTop && midX) return kTop;
  if (nearBottom && midX) return kBottom;
  if (nearLeft && midY) return kLeft;
  if (nearRight && midY) return kRight;
  return box.contains(p) ? kBody : kNoGrip;
}

// Works from the box at the press and the whole distance since then, so rounding doesn't build up
// over a drag and returning to the press gives the first box again.
QRectF HMTextToolCtrlr2::dragRect(const QRectF& start, Grip grip, QPointF d, bool shift, bool option) {
  const double x = start.x(), y = start.y(), w = start.width(), h = start.height();
  const double dx = d.x(), dy = d.y();
  // Changes to the left, top, width and height. An edge that moves needs both: dragging the left
  // edge by 10 adds 10 to x and takes 10 from the width, which keeps the right edge still.
  double cx = 0, cy = 0, cw = 0, ch = 0;
  if (grip == kBody) return QRectF(x + dx, y + dy, w, h);
  // A box without width or height has no ratio to keep, so it is resized freely even with Shift
  // held.
  if (!shift || !(w > 0) || !(h > 0)) {
    switch (grip) {
      case kTopLeft: cx = dx, cy = dy, cw = -dx, ch = -dy; break;
      case kTop: cy = dy, ch = -dy; break;
      case kTopRight: cy = dy, cw = dx, ch = -dy; break;
      case kLeft: cx = dx, cw = -dx; break;
      case kRight: cw = dx; break;
      case kBottomLeft: cx = dx, cw = -dx, ch = dy; break;
      case kBottom: ch = dy; break;
      case kBottomRight: cw = dx, ch = dy; break;
      default: return start;
    }
  } else {
    // Proportions kept: one value drives the grip, the other side follows by the ratio.
    const bool wide = w > h;
    // k is the short side over the long one, and v is what the long side gains. For a box of 200 x
    // 100, k is 0.5, and v = 20 gives 220 x 110.
    const double k = wide ? h / w : w / h;
    const double m = std::fabs(dx) > std::fabs(dy) ? dx : dy;
    auto along = [&](double v, double& dw, double& dh) {
      dw = wide ? v : v * k;
      dh = wide ? v * k : v;
    };
    double v = 0;
    switch (grip) {
      case kTopLeft:
        v = -m;
        along(v, cw, ch);
        cx = -cw, cy = -ch;
        break;
      case kTopRight:
        // This corner grows to the right and upwards, so the larger of the two movements counts
        // with dy's sign turned. The bottom left corner mirrors this with dx.
        v = std::fabs(dy) < std::fabs(dx) ? dx : -dy;
        along(v, cw, ch);
        cy = -ch;
        break;
      case kBottomLeft:
        v = std::fabs(dy) < std::fabs(dx) ? -dx : dy;
        along(v, cw, ch);
        cx = -cw;
        break;
      case kLeft:
        v = -dx;
        along(v, cw, ch);
        cx = -cw;
        break;
      case kTop:
        v = -dy;
        along(v, cw, ch);
        cy = -ch;
        break;
      case kRight:
        along(dx, cw, ch);
        break;
      case kBottom:
        along(dy, cw, ch);
        break;
      case kBottomRight:
        along(m, cw, ch);
        break;
      default:
        return start;
    }
  }
  if (option) {
    // About the centre: both sides grow alike.
    cx = -cw, cy = -ch;
    cw *= 2, ch *= 2;
  }
  double nw = w + cw, nh = h + ch, nx = x + cx, ny = y + cy;
  // No side below the smallest: the side held (the one not dragged) stays where it was.
  if (nw < kMinBoxSize) {
    // With option held the centre stays put. Otherwise a non-zero cx means the left edge was
    // dragged, so the place is worked out from the right edge; the height below works alike.
    if (option) nx = x + (w - kMinBoxSize) / 2;
    else if (cx != 0) nx = x + w - kMinBoxSize;
    nw = kMinBoxSize;
  }
  if (nh < kMinBoxSize) {
    if (option) ny = y + (h - kMinBoxSize) / 2;
    else if (cy != 0) ny = y + h - kMinBoxSize;
    nh = kMinBoxSize;
  }
  return QRectF(nx, ny, nw, nh);
}

double HMTextToolCtrlr2::viewScale() const {
  if (!fController) return 1.0;
  // Measured over 1000 canvas pixels: if they span 250 view points, the scale is 0.25.
  const QPointF a = fController->world100ToLocal(QPointF(0, 0)), b = fController->world100ToLocal(QPointF(1000, 0));
  const double scale = (b.x() - a.x()) / 1000.0;
  // Never zero or negative, so callers can divide by it.
  return scale > 0 ? scale : 1.0;
}

QRectF HMTextToolCtrlr2::boxOnView(const QRectF& at100) const {
  if (!fController || at100.isEmpty()) return QRectF();
  // Maps two opposite corners through the controller, so zoom and scrolling are both taken in. An
  // empty box stays empty, which draw and gripAt read as no box.
  return QRectF(fController->world100ToLocal(at100.topLeft()), fController->world100ToLocal(at100.bottomRight()));
}

void HMTextToolCtrlr2::placeEditor() {
  // Runs at the view's resizes and repaints, which keeps the editor on its box while the photo is
  // zoomed or scrolled.
  if (fMode == kEdit && fEdit) fEdit->place(viewScale(), boxOnView(boxAt100(fSelected)));
}

// ---- the mouse and keys ----

bool HMTextToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  // From here on, true keeps the event from the view and false lets the view handle it as usual.
  if (watched != fView.data() || !sessionActive()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Paint:
      placeEditor();
      return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // These keys act on a selected box. During typing they have to stay with the text.
      if (fMode != kMoveResize) return false;
      const int k = key->key();
      const bool ours = k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Delete ||
                        k == Qt::Key_Backspace || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up ||
                        k == Qt::Key_Down;
      // Shift makes larger nudges and the keypad flag may come with these keys, so both are
      // allowed; with Ctrl, Alt or Meta the key is left to others.
      const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
      if (!ours || others != Qt::NoModifier) return false;
      if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the key as an ordinary press instead of setting off
        // a shortcut on it, such as one for Delete.
        event->accept();
        return true;
      }
      return keyPress(k, key->modifiers());
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double-click in place of the second press, so both go the same way.
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      return mousePress(mouse->position(), mouse->button(), event->type() == QEvent::MouseButtonDblClick);
    }
    case QEvent::MouseMove:
      return mouseMove(static_cast<QMouseEvent*>(event)->position());
    case QEvent::MouseButtonRelease:
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
             mouseRelease(static_cast<QMouseEvent*>(event)->position());
    default:
      return false;
  }
}

bool HMTextToolCtrlr2::mousePress(QPointF local, Qt::MouseButton button, bool doubleClick) {
  if (!fController || !sessionActive()) return false;
  if (fDropper && fView) {
    // The colour shown under the pointer becomes the background's; typing goes on.
    if (button == Qt::LeftButton) {
      // Grabs the widget as it is drawn, so the colour is the one seen on the screen, whatever was
      // painted over the photo there.
      const QImage sample = fView->grab(QRect(local.toPoint(), QSize(1, 1))).toImage();
      // One press picks one colour. Presses of other buttons are swallowed and leave the dropper
      // on.
      fDropper = false;
      fView->setCursor(Qt::ArrowCursor);
      if (!sample.isNull()) {
        const QColor shown = sample.pixelColor(0, 0);
        setBackgroundColor(QColor(shown.red(), shown.green(), shown.blue()));
      }
      if (fMode == kEdit && fEdit) fEdit->setFocus(Qt::OtherFocusReason);
      emit stateChanged();
    }
    return true;
  }
  if (fView) fView->setFocus(Qt::MouseFocusReason);
  // A press on the photo beside the box being typed in ends the typing (the editor takes the
  // presses inside it itself).
  if (fMode == kEdit) {
    // This press does nothing more: it neither selects another box nor makes a new one.
    commitEditing();
    return true;
  }
  // A delayed deselect or opening is still waiting. Swallowing the press keeps a double-click's
  // second half from acting on its own.
  if (fDeferred) return true;
  const QPointF photo = fController->localToWorld100(local);
  const QString hit = areaAt(photo);
  if (button == Qt::RightButton) {
    if (hit.isEmpty() || !fMenu || !fView) return false;
    // The menu's actions run later, after popup has returned, and read the box from here.
    fMenuId = hit;
    const QList<QAction*> actions = fMenu->actions();
    if (actions.size() >= 4) {
      // The indexes follow the order in which makeMenu adds the actions: 2 is Bring Forward, 3 is
      // Send Backward.
      actions[2]->setEnabled(canMoveUp(hit));
      actions[3]->setEnabled(canMoveDown(hit));
    }
    fMenu->popup(fView->mapToGlobal(local.toPoint()));
    return true;
  }
  if (button != Qt::LeftButton) return false;
  // The selected box's grips first (they reach a little outside it).
  if (fMode == kMoveResize) {
    const Grip grip = gripAt(boxOnView(boxAt100(fSelected)), local);
    // An edge or corner grip wins even over another box lying there. The body counts only when no
    // other box is on top at that point, so that box can still be picked.
    if (grip != kNoGrip && (grip != kBody || hit == fSelected || hit.isEmpty())) {
      if (doubleClick) {
        startEditing(fSelected, local);
        return true;
      }
      fGrip = grip;
      fButtonDown = true;
      // mouseMove works out the whole drag from this point and box, so both stay fixed until the
      // release.
      fPressAt100 = photo;
      fPressBox = boxAt100(fSelected);
      // Marks a press on a box that was already selected; if no movement follows, mouseRelease
      // opens it for typing.
      fPressedId = fSelected;
      return true;
    }
  }
  if (!hit.isEmpty()) {
    if (doubleClick) {
      select(hit);
      startEditing(hit, local);
      return true;
    }
    select(hit);
    // The box just selected can be dragged with the same press.
    fGrip = kBody;
    fButtonDown = true;
    fPressAt100 = photo;
    fPressBox = boxAt100(hit);
    fPressedId.clear();  // a first click selects; the second one types
    return true;
  }
  if (fMode == kMoveResize) {
    // Beside the selected box: deselected a moment later (a double-click does not reselect).
    fDeferred = true;
    // With this as the timer's context, the call is dropped if the controller is destroyed first.
    QTimer::singleShot(kDeferMs, this, [this] {
      fDeferred = false;
      select(QString());
    });
    return true;
  }
  // On the photo in select mode: a new box there.
  if (!fController->pointInPhotoRect(local)) return false;
  // Presses beside the photo have gone to the view by now, so the point lies on it.
  addTextAreaAt(photo);
  return true;
}

bool HMTextToolCtrlr2::mouseMove(QPointF local) {
  if (!fController || !sessionActive() || fMode == kEdit) return false;
  // Any movement means the press is no longer a click that opens the box.
  fPressedId.clear();
  if (fButtonDown && fGrip != kNoGrip && fMode == kMoveResize) {
    const QPointF d = fController->localToWorld100(local) - fPressAt100;
    // Asks for the keys held right now, so pressing or letting go of Shift or Alt in mid-drag
    // takes effect at the next movement.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    moveSelectedTo(dragRect(fPressBox, fGrip, d, held & Qt::ShiftModifier, held & Qt::AltModifier));
    return true;
  }
  if (fMode != kMoveResize || !fView) return false;
  Qt::CursorShape shape = Qt::ArrowCursor;
  // The same test as in mousePress, so the cursor shows which grip of the selected box lies under
  // the pointer.
  switch (gripAt(boxOnView(boxAt100(fSelected)), local)) {
    case kBody: shape = Qt::SizeAllCursor; break;
    case kLeft:
    case kRight: shape = Qt::SizeHorCursor; break;
    case kTop:
    case kBottom: shape = Qt::SizeVerCursor; break;
    case kTopLeft:
    case kBottomRight: shape = Qt::SizeFDiagCursor; break;
    case kTopRight:
    case kBottomLeft: shape = Qt::SizeBDiagCursor; break;
    case kNoGrip: break;
  }
  fView->setCursor(shape);
  // The view still gets a plain movement; only a drag is kept from it.
  return false;
}

bool HMTextToolCtrlr2::mouseRelease(QPointF local) {
  if (!fButtonDown) return false;
  fButtonDown = false;
  const QString pressed = fPressedId;
  fPressedId.clear();
  // Read before finishMove, which clears the flag.
  const bool moved = fMoving;
  finishMove();
  // A click on the selected box without a move opens it for typing (after the double-click's
  // reach, so that a double-click does not open it twice).
  if (!moved && !pressed.isEmpty() && pressed == fSelected && fController &&
      areaAt(fController->localToWorld100(local)) == pressed) {
    // Makes mousePress swallow presses until the timer has run.
    fDeferred = true;
    QTimer::singleShot(kDeferMs, this, [this, pressed, local] {
      fDeferred = false;
      // The selection or mode may have changed during the wait, for example by a key, so both are
      // checked again.
      if (fMode == kMoveResize && fSelected == pressed) startEditing(pressed, local);
    });
  }
  return true;
}

bool HMTextToolCtrlr2::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (fMode != kMoveResize) return false;
  // One screen pixel at any zoom: at a scale of 0.25 a nudge is 4 canvas pixels, and 40 with
  // Shift.
  const double step = (modifiers & Qt::ShiftModifier ? kTextNudgeShift : 1.0) / viewScale();
  switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Deselecting also records the nudges made so far, through select.
      select(QString());
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      deleteSelected();
      return true;
    case Qt::Key_Left:
      nudge(QPointF(-step, 0));
      return true;
    case Qt::Key_Right:
      nudge(QPointF(step, 0));
      return true;
    case Qt::Key_Up:
      nudge(QPointF(0, -step));
      return true;
    case Qt::Key_Down:
      nudge(QPointF(0, step));
      return true;
    default:
      return false;
  }
}

// The actions look up fMenuId when they are chosen, so one menu serves every box. Keep their
// order, as mousePress finds two of them by index.
void HMTextToolCtrlr2::makeMenu() {
  fMenu = std::make_unique<QMenu>();
  fMenu->setObjectName(QStringLiteral("textBoxMenu"));
  fMenu->addAction(TextTr("Delete"), this, [this] { deleteArea(fMenuId); });
  fMenu->addAction(TextTr("Duplicate"), this, [this] { duplicate(fMenuId); });
  fMenu->addAction(TextTr("Bring Forward"), this, [this] { moveUp(fMenuId); });
  fMenu->addAction(TextTr("Send Backward"), this, [this] { moveDown(fMenuId); });
}

// ---- drawing and traces ----

void HMTextToolCtrlr2::draw(QPainter& painter) const {
  if (!sessionActive() || !fController) return;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // Every box faintly, so that boxes without visible text can be found; the selected one with its grips.
  for (const auto& area : areas()) {
    const QRectF box = boxOnView(boxAt100(area.uniqueTextAreaId()));
    // The selected box is left out here and drawn last, so its outline and grips lie above the
    // others.
    if (box.isEmpty() || area.uniqueTextAreaId() == fSelected) continue;
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1, Qt::DashLine));
    painter.drawRect(box);
  }
  const QRectF box = boxOnView(boxAt100(fSelected));
  if (!box.isEmpty() && (fMode == kMoveResize || fMode == kEdit)) {
    // A wide dark line under a thin light one keeps the outline visible on bright and dark photos
    // alike.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
    painter.drawRect(box);
    painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
    painter.drawRect(box);
    if (fMode == kMoveResize) {
      // The corners and the middles of the sides, the same eight places where gripAt looks for a
      // grip.
      const QPointF places[] = {box.topLeft(),    box.topRight(),  box.bottomLeft(),
                                box.bottomRight(), QPointF(box.center().x(), box.top()),
                                QPointF(box.center().x(), box.bottom()), QPointF(box.left(), box.center().y()),
                                QPointF(box.right(), box.center().y())};
      painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
      painter.setBrush(QColor(255, 255, 255, 235));
      for (const QPointF& p : places)
        painter.drawRect(QRectF(p.x() - kTextGripHalf, p.y() - kTextGripHalf, 2 * kTextGripHalf, 2 * kTextGripHalf));
    }
  }
  painter.restore();
}

void HMTextToolCtrlr2::trace(const char* what) const {
  // Checked first, so the copy of the areas and the text below cost nothing when tracing is off.
  if (!HMUtils::startupTraceEnabled()) return;
  // The mode, the number of areas, and the selected box at 100 % and on the screen.
  const QRectF at100 = boxAt100(fSelected);
  QString line = QStringLiteral("edit: text %1 mode %2 areas %3 box %4 %5 %6 %7")
                     .arg(QLatin1String(what))
                     .arg(int(fMode))
                     .arg(areas().size())
                     .arg(at100.x())
                     .arg(at100.y())
                     .arg(at100.width())
                     .arg(at100.height());
  // The position on the screen is added only with a view and a box to place; without a selection
  // the line ends with zeros for the box.
  if (fView && fController && !at100.isEmpty()) {
    const QRectF onView = boxOnView(at100);
    const QPoint a = fView->mapToGlobal(onView.topLeft().toPoint());
    line += QStringLiteral(" screen %1 %2 %3 %4").arg(a.x()).arg(a.y()).arg(qRound(onView.width())).arg(qRound(onView.height()));
  }
  HMUtils::extraLoggingForStartupCrash(line);
}
