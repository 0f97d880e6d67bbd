// The photos of one export, in order, each held by one reference, with the most-selected photo
// of the selection (the one the ZIP archive goes beside).
#pragma once

#include <vector>

#include "CBaseCore.h"
#include "HMExportPhoto.h"
#include "QVExploreKey.h"

class HMExportPhotoList : public CBaseCore {
 public:
  HMExportPhotoList() = default;
  // A new list holding each photo with a reference (one reference for the caller).
  static HMExportPhotoList* create(const std::vector<HMExportPhoto*>& photos) {
    auto* list = new HMExportPhotoList();
    for (HMExportPhoto* photo : photos) list->addPhoto(photo);
    return list;
  }
  void addPhoto(HMExportPhoto* photo) {
    if (photo) fPhotos.push_back(QVRef<HMExportPhoto>::Retain(photo));
  }
  size_t count() const { return fPhotos.size(); }
  // Borrowed.
  HMExportPhoto* photoAt(size_t index) const { return index < fPhotos.size() ? fPhotos[index].get() : nullptr; }
  // Marks the first photo of that key as the most selected one (a key none has changes nothing).
  void setMostSelected(const QVExploreKey& key) {
    for (size_t i = 0; i < fPhotos.size(); ++i)
      if (fPhotos[i]->exploreKey() == key) {
        fMostSelected = static_cast<int>(i);
        fPhotos[i]->setMostSelected(true);
        return;
      }
  }
  // The photo the dialog shows and the estimates sample (borrowed): the most selected one, else
  // the first, else null.
  HMExportPhoto* demoPhoto() const {
    if (fMostSelected >= 0) return fPhotos[size_t(fMostSelected)].get();
    return fPhotos.empty() ? nullptr : fPhotos.front().get();
  }
  // The most-selected photo's place (-1: none).
  int mostSelectedIndex() const { return fMostSelected; }
  bool isMostSelected(size_t index) const { return fMostSelected >= 0 && size_t(fMostSelected) == index; }

 protected:
  ~HMExportPhotoList() override = default;

 private:
  std::vector<QVRef<HMExportPhoto>> fPhotos;
  int fMostSelected = -1;
};
