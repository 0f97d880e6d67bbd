// The text tool: while it is current a click on the photo opens a text box there to type in, a
// click on a box selects it (its frame and grips shown) to move, resize, nudge, duplicate,
// reorder or delete it, its bar sets the font, size, colour, opacity, background and spacing;
// each change is one step of the module's history, and the boxes live in the document's text.
#pragma once

#include <QObject>
#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CBaseCore.h"
#include "PCStackCmdTextAreas.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVTextToolUiProperties.h"

class HMTextToolEdit;
class KTZUndoStack;
class PCTextToolOptionsBar;
class QMenu;
class QPainter;
class QTextCharFormat;
class QTextBlockFormat;
class QVCoreStackDocCtrlr;
class QVCoreViewController;
class QVCoreViewOverlayTool;
class ZarvoToolOptionsBar;

class HMTextToolCtrlr2 : public QObject {
  Q_OBJECT

 public:
  static const char* const kLayerName;
  enum Mode { kOff = 1, kSelect = 2, kMoveResize = 3, kEdit = 4 };
  // What a press on the selected box takes.
  enum Grip { kNoGrip, kBody, kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };
  // The smallest side of a box, pixels at 100 %; how near (view points) a press must be to a grip.
  static constexpr double kMinBoxSize = 32.0;
  static constexpr double kGripReach = 6.0;
  // A press beside the selected box deselects it after this long; a second click on it opens it
  // for typing after this long (a double-click in between does not also deselect).
  static constexpr int kDeferMs = 250;
  // A duplicate lies this many pixels at 100 % right of and below its source.
  static constexpr double kDuplicateOffset = 20.0;

