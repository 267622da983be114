/*
 * Turns rows of the word tables into QStrings, and converts between Qt text and code page 1251
 * bytes.
 */
#include "widgets/texts.h"

#include "text/cp1251.h"
#include "words/words.h"

namespace widgets {

namespace {
// The length is passed explicitly, so the view need not end in a NUL.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

QString UiWord(int row) { return Utf8(words::Word(words::Table::Ui, row)); }
QString GameWord(int row) { return Utf8(words::Word(words::Table::Game, row)); }
QString OwnWord(int row) { return Utf8(words::Word(words::Table::Own, row)); }

// Each "\n\r" pair becomes a single "\n"; a lone "\r" is left as it is.
QString ForDisplay(QString text) { return text.replace("\n\r", "\n"); }

QString FromCp1251(const std::string& bytes) { return QString::fromStdString(text::Cp1251ToUtf8(bytes)); }

std::string ToCp1251(const QString& text) { return text::Utf8ToCp1251Lossy(text.toStdString()); }

}  // namespace widgets
