"""Helpers of the TIFF test scripts: the public test files' folder, and the TIFF structure of a
TIFF-based file or of a JPEG's EXIF segment."""
import os


def find_testdata():
    """The public test files: ZELK_TESTDATA_DIR when set, else the tree's tests/data."""
    here = os.path.dirname(os.path.abspath(__file__))
    return os.environ.get("ZELK_TESTDATA_DIR") or os.path.normpath(os.path.join(here, "..", "..", "..", "tests", "data"))


def tiff_block(data):
    """The bytes themselves when they start a TIFF structure, else the payload of the first
    "Exif" APP1 segment of a JPEG; None when there is neither."""
    if data[:2] in (b"II", b"MM"):
        return data
    i = 2
    while i + 4 <= len(data) and data[i] == 0xFF:
        marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], "big")
        if marker == 0xE1 and data[i + 4:i + 10] == b"Exif\0\0":
            return data[i + 10:i + 2 + length]
        i += 2 + length
    return None
