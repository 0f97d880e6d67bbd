// The resize module's pane column: the six panes in the order of the resize group (Document
// Size, Algorithm, Sharpening, Film Grain, Tiling, Gallery Wrap), each in its titled frame opened
// or closed as the person left it, bound to the bundles of the photo shown and shown again after
// every step, undo and redo.
#pragma once

#include <QList>
#include <QScrollArea>

class GDController;
class GDPaneAlgorithm;
class GDPaneFilmGrain;
class GDPaneGalleryWrap;
class GDPaneSharpening;
class GDPaneTiling;
class QVCoreStackPane;
class ZarvoPane;
class ZarvoPanes;

class GDSubView : public QScrollArea {
  Q_OBJECT

 public:
  // documentSize: the Document Size pane, which the column frames first.
  GDSubView(GDController* controller, QWidget* documentSize, QWidget* parent = nullptr);
  ~GDSubView() override;

  GDPaneAlgorithm* algorithmPane() const { return fAlgorithm; }
  GDPaneSharpening* sharpeningPane() const { return fSharpening; }
  GDPaneFilmGrain* filmGrainPane() const { return fFilmGrain; }
  GDPaneTiling* tilingPane() const { return fTiling; }
  GDPaneGalleryWrap* galleryWrapPane() const { return fWrap; }
  // The frames in column order.
  const QList<ZarvoPane*>& frames() const { return fFrames; }
  // The stack panes bound to the photo's bundles again (a photo opened).
  void bind();
  // The panes' controls shown from their bundles.
  void reload();
  // An image editor hosts the module: the sharpening and grain panes cut down.
  void configureForPhotoshop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls in a frame, open as the setting under name says (open when it was never set).
  ZarvoPane* frame(QWidget* controls, const char* name, bool open);
  static QString expandedKey(const char* name);
  void scheduleTrace();
  // "resize: pane TITLE X Y W H on|off" and "resize: field NAME X Y W H" (test tooling).
  void trace();

  GDController* fController;
  ZarvoPanes* fColumn = nullptr;
  QList<ZarvoPane*> fFrames;
  QList<QVCoreStackPane*> fStackPanes;
  GDPaneAlgorithm* fAlgorithm = nullptr;
  GDPaneSharpening* fSharpening = nullptr;
  GDPaneFilmGrain* fFilmGrain = nullptr;
  GDPaneTiling* fTiling = nullptr;
  GDPaneGalleryWrap* fWrap = nullptr;
  bool fBound = false;
  bool fTracePending = false;
};
