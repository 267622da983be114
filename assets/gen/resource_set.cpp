/*
 * Builds a folder of generated resources. Each Add call encodes its input (PNG, JPEG, animated GIF
 * or raw bytes), writes it under workDir/files and records the resource name against its file
 * name; pictures given a group are also kept as thumbnails. Finish then writes resources.qrc
 * listing every stored file, and draws one contact-sheet PNG per group in the order the groups
 * first appeared. The mutex guards the shared maps and the failure flag during Add calls. Finish
 * reads them without it, so it must come after the last Add. Free functions supply the encoders, a
 * WAV writer and the generators' argument parsing.
 */
#include "gen/resource_set.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <QtMath>

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace assetgen {

ResourceSet::ResourceSet(QString workDir, QString sheetDir, QString setName)
    : workDir_(std::move(workDir)), sheetDir_(std::move(sheetDir)), setName_(std::move(setName)) {
    // The result of mkpath is not checked here; a folder that cannot be made shows up later as
    // write errors reported by Store.
    QDir().mkpath(workDir_ + "/files");
    // An empty sheet folder turns contact sheets off: AddToSheet keeps nothing, so Finish has no
    // groups to draw.
    if (!sheetDir_.isEmpty()) QDir().mkpath(sheetDir_);
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha, so the picture is flattened to RGB32 first; quality goes straight to Qt's
    // writer.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", quality);
    return bytes;
}

// The file is written before the lock is taken; only the shared map and flag are touched under it.
// Empty data counts as a failure, which is how an encoder's empty result, such as a GIF of no
// frames, becomes an error. A repeated name marks the set failed, yet its new file name still
// replaces the old one in files_.
void ResourceSet::Store(const QString& name, const QByteArray& data, const QString& extension) {
    const QString file = name + "." + extension;
    QFile out(workDir_ + "/files/" + file);
    const bool ok = !data.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
    QMutexLocker lock(&mutex_);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(setName_), qPrintable(file));
        failed_ = true;
    }
    if (files_.contains(name)) {
        std::fprintf(stderr, "%s: resource %s made twice\n", qPrintable(setName_), qPrintable(name));
        failed_ = true;
    }
    files_.insert(name, file);
}

