/*
 * Turns a tab-separated card name table into spoken WAV clips for every card in ten languages and
 * packs them into one resource set. main first reads and checks every row, building one job per
 * card and language with its voice and adjusted text. Only when exactly 520 jobs exist does it run
 * espeak-ng on them, four at a time. Each run writes a clip into a temporary directory, and its
 * bytes are added to the set.
 */
#include "gen/cards.h"
#include "gen/resource_set.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <atomic>
#include <cstdio>

// Makes QulCVoice3.dll: the 52 spoken card names in ten languages, spoken by
// espeak-ng from the card name table (row = 4 x (rank value - 1) + suit position).

namespace {

using namespace assetgen;

// The two arrays run in parallel: index i pairs a name suffix with the espeak-ng voice, and column
// i + 1 of the table holds that language's text.
const char* const kLanguageCodes[10] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"};
const char* const kVoices[10] = {"en", "ru", "de", "fr", "es", "cmn-latn-pinyin", "it", "cs", "ja", "ko"};

// The Mandarin voice reads pinyin with tone numbers, not characters.
QString ToPinyin(const QString& text) {
    static const QHash<QChar, QString> syllables = {
        {QChar(0x7D05), "hong2"}, {QChar(0x7EA2), "hong2"}, {QChar(0x5FC3), "xin1"}, {QChar(0x65B9), "fang1"},
        {QChar(0x584A), "kuai4"}, {QChar(0x5757), "kuai4"}, {QChar(0x6885), "mei2"}, {QChar(0x82B1), "hua1"},
        {QChar(0x9ED1), "hei1"}, {QChar(0x6843), "tao2"}, {QChar(0x4E8C), "er4"}, {QChar(0x4E09), "san1"},
        {QChar(0x56DB), "si4"}, {QChar(0x4E94), "wu3"}, {QChar(0x516D), "liu4"}, {QChar(0x4E03), "qi1"},
        {QChar(0x516B), "ba1"}, {QChar(0x4E5D), "jiu3"}, {QChar(0x5341), "shi2"}, {QChar(0x5091), "jie2"},
        {QChar(0x6770), "jie2"}, {QChar(0x514B), "ke4"}, {QChar(0x570B), "guo2"}, {QChar(0x56FD), "guo2"},
        {QChar(0x738B), "wang2"}, {QChar(0x611B), "ai4"}, {QChar(0x7231), "ai4"}, {QChar(0x53F8), "si1"},
        {QChar(0x7687), "huang2"}, {QChar(0x540E), "hou4"}, {QChar(0x5F8C), "hou4"}, {QChar(0x5C16), "jian1"}};
    QStringList out;
    for (const QChar c : text) {
        // A known character becomes its tone-numbered syllable, spaces are dropped and any other
        // character is kept as it is. The pieces are joined with single spaces.
        if (syllables.contains(c)) out << syllables.value(c);
        else if (!c.isSpace()) out << QString(c);
    }
    return out.join(' ');
}

// The Japanese voice reads kana only: spell the digits out.
QString DigitsToKana(QString text) {
    static const char* const numbers[][2] = {{"10", "じゅう"}, {"2", "に"}, {"3", "さん"}, {"4", "よん"}, {"5", "ご"},
                                             {"6", "ろく"}, {"7", "なな"}, {"8", "はち"}, {"9", "きゅう"}};
    // Every occurrence of each digit string is replaced; 1 or 0 on its own has no entry and stays
    // as it is.
    for (const auto& n : numbers) text.replace(QString::fromLatin1(n[0]), QString::fromUtf8(n[1]));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    GeneratorArgs args;
    if (!ParseArgs(argc, argv, args) || args.rest.size() != 1) {
        std::fprintf(stderr, "give the card name table\n");
        return 2;
    }
    QFile table(args.rest.first());
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.rest.first()));
        return 1;
    }
    struct Job { QString name; QString voice; QString text; };
    QVector<Job> jobs;
    for (const QByteArray& raw : table.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split('\t');
        bool ok = false;
        const int row = fields.value(0).toInt(&ok);
        // A row number outside 1 to 52, or a row with fewer than 11 fields, stops the whole run
        // before any speech is made.
        if (!ok || row < 1 || row > 52 || fields.size() < 11) {
            std::fprintf(stderr, "bad card name row: %s\n", qPrintable(line));
            return 1;
        }
        // Row 6 gives rank 2 and suit 1; row 52 gives rank 13 and suit 3.
        const int rank = (row - 1) / 4 + 1;
        const int suit = (row - 1) % 4;
        for (int lang = 0; lang < 10; ++lang) {
            QString text = fields[lang + 1];
            if (lang == 5) text = ToPinyin(text);
            if (lang == 8) text = DigitsToKana(text);
            jobs.push_back({FaceBaseName(suit, rank) + "Voice" + kLanguageCodes[lang], kVoices[lang], text});
        }
    }
    // 52 rows x 10 languages; a table with too few or too many rows stops here.
    if (jobs.size() != 520) {
        std::fprintf(stderr, "the card name table has %d names, 520 expected\n", static_cast<int>(jobs.size()));
        return 1;
    }
    QTemporaryDir temp;
    ResourceSet set(args.outDir, args.sheetDir, "QulCVoice3");
    std::atomic<int> failures{0};
    // Caps the pool, and so the number of espeak-ng processes running at once, at four.
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    QtConcurrent::blockingMap(jobs, [&](const Job& job) {
        const QString wav = temp.filePath(job.name + ".wav");
        QProcess espeak;
        espeak.start("espeak-ng", {"-v", job.voice, "-s", "150", "-w", wav, job.text});
        QFile file(wav);
        // A clip fails if the process runs longer than 30 seconds, exits non-zero, leaves no
        // readable file or writes fewer than 1000 bytes.
        if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0 || !file.open(QIODevice::ReadOnly) || file.size() < 1000) {
            std::fprintf(stderr, "espeak-ng failed for %s\n", qPrintable(job.name));
            ++failures;
            return;
        }
        set.AddData(job.name, file.readAll(), "wav");
    });
    // If any clip failed, && skips Finish, so the set is never finished and the exit code is 1.
    return failures == 0 && set.Finish() ? 0 : 1;
}
