/*
 * Tests the translation tables as data. Each of the UI, game and own tables holds one text per row
 * in ten language columns. The tests pin row counts, which rows are filled, sample translations,
 * line-break and padding rules, the code-page fit of Russian, and the language list and its
 * parsing. Language is shared state set by SetLanguage, so the fixture puts it back to English
 * after each test. Rows, languages and card numbers out of range give empty strings.
 */
#include "words/words.h"

#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using words::Table;

// The rows this game shows.
const std::vector<int> UsedUiRows = {
    0, 2, 3, 4, 5, 6, 7, 8, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 38, 39, 40, 42,
    43, 44, 45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 61, 65, 66, 67, 68, 69, 70,
    71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93,
    96, 97, 98, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 132, 139, 140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159,
    160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 178, 179,
    180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 193, 194, 195, 196, 197, 198, 199,
    200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217,
    218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 251, 253, 254, 255, 257, 258, 259, 260,
    261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278,
    279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296,
    297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314,
    315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332,
    333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350,
    351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 365, 366, 367, 368, 369,
    370, 371, 372, 373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387,
    388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403, 404};

// Rows of the game table that are shown. A row of either table missing from its list must be empty
// in every language, and a listed row must be filled.
const std::vector<int> UsedGameRows = {
    0, 1, 2, 3, 5, 6, 7, 8, 9, 111, 228, 330, 439, 440, 441, 442, 443, 444, 610, 611, 612, 613,
    614, 615, 616, 617, 618, 619, 620, 626, 627, 628, 629, 630, 631, 632, 633, 634, 635, 636,
    637, 638, 639, 640, 641, 642, 643, 645, 646, 647, 648, 649, 650, 651, 652};

// Language id of the Korean column, the only one with no text for UI row 404.
constexpr int Korean = 9;

// Picks the row list for the table. Any table other than Ui gets the game list.
const std::vector<int>& UsedRows(Table table) {
    return table == Table::Ui ? UsedUiRows : UsedGameRows;
}

const char* TableName(Table table) { return table == Table::Ui ? "UI" : "GAME"; }

// Texts that are the same word as in English: proper names of card designs,
// "Rummy!", and international words. Languages are given by their voice codes.
struct SameAsEnglish {
    Table table;
    int row;
    // Voice codes separated by spaces, searched by substring against VoiceLanguageCode.
    std::string_view languages;
};
// Exceptions for NoLanguageCopiesTheEnglishColumn: a language listed for a row may repeat the
// English text of that row.
const SameAsEnglish SameAsEnglishAllowed[] = {
    {Table::Ui, 2, "Fra"},                       // Options
    {Table::Ui, 30, "Spa"},                      // General
    {Table::Ui, 32, "Deu Spa Ita"},              // Multimedia
    {Table::Ui, 108, "Deu Ita"},                 // Server / Client
    {Table::Ui, 168, "Fra"},                     // Europe
    {Table::Ui, 169, "Spa Ita"},                 // Asia
    {Table::Ui, 172, "Ita"},                     // Oceania
    {Table::Ui, 173, "Ita"},                     // Africa
    {Table::Ui, 178, "Deu Spa Ita Cze"},         // Chat
    {Table::Ui, 195, "Fra Spa Ita"},             // CLUB "TALVER GAMES"
    {Table::Ui, 202, "Ita"},                     // Password
    {Table::Ui, 305, "Spa"},                     // Medieval-1
    {Table::Ui, 310, "Deu Fra Spa Ita Cze"},     // Corona
    {Table::Ui, 313, "Deu Cze"},                 // Frankfurt
    {Table::Ui, 319, "Deu Fra Spa Ita Cze"},     // Shakespeare
    {Table::Ui, 320, "Deu Fra Spa Ita Cze"},     // Big Ben
    {Table::Ui, 327, "Spa"},                     // Medieval-2
    {Table::Ui, 328, "Deu Fra Spa Ita Cze"},     // Doods
    {Table::Ui, 329, "Deu Fra Spa Ita Cze"},     // Playboy
    {Table::Ui, 337, "Deu Spa Ita Cze"},         // Diana
    {Table::Ui, 340, "Deu Fra"},                 // Satin
    {Table::Ui, 342, "Deu Fra Spa Ita"},         // Maya
    {Table::Ui, 371, "Fra Spa"},                 // Casino
    {Table::Ui, 378, "Fra"},                     // Violet
    {Table::Ui, 403, "Fra"},                     // Date
    {Table::Game, 439, "Deu Ita Cze Jap Kor"},   // Rummy!
    {Table::Game, 442, "Fra"},                   // 1 point
    {Table::Game, 443, "Fra"},                   // 11 points
    {Table::Game, 611, "Deu Fra Spa Ita"},       // Radio
    {Table::Game, 647, "Fra"},                   // Table
};

