/*
 * Tests GIF recording of a window. It covers the file name built from a time and the frame store,
 * which drops repeats, keeps only changed rectangles and caps the frame count. It also covers the
 * recorder's timer, capture and save cycle into the GIFGame folder of the data directory, the
 * capture areas, and failure on an unwritable folder or a full disk. Saved files are read back
 * with QImageReader and QMovie to check size, frames, delays and pixels.
 */
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "../paths/file_size_limit.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "recording/gif_recorder.h"
#include "settings/settings.h"

namespace {

// The application is built once on the offscreen platform and never deleted, so any test's widgets
// can use it. The platform variable must be set before it is constructed.
void EnsureApp() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "recording_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// A stand-in for the table: one square that moves with each step.
class MovingSquare : public QWidget {
public:
    MovingSquare() { resize(160, 100); }
    int Step = 0;

protected:
    // A green background with a 20 by 20 red square at x = 10 + Step mod 120, y = 30. For example,
    // Step 5 covers x 15 to 34.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 110, 0));
        p.fillRect(10 + (Step % 120), 30, 20, 20, QColor(230, 20, 20));
    }
};

struct ReadBack {
    int Frames = 0;
    std::vector<int> Delays;
    std::vector<QImage> Images;
    QSize Size;
};

// EXPECT is used because ASSERT cannot appear in a function that returns a value. If reading
// fails, the loop reads nothing and Frames stays 0.
ReadBack ReadGif(const QString& file) {
    ReadBack r;
    QImageReader reader(file);
    EXPECT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), "gif");
    r.Size = reader.size();
    QImage image;
    while (reader.read(&image)) {
        r.Images.push_back(image);
        r.Delays.push_back(reader.nextImageDelay());
        ++r.Frames;
    }
    return r;
}

// Colours may shift slightly through the GIF palette, so each channel may differ by up to 10.
bool Near(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) <= 10 && std::abs(qGreen(a) - b.green()) <= 10 &&
           std::abs(qBlue(a) - b.blue()) <= 10;
}

class GifRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        // The recorder is expected to write into GIFGame under this temporary folder. Each frame
        // but the last is expected to carry the 200 ms delay.
        qputenv("MORVANE_DATA_DIR", dir.path().toLocal8Bit());
        settings.SaveAsGif = true;
        settings.GifCapture = 1;
        settings.GifDelay = 200;
        window.show();
    }
    void TearDown() override { qunsetenv("MORVANE_DATA_DIR"); }

    std::filesystem::path GifFolder() const { return std::filesystem::path(dir.path().toStdString()) / "GIFGame"; }

    // Members are built in declaration order, so this one makes the application exist before the
    // window member, a QWidget, is constructed. SetUp runs only after all members are built.
    struct AppFirst {
        AppFirst() { EnsureApp(); }
    } appFirst;   // the window below needs the application
    QTemporaryDir dir;
    settings::TSettings settings;
    MovingSquare window;
};

}  // namespace

TEST(GifFileName, DateAndTimeWithPoints) {
    // tm_year counts from 1900 and tm_mon from 0, and the name pads each part to two digits with
    // points between them.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 4;
    when.tm_mday = 1;
    when.tm_hour = 3;
    when.tm_min = 5;
    when.tm_sec = 9;
    EXPECT_EQ(recording::GifFileName(when), "2024.05.01-03.05.09.gif");
}

TEST(GifAnimation, DropsRepeatsAndStopsAt250) {
    EnsureApp();
    recording::TGifAnimation animation;
    QImage a(8, 8, QImage::Format_RGB32);
    a.fill(Qt::red);
    QImage sameAsA(8, 8, QImage::Format_ARGB32);   // another format, the same pixels
    sameAsA.fill(Qt::red);
    QImage b = a.copy();
    b.setPixel(7, 7, qRgb(0, 0, 255));

    EXPECT_TRUE(animation.AddFrame(a, 100));
    // The same pixels in another pixel format are still a repeat, so frames are compared by
    // pixels, not by format.
    EXPECT_FALSE(animation.AddFrame(sameAsA, 100));
    EXPECT_TRUE(animation.AddFrame(b, 100));   // one pixel is a change
    // Only the previous frame is compared, so a picture seen two frames earlier is stored again.
    EXPECT_TRUE(animation.AddFrame(a, 100));   // only the last frame counts as a repeat
    // A null image is refused and not counted.
    EXPECT_FALSE(animation.AddFrame(QImage(), 100));
    EXPECT_EQ(animation.FrameCount(), 3);
    // After the first frame only the changed part is kept.
    EXPECT_EQ(animation.Frames()[0].Image.size(), QSize(8, 8));
    EXPECT_EQ(animation.Frames()[1].Image.size(), QSize(1, 1));
    EXPECT_EQ(animation.Frames()[1].Offset, QPoint(7, 7));
    EXPECT_EQ(animation.Reference(), a);

    // Each frame gets a different colour, red i mod 256 and green i / 256, so none repeats. The
    // count must stop at the cap.
    for (int i = 0; i < 400; ++i) {
        QImage frame(8, 8, QImage::Format_RGB32);
        frame.fill(qRgb(i % 256, i / 256, 7));
        animation.AddFrame(frame, 100);
    }
    EXPECT_EQ(animation.FrameCount(), recording::MaxGifFrames);
}

