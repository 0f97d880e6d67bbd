// Placeholder of the browse module's selection.
#include "BRPlugin.h"

#include "QVPhotoLocation.h"

// The returned list shares its pointers with testSelection, so the extra reference lets a caller
// release each entry without using up the plug-in's own.
QList<QVPhotoLocation*> BRPlugin::selectedLocations() const {
  for (QVPhotoLocation* location : testSelection) location->AddRef();
  return testSelection;
}

QList<QVPhotoLocation*> BRPlugin::selectedFileLocations() const {
  QList<QVPhotoLocation*> files;
  for (QVPhotoLocation* location : testSelection)
    if (location->isFile()) {
      location->AddRef();
      files.append(location);
    }
  return files;
}
