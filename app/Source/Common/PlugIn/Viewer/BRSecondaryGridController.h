// The second display's thumbnail grid: the main grid's scene in cells of its own, over the main
// grid's thumbnail cache and shared selection; it never opens containers itself.
#pragma once

#include <QList>

#include "BRGridControllerBase.h"
#include "ZarvoBrowserOpenParams.h"

class BRGridController;
class BRSecondaryWindowController;

class BRSecondaryGridController : public BRGridControllerBase {
  Q_OBJECT

 public:
  BRSecondaryGridController(BRSecondaryWindowController* window, IBRController* controller, BRGridController* mainGrid,
                            int columns, ZarvoGraphicsView* view, BRModelAdaptor* model, QObject* parent = nullptr);
  ~BRSecondaryGridController() override;

  BRGridController* mainGrid() const { return mMainGrid; }

  void setNumColumns(int n) override;
  int openContainer(const ZarvoBrowserOpenParams_t& params);
  void activate() override;
  void deactivate() override;
  void updatePositions(bool resized) override;
  void setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) override;
  void setCacheSize() override;
  QVExploreResultView* resultView() const override;
  QVExploreKey browseLocation() override;
  void changeSort(const QVExploreSortParams& params, bool store) override;
  bool photoHasGroupedRawPlusJpg(const QVExploreKey& key) override;
  bool photoHasStelvoSettings(const QVExploreKey& key) override;
  QList<QVExploreKey> groupedJpgKeysForRawKeys(const QList<QVExploreKey>& keys) override;
  // The shared selection changed (in either grid): the window follows, the cells redraw.
  void onSharedSelectionChanged();

 signals:
  // The scene shown now holds count items.
  void itemsInitialized(int count);
  // The column count changed (maximum -1: the full range).
  void updateNumColsSignal(int columns, int maximum);
  void doubleClickPreviewSignal(const QVExploreKey& key);

 private:
  BRSecondaryWindowController* mWindow = nullptr;
  BRGridController* mMainGrid = nullptr;
  bool mListening = false;
  bool mRelaying = false;
};
