// The filters browser's model over the effects styles, for one module of one edition: at the top one
// cell per effect filter (a category), named as the browser lists it, and inside a category one
// cell per style of its filter; each shows the picture its owner made of the open photo.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "QVNDModelAdapter.h"

class IQVHostConfig;
class ZarvoBrowserControllerScene;

class QVNDStylesModelAdapter : public QVNDModelAdapter {
  Q_OBJECT

 public:
  // One filter of the browser: the name it is listed under and the styles it offers, in order.
  struct Filter {
    QString name;
    QStringList styles;
  };

  explicit QVNDStylesModelAdapter(QObject* parent = nullptr);
  ~QVNDStylesModelAdapter() override;

  // The edition's configuration (borrowed) and the module whose styles are shown.
  void setHostConfig(IQVHostConfig* config) { fHostConfig = config; }
  IQVHostConfig* hostConfig() const { return fHostConfig; }
  void setPluginID(const QString& id) { fPluginID = id; }
  QString pluginID() const { return fPluginID; }

  // The filters listed, in order; a name listed twice keeps its first entry. The pictures go.
  void setFilters(const QList<Filter>& filters);
  const QList<Filter>& filters() const { return fFilters; }
  // A scene of one cell per filter, or of one cell per style of a filter (the caller owns the
  // reference it is given; an unknown filter's is empty).
  ZarvoBrowserControllerScene* createFiltersScene() const;
  ZarvoBrowserControllerScene* createStylesScene(int filter) const;
  // The cell's key of a filter (its category's key too) and of a filter's style; the filter of a
  // key, and its style (-1: none, or the filter's own cell).
  QVExploreKey keyOfFilter(int index) const;
  QVExploreKey keyOfStyle(int filter, int style) const;
  int filterOfKey(const QVExploreKey& key) const;
  int styleOfKey(const QVExploreKey& key) const;
  // The filter listed under a name (-1: none).
  int filterNamed(const QString& name) const;
  // The picture a filter's cells show, its styles' among them (null: the placeholder). Main thread.
  void setFilterPicture(int index, const QImage& picture);
  QImage filterPicture(int index) const { return fPictures.value(index); }

  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;
  // Every label of a cell is the filter's name, or the style's.
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QString getTooltipByID(const QVExploreKey& key) override;

 private:
  IQVHostConfig* fHostConfig = nullptr;
  QString fPluginID;
  QList<Filter> fFilters;
  QHash<int, QImage> fPictures;
};
