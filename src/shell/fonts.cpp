#include "shell/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace shell {

QStringList FontStandIns(const QString& family) {
    static const QStringList cjk = {"DejaVu Sans", "WenQuanYi Micro Hei"};
    if (family == "Comic Sans MS") {
        return QStringList{"Comic Neue"} + cjk;
    }
    if (family == "FixedSys") {
        return {"Terminus", "DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"};
    }
    if (family == "Courier New") {
        return {"Liberation Mono", "DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"};
    }
    if (family == "MS Sans Serif" || family == "Arial" || family == "Tahoma") {
        return QStringList{"Liberation Sans"} + cjk;
    }
    if (family == "Times New Roman") {
        return {"Liberation Serif", "DejaVu Serif", "WenQuanYi Micro Hei"};
    }
    return {};
}

void InstallFontSubstitutions() {
    for (const char* family : {"Comic Sans MS", "FixedSys", "Courier New", "MS Sans Serif", "Arial", "Tahoma",
                               "Times New Roman"}) {
        // Removing first leaves each name's substitution list exactly as FontStandIns gives it,
        // whatever was registered for it before.
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, FontStandIns(family));
    }
}

QString ScalableFamily(const QString& family, qreal devicePixelRatio) {
    if (devicePixelRatio == 1.0) {
        return family;
    }
    // QFontInfo reports the family and style the font really resolved to, which may be a
    // substitute, so the scalability test checks the face that would be drawn.
    const QFontInfo shown{QFont(family)};
    if (QFontDatabase::isSmoothlyScalable(shown.family(), shown.styleName())) {
        return family;
    }
    QStringList families = FontStandIns(family);
    families << "DejaVu Sans Mono";
    for (const QString& standIn : families) {
        if (QFontDatabase::hasFamily(standIn) && QFontDatabase::isSmoothlyScalable(standIn)) {
            return standIn;
        }
    }
    return family;
}

}  // namespace shell
