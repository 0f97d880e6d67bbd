#!/usr/bin/python3
"""Gives the primary image of a HEIF file a container rotation: inserts an "irot" box into the
item properties, associates it with the primary item in "ipma" (as essential), grows every box
around the insertion and moves the file offsets in "iloc" that point past it.

Usage: heic_irot.py IN OUT ANGLE   (ANGLE in quarter turns anti-clockwise, 0-3)"""
import struct
import sys


def boxes(data, start, end):
    """(type, offset, size, header size) of the boxes between start and end."""
    i = start
    while i + 8 <= end:
        size, kind = struct.unpack(">I4s", data[i:i + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[i + 8:i + 16])[0]
            header = 16
        elif size == 0:
            size = end - i
        if size < header or i + size > end:
            raise ValueError("box %r at %d runs past its parent" % (kind, i))
        yield kind, i, size, header
        i += size


def child(data, parent, kind, full=False):
    """The first box of the type inside the parent (offset, size, header), or a ValueError."""
    _, offset, size, header = parent
    start = offset + header + (4 if full else 0)
    for found in boxes(data, start, offset + size):
        if found[0] == kind:
            return found
    raise ValueError("no %r box" % kind)


def read_uint(data, at, size):
    return int.from_bytes(data[at:at + size], "big") if size else 0


def move_iloc(data, iloc, after, growth):
    """The iloc box with every file offset (construction method 0) at or past `after` moved on."""
    _, offset, size, header = iloc
    out = bytearray(data[offset:offset + size])
    at = header
    version = out[at]
    at += 4
    offset_size, length_size = out[at] >> 4, out[at] & 15
    base_size, index_size = out[at + 1] >> 4, (out[at + 1] & 15) if version in (1, 2) else 0
    at += 2
    count_size = 4 if version == 2 else 2
    items = read_uint(out, at, count_size)
    at += count_size
    for _ in range(items):
        at += 4 if version == 2 else 2  # item ID
        method = 0
        if version in (1, 2):
            method = read_uint(out, at, 2) & 15
            at += 2
        at += 2  # data reference index
        base_at = at
        base = read_uint(out, at, base_size)
        at += base_size
        extents = read_uint(out, at, 2)
        at += 2
        if method == 0 and base_size and base >= after:
            out[base_at:base_at + base_size] = (base + growth).to_bytes(base_size, "big")
            base = None  # the extents are relative to the moved base
        for _ in range(extents):
            at += index_size
            value = read_uint(out, at, offset_size)
            if method == 0 and base is not None and offset_size and base + value >= after:
                out[at:at + offset_size] = (value + growth).to_bytes(offset_size, "big")
            at += offset_size + length_size
    return bytes(out)


def add_rotation(data, angle):
    top = list(boxes(data, 0, len(data)))
    meta = next(b for b in top if b[0] == b"meta")
    primary = child(data, meta, b"pitm", full=True)
    pitm_version = data[primary[1] + primary[3]]
    item = read_uint(data, primary[1] + primary[3] + 4, 4 if pitm_version else 2)
    iprp = child(data, meta, b"iprp", full=True)
    ipco = child(data, iprp, b"ipco")
    ipma = child(data, iprp, b"ipma")
    iloc = child(data, meta, b"iloc", full=True)
    properties = len(list(boxes(data, ipco[1] + ipco[3], ipco[1] + ipco[2])))
    index = properties + 1  # 1-based: the new box is the last property

    # The ipma entry of the primary item gets one more association.
    _, offset, size, header = ipma
    version, flags = data[offset + header], read_uint(data, offset + header + 1, 3)
    wide_index = flags & 1
    if not wide_index and index > 127:
        raise ValueError("property index %d needs wide ipma entries" % index)
    association = (0x8000 | index).to_bytes(2, "big") if wide_index else bytes([0x80 | index])
    entries = read_uint(data, offset + header + 4, 4)
    at = offset + header + 8
    insert_at = None
    for _ in range(entries):
        item_id = read_uint(data, at, 4 if version else 2)
        at += 4 if version else 2
        count_at = at
        count = data[at]
        at += 1 + count * (2 if wide_index else 1)
        if item_id == item:
            insert_at = (count_at, at)
    if insert_at is None:
        raise ValueError("the primary item %d has no ipma entry" % item)
    irot = struct.pack(">I4sB", 9, b"irot", angle & 3)

    # Edits from the back of the file to the front, so that earlier offsets stay valid.
    count_at, end_of_entry = insert_at
    growth = len(irot) + len(association)
    meta_end = meta[1] + meta[2]
    out = bytearray(data)
    out[end_of_entry:end_of_entry] = association
    out[count_at] += 1
    ipco_end = ipco[1] + ipco[2]
    out[ipco_end:ipco_end] = irot
    # (ipma lies after ipco, so its header has moved by the irot box.)
    for box, moved, grown in ((ipma, len(irot), len(association)), (ipco, 0, len(irot)), (iprp, 0, growth),
                              (meta, 0, growth)):
        if box[3] != 8:
            raise ValueError("64-bit box sizes are not handled")
        struct.pack_into(">I", out, box[1] + moved, box[2] + grown)
    # iloc lies before or after iprp inside meta; its offsets point at the data after meta.
    new_iloc = move_iloc(data, iloc, meta_end, growth)
    iloc_at = iloc[1] + (growth if iloc[1] > ipco_end else 0)
    out[iloc_at:iloc_at + iloc[2]] = new_iloc
    return bytes(out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        source = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(add_rotation(source, int(sys.argv[3])))
