// Spoken card names from the voice library "QulCVoice3.dll": the resource
// is the card's picture name, "Voice" and the language's voice code.
#pragma once

#include <QString>
#include <QStringList>

#include "engine/cards.h"

namespace table {

// "Bu5AVoiceRus"-style resource name; empty when the code is not a card.
QString VoiceName(engine::CardCode code, int langId);
// Plays the name without waiting. False, silently, when the library is in
// none of `dirs` (or lacks the name); the library is closed again at once.
bool SpeakCard(engine::CardCode code, int langId, const QStringList& dirs);

}  // namespace table
