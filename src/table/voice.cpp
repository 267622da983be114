/*
 * Builds a card's voice resource name from its picture name, "Voice" and the language's voice
 * code, then loads that resource from a voice library found in the given directories and plays it
 * without waiting.
 */
#include "table/voice.h"

#include "media/effects.h"
#include "widgets/resources.h"
#include "words/words.h"

namespace table {

QString VoiceName(engine::CardCode code, int langId) {
    const std::string picture = engine::CardPictureName(code);
    if (picture.empty() || !engine::IsCard(code)) {
        return {};
    }
    const std::string_view lang = words::VoiceLanguageCode(langId);
    return QString::fromStdString(picture) + "Voice" +
           QString::fromUtf8(lang.data(), static_cast<qsizetype>(lang.size()));
}

bool SpeakCard(engine::CardCode code, int langId, const QStringList& dirs) {
    const QString name = VoiceName(code, langId);
    if (name.isEmpty()) {
        return false;
    }
    QByteArray wav;
    {
        // The library handle lives only inside this block, so it goes out of scope before the
        // sound plays; only the copied `wav` bytes outlive it.
        const auto library = widgets::ResourceLibrary::Open("QulCVoice3.dll", dirs);
        if (!library) {
            return false;
        }
        wav = widgets::LoadData(library->Root(), name);
    }
    if (wav.isEmpty()) {
        return false;
    }
    media::PlayWav(wav, false);
    return true;
}

}  // namespace table
