// The two cursors of the table and the menu: the system's arrow and
// pointing hand, or the program's own "CURARROW" and "CURHAND" when the
// option "Red mouse cursor" is on. The hand says that a click there acts.
#pragma once

#include <QCursor>
#include <QString>

class QWidget;

namespace widgets {

enum class CursorKind { Arrow, Hand, Wait, Edit };

// A cursor from the program's own pictures: frame `frame` (from 0, wrapping)
// of the picture (animated cursors are strips of square frames), the hot spot
// from its "HotSpot" text key. The system arrow when the picture is missing.
QCursor ProgramCursor(const QString& name, int frame = 0);
// Animated program cursors play while the application runs: every 100 ms
// the widget under the mouse that shows a frame of one gets the next frame.
void StartCursorAnimation();
// One step of that animation for one widget; false when its cursor is not a
// frame of an animated program cursor.
bool AdvanceCursorFrame(QWidget* widget);
// The cursor for a kind under the custom cursor option.
QCursor CursorFor(CursorKind kind, bool custom);
// Gives a dialog and its children their cursors: the edit cursor over text
// and number fields, the hand over buttons, lists and tabs, the arrow elsewhere.
void ApplyDialogCursors(QWidget* dialog, bool custom);

}  // namespace widgets
