// The effects style preview beside the filters browser: one content record per effect filter of
// the edition, filled into the browser's preview requests, and the style pictures rendered for it.
#pragma once

#include <QHash>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "TWStylePreviewRenderer.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoFilterStylePreview.h"

class QVNDStylesModelAdapter;
class ZarvoBrowserController;

class TWStylePreviewCtrlr : public QObject {
  Q_OBJECT

 public:
  // What is known of one effect filter: from the filter registry's facts of its kind.
  struct FilterContent {
    QString classID;
    QString displayName;
    QString browserName;  // the name the filters browser lists it under
    QString infoText;
    QString detailsText;
    QStringList keywords;
  };

  // The preview is made as the browser's child; minimumHeight is handed to it. The filter list
  // is the edition's (HMHostConfig::effectsFilterList()).
  TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight);
  // The same with a filter list of the caller's.
  TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight, const QStringList& filterList);
  ~TWStylePreviewCtrlr() override;

  // The main window's preview: null without a window, or before the window's browsers are made.
  // The window sets the question for its life (empty: none).
  static void setMainWindowQuery(std::function<TWStylePreviewCtrlr*()> query);
  static TWStylePreviewCtrlr* ofMainWindow();

  // One record per listed class that the registry knows in the effects group; a class listed
  // twice keeps its first record.
  void initializePreviewData();

  // The browser's grid and its model (both borrowed, outliving the controller): one cell per
  // browser name of the records, in filter-list order, each showing its filter's default style of
  // the source; a click on a cell asks the browser for its preview while the preview is switched
  // on, and the preview closes when the switch goes off or the cell is let go; a double click on
  // a filter's cell opens its category.
  void attachStyles(QVNDStylesModelAdapter* model, ZarvoBrowserController* grid);
  // The browser shows one filter's category (its styles' cells) or, for an empty or unknown
  // name, every filter (PCController::showFilterCategory and showFilterCategories).
  void showCategory(const QString& browserName);
  // The small copy of the open photo the style pictures are made from (none: empty cells); the
  // grid's pictures are made anew from it.
  void setSourceImage(const QImage& image);
  const QImage& sourceImage() const { return fSource; }
  // How a style's picture is made (TWStylePreviewRenderer::RenderFn), for the preview and the grid.
  void setRenderFn(const TWStylePreviewRenderer::RenderFn& fn);

  const QStringList& filterList() const { return fFilterList; }
  const QMap<QString, FilterContent>& contents() const { return fContents; }
  ZarvoFilterBrowser* browser() const { return fBrowser.data(); }
  ZarvoFilterStylePreview* preview() const { return fPreview.data(); }
  TWStylePreviewRenderer* renderer() const { return fRenderer; }
  TWStylePreviewRenderer* gridRenderer() const { return fGridRenderer; }
  int minimumHeight() const { return fMinimumHeight; }
  int initCount() const { return fInitCount; }

 public slots:
  // The browser's request: the first record (in class-id order) listed under the options' name
  // fills them, else "Undefined" texts and the class id "undefined"; the preview is shown and
  // its style pictures asked for.
  void getOptionsFromBundle(ZarvoFilterStylePreview::Options& options);

 private:
  void connectBrowser();
  void pictureReady(int generation, int index, const QImage& picture, bool rendered);
  void gridPictureReady(int generation, int index, const QImage& picture, bool rendered);
  void gridSelectionChanged();
  void renderGrid();
  void traceCells();
  void categoryChanged(const QVExploreKey& key);

  QPointer<ZarvoFilterStylePreview> fPreview;
  QPointer<ZarvoFilterBrowser> fBrowser;
  QMap<QString, FilterContent> fContents;
  QStringList fFilterList;
  int fMinimumHeight;
  int fInitCount = 0;
  TWStylePreviewRenderer* fRenderer;      // owned (a child)
  TWStylePreviewRenderer* fGridRenderer;  // owned (a child): the grid's cells, one style each
  TWStylePreviewRenderer::RenderFn fRenderFn;
  QPointer<QVNDStylesModelAdapter> fStyles;
  QPointer<ZarvoBrowserController> fGrid;
  QStringList fGridClassIDs;         // the class id of each cell's filter
  QHash<int, QString> fTracedCells;  // the trace's last line of each cell
  QImage fSource;
};