// Searches the matching entry's code list for the language's voice code. Japanese and Korean are
// found under "Jap" and "Kor" even though their picture code is "Eng".
bool MayEqualEnglish(Table table, int row, int langId) {
    return std::any_of(std::begin(SameAsEnglishAllowed), std::end(SameAsEnglishAllowed),
                       [&](const SameAsEnglish& s) {
                           return s.table == table && s.row == row &&
                                  s.languages.find(words::VoiceLanguageCode(langId)) !=
                                      std::string_view::npos;
                       });
}

class WordTables : public ::testing::Test {
protected:
    // Resets the shared language so that a test which changes it, even one failing partway, leaves
    // English for the next test.
    void TearDown() override { words::SetLanguage(0); }
};

// UI rows run from 0 to 404 and game rows from 0 to 652. Row 405, row −1, language 10 and language
// −1 all read as empty.
TEST_F(WordTables, RowCounts) {
    EXPECT_EQ(words::RowCount(Table::Ui), 405);
    EXPECT_EQ(words::RowCount(Table::Game), 653);
    EXPECT_EQ(words::WordIn(Table::Ui, 405, 0), "");
    EXPECT_EQ(words::WordIn(Table::Game, 653, 0), "");
    EXPECT_EQ(words::WordIn(Table::Ui, -1, 0), "");
    EXPECT_EQ(words::WordIn(Table::Ui, 0, 10), "");
    EXPECT_EQ(words::WordIn(Table::Ui, 0, -1), "");
}

TEST_F(WordTables, EveryUsedRowHasAllTenLanguages) {
    for (Table table : {Table::Ui, Table::Game}) {
        for (int row : UsedRows(table)) {
            for (int langId = 0; langId < words::LanguageCount; ++langId) {
                // The one allowed gap is UI row 404 in Korean. Every other used row must be
                // non-empty in all ten columns.
                const bool koreanGap = table == Table::Ui && row == 404 && langId == Korean;
                EXPECT_EQ(words::WordIn(table, row, langId).empty(), koreanGap)
                    << TableName(table) << " " << row << " language " << langId;
            }
        }
    }
}

// Unused rows must be empty in every language, so text placed in a row the game never reads shows
// up here.
TEST_F(WordTables, RowsTheGameNeverShowsStayEmpty) {
    for (Table table : {Table::Ui, Table::Game}) {
        const std::set<int> used(UsedRows(table).begin(), UsedRows(table).end());
        for (int row = 0; row < words::RowCount(table); ++row) {
            if (used.count(row) != 0) {
                continue;
            }
            for (int langId = 0; langId < words::LanguageCount; ++langId) {
                EXPECT_EQ(words::WordIn(table, row, langId), "")
                    << TableName(table) << " " << row << " language " << langId;
            }
        }
    }
}

