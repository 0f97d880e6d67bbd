// Positions typed as text: latitude and longitude in degrees, minutes and seconds or in decimals,
// an altitude in metres, a direction in degrees or as a compass point, and their labels.
#pragma once

#include <QString>

namespace QVQtLocationUtils {

// Reads "48°51'24\"N 2°21'3\"E", "48°51'N, 2°21'E", "48.8567, 2.3508", "-33.86 151.2" or
// "33.86S 151.2E": the two numbers in decimal degrees. False for any other text (another
// separator, a latitude beyond 90°, a longitude beyond 180°, minutes or seconds of 60 or more,
// a hemisphere letter on the wrong number); the outputs are then left as they were.
bool parseGPS(const QString& text, double& latitude, double& longitude);
// The decimal form of a position ("48.856667, 2.350833"): what a parsed text is kept as.
QString formatGPS(double latitude, double longitude);
// The stored form of a typed position: 0 with formatGPS of what parseGPS reads into normalized;
// 1006 for a text it does not read (normalized is then left as it was).
int getNormalizedGpsString(const QString& text, QString& normalized);

// An altitude text ("120", "-3.5", "140 m"): its number of metres, within -99999.0 to 99999.0.
bool altitudeTextToValue(const QString& text, double& metres);
// A direction text: degrees ("45", "45°", 0 to 360), a compass point ("North-East", "northeast",
// "North") or its abbreviation ("NE", "NNW"): the degrees clockwise from north.
bool directionTextToValue(const QString& text, double& degrees);
// The label shown for a direction: its degrees with the nearest of the 16 compass points
// ("45° NE"); empty for a value outside 0 to 360.
QString directionValueToLabel(double degrees);

}  // namespace QVQtLocationUtils
