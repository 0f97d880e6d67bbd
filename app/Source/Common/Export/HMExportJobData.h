// The data of one export run: the photos and the presets each of them is exported with.
#pragma once

#include <vector>

#include "CBaseCore.h"
#include "HMExportParams2.h"
#include "HMExportPhotoList.h"

class HMExportJobData : public CBaseCore {
 public:
  HMExportJobData() = default;

  // Holds the list (retained); the held one is released.
  void setPhotoList(HMExportPhotoList* list) { fPhotos = QVRef<HMExportPhotoList>::Retain(list); }
  HMExportPhotoList* photoList() const { return fPhotos.get(); }
  // Holds these sets (each retained) in place of the held ones.
  void setExportParams(const std::vector<HMExportParams2*>& params) {
    std::vector<QVRef<HMExportParams2>> held;
    for (HMExportParams2* set : params) held.push_back(QVRef<HMExportParams2>::Retain(set));
    fParams = std::move(held);
  }
  // Appends a clean copy of the set without its name.
  void addExportParam(HMExportParams2* params) {
    if (params) fParams.emplace_back(params->copy(false));
  }
  // Borrowed; index below exportParamsCount.
  HMExportParams2* paramsAt(size_t index) const { return fParams[index].get(); }
  size_t exportParamsCount() const { return fParams.size(); }
  // Whether the files written are added to the catalogue (true; false for scratch files that
  // are handed over and deleted, as a share's).
  void setCataloguesOutput(bool on) { fCatalogue = on; }
  bool cataloguesOutput() const { return fCatalogue; }
  // Whether any set asks for a background run.
  bool exportInBackground() const {
    for (const QVRef<HMExportParams2>& set : fParams)
      if (set->async()) return true;
    return false;
  }

 protected:
  ~HMExportJobData() override = default;

 private:
  QVRef<HMExportPhotoList> fPhotos;
  std::vector<QVRef<HMExportParams2>> fParams;
  bool fCatalogue = true;
};