TEST_F(WordTables, TellingRowsInAllTenLanguages) {
    struct Case {
        Table table;
        int row;
        std::array<std::string_view, 10> texts;
    };
    // Whole rows are checked in language id order: English, Russian, German, French, Spanish,
    // Chinese, Italian, Czech, Japanese and Korean.
    const Case cases[] = {
        {Table::Ui, 0, {"New Player", "Новый Игрок", "Neuer Spieler", "Nouveau joueur",
                        "Nuevo jugador", "新玩家", "Nuovo giocatore", "Nový hráč",
                        "新しいプレーヤー", "새 플레이어"}},
        {Table::Ui, 93, {"Can`t find the file", "Не могу найти файл", "Kann nicht finden Datei",
                         "Impossible de trouver le fichier", "No puedo encontrar el archivo",
                         "找不到文件", "Non riesco a trovare il file", "Soubor nelze najít",
                         "ファイルが見つかりません", "파일을 찾을 수 없습니다"}},
        {Table::Ui, 96, {"Can`t save options!", "Не могу сохранить опции!",
                         "Optionen kann nicht gespeichert werden!",
                         "Impossible d`enregistrer les options!",
                         "¡No se pueden guardar opciones!", "無法保存選項！",
                         "Impossibile salvare le opzioni!", "Možnosti nelze uložit!",
                         "オプションを保存できません！", "옵션을 저장할 수 없습니다!"}},
        // The club list's heading when it shows the rating.
        {Table::Ui, 8, {" The members of club    Games   Rating ", " Члены клуба            Игры  Рейтинг ",
                        " Clubmitglieder         Spiele  Wertung ", " Membres du club        Parties    Cote ",
                        " Miembros del club      Partidas Clasific. ",
                        " 俱樂部成員                  局數       積分 ",
                        " Membri del club        Partite  Valutaz. ", " Členové klubu          Hry  Hodnocení ",
                        " クラブメンバー                ゲーム   レーティング ",
                        " 클럽 회원                  게임      레이팅 "}},
        {Table::Game, 7, {"Game", "Кон", "Spiel", "Jeu", "Juego", "遊戲", "Gioco", "Hra",
                          "ゲーム", "게임"}},
        {Table::Game, 439, {"Rummy!", "Рамми!", "Rummy!", "Rami!", "¡Rummy!", "拉米", "Rummy!",
                            "Rummy!", "Rummy!", "Rummy!"}},
        {Table::Game, 440, {"Sort", "Порядок", "Sortieren", "Sorte", "Clasificar", "種類",
                            "Ordinamento", "Seřadit", "選別", "종류"}},
    };
    for (const auto& c : cases) {
        for (int langId = 0; langId < words::LanguageCount; ++langId) {
            EXPECT_EQ(words::WordIn(c.table, c.row, langId), c.texts[langId])
                << TableName(c.table) << " " << c.row << " language " << langId;
        }
    }
}

