// The speed dialog sets the flight speed while the track bar moves.
#include "widgets/speed_dialog.h"

#include <gtest/gtest.h>

#include "support/test_resources.h"

namespace {

using namespace widgets;

TEST(SpeedDialog, TrackBarSetsTheSpeedAtOnce) {
    resourcetest::EnsureApp();
    int seen = 0;
    // The callback receives each new speed as soon as the track bar moves, not only when the
    // dialog closes. Setting 9 leaves the speed at 6.
    TFormSpeed dialog(4, {}, [&seen](int speed) { seen = speed; });
    EXPECT_EQ(dialog.Speed(), 4);
    dialog.TrackBar1()->setValue(6);
    EXPECT_EQ(seen, 6);
    dialog.TrackBar1()->setValue(9);
    EXPECT_EQ(dialog.Speed(), 6);
    EXPECT_EQ(SpeedFrameInterval(1), 110);
    EXPECT_EQ(SpeedFrameInterval(5), 40);
    EXPECT_EQ(SpeedFrameInterval(6), 25);
}

TEST(SpeedDialog, OkRunsItsDecorationThenCloses) {
    resourcetest::EnsureApp();
    TFormSpeed dialog(2, {}, {});
    int bursts = 0;
    // OnOk runs while the dialog is still shown. Clicking Button1 then accepts the dialog and
    // hides it.
    dialog.OnOk = [&] {
        EXPECT_TRUE(dialog.isVisible());   // before it closes
        ++bursts;
    };
    dialog.show();
    dialog.Button1()->click();
    EXPECT_EQ(bursts, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
