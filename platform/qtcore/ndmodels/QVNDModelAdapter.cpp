// The preset browser's model.
#include "QVNDModelAdapter.h"

#include <QImage>
#include <QList>

#include "QVCoreTypes.h"
#include "QVExploreKey.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"

QVNDModelAdapter::QVNDModelAdapter(QObject* parent) : ZarvoBrowserModel(parent) {}

QVNDModelAdapter::~QVNDModelAdapter() = default;

// The scene is made before anything can fail, so the caller gets one, perhaps empty, whatever code
// comes back. Clearing fNames ties the labels to this scene; pictures are kept, so they outlast a
// new listing.
int QVNDModelAdapter::createScene(const QVExploreKey& container, ZarvoBrowserControllerScene*& scene) {
  scene = new ZarvoBrowserControllerScene();
  fNames.clear();
  QList<QVNDPresetWrapper*> presets;
  QVNDService* service = QVNDService::sharedInstance();
  // A category's presets when the container names a stored category; every preset otherwise.
  const QString category = container.origin() == QVExploreKey::kOriginSync ? container.remoteIdentifier() : QString();
  // An empty category starts out as a missing entry, so one test below covers both no category and
  // one not stored. Any other code skips the fallback and is returned.
  int err = category.isEmpty() ? kQVResultMissingEntry : service->categoryMembersCopy(category, presets);
  if (err == kQVResultMissingEntry) err = service->getPresetsCopy(fPluginID, presets);
  // Cells keep the order of the service's list, as nothing is sorted here. Each preset is released
  // once, listed or not.
  for (QVNDPresetWrapper* preset : presets) {
    const QString id = preset->uuid();
    // A record without an id cannot be applied by it; one listed twice keeps its first cell; one
    // of another kind is another reader's.
    const bool listed = fPluginID.isEmpty() || (fListsUnnamed && preset->pluginIDs().isEmpty()) ||
                        preset->pluginIDs().contains(fPluginID);
    if (listed && !id.isEmpty() && !fNames.contains(id)) {
      // fNames also serves as the set of ids already seen. A record with id "a" and no name is
      // labelled "a".
      fNames.insert(id, preset->name().isEmpty() ? id : preset->name());
      auto* item = new ZarvoBrowserModelItemFile();
      item->setKey(QVExploreKey(QVExploreKey::kOriginSync, id));
      scene->push_back(item);
      item->Release();
    }
    preset->Release();
  }
  return err;
}

// Answers from the last createScene; an id it did not list gives a null string.
QString QVNDModelAdapter::labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType) {
  return key.origin() == QVExploreKey::kOriginSync ? fNames.value(key.remoteIdentifier()) : QString();
}

QString QVNDModelAdapter::getTooltipByID(const QVExploreKey& key) { return labelForItem(key, 0); }

void QVNDModelAdapter::setPresetPicture(const QString& presetID, const QImage& picture) {
  if (picture.isNull())
    fPictures.remove(presetID);
  else
    fPictures.insert(presetID, picture);
}

QImage QVNDModelAdapter::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                      bool quick) {
  (void)context;
  (void)size;
  (void)quick;
  // The picture is returned as it was given, whatever size is asked for.
  return key.origin() == QVExploreKey::kOriginSync ? fPictures.value(key.remoteIdentifier()) : QImage();
}