TEST_F(WordTables, EnglishTextsKeepQuotesSpacesAndAccents) {
    struct Case {
        Table table;
        int row;
        std::string_view english;
    };
    // English texts are stored exactly as shown. That includes the backtick used as an apostrophe,
    // embedded quotes, the \n\r break, and trailing spaces where a value follows.
    const Case cases[] = {
        {Table::Ui, 7, " The members of club    Games    Score "},
        {Table::Ui, 58, "Result: "},
        {Table::Ui, 90, "The file \""},
        {Table::Ui, 91, "\" has incorrect attributes!\n\rThe work of the program will be incorrect!"},
        {Table::Ui, 98, "Can`t create music file!"},
        {Table::Ui, 195, "CLUB \"TALVER GAMES\""},
        {Table::Ui, 209, "Club members: "},
        {Table::Ui, 283, "\"Fly\" cards"},
        {Table::Ui, 377, "Orang"},
        {Table::Game, 613, "Can`t find "},
        {Table::Game, 630, "The best player of games from under the account: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words::WordIn(c.table, c.row, 0), c.english) << TableName(c.table) << " " << c.row;
    }
}

TEST_F(WordTables, LineBreaksAreLfThenCr) {
    // Rows 76, 91 and 291 break a line in every language. The break sits strictly inside the text,
    // with characters before and after it.
    for (int row : {76, 91, 291}) {
        for (int langId = 0; langId < words::LanguageCount; ++langId) {
            const std::string_view text = words::WordIn(Table::Ui, row, langId);
            const auto pos = text.find("\n\r");
            ASSERT_NE(pos, std::string_view::npos) << "UI " << row << " language " << langId;
            EXPECT_GT(pos, 0u);
            EXPECT_LT(pos + 2, text.size());
        }
    }
    // No text anywhere breaks a line the other way round or with a lone character.
    for (Table table : {Table::Ui, Table::Game}) {
        for (int row = 0; row < words::RowCount(table); ++row) {
            for (int langId = 0; langId < words::LanguageCount; ++langId) {
                std::string text(words::WordIn(table, row, langId));
                // Every \n\r pair is erased first. Any newline, carriage return or tab left after
                // that is a break in the other order or a lone control character.
                for (std::size_t p; (p = text.find("\n\r")) != std::string::npos;) {
                    text.erase(p, 2);
                }
                EXPECT_EQ(text.find_first_of("\n\r\t"), std::string::npos)
                    << TableName(table) << " " << row << " language " << langId;
            }
        }
    }
}

TEST_F(WordTables, PaddingFollowsTheEnglishText) {
    // Labels followed by a value end with a space in every language, and padded
    // headings keep their leading space.
    for (Table table : {Table::Ui, Table::Game}) {
        for (int row : UsedRows(table)) {
            const std::string_view english = words::WordIn(table, row, 0);
            for (int langId = 1; langId < words::LanguageCount; ++langId) {
                const std::string_view text = words::WordIn(table, row, langId);
                // Empty texts are skipped, which covers the Korean gap at UI 404. English is
                // non-empty for used rows, as tested above, so front() and back() have a character
                // to read.
                if (text.empty()) {
                    continue;
                }
                EXPECT_EQ(text.front() == ' ', english.front() == ' ')
                    << TableName(table) << " " << row << " language " << langId;
                EXPECT_EQ(text.back() == ' ', english.back() == ' ')
                    << TableName(table) << " " << row << " language " << langId;
            }
        }
    }
}

// A translation equal to the English text is taken as untranslated unless SameAsEnglishAllowed
// lists that row and language.
TEST_F(WordTables, NoLanguageCopiesTheEnglishColumn) {
    for (Table table : {Table::Ui, Table::Game}) {
        for (int row : UsedRows(table)) {
            const std::string_view english = words::WordIn(table, row, 0);
            for (int langId = 1; langId < words::LanguageCount; ++langId) {
                if (words::WordIn(table, row, langId) == english) {
                    EXPECT_TRUE(MayEqualEnglish(table, row, langId))
                        << TableName(table) << " " << row << " language " << langId
                        << " is the English text \"" << english << "\"";
                }
            }
        }
    }
}

TEST_F(WordTables, RussianTextsFitTheCodePage) {
    // Russian texts end up in 8-bit files and messages.
    for (Table table : {Table::Ui, Table::Game}) {
        for (int row : UsedRows(table)) {
            EXPECT_TRUE(text::Utf8ToCp1251(words::WordIn(table, row, 1)).has_value())
                << TableName(table) << " " << row;
        }
    }
}

// The test starts from language 0, which the fixture's TearDown guarantees. The out-of-range ids
// −1, 10 and 255 are ignored, and the language stays Russian.
TEST_F(WordTables, CurrentLanguageSelectsTheColumn) {
    EXPECT_EQ(words::Language(), 0);
    EXPECT_EQ(words::Word(Table::Ui, 0), "New Player");
    words::SetLanguage(1);
    EXPECT_EQ(words::Language(), 1);
    EXPECT_EQ(words::Word(Table::Ui, 0), "Новый Игрок");
    EXPECT_EQ(words::Word(Table::Game, 7), "Кон");
    for (int bad : {-1, 10, 255}) {
        words::SetLanguage(bad);
        EXPECT_EQ(words::Language(), 1) << bad;
    }
    // Word reads the current language's column, so in Korean UI row 404 is empty, and row 405 is
    // past the table.
    words::SetLanguage(9);
    EXPECT_EQ(words::Word(Table::Ui, 404), "");
    EXPECT_EQ(words::Word(Table::Ui, 0), "새 플레이어");
    EXPECT_EQ(words::Word(Table::Ui, 405), "");
}

TEST_F(WordTables, LanguageList) {
    // Picture codes fall back to "Eng" for Japanese and Korean, while their voice codes are "Jap"
    // and "Kor".
    const std::array<std::string_view, 10> pictures = {"Eng", "Rus", "Deu", "Fra", "Spa",
                                                       "Chi", "Ita", "Cze", "Eng", "Eng"};
    const std::array<std::string_view, 10> names = {"English", "Русский", "Deutsche",
                                                    "Français", "Español", "中文",
                                                    "Italiano", "Čeština", "日本", "한국인"};
    for (int langId = 0; langId < words::LanguageCount; ++langId) {
        EXPECT_EQ(words::LanguagePictureCode(langId), pictures[langId]);
        EXPECT_EQ(words::LanguageName(langId), names[langId]);
    }
    EXPECT_EQ(words::VoiceLanguageCode(8), "Jap");
    EXPECT_EQ(words::VoiceLanguageCode(9), "Kor");
    EXPECT_EQ(words::LanguagePictureCode(10), "");
    EXPECT_EQ(words::LanguageName(-1), "");

    struct Case { std::string_view text; int langId; };
    // ParseLanguage accepts a single digit from 0 to 9 or a three-letter code in any letter case.
    // It returns −1 for anything else, including "10", "-1", a two-letter prefix and the empty
    // string.
    const Case cases[] = {{"0", 0}, {"7", 7}, {"9", 9}, {"Eng", 0}, {"rus", 1}, {"CZE", 7},
                          {"Jap", 8}, {"Kor", 9}, {"10", -1}, {"", -1}, {"Xyz", -1},
                          {"-1", -1}, {"Ru", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(words::ParseLanguage(c.text), c.langId) << c.text;
    }
}

TEST_F(WordTables, ProductName) {
    // ProductName follows the current language, and true gives the upper-case form. Every language
    // has both forms, and id 10 gives empty.
    EXPECT_EQ(words::ProductName(), "Morvane");
    EXPECT_EQ(words::ProductName(true), "MORVANE");
    words::SetLanguage(1);
    EXPECT_EQ(words::ProductName(), "Морвейн");
    EXPECT_EQ(words::ProductName(true), "МОРВЕЙН");
    for (int langId = 0; langId < words::LanguageCount; ++langId) {
        EXPECT_FALSE(words::ProductNameIn(langId).empty()) << langId;
        EXPECT_FALSE(words::ProductNameIn(langId, true).empty()) << langId;
    }
    EXPECT_EQ(words::ProductNameIn(10), "");
}

TEST_F(WordTables, SpokenCardNames) {
    struct Case { int number; int langId; std::string_view name; };
    // Card numbers run from 1 to 52. In these cases 1 is the two of hearts, 36 the ten of spades
    // and 50 the ace of diamonds. Number 0, number 53 and language 10 give empty.
    const Case cases[] = {
        {1, 0, "two of hearts"},   {36, 0, "ten of spades"},    {50, 0, "ace of diamonds"},
        {50, 1, "туз бубен"},      {47, 1, "король треф"},      {41, 2, "Herz Dame"},
        {40, 3, "valet de pique"}, {52, 7, "pikové eso"},       {38, 7, "kárový kluk"},
        {0, 0, ""},                {53, 0, ""},                 {1, 10, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words::SpokenCardName(c.number, c.langId), c.name) << c.number << "/" << c.langId;
    }
    // Within each language, all 52 spoken names must be non-empty and distinct.
    for (int langId = 0; langId < words::LanguageCount; ++langId) {
        std::set<std::string_view> seen;
        for (int number = 1; number <= 52; ++number) {
            const std::string_view name = words::SpokenCardName(number, langId);
            EXPECT_FALSE(name.empty()) << number << "/" << langId;
            EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        }
    }
}

}  // namespace

namespace {

// The program's own rows: every one in all ten languages, none copying the
// English text, the Russian one fitting the code page like the others.
TEST(OwnWords, EveryRowInTenLanguagesOfItsOwn) {
    // The row count must equal the constant, and reading at OwnRowCount itself, the first row past
    // the end, gives empty.
    EXPECT_EQ(words::RowCount(Table::Own), words::OwnRowCount);
    EXPECT_EQ(words::WordIn(Table::Own, words::OwnRowCount, 0), "");
    for (int row = 0; row < words::OwnRowCount; ++row) {
        const std::string_view english = words::WordIn(Table::Own, row, 0);
        EXPECT_FALSE(english.empty()) << "own " << row;
        for (int langId = 1; langId < words::LanguageCount; ++langId) {
            const std::string_view text = words::WordIn(Table::Own, row, langId);
            EXPECT_FALSE(text.empty()) << "own " << row << " language " << langId;
            EXPECT_NE(text, english) << "own " << row << " language " << langId;
        }
        EXPECT_TRUE(text::Utf8ToCp1251(words::WordIn(Table::Own, row, 1)).has_value()) << "own " << row;
    }
    // Row 3 is pinned by value, so the checks are tied to real text in the right columns and not
    // only to non-empty ones.
    EXPECT_EQ(words::WordIn(Table::Own, 3, 0), "Expert");
    EXPECT_EQ(words::WordIn(Table::Own, 3, 1), "Сильные");
}

}  // namespace
