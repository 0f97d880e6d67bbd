// The standard profiles kept as files in the "Profiles" folders (Adobe RGB (1998), ProPhoto
// RGB and ProPhoto with gamma 2.2): made with Little CMS from each colour space's definition.
#pragma once

#include <CoreFoundation/CFData.h>

#include "QVColorProfile.h"

namespace colorprofile {

// Version 2.1 ICC bytes of '1998', 'prop' or 'pp22' (null for other codes or on failure):
// display-class matrix-shaper profiles from the published primaries, white point and tone
// curve, described by their display names; only ProPhoto RGB carries the device model "ROMM".
CFDataRef CreateStandardProfileData(QVColorProfileStandardProfile code);

// ICC bytes of linear ProPhoto: the ROMM primaries and D50 white with a linear tone curve,
// described as "ProPhoto Linear RGB" (null on failure). Never written to a folder.
CFDataRef CreateLinearProPhotoData();

// Writes each of "AdobeRGB1998.icc", "ProPhoto.icm" and "ProPhoto(2.2) RGB.icc" that is in
// neither profile folder into the shared one, and makes again a copy that does not open or
// whose header does not name an RGB profile over XYZ of its own length, where it lies (0600, through a temporary file
// and a rename; the folder is made 0700 when missing). 1001 when the folders are not set, else 0 or the first failure.
int WriteMissingStandardProfiles();

// True when the file of '1998', 'prop' or 'pp22' lies in either profile folder; false when it
// does not, when the folders are not set yet (no start-up ran), and for other codes.
bool StandardProfileFileIsPresent(QVColorProfileStandardProfile code);

}  // namespace colorprofile
