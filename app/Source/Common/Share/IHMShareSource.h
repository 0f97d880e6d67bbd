// What a module offers a share of the photo it has open: that photo as an export takes it (its
// catalogue key, its edit as it stands, its settings), for the share's JPEG.
#pragma once

class HMExportPhoto;

class IHMShareSource {
 public:
  virtual ~IHMShareSource() = default;
  // The open photo (one reference for the caller): 0; 1026 without one, or the copy's code.
  virtual int createSharePhoto(HMExportPhoto*& outPhoto) = 0;
};
