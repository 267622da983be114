/*
 * Encodes a list of TGifFrame into an animated GIF in memory with giflib and writes it to disk.
 * EncodeAnimatedGif replays the frames onto a black canvas of the first frame's size, composing
 * each into the full picture it produces. It then writes only the rectangle that differs from the
 * previous full picture, found by ChangedRect, through PutFrame, which quantizes that rectangle to
 * its own colour table. Output goes through a callback appending to a QByteArray, so nothing
 * touches the file system until WriteAnimatedGif hands the finished bytes to WriteFileAtomic.
 */
#include "recording/gif_writer.h"

#include <gif_lib.h>

#include <QPainter>

#include <algorithm>
#include <optional>

#include "paths/atomic_file.h"

namespace recording {

namespace {

// The giflib output callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length reports every byte as written.
int WriteToByteArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The picture after a frame: the one before with the frame drawn over it.
QImage Composed(const QImage& before, const TGifFrame& frame) {
    QImage canvas = before.copy();
    QPainter p(&canvas);
    // Source mode copies the frame's pixels as they are instead of blending them; parts of the
    // frame outside the canvas are clipped.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(frame.Offset, frame.Image.convertToFormat(QImage::Format_RGB32));
    return canvas;
}

}  // namespace

// Both pictures must have the same size and 32-bit pixels, since before's scanlines are read with
// after's dimensions. Only the low 24 bits are compared, so an alpha change alone does not count.
// Example: differences at (3,2) and (7,5) give left 3, right 7, top 2, bottom 5, so QRect(3, 2, 5,
// 4).
std::optional<QRect> ChangedRect(const QImage& before, const QImage& after) {
    int left = after.width(), right = -1, top = after.height(), bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < after.width(); ++x) {
            if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) {
                if (first < 0) {
                    first = x;
                }
                last = x;
            }
        }
        if (first >= 0) {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            // Rows are visited top to bottom, so the last row with a change is the bottom.
            bottom = y;
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

namespace {

// Rounds to the nearest hundredth of a second: 100 ms gives 10, 5000 gives 500, and 4 ms gives 0,
// raised to 1 by the clamp.
int DelayCentiseconds(int ms) { return std::clamp((ms + 5) / 10, 1, 65535); }

bool PutFrame(GifFileType* gif, const QImage& frame, const QRect& area, int delayMs) {
    const int w = area.width();
    const int h = area.height();
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<GifByteType> red(n), green(n), blue(n), indices(n);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(area.top() + y)) + area.left();
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x);
            red[i] = static_cast<GifByteType>(qRed(line[x]));
            green[i] = static_cast<GifByteType>(qGreen(line[x]));
            blue[i] = static_cast<GifByteType>(qBlue(line[x]));
        }
    }
    // mapSize goes in as the largest table allowed; the map is built with all 256 entries, the
    // unused ones left zeroed.
    int mapSize = 256;
    GifColorType colours[256] = {};
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &mapSize, red.data(),
                          green.data(), blue.data(), indices.data(), colours) != GIF_OK) {
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (!map) {
        return false;
    }
    GraphicsControlBlock control{};
    // DISPOSE_DO_NOT keeps the pixels already shown, so a frame covering only its changed
    // rectangle lands on top of the previous picture.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = DelayCentiseconds(delayMs);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The rectangle is placed at its own position, not interlaced, with the local colour map; the
    // chain stops at the first failing call.
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
              EGifPutImageDesc(gif, area.left(), area.top(), w, h, false, map) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), w) ==
             GIF_OK;
    }
    // The map is freed whether or not the writes succeeded.
    GifFreeMapObject(map);
    return ok;
}

}  // namespace

QByteArray EncodeAnimatedGif(const std::vector<TGifFrame>& frames) {
    if (frames.empty() || frames.front().Image.isNull()) {
        return {};
    }
    const int w = frames.front().Image.width();
    const int h = frames.front().Image.height();
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToByteArray, &error);
    if (!gif) {
        return {};
    }
    EGifSetGifVersion(gif, true);
    // No global colour map is written, since every frame carries its own.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK;
    // Played in a loop, as a viewer shows an animation of a game.
    const unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

    QImage previous(w, h, QImage::Format_RGB32);
    previous.fill(Qt::black);
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
        // Diffs are taken between composed full pictures, so a frame given whole is still cut down
        // to what changed; the first frame, composed onto black, is written whole.
        const QImage frame = Composed(previous, frames[i]);
        QRect area(0, 0, w, h);
        if (i > 0) {
            // An unchanged frame still needs an image block to carry its delay.
            area = ChangedRect(previous, frame).value_or(QRect(0, 0, 1, 1));
        }
        ok = PutFrame(gif, frame, area, frames[i].DelayMs);
        previous = frame;
    }
    // The file is closed even after a failure, which also releases the giflib handle; a failed
    // close discards the bytes.
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        ok = false;
    }
    return ok ? bytes : QByteArray();
}

bool WriteAnimatedGif(const std::filesystem::path& file, const std::vector<TGifFrame>& frames,
                      std::string* error) {
    // An empty result means either no frames or a failed encoding, and the message tells them
    // apart by the frame list alone.
    const QByteArray bytes = EncodeAnimatedGif(frames);
    if (bytes.isEmpty()) {
        if (error) {
            *error = frames.empty() ? "no frame recorded" : "the pictures could not be encoded";
        }
        return false;
    }
    if (!paths::WriteFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        if (error) {
            *error = "cannot write " + file.string();
        }
        return false;
    }
    return true;
}

}  // namespace recording
