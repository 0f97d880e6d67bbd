#!/bin/sh
# Writes seed inputs for fuzz_videolocation into the folder given (default ./videolocation-seeds):
# location texts, creation times and rotate tags as containers write them.
set -eu
out=$(realpath -m "${1:-videolocation-seeds}")
mkdir -p "$out"
printf '%s' '+37.7749-122.4194+010.000/' > "$out/location"
printf '%s' '+00.0000+000.0000/' > "$out/zero"
printf '%s' '-33.8688+151.2093/' > "$out/south-east"
printf '%s' '+35.6895+139.6917+40.5/' > "$out/altitude"
printf '%s' '2021-06-01T12:30:45.000000Z' > "$out/date"
printf '%s' '90' > "$out/rotate"