TEST_F(GifRecorderTest, RecordedRoundReadsBackAsAnimation) {
    recording::TGifRecorder recorder(&window, settings);
    // A fixed clock makes the saved file's name known in advance.
    recorder.SetClock([] { return QDateTime(QDate(2025, 3, 7), QTime(21, 4, 59)); });
    recorder.StartGifRecording();
    EXPECT_TRUE(recorder.TimerGIF().isActive());
    EXPECT_EQ(recorder.TimerGIF().interval(), 100);

    // Steps 0, 0, 5, 5, 5, 9: three different pictures.
    for (int step : {0, 0, 5, 5, 5, 9}) {
        window.Step = step;
        window.repaint();
        recorder.CaptureGifFrame();
    }
    // The repeated steps 0 and 5 are dropped, leaving three frames.
    EXPECT_EQ(recorder.Animation().FrameCount(), 3);

    ASSERT_TRUE(recorder.SaveGifRecording());
    EXPECT_FALSE(recorder.TimerGIF().isActive());
    // Saving stops the timer and empties the animation.
    EXPECT_EQ(recorder.Animation().FrameCount(), 0);
    const auto file = GifFolder() / "2025.03.07-21.04.59.gif";
    ASSERT_EQ(recorder.LastSavedFile(), file);
    ASSERT_TRUE(std::filesystem::exists(file));

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The file is expected to be readable by everyone and writable only by its owner.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    const ReadBack gif = ReadGif(QString::fromStdString(file.string()));
    EXPECT_EQ(gif.Size, QSize(160, 100));
    ASSERT_EQ(gif.Frames, 3);
    EXPECT_EQ(gif.Delays[0], 200);
    EXPECT_EQ(gif.Delays[1], 200);
    // The first frames carry the 200 ms setting and the last is held for 5000 ms.
    EXPECT_EQ(gif.Delays[2], 5000);
    // Later frames store only what changed; read back they are whole pictures.
    const QColor green(0, 110, 0), red(230, 20, 20);
    // Worked through: step 0 puts the square at x 10 to 29, so (12,35) is red. Step 5 moves it to
    // 15 to 34, leaving (12,35) green and (32,35) red. Step 9 spans x 19 to 38 and y 30 to 49, so
    // (35,45) is red and (150,90) is background.
    EXPECT_TRUE(Near(gif.Images[0].pixel(12, 35), red));
    EXPECT_TRUE(Near(gif.Images[1].pixel(12, 35), green));
    EXPECT_TRUE(Near(gif.Images[1].pixel(32, 35), red));
    EXPECT_TRUE(Near(gif.Images[2].pixel(35, 45), red));
    EXPECT_TRUE(Near(gif.Images[2].pixel(150, 90), green));

    QMovie movie(QString::fromStdString(file.string()));
    EXPECT_TRUE(movie.isValid());
    EXPECT_EQ(movie.frameCount(), 3);
}

TEST_F(GifRecorderTest, LongRoundKeeps250Frames) {
    recording::TGifRecorder recorder(&window, settings);
    recorder.StartGifRecording();
    // Each step differs from the one before, even past Step 120 where the position wraps, so every
    // capture is new until the 250-frame cap.
    for (int step = 0; step < 300; ++step) {
        window.Step = step;
        window.repaint();
        recorder.CaptureGifFrame();
    }
    EXPECT_EQ(recorder.Animation().FrameCount(), 250);
    ASSERT_TRUE(recorder.SaveGifRecording());
    const ReadBack gif = ReadGif(QString::fromStdString(recorder.LastSavedFile().string()));
    ASSERT_EQ(gif.Frames, 250);
    EXPECT_EQ(gif.Delays.front(), 200);
    EXPECT_EQ(gif.Delays.back(), 5000);
}

