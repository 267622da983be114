// Word-table texts and code page 1251 names at the window boundary.
#pragma once

#include <QString>

#include <string>

namespace widgets {

QString UiWord(int row);
QString GameWord(int row);
QString OwnWord(int row);
// The texts break lines with LF CR; a message box wants one line feed.
QString ForDisplay(QString text);
QString FromCp1251(const std::string& bytes);
std::string ToCp1251(const QString& text);

}  // namespace widgets
