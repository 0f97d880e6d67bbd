// Shared pieces of the browser kit's tests: a model that counts every call with its thread and
// whether a cell was being painted, scenes of generated keys, and a shown grid.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <memory>
#include <vector>

#include "ZarvoBrowserController.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModel.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoGraphicsView.h"

namespace browserkittest {

struct ModelCall {
  QString name;
  QThread* thread;
  bool painting;
};

// Answers a picture for every valid key (a colour from the key) and a label; records each call.
class CountingModel : public ZarvoBrowserModel {
 public:
  ZarvoBrowserController* controller = nullptr;
  bool answerPictures = true;

  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext*, const QSize& size, bool) override {
    record(QStringLiteral("imageForItem"));
    if (!answerPictures || size.isEmpty()) return {};
    QImage image(QSize(64, 48), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(static_cast<int>(key.identifier() * 37 % 360), 160, 200));
    return image;
  }
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType) override {
    record(QStringLiteral("labelForItem"));
    return QStringLiteral("item %1").arg(key.identifier());
  }
  bool isContainer(const QVExploreKey& key) override {
    record(QStringLiteral("isContainer"));
    return key.identifier() == 1;
  }
  QVExploreKey getObjectIDByPath(const QVQtPath& path) override {
    record(QStringLiteral("getObjectIDByPath"));
    bool ok = false;
    const qint64 id = path.baseName().toLongLong(&ok);
    return ok ? QVExploreKey(QVExploreKey::kOriginCatalogue, id) : QVExploreKey();
  }

  std::vector<ModelCall> calls() const {
    QMutexLocker locker(&fLock);
    return fCalls;
  }
  int count(const QString& name) const {
    QMutexLocker locker(&fLock);
    int n = 0;
    for (const ModelCall& call : fCalls) n += call.name == name ? 1 : 0;
    return n;
  }
  void reset() {
    QMutexLocker locker(&fLock);
    fCalls.clear();
  }

 private:
  void record(const QString& name) {
    const bool painting = controller && controller->isPaintingCell();
    QMutexLocker locker(&fLock);
    fCalls.push_back({name, QThread::currentThread(), painting});
  }
  mutable QMutex fLock;
  std::vector<ModelCall> fCalls;
};

inline QVExploreKey KeyOf(int index) { return QVExploreKey(QVExploreKey::kOriginCatalogue, index + 1); }

// A scene of n file items whose keys are 1 … n (the caller gets one reference).
inline ZarvoBrowserControllerScene* MakeScene(int n) {
  auto* scene = new ZarvoBrowserControllerScene();
  for (int i = 0; i < n; ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(KeyOf(i));
    scene->push_back(item);
    item->Release();
  }
  return scene;
}

// A shown grid of a given viewport size over a counting model.
struct Grid {
  std::unique_ptr<ZarvoGraphicsView> view;
  std::unique_ptr<CountingModel> model;
  ZarvoBrowserController* controller = nullptr;

  Grid(const QSize& viewport, const QSize& cell, bool oneRow = false) {
    view = std::make_unique<ZarvoGraphicsView>();
    model = std::make_unique<CountingModel>();
    controller = new ZarvoBrowserController(ZarvoBrowserController::kGraphicsViewMode, 0, view.get(), model.get(),
                                            nullptr, oneRow);
    model->controller = controller;
    controller->setCellSize(cell);
    view->resize(viewport);
    view->show();
    QApplication::processEvents();
  }
  ~Grid() {
    controller->Release();
    view.reset();
  }
  void setKeys(int n, bool resetScroll = true) {
    ZarvoBrowserControllerScene* scene = MakeScene(n);
    controller->setScene(scene, resetScroll);
    scene->Release();
    settle();
  }
  // Lets the coalesced position updates and paints run.
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

}  // namespace browserkittest
