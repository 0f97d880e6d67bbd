// Placeholder of the application filmstrip's leader until the filmstrip is built: it keeps the
// result the grid shows and whether videos are shown; there is no filmstrip to reload.
#pragma once

#include <atomic>

#include "CBaseCore.h"
#include "IFilmstripFollower.h"
#include "QVExploreResultView.h"

class BRGridController;
class BRModelAdaptor;
class IBRController;

class BRFilmstripLeader : public CBaseCore {
 public:
  BRFilmstripLeader(IBRController*, BRModelAdaptor*, BRGridController*) {}
  void setShowVideos(bool show) { fShowVideos = show; }
  bool showVideos() const { return fShowVideos; }
  void setDatasetView(QVExploreResultView* view) {
    if (view) view->AddRef();
    if (fView) fView->Release();
    fView = view;
  }
  QVExploreResultView* datasetView() const { return fView; }
  void reloadFilmstrip() {}
  // The filmstrip attached to the leader (null: none is attached); read from the preview
  // service's threads too.
  IFilmstripFollower* follower() const { return fFollower.load(); }
  void setFollower(IFilmstripFollower* follower) { fFollower.store(follower); }

 protected:
  ~BRFilmstripLeader() override {
    if (fView) fView->Release();
  }

 private:
  bool fShowVideos = false;
  QVExploreResultView* fView = nullptr;
  std::atomic<IFilmstripFollower*> fFollower{nullptr};
};