// Thumbnails are at most 220 pixels on the longer side with the aspect kept, e.g. 440x300 becomes
// 220x150.
void ResourceSet::AddToSheet(const QString& group, const QString& name, const QImage& image) {
    if (group.isEmpty() || sheetDir_.isEmpty()) return;
    QImage thumb = image;
    const int limit = 220;
    if (thumb.width() > limit || thumb.height() > limit)
        thumb = thumb.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QMutexLocker lock(&mutex_);
    // sheetOrder_ keeps groups in first-use order, since iterating the QMap would sort them by
    // name.
    if (!sheets_.contains(group)) sheetOrder_ << group;
    sheets_[group].append({name, thumb.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
}

void ResourceSet::AddPng(const QString& name, const QImage& image, const QString& group) {
    Store(name, EncodePng(image), "png");
    AddToSheet(group, name, image);
}

void ResourceSet::AddJpeg(const QString& name, const QImage& image, int quality, const QString& group) {
    Store(name, EncodeJpeg(image, quality), "jpg");
    AddToSheet(group, name, image);
}

void ResourceSet::AddGif(const QString& name, const QVector<QImage>& frames, int delayCs, const QString& group) {
    Store(name, EncodeGif(frames, delayCs), "gif");
    if (frames.isEmpty()) return;
    // The sheet shows up to four frames spread over the animation.
    const int shown = std::min<int>(4, frames.size());
    for (int i = 0; i < shown; ++i) {
        // Frames are picked evenly from first to last: with 10 frames, i*9/3 gives 0, 3, 6, 9.
        // With one frame the divisor is clamped to 1, so only frame 0 is shown.
        const int f = i * (frames.size() - 1) / std::max(1, shown - 1);
        AddToSheet(group, QString("%1 #%2").arg(name).arg(f), frames[f]);
    }
}

void ResourceSet::AddData(const QString& name, const QByteArray& data, const QString& extension) {
    Store(name, data, extension);
}

// Cells are sized to the largest thumbnail (at least 60 wide), plus 10 pixels of margin and 18 for
// the caption.
static void WriteSheet(const QString& path, const QString& title, const QVector<QPair<QString, QImage>>& items) {
    int cellW = 0, cellH = 0;
    for (const auto& item : items) {
        cellW = std::max(cellW, item.second.width());
        cellH = std::max(cellH, item.second.height());
    }
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    cellW = std::max(cellW, 60) + 10;
    cellH += 18;
    // 52 or 56 items get 13 columns; otherwise ceil(sqrt(1.8*n)), e.g. 20 items give 6. The cap
    // keeps rows within about 1800 pixels: 230-pixel cells allow at most 7 columns.
    int columns = items.size() == 52 || items.size() == 56 ? 13 : static_cast<int>(std::ceil(std::sqrt(items.size() * 1.8)));
    columns = std::max(1, std::min<int>(columns, std::max(1, 1800 / cellW)));
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    // Rows round up, so 20 items in 6 columns need 4. The extra 30 pixels hold the title band
    // above the first row at y=24.
    QImage sheet(columns * cellW + 10, rows * cellH + 30, QImage::Format_RGB32);
    sheet.fill(QColor(0, 96, 40));
    QPainter p(&sheet);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(8, 16, title);
    for (int i = 0; i < items.size(); ++i) {
        const int x = 5 + (i % columns) * cellW;
        const int y = 24 + (i / columns) * cellH;
        p.drawImage(x + (cellW - items[i].second.width()) / 2, y, items[i].second);
        p.drawText(QRect(x, y + cellH - 16, cellW, 14), Qt::AlignCenter, items[i].first);
    }
    p.end();
    sheet.save(path, "PNG");
}

// If resources.qrc cannot be opened, this returns false at once and draws no sheets.
bool ResourceSet::Finish() {
    QFile qrc(workDir_ + "/resources.qrc");
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream s(&qrc);
    s << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    // QMap iterates in key order, so entries are sorted by resource name; paths are relative to
    // the qrc's folder.
    for (auto it = files_.cbegin(); it != files_.cend(); ++it)
        s << "  <file alias=\"" << it.key() << "\">files/" << it.value() << "</file>\n";
    s << "</qresource>\n</RCC>\n";
    s.flush();
    for (const QString& group : sheetOrder_) {
        QString file = group;
        // Every character outside letters, digits, underscore and hyphen becomes an underscore,
        // e.g. "Card backs" gives Card_backs.
        file.replace(QRegularExpression("[^A-Za-z0-9_-]"), "_");
        WriteSheet(sheetDir_ + "/" + setName_ + "-" + file + ".png", setName_ + ": " + group, sheets_[group]);
    }
    std::printf("%s: %d resources\n", qPrintable(setName_), Count());
    // The result combines Store's failure flag with the qrc file's error state; the sheet saves do
    // not feed into it.
    return !failed_ && qrc.error() == QFile::NoError;
}

// This is giflib's output callback. UserData is the QByteArray given to EGifOpen, and returning
// the full length reports success.
static int WriteToByteArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QByteArray EncodeGif(const QVector<QImage>& frames, int delayCs) {
    QByteArray bytes;
    if (frames.isEmpty()) return bytes;
    const int w = frames[0].width();
    const int h = frames[0].height();
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToByteArray, &error);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    // Colour resolution is 8 bits, with background 0 and no global colour map, since each frame
    // carries its own 256-entry map.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK;
    // This is the NETSCAPE2.0 block: sub-block id 1, then a little-endian loop count of 0, meaning
    // loop forever.
    const unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    const int n = w * h;
    std::vector<GifByteType> red(n), green(n), blue(n), indices(n);
    for (const QImage& source : frames) {
        if (!ok) break;
        // Every frame is scaled to the first frame's size.
        const QImage frame = source.convertToFormat(QImage::Format_ARGB32).scaled(w, h);
        std::vector<bool> clear(n);
        bool anyClear = false;
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                // Alpha is thresholded at 128, so half-transparent pixels either vanish or become
                // fully opaque.
                clear[i] = qAlpha(line[x]) < 128;
                anyClear = anyClear || clear[i];
                red[i] = static_cast<GifByteType>(qRed(line[x]));
                green[i] = static_cast<GifByteType>(qGreen(line[x]));
                blue[i] = static_cast<GifByteType>(qBlue(line[x]));
            }
        }
        // Quantising to at most 255 colours leaves index 255 free for the clear pixels marked
        // below.
        int mapSize = 255;
        GifColorType colours[256] = {};
        ok = GifQuantizeBuffer(w, h, &mapSize, red.data(), green.data(), blue.data(), indices.data(), colours) == GIF_OK;
        for (int i = 0; i < n; ++i)
            if (clear[i]) indices[i] = 255;
        ColorMapObject* map = GifMakeMapObject(256, colours);
        // The packed byte holds disposal method 2 (restore to background) in bits 2..4 and the
        // transparency flag in bit 0, set only when some pixel is clear. Next come the delay in
        // hundredths of a second, low byte first, and 255 as the transparent index.
        const unsigned char control[4] = {static_cast<unsigned char>((2 << 2) | (anyClear ? 1 : 0)),
                                          static_cast<unsigned char>(delayCs & 0xFF),
                                          static_cast<unsigned char>(delayCs >> 8), 255};
        ok = ok && map && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, indices.data() + y * w, w) == GIF_OK;
        GifFreeMapObject(map);
    }
    // Closing also frees gif, so it runs even after a failure. Any failure, including at close,
    // yields an empty result.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? bytes : QByteArray();
}

