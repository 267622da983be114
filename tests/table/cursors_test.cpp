/*
 * Checks how the table's cursor helpers dress a dialog's child widgets by their kind, and how an
 * animated program cursor steps through its frames on a widget.
 */
#include "table/cursors.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "test_resources.h"

namespace {

// With the option off, the expected shapes go by widget kind: the line edit and spin box get the
// I-beam, the button and combo box the pointing hand, and the label keeps the arrow.
TEST(DialogCursors, FieldsButtonsAndTheRest) {
    // Only the call's side effect matters here; the returned object is discarded.
    tabletest::Resources::Get();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* spin = new QSpinBox(&dialog);
    auto* button = new QPushButton("Ok", &dialog);
    auto* list = new QComboBox(&dialog);
    auto* label = new QLabel("Name", &dialog);

    table::ApplyDialogCursors(&dialog, false);
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(spin->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);

    // With the option on, the program's own pictures replace the system's.
    table::ApplyDialogCursors(&dialog, true);
    // The expected shape is taken from CursorFor itself rather than fixed, so this holds whatever
    // cursor CursorFor builds for each kind.
    EXPECT_EQ(edit->cursor().shape(), table::CursorFor(table::CursorKind::Edit, true).shape());
    EXPECT_EQ(button->cursor().shape(), table::CursorFor(table::CursorKind::Hand, true).shape());
}

TEST(ProgramCursors, AnimatedCursorsStepThroughTheirFrames) {
    tabletest::Resources::Get();
    QWidget widget;
    widget.setCursor(table::ProgramCursor("CURHAND", 0));
    ASSERT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(8, 2));
    // A pixmap's cacheKey tells frames apart without comparing pixels; three advances return to
    // this key, so CURHAND has three frames.
    const qint64 first = widget.cursor().pixmap().cacheKey();
    ASSERT_TRUE(table::AdvanceCursorFrame(&widget));
    EXPECT_EQ(widget.cursor().pixmap().cacheKey(), table::ProgramCursor("CURHAND", 1).pixmap().cacheKey());
    EXPECT_NE(widget.cursor().pixmap().cacheKey(), first);
    ASSERT_TRUE(table::AdvanceCursorFrame(&widget));
    ASSERT_TRUE(table::AdvanceCursorFrame(&widget));
    EXPECT_EQ(widget.cursor().pixmap().cacheKey(), first) << "the third step wraps to the first frame";

    QWidget plain;
    plain.setCursor(Qt::PointingHandCursor);
    // AdvanceCursorFrame reports false and changes nothing for a system-shaped cursor or a null
    // widget.
    EXPECT_FALSE(table::AdvanceCursorFrame(&plain)) << "a system cursor is left alone";
    EXPECT_FALSE(table::AdvanceCursorFrame(nullptr));
}

}  // namespace

