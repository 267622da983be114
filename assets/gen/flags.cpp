/*
 * Renders country flags from SVG files into small images and holds the fixed continent lists of
 * ISO codes. RenderFlag builds the file name from the lower-cased code, draws the SVG at four
 * times the target size and scales it down onto a light grey image, optionally frames it, and then
 * shifts pure red pixels off the list's transparent colour. ContinentFlagLists builds its table
 * once, on first call, and hands out the same reference after that.
 */
#include "gen/flags.h"

#include "gen/art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace assetgen {

QString DefaultFlagDir() { return "/usr/share/iso-flags-svg/country-4x3"; }

QImage RenderFlag(const QString& flagDir, const QString& isoCode, int w, int h, bool border) {
    QString file = flagDir + "/" + isoCode.toLower() + ".svg";
    // An empty code and a code with no file both end on the generic flag; if that file is missing
    // too, the renderer below is invalid and only the grey fill remains.
    if (isoCode.isEmpty() || !QFile::exists(file)) file = flagDir + "/_generic.svg";
    QImage image = NewImage(w, h, QColor(230, 230, 230));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSvgRenderer svg(file);
    if (svg.isValid()) {
        // Render larger and scale down: tiny flags keep their colours without speckles.
        QImage big = NewImage(w * 4, h * 4);
        QPainter bp(&big);
        svg.render(&bp, QRectF(0, 0, w * 4, h * 4));
        bp.end();
        p.drawImage(QRectF(0, 0, w, h), big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (border) {
        // Antialiasing is switched off so the one-pixel frame sits on whole pixels: the rectangle
        // to (w-1, h-1) covers exactly the outer row and column on each side.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, w - 1, h - 1);
    }
    p.end();
    // Pure red is the transparent colour where the lists draw flags; keep it out of the pictures.
    for (int y = 0; y < h; ++y) {
        // Rows are read as 32-bit pixels, so this relies on NewImage giving a 32-bit format. The
        // 0xFFFFFF mask ignores alpha, and the replacement keeps each pixel's alpha.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF0000) line[x] = qRgba(254, 0, 0, qAlpha(line[x]));
    }
    return image;
}

const QVector<ContinentFlags>& ContinentFlagLists() {
    // Each list begins with "-", which MakeFlags turns into an empty code and so into the generic
    // flag.
    static const QVector<ContinentFlags> lists = {
        {"ILEuro", QString("- ru al ad at by be ba bg hr cz dk ee fo fi fr de gi gr gg hu is ie im it je lv li lt lu mk mt md mc nl "
                           "no pl pt ro sm rs sk si es se ch ua va gb").split(' ')},
        {"ILAsia", QString("- af am az bh bd bt io bn kh cn cy tl ge hk in id ir iq il jp jo kz kw kg la lb mo my mv mn mm np kp om "
                           "pk ph qa sa sg kr lk sy tw tj th tr tm ae uz vn ye").split(' ')},
        {"ILNAme", QString("- ai ag aw bs bb bz bm vg ca ky cr cu dm do sv gl gd gt ht hn jm mq mx ms ni pa pr kn lc pm vc tt tc us vi").split(' ')},
        {"ILSAme", QString("- ar bo br cl co ec fk gy py pe gs sr uy ve").split(' ')},
        {"ILOcea", QString("- as au ck fj pf gu ki mh fm nr nz nu nf mp pw pg pn ws sb to tv vu wf").split(' ')},
        {"ILAfri", QString("- dz ao bj bw bf bi cm cv cf td km cg cd dj eg gq er et ga gm gh gn gw ci ke ls lr ly mg mw ml mr mu ma mz "
                           "na ne ng rw sh st sn sc sl so za sd sz tz tg tn ug zm zw").split(' ')},
    };
    return lists;
}

}  // namespace assetgen
