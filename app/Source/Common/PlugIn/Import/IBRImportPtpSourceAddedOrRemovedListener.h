// What the import source manager tells of cameras and phones coming and going: the one call on
// which the import dialog reads its sources again.
#pragma once

class IBRImportPtpSourceAddedOrRemovedListener {
 public:
  virtual ~IBRImportPtpSourceAddedOrRemovedListener() = default;
  // A camera or phone came or went. Runs under the manager's listener lock: it must not add or
  // remove listeners.
  virtual void ptpSourceAddedOrRemovedCallback() = 0;
};
