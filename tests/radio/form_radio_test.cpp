// The radio dialog offscreen in its four designs, with the built picture
// libraries and a station list on disk; every design is also written to
// build/tests/radio-screens/ to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include "radio/form_radio.h"
#include "widgets/resources.h"

namespace {

// QApplication must exist once per process and outlive every widget, which the static locals
// provide. The offscreen platform is set before it is built. The built-in resources are registered
// from the build folder.
struct App {
    App() {
        static int argc = 1;
        static char name[] = "radio_tests";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        widgets::RegisterBuiltinResources(QString(MORVANE_BIN_DIR) + "/morvane-builtin.rcc");
    }
};

class FormRadio : public ::testing::Test {
protected:
    void SetUp() override {
        static App app;
        // The list is written in binary mode so its \r\n endings and single-byte name reach the
        // file unchanged. It has four stations, two for each of two countries.
        std::ofstream(dir.filePath("QulRadio.rad").toStdString(), std::ios::binary)
            << "# stations\r\n"
               "RUS#MRVTEST#Morvane Test Radio#Russian Federation#http://127.0.0.1:1/radio/stream.mp3#"
               "RRADIO_LOGO_RADIOUN\r\n"
               "RUS#AVTORAD#\xC0\xE2\xF2\xEE\xF0\xE0\xE4\xE8\xEE Moscow#Russian Federation#http://127.0.0.1:1/a#"
               "RRADIO_LOGO_AVTORADIO\r\n"
               "USA#SOMAGSL#SomaFM Groove Salad#USA#http://127.0.0.1:1/g#RRADIO_LOGO_SOMAFM\r\n"
               "USA#RPARADI#Radio Paradise#USA#http://127.0.0.1:1/p#RRADIO_LOGO_PARADISE\r\n";
        radio.Folders = {QString(), dir.path(), {QString(MORVANE_BIN_DIR)}};
        radio.CheckRadio(false, nullptr, "");
        // Setup stops here if the radio cannot be used, since every dialog test needs it.
        ASSERT_TRUE(radio.Radio.CanUse);
    }
    QTemporaryDir dir;
    media::TRadioControl radio;
    settings::TSettings st;
};

TEST_F(FormRadio, FourDesignsLaidOutAndShown) {
    struct Case {
        int dialogDesign;
        bool purple;
        int design;
        int height;
        int pictures;
        int ok;
    };
    // Worked through: the height minus the picture top is 220 in the first three designs and 215
    // in the fourth. The OK button sits 185 below the pictures in every design. Design 4 comes
    // from dialog design 2 with the purple flag set.
    const Case cases[] = {{1, false, 1, 279, 59, 244},
                          {2, false, 2, 295, 75, 260},
                          {3, false, 3, 325, 105, 290},
                          {2, true, 4, 320, 105, 290}};
    QDir().mkpath(MORVANE_SCREENS_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        st.DialogDesign = c.dialogDesign;
        st.DialogDesign4 = c.purple;
        radio::TFormRadio dialog(radio, st, nullptr);
        EXPECT_EQ(dialog.Design(), c.design);
        EXPECT_EQ(dialog.size(), QSize(340, c.height));
        EXPECT_EQ(dialog.Image1()->geometry(), QRect(5, c.pictures, 145, 90));
        EXPECT_EQ(dialog.Image2()->geometry(), QRect(155, c.pictures, 180, 180));
        EXPECT_EQ(dialog.Button1()->geometry().top(), c.ok);
        EXPECT_EQ(dialog.Button1()->width(), 330);
        // Image0 is hidden only in the purple design.
        EXPECT_EQ(dialog.Image0()->isVisibleTo(&dialog), c.design != 4);
        // The country list has 28 entries, however few countries the station file names.
        EXPECT_EQ(dialog.ComboBox1()->count(), 28);
        EXPECT_EQ(dialog.ComboBox1()->itemText(0), "Russian Federation");
        // The default station is on the list and stays chosen.
        ASSERT_EQ(dialog.ComboBox2()->count(), 2);
        EXPECT_EQ(dialog.ComboBox2()->currentIndex(), 1);
        EXPECT_EQ(dialog.VolumePicture(), "RRADIO_VOLUME03");
        EXPECT_FALSE(dialog.Image1()->Picture().isNull());
        dialog.show();
        QApplication::processEvents();
        // Each design's picture is saved under its design number.
        EXPECT_TRUE(dialog.grab().save(QString(MORVANE_SCREENS_DIR) + QString("/radio-design%1.png").arg(c.design)));
    }
}

TEST_F(FormRadio, CountryStationVolumeAndPower) {
    radio::TFormRadio dialog(radio, st, nullptr);
    // Country USA: the list changes, the first station is chosen (the
    // current one is not in it) and becomes the current station.
    dialog.ComboBox1()->setCurrentIndex(12);
    emit dialog.ComboBox1()->activated(12);
    EXPECT_EQ(radio.Radio.KakStations, 12);
    ASSERT_EQ(dialog.ComboBox2()->count(), 2);
    EXPECT_EQ(dialog.StationIds(), (std::vector<std::string>{"SOMAGSL", "RPARADI"}));
    EXPECT_EQ(radio.Radio.Name, "SomaFM Groove Salad");
    EXPECT_EQ(radio.Radio.Resurs, "RRADIO_LOGO_SOMAFM");
    dialog.ComboBox2()->setCurrentIndex(1);
    emit dialog.ComboBox2()->activated(1);
    EXPECT_EQ(radio.Radio.URL, "http://127.0.0.1:1/p");
    // A country without stations leaves the station where it was.
    emit dialog.ComboBox1()->activated(26);
    EXPECT_EQ(dialog.ComboBox2()->count(), 0);
    EXPECT_EQ(radio.Radio.Name, "Radio Paradise");

    struct Step {
        widgets::TQulCardsButton* button;
        int presses;
        int volume;
        const char* picture;
    };
    // Volume moves in steps of 10 between 0 and 100, and the picture number is the volume divided
    // by 10. From the starting picture 03, three minus presses reach 0 and a fourth stays there.
    // One plus press gives 10, and twelve more stop at 100.
    const Step steps[] = {{dialog.ButtonMinus(), 3, 0, "RRADIO_VOLUME00"},
                          {dialog.ButtonMinus(), 1, 0, "RRADIO_VOLUME00"},
                          {dialog.ButtonPlus(), 1, 10, "RRADIO_VOLUME01"},
                          {dialog.ButtonPlus(), 12, 100, "RRADIO_VOLUME10"}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.presses; ++i) {
            s.button->click();
        }
        EXPECT_EQ(radio.Radio.Volume, s.volume);
        EXPECT_EQ(dialog.VolumePicture(), s.picture);
    }
    const QImage off = dialog.Image1()->Picture();
    // Each click on the power picture toggles Enabled and swaps the picture. The second click
    // brings back the exact first image.
    emit dialog.Image1()->Clicked();
    EXPECT_TRUE(radio.Radio.Enabled);
    EXPECT_NE(dialog.Image1()->Picture(), off);
    emit dialog.Image1()->Clicked();
    EXPECT_FALSE(radio.Radio.Enabled);
    EXPECT_EQ(dialog.Image1()->Picture(), off);
}

// Only the QulRadio02 library is copied into the sole library folder. The purple design cannot be
// used, so the dialog falls back to design 2 and its height of 295.
TEST_F(FormRadio, PurpleFallsBackWithoutTheDesignLibrary) {
    radio.Folders.LibraryDirs = {dir.path()};
    QFile::copy(QString(MORVANE_BIN_DIR) + "/QulRadio02.dll", dir.filePath("QulRadio02.dll"));
    st.DialogDesign4 = true;
    radio::TFormRadio dialog(radio, st, nullptr);
    EXPECT_EQ(dialog.Design(), 2);
    EXPECT_EQ(dialog.height(), 295);
}

}  // namespace
