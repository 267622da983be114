/*
 * Tests the cursor helpers. ApplyDialogCursors gives each child widget of a dialog a cursor chosen
 * by its kind: system shapes when the program's own cursors are off, and those of CursorFor when
 * they are on. Animated program cursors move frame by frame through AdvanceCursorFrame.
 */
#include "widgets/cursors.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "support/test_resources.h"

namespace {

// The widgets are parented to the dialog so that ApplyDialogCursors, given only the dialog,
// reaches them. Text fields get the I-beam, clickable controls the hand, and the label the arrow.
TEST(DialogCursors, FieldsButtonsAndTheRest) {
    resourcetest::Resources::Get();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* spin = new QSpinBox(&dialog);
    auto* button = new QPushButton("Ok", &dialog);
    auto* list = new QComboBox(&dialog);
    auto* label = new QLabel("Name", &dialog);

    widgets::ApplyDialogCursors(&dialog, false);
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(spin->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);

    // With the option on, the program's own pictures replace the system's.
    widgets::ApplyDialogCursors(&dialog, true);
    EXPECT_EQ(edit->cursor().shape(), widgets::CursorFor(widgets::CursorKind::Edit, true).shape());
    EXPECT_EQ(button->cursor().shape(), widgets::CursorFor(widgets::CursorKind::Hand, true).shape());
}

TEST(ProgramCursors, AnimatedCursorsStepThroughTheirFrames) {
    resourcetest::Resources::Get();
    QWidget widget;
    widget.setCursor(widgets::ProgramCursor("CURHAND", 0));
    ASSERT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(8, 2));
    // The pixmap's cache key identifies the frame on show. Comparing it with
    // ProgramCursor("CURHAND", 1) holds only if asking for the same frame yields the same pixmap
    // each time.
    const qint64 first = widget.cursor().pixmap().cacheKey();
    ASSERT_TRUE(widgets::AdvanceCursorFrame(&widget));
    EXPECT_EQ(widget.cursor().pixmap().cacheKey(), widgets::ProgramCursor("CURHAND", 1).pixmap().cacheKey());
    EXPECT_NE(widget.cursor().pixmap().cacheKey(), first);
    // Frames 2 and then 0 follow, so this cursor cycles through three frames.
    ASSERT_TRUE(widgets::AdvanceCursorFrame(&widget));
    ASSERT_TRUE(widgets::AdvanceCursorFrame(&widget));
    EXPECT_EQ(widget.cursor().pixmap().cacheKey(), first) << "the third step wraps to the first frame";

    QWidget plain;
    plain.setCursor(Qt::PointingHandCursor);
    EXPECT_FALSE(widgets::AdvanceCursorFrame(&plain)) << "a system cursor is left alone";
    EXPECT_FALSE(widgets::AdvanceCursorFrame(nullptr));
}

}  // namespace

