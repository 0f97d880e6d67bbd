# The pictures the hmdoc and qvstack checks read back, as a viewer shows them: converted to sRGB
# through the ICC profile the file carries (a file without one fails the check).
import io

import numpy
from PIL import Image, ImageCms


def as_srgb(path):
    picture = Image.open(path)
    icc = picture.info.get("icc_profile")
    assert icc, path + " carries no colour profile"
    shown = ImageCms.profileToProfile(picture.convert("RGB"), ImageCms.ImageCmsProfile(io.BytesIO(icc)),
                                      ImageCms.createProfile("sRGB"), outputMode="RGB")
    return numpy.asarray(shown, dtype=numpy.int64)
