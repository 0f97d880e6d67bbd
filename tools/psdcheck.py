#!/usr/bin/python3
"""Prints what psd-tools reads from a PSD or PSB file, in the form `qvtool layers --json` uses:
layers in file order (name, bounds, opacity, visibility, blend key, channel ids, mask), whether
the file has group records, the composite's size. With --dump DIR it writes each layer channel
and composite plane as it is stored in the file (PGM, 16-bit big-endian for 16-bit files; a grey
PFM for 32-bit files)."""
import argparse
import json
import os
import sys

from psd_tools import PSDImage
from psd_tools.constants import Tag

GROUP_KEYS = (Tag.SECTION_DIVIDER_SETTING, Tag.NESTED_SECTION_DIVIDER_SETTING)


def write_pgm(path, width, height, depth, data):
    with open(path, "wb") as out:
        if depth == 32:  # a grey PFM: big-endian floating-point samples, rows from the bottom up
            out.write(b"Pf\n%d %d\n1.0\n" % (width, height))
            row = width * 4
            for y in range(height - 1, -1, -1):
                out.write(data[y * row:(y + 1) * row])
            return
        out.write(b"P5\n%d %d\n%d\n" % (width, height, 65535 if depth == 16 else 255))
        out.write(data)


def has_groups(records):
    for record in records:
        blocks = record.tagged_blocks
        if not blocks:
            continue
        for key in GROUP_KEYS:
            if key in blocks and int(blocks.get_data(key).kind) in (1, 2, 3):
                return True
    return False


def describe(path, dump):
    psd = PSDImage.open(path)
    header = psd._record.header
    section = psd._record.layer_and_mask_information
    info = section.layer_info
    if (not info or not info.layer_records) and section.tagged_blocks:
        for key in (Tag.LAYER_16, Tag.LAYER):  # 16-bit files keep their layers in a block
            if key in section.tagged_blocks:
                info = section.tagged_blocks.get_data(key)
                break
    records = list(info.layer_records) if info and info.layer_records else []
    result = {"width": header.width, "height": header.height, "depth": header.depth,
              "mode": int(header.color_mode), "groups": has_groups(records), "layers": []}
    for index, record in enumerate(records):
        name = record.name
        blocks = record.tagged_blocks
        if blocks and Tag.UNICODE_LAYER_NAME in blocks:
            name = blocks.get_data(Tag.UNICODE_LAYER_NAME)
        width, height = record.right - record.left, record.bottom - record.top
        layer = {"name": str(name), "bounds": [record.left, record.top, width, height],
                 "opacity": record.opacity, "visible": bool(record.flags.visible),
                 "blend": record.blend_mode.value.decode("latin-1"),
                 "channels": [int(c.id) for c in record.channel_info]}
        result["layers"].append(layer)
        if dump and width > 0 and height > 0:
            for channel, data in zip(record.channel_info, info.channel_image_data[index]):
                if int(channel.id) < -1:
                    continue
                try:
                    pixels = data.get_data(width, height, header.depth, header.version)
                except Exception:  # a channel psd-tools cannot decode is left out
                    continue
                write_pgm(os.path.join(dump, "layer%d_ch%d.pgm" % (index, int(channel.id))), width, height,
                          header.depth, pixels)
    try:
        planes = psd._record.image_data.get_data(header, True)
        result["composite"] = {"width": header.width, "height": header.height, "planes": header.channels}
        if dump:
            for plane in range(header.channels):
                write_pgm(os.path.join(dump, "composite_%d.pgm" % plane), header.width, header.height,
                          header.depth, planes[plane])
    except Exception as error:  # a composite psd-tools cannot decode
        result["composite"] = None
        result["compositeError"] = type(error).__name__
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--dump", metavar="DIR")
    args = parser.parse_args()
    try:
        result = describe(args.file, args.dump)
    except Exception as error:  # a file psd-tools cannot read
        result = {"error": "%s: %s" % (type(error).__name__, error)}
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
