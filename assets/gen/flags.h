#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace assetgen {

// Folder of the flag package (lower-case ISO 3166 codes, 4:3 SVG files).
QString DefaultFlagDir();

// A country's flag rendered at w x h; the generic flag when the code is unknown.
QImage RenderFlag(const QString& flagDir, const QString& isoCode, int w, int h, bool border);

// The six continent lists of the account screens, entry 0 "Unknown" first:
// ISO codes in the lists' own order.
struct ContinentFlags {
    const char* listName;
    QStringList codes;
};
const QVector<ContinentFlags>& ContinentFlagLists();

}  // namespace assetgen