// Each sample is clamped to -1..1 and scaled by 32000, so 1.0 gives 32000 and -0.5 gives -16000,
// stored little-endian.
QByteArray EncodeWav(const QVector<float>& samples, int sampleRate) {
    QByteArray bytes;
    auto put32 = [&bytes](quint32 v) { for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&bytes](quint16 v) { bytes.append(static_cast<char>(v & 0xFF)); bytes.append(static_cast<char>(v >> 8)); };
    const quint32 dataSize = static_cast<quint32>(samples.size()) * 2;
    bytes.append("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the sample data.
    put32(36 + dataSize);
    bytes.append("WAVEfmt ");
    put32(16);
    // PCM format 1 and one channel, then a byte rate of sampleRate*2, a block align of 2 and 16
    // bits per sample.
    put16(1);
    put16(1);
    put32(static_cast<quint32>(sampleRate));
    put32(static_cast<quint32>(sampleRate) * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(dataSize);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        put16(static_cast<quint16>(static_cast<qint16>(std::lround(c * 32000.0f))));
    }
    return bytes;
}

// Each option takes the next argument as its value, and a later repeat overrides an earlier one.
// Anything else, including an option with nothing after it, goes to rest.
bool ParseArgs(int argc, char** argv, GeneratorArgs& args) {
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "--out" && i + 1 < argc) args.outDir = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--sheets" && i + 1 < argc) args.sheetDir = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--source" && i + 1 < argc) args.sourceDir = QString::fromLocal8Bit(argv[++i]);
        else args.rest << a;
    }
    // --out is the only required option.
    if (args.outDir.isEmpty()) {
        std::fprintf(stderr, "usage: %s --out <folder> [--sheets <folder>] [--source <folder>] ...\n", argv[0]);
        return false;
    }
    return true;
}

}  // namespace assetgen
