// The portrait persona's share of the edit view: a fixed column with one portrait pane per face
// in the edit, under the faces toolbar (the add-face button, then a button per face: checked while
// the face is in the edit, unchecked while it waits in the portrait group's list of found faces).
#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "PCSubView.h"
#include "QVCoreStackListener.h"
#include "ZarvoHToolbar.h"
#include "ZarvoScrollArea.h"
#include "ZarvoToolButton.h"

class KTZUndoStack;
class QVCoreStackCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreStackGroupPortrait;
struct _QVRectF;

class WYSubView : public PCSubView, public QVCoreStackListener {
 public:
  WYSubView();

  int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) override;
  // One pane per face bundle of the portrait group, each with a checked button, then an unchecked
  // button per waiting face.
  int createPanels(bool open) override;
  int destroyPanels() override;
  int createPane(QVCoreStackBundle* bundle, int index, bool open) override;
  bool isPortrait() const override { return true; }
  bool isOverallSettingsSelectable() const override { return false; }
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  // The faces toolbar in place of the pane's own controls.
  _QVCoreStackPaneOverallSettingsParams overallSettingsParams(QVCoreStackPaneCtrlr* panes) override;

  // The stack's messages: buttons follow faces entering and leaving the edit, and the target.
  void stackModelDidChange(QVCoreStackChangeMsg* message) override;
  void aboutToChangeTargetBundle(QVCoreStackBundle* bundle) override;
  void didChangeTargetBundle(QVCoreStackBundle* bundle) override;
  void docModelDidChange(QVCoreStackChangeMsg* message) override;

  // The faces toolbar.
  void setupFacesToolbarUI(QWidget* parent);
  void setupAddFaceButtonUI(ZarvoHToolbar* toolbar);
  void addBundleToFacesToolbar(QVCoreStackBundle* bundle, int position);
  void removeBundleFromFacesToolbar(QVCoreStackBundle* bundle);
  void updateButtonCheckState(QVCoreStackBundle* bundle, bool checked);
  void updateButtonTargetState(QVCoreStackBundle* bundle, bool targeted);
  // The first search for faces: when the found-face list was empty and is not after it, a button
  // per face, and the first face into the edit when the column has no pane. 0 or the search's code.
  int initializeFacesToolbarIfNecessary();
  int initializeShownTabIfNecessary(IQVModuleCtrlr* controller) override {
    (void)controller;
    return initializeFacesToolbarIfNecessary();
  }

  // The user's actions on a face button.
  void onFaceButtonClicked(ZarvoToolButton* button, bool checked);
  // "Delete Face": one undo step; the face leaves the edit (when in it) and the toolbar.
  void deleteFace(ZarvoToolButton* button);
  void onFaceButtonContextMenu(const QPoint& position, ZarvoToolButton* button);
  // Starts an add-face session: a new face bundle waits for the face tool's rectangle (one undo
  // step "Change %1 - Add Face" when it comes); the session ends with the tool.
  void onAddFaceButtonClicked();
  // The face tool marked the session's face (its rectangle in photo pixels at 100 %).
  void onFaceMarked(const _QVRectF& rect);
  // The session is over: the tool cleared, a face never placed let go.
  void endFaceSession();
  bool faceSessionRunning() const { return fFaceSession != nullptr; }
  // A face's picture for its button: its rectangle of a small copy of the photo (null: none).
  QImage faceThumbnail(QVCoreStackBundle* bundle);

  // The face buttons in toolbar order (the add-face button left out), and each one's face.
  QList<ZarvoToolButton*> faceButtons() const;
  QVCoreStackBundle* faceOfButton(ZarvoToolButton* button) const { return fFaceButtons.value(button, nullptr); }
  ZarvoToolButton* buttonOfFace(QVCoreStackBundle* bundle) const;
  ZarvoToolButton* addFaceButton() const { return fAddFaceButton; }
  ZarvoScrollArea* facesScrollArea() const { return fFacesScrollArea; }
  QVCoreStackGroupPortrait* portraitGroup() const;
  bool panelsCreated() const { return fPanelsCreated; }

 protected:
  ~WYSubView() override;

 private:
  void insertPane(QVCoreStackBundle* bundle);
  void removePane(QVCoreStackBundle* bundle);
  void listenTo(QVCoreStackCtrlr* stack);
  void setFaceIcon(ZarvoToolButton* button, QVCoreStackBundle* bundle);
  KTZUndoStack* undoStack() const;

  QPointer<ZarvoScrollArea> fFacesScrollArea;
  QPointer<ZarvoToolButton> fAddFaceButton;
  QPointer<ZarvoHToolbar> fFacesToolbar;
  QMap<ZarvoToolButton*, QVCoreStackBundle*> fFaceButtons;  // one reference on each bundle
  QVCoreStackCtrlr* fListened = nullptr;                    // one reference while listening
  QVCoreStackDocCtrlr* fListenedDoc = nullptr;              // its document, one reference
  bool fGroupWasPreset = false;
  QString fPlainFaceStyle;
  QString fTargetedFaceStyle;
  // The add-face session: its context (a child of the tool controller; deleting it cuts the two
  // connections), the new face (its creation reference) and the first-face connection.
  QPointer<QObject> fFaceSession;
  QVCoreStackBundle* fSessionFace = nullptr;
  QMetaObject::Connection fFaceAddedConnection;
  // The small copy of the photo the face pictures are cut from, and the size of the photo at
  // 100 % it stands for.
  QImage fFacesPicture;
  QSizeF fFacesPictureOf;
};