  HMTextToolCtrlr2();
  ~HMTextToolCtrlr2() override;

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller);
  // A session on a document: its text areas, each change pushed on the history (none: the
  // changes are made without steps, said once in the log). 0; 1026 without a document.
  int begin(QVCoreStackDocCtrlr* doc, KTZUndoStack* history);
  // Typing committed, a pending move recorded, the session over.
  void end();
  bool sessionActive() const { return fDoc != nullptr; }
  QVCoreStackDocCtrlr* document() const { return fDoc; }
  Mode mode() const { return fMode; }
  QString selectedId() const { return fSelected; }
  // The document's areas (none without a session).
  std::vector<QVCoreStackSettingsForTextElement> areas() const;
  // The canvas at 100 % the boxes are fractions of.
  QSizeF canvasSize() const;
  // An area's box in pixels at 100 % (empty for an id that is none).
  QRectF boxAt100(const QString& id) const;
  // The top-most area whose box holds a point at 100 % (edges inclusive); empty for none.
  QString areaAt(QPointF photo) const;

  // ---- whole areas (each one step) ----
  // A new area whose top left lies at a point at 100 % ("Text Added" when typing ends with text;
  // an empty box at commit is removed with no step), opened for typing with its "Text" selected.
  void addTextAreaAt(QPointF photo);
  // The same with the top left at the middle of the photo's part in view (the bar's Add).
  void addTextAreaInView();
  // Selects an area (move/resize mode); empty: none (select mode).
  void select(const QString& id);
  // Opens an area for typing; the caret at a view point (none: the whole text selected).
  void startEditing(const QString& id, std::optional<QPointF> caretOnView = std::nullopt);
  // Typing ended: the typed text stored as one step ("Text Added" for a new box, else "Text
  // Edited"; none when nothing changed), back to select mode.
  void commitEditing();
  void deleteSelected();
  void deleteArea(const QString& id);
  void duplicate(const QString& id);
  bool canMoveUp(const QString& id) const;
  bool canMoveDown(const QString& id) const;
  void moveUp(const QString& id);
  void moveDown(const QString& id);
  // The selected box moved by an offset (pixels at 100 %); nudges in a row are one "Text Move".
  void nudge(QPointF by);
  // The selected box's frame during a drag (pixels at 100 %): shown at once, one "Text Move"
  // step at finishMove.
  void moveSelectedTo(const QRectF& box);
  void finishMove();

  // ---- the bar's properties: the selection while typing (the whole box when nothing is
  // selected), the whole box in move/resize mode (one "Text Edited" step each); every value
  // becomes the default of new boxes ----
  bool canEditProperties() const { return fMode == kMoveResize || fMode == kEdit; }
  bool canAddArea() const { return fMode == kSelect || fMode == kMoveResize; }
  bool canDeleteArea() const { return fMode == kMoveResize && !fSelected.isEmpty(); }
  void setTextFamily(const QString& family);
  void setTextSize(double points);
  void setTextColor(const QColor& color);
  void setTextBold(bool on);
  void setTextItalics(bool on);
  void setTextUnderline(bool on);
  // 1 left, 2 centre, 3 right, 4 justified (others: left).
  void setTextAlign(int alignment);
  void setTextOpacity(int percent);
  void setBackgroundFill(bool on);
  void setBackgroundColor(const QColor& color);
  void setBackgroundOpacity(int percent);
  void setLineSpacing(double spacing);
  // The background colour's dropper: while on, the next press on the preview takes the colour
  // shown there as the selected box's background colour (typing goes on), then it is off.
  void setBackgroundDropper(bool on);
  bool backgroundDropper() const { return fDropper; }
  void setCharacterSpacing(int pixels);
  // What the bar shows: the selected box's formats (its first character's) and its own values,
  // else the defaults of new boxes.
  _QVTextToolUiProperties currentProperties() const;
  static _QVTextToolUiProperties defaultProperties();
  // A new box's HTML: "Text" in the properties' font, size, colour, styles and alignment.
  static QString defaultHtml(const _QVTextToolUiProperties& properties);
  // HTML with a format merged into every character and, when given, a block format into every
  // paragraph.
  static QString reformatHtml(const QString& html, const QTextCharFormat& chars, const QTextBlockFormat* blocks);
  static int alignmentCode(Qt::Alignment alignment);
  static Qt::Alignment qtAlignment(int code);

  // ---- geometry ----
  // The grip of a box (view points) under a view point.
  static Grip gripAt(const QRectF& box, QPointF local, double reach = kGripReach);
  // A box (pixels at 100 %) dragged by a grip through an offset: Shift keeps the proportions of
  // the resize grips, Option resizes about the centre; no side below kMinBoxSize. A body drag
  // moves the box with or without Option.
  static QRectF dragRect(const QRectF& start, Grip grip, QPointF offset, bool shift, bool option);

  ZarvoToolOptionsBar* optionsBar() const;
  HMTextToolEdit* editor() const;
  QMenu* contextMenu() const { return fMenu.get(); }
  // The mouse and keys on the preview (view points); true where the tool took the event.
  bool mousePress(QPointF local, Qt::MouseButton button, bool doubleClick);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  bool keyPress(int key, Qt::KeyboardModifiers modifiers);

 signals:
  // The mode, the selection or a value the bar shows changed.
  void stateChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QVCoreStackSettingsForTextElement>::iterator find(std::vector<QVCoreStackSettingsForTextElement>& all,
                                                                const QString& id) const;
  const QVCoreStackSettingsForTextElement* element(const QString& id) const;
  // The document's areas replaced for the screen only (no step).
  void showLive(std::vector<QVCoreStackSettingsForTextElement> areas);
  // One step from the state before (the pending one when a gesture began, else the document's)
  // to after; none when they are the same.
  void record(PCStackCmdTextAreas::Change change, std::vector<QVCoreStackSettingsForTextElement> after);
  // A change of the selected box's element as one step (move/resize mode) or, while typing, of
  // the element being typed in.
  void changeElement(const std::function<void(QVCoreStackSettingsForTextElement&)>& change);
  // The area and the one directly above (up) or below it exchange their places; one step.
  void reorder(const QString& id, bool up);
  void changeFormat(const QTextCharFormat& chars, const QTextBlockFormat* blocks);
  void storeDefault(const std::function<void(_QVTextToolUiProperties&)>& change);
  void setMode(Mode mode);
  void followHistory();
  QRectF boxOnView(const QRectF& at100) const;
  double viewScale() const;
  void placeEditor();
  void draw(QPainter& painter) const;
  void trace(const char* what) const;
  void makeMenu();

  QVCoreStackDocCtrlr* fDoc = nullptr;
  QPointer<KTZUndoStack> fHistory;
  QVRef<QVCoreViewOverlayTool> fLayer;
  QPointer<QVCoreViewController> fController;
  QPointer<QWidget> fView;
  QPointer<HMTextToolEdit> fEdit;
  QPointer<PCTextToolOptionsBar> fBar;
  std::unique_ptr<QMenu> fMenu;
  QString fMenuId;
  Mode fMode = kOff;
  QString fSelected;
  bool fNewArea = false;
  // The areas before a gesture (typing, a drag, nudges) whose step is still to come.
  std::optional<std::vector<QVCoreStackSettingsForTextElement>> fBefore;
  bool fMoving = false;
  // The drag: its grip, start at 100 % and box then.
  Grip fGrip = kNoGrip;
  bool fButtonDown = false;
  QPointF fPressAt100;
  QRectF fPressBox;
  QString fPressedId;
  bool fDeferred = false;
  bool fDropper = false;
};