TEST_F(GifRecorderTest, TimerAddsOneFrameWhileNothingMoves) {
    recording::TGifRecorder recorder(&window, settings);
    recorder.StartGifRecording();
    QElapsedTimer clock;
    clock.start();
    // In 450 ms the 100 ms timer fires several times, but an unchanged window yields only one
    // frame. After the square moves, later ticks add exactly one more.
    while (clock.elapsed() < 450) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(recorder.Animation().FrameCount(), 1);

    window.Step = 40;
    window.repaint();
    clock.restart();
    while (clock.elapsed() < 600) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(recorder.Animation().FrameCount(), 2);
}

TEST_F(GifRecorderTest, NothingHappensWithTheOptionOff) {
    settings.SaveAsGif = false;
    recording::TGifRecorder recorder(&window, settings);
    recorder.StartGifRecording();
    EXPECT_FALSE(recorder.TimerGIF().isActive());
    EXPECT_FALSE(recorder.SaveGifRecording());
    // With the option off, not even the GIF folder is created.
    EXPECT_FALSE(std::filesystem::exists(GifFolder()));
}

TEST_F(GifRecorderTest, EmptyRecordingWritesNoFile) {
    recording::TGifRecorder recorder(&window, settings);
    recorder.StartGifRecording();
    EXPECT_FALSE(recorder.SaveGifRecording());
    EXPECT_FALSE(recorder.TimerGIF().isActive());
    // Saving with no frames may leave an empty folder but no file.
    EXPECT_TRUE(!std::filesystem::exists(GifFolder()) || std::filesystem::is_empty(GifFolder()));
}

TEST_F(GifRecorderTest, ScreenAreaCoversTheWholeWindow) {
    settings.GifCapture = 2;
    const QImage shot = recording::CaptureWindow(&window, recording::GifCaptureMode::ScreenArea);
    ASSERT_FALSE(shot.isNull());
    // The screen area includes the window frame, while the client area is only the widget's own
    // size.
    EXPECT_EQ(shot.size(), window.frameGeometry().size());
    const QImage client = recording::CaptureWindow(&window, recording::GifCaptureMode::ClientArea);
    EXPECT_EQ(client.size(), window.size());
}

TEST_F(GifRecorderTest, UnwritableFolderIsAFailureNotACrash) {
    recording::TGifRecorder recorder(&window, settings);
    const auto blocker = std::filesystem::path(dir.path().toStdString()) / "not-a-folder";
    { std::ofstream(blocker) << "x"; }
    recorder.SetFolder(blocker / "GIFGame");
    recorder.StartGifRecording();
    recorder.CaptureGifFrame();
    EXPECT_FALSE(recorder.SaveGifRecording());
    // A failed save still clears the frames and stops the timer.
    EXPECT_EQ(recorder.Animation().FrameCount(), 0);
    EXPECT_FALSE(recorder.TimerGIF().isActive());
}

// A full disk while a recording is written: the call says it failed, the
// reason is given, and a recording of the same name written before is
// still whole.
TEST(GifFile, AFullDiskLeavesTheEarlierFileWhole) {
    QTemporaryDir dir;
    const auto file = std::filesystem::path(dir.path().toStdString()) / "round.gif";
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // A frame is its image, its offset (empty for a whole picture) and its delay in ms.
    std::vector<recording::TGifFrame> frames{{picture, {}, 100}};
    ASSERT_TRUE(recording::WriteAnimatedGif(file, frames));
    const auto before = std::filesystem::file_size(file);
    // Forty frames with a moving coloured square make the second write much larger than the first
    // file.
    for (int i = 0; i < 40; ++i) {
        QImage next = picture.copy();
        QPainter(&next).fillRect(i * 3, i * 2, 20, 20, QColor::fromHsv(i * 9, 255, 255));
        frames.push_back({next, {}, 100});
    }
    std::string error;
    {
        // The limit, 16 bytes over the first file's size, stops the new file being finished
        // without forcing the old one to grow. The scope restores the limit and the SIGXFSZ
        // handler before the checks below.
        testsupport::FileSizeLimit full(before + 16);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(recording::WriteAnimatedGif(file, frames, &error));
    }
    EXPECT_FALSE(error.empty());
    // The old file must keep its size and read back as one image, and no other file may stay in
    // the folder.
    EXPECT_EQ(std::filesystem::file_size(file), before);
    QImageReader reader(QString::fromStdString(file.string()));
    EXPECT_EQ(reader.imageCount(), 1) << "the earlier recording reads as it was";
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) leftovers += entry.path() != file;
    EXPECT_EQ(leftovers, 0u) << "no temporary file is left behind";
}

