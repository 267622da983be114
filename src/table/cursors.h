// The two cursors of the table and the menu: the system's arrow and
// pointing hand, or the program's own "CURARROW" and "CURHAND" when the
// option "Red mouse cursor" is on. The hand says that a click there acts.
#pragma once

#include <QCursor>
#include <QString>

class QWidget;

namespace table {

enum class CursorKind { Arrow, Hand, Wait, Edit };

// A cursor from the program's own pictures: the first 32 x 32 frame of the
// picture (animated cursors are strips), the hot spot from its "HotSpot"
// text key. nullopt-like: the system arrow when the picture is missing.
QCursor ProgramCursor(const QString& name);
// The cursor for a kind under the custom cursor option.
QCursor CursorFor(CursorKind kind, bool custom);
// Gives a dialog and its children their cursors: the edit cursor over text
// and number fields, the hand over buttons, lists and tabs, the arrow elsewhere.
void ApplyDialogCursors(QWidget* dialog, bool custom);

}  // namespace table
