#!/usr/bin/python3
"""Writes the offline place data the program ships: the table of cities the location lookup reads
and the world picture the map draws, from Debian's libgeonames0 and marble-qt-data.

Usage: tools/places/make-place-data.py [REPO_TOP]
Needs: apt-get install libgeonames0 marble-qt-data python3-pil
"""
import ctypes
import os
import sys

from PIL import Image

TOP = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
PLACES = os.path.join(TOP, "app", "Resources", "Places", "cities.tsv")
MAP = os.path.join(TOP, "app", "Resources", "Map", "world.jpg")
BLUE_MARBLE = "/usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg"


def clean(raw):
    text = (raw or b"").decode("utf-8", "replace")
    return " ".join(text.replace("\t", " ").split())


def write_places():
    lib = ctypes.CDLL("libgeonames.so.0")
    lib.geonames_get_n_cities.restype = ctypes.c_int
    lib.geonames_get_city.restype = ctypes.c_void_p
    lib.geonames_get_city.argtypes = [ctypes.c_int]
    for name in ("name", "state", "country", "country_code"):
        fn = getattr(lib, "geonames_city_get_" + name)
        fn.restype = ctypes.c_char_p
        fn.argtypes = [ctypes.c_void_p]
    for name in ("latitude", "longitude"):
        fn = getattr(lib, "geonames_city_get_" + name)
        fn.restype = ctypes.c_double
        fn.argtypes = [ctypes.c_void_p]
    lib.geonames_city_free.argtypes = [ctypes.c_void_p]
    rows = []
    for i in range(lib.geonames_get_n_cities()):
        city = lib.geonames_get_city(i)
        if not city:
            continue
        row = (
            "%.4f" % lib.geonames_city_get_latitude(city),
            "%.4f" % lib.geonames_city_get_longitude(city),
            clean(lib.geonames_city_get_name(city)),
            clean(lib.geonames_city_get_state(city)),
            clean(lib.geonames_city_get_country(city)),
            clean(lib.geonames_city_get_country_code(city)),
        )
        lib.geonames_city_free(city)
        if row[2]:
            rows.append(row)
    rows.sort(key=lambda r: (r[5], r[3], r[2], r[0], r[1]))
    os.makedirs(os.path.dirname(PLACES), exist_ok=True)
    with open(PLACES, "w", encoding="utf-8", newline="\n") as out:
        out.write("# latitude\tlongitude\tcity\tstate\tcountry\tiso\n")
        for row in rows:
            out.write("\t".join(row) + "\n")
    print("%d cities -> %s" % (len(rows), PLACES))


def write_map():
    picture = Image.open(BLUE_MARBLE).convert("RGB").resize((1440, 720), Image.LANCZOS)
    os.makedirs(os.path.dirname(MAP), exist_ok=True)
    picture.save(MAP, "JPEG", quality=82, optimize=True)
    print("%dx%d -> %s" % (picture.width, picture.height, MAP))


write_places()
write_map()
