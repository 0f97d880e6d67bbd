// The preset browser's pictures in the edit module: each listed preset applied to its own copy of
// the open photo on the main thread, the copies rendered small on the style renderer's workers,
// and each picture handed to the browser's model as it comes.
#pragma once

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

  // The pictures of every preset the grid lists, made anew over the document's layer (borrowed:
  // read here only); pictures of an earlier request still to come are dropped. Without a document
  // or a preset, no picture is made and the old ones stay. Answers the renderer's generation.
  int render(PCStackDocCtrlr* doc, int layerIndex);
  // Drops what is waiting and every picture given (the document closed).
  void clear();
  // The presets of the last request, in its order.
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
};
