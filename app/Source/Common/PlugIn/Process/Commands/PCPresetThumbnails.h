// The preset browser's pictures in the edit module: each listed preset applied to its own copy of
// the open photo on the main thread, the copies whose settings differ from those their picture
// shows rendered small on the style renderer's workers, each picture handed to the browser's model
// as it comes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class PCStackDocCtrlr;
class QVNDModelAdapter;
class TWStylePreviewRenderer;
class ZarvoBrowserController;

class PCPresetThumbnails : public QObject {
  Q_OBJECT

 public:
  // The browser's model and grid are borrowed (either may go first); threads as the renderer's.
  PCPresetThumbnails(QVNDModelAdapter* model, ZarvoBrowserController* grid, QObject* parent = nullptr, int threads = 0);
  ~PCPresetThumbnails() override;

  // The pictures of the presets the grid lists, over the document's layer (borrowed: read here
  // only): only those whose preset applied to the photo now shows otherwise than their picture
  // (PCStackPictureSettings: the settings, the canvas and the layers as a render takes them; a
  // preset that sets what changed keeps its picture), every one for another document or
  // layer, or when forced; pictures of an earlier request still to come are dropped (asked again
  // here). Without a document or a preset, no picture is made and the old ones stay. Answers the
  // renderer's generation.
  int render(PCStackDocCtrlr* doc, int layerIndex, bool force = false);
  // Drops what is waiting and every picture given (the document closed).
  void clear();
  // The presets of the last request (those rendered again), in its order.
  const QStringList& presets() const { return fPresets; }
  TWStylePreviewRenderer* renderer() const { return fRenderer; }
  // The pictures' longer side.
  static constexpr int kPictureSide = 160;

 signals:
  // Every picture of a request has been handed to the model.
  void picturesDone(int generation);

 private:
  void pictureReady(int generation, int index, const QImage& picture, bool rendered);
  void traceCells();

  QPointer<QVNDModelAdapter> fModel;
  QPointer<ZarvoBrowserController> fGrid;
  TWStylePreviewRenderer* fRenderer;  // owned (a child)
  QStringList fPresets;
  // The settings each delivered picture shows (the preset applied to the photo, or the photo's own
  // where the preset could not be applied), and those of the pictures asked for; the document and
  // layer they were made over.
  QHash<QString, QByteArray> fShown;
  QHash<QString, QByteArray> fAsked;
  const PCStackDocCtrlr* fShownDoc = nullptr;
  QString fShownDocID;
  int fShownLayer = -1;
};
