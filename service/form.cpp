/*
 * Decodes a posted form body into an ordered list of name and value byte strings, and reads fields
 * back by name, converting values from code page 1251 for text. ToAnswer converts the reverse way
 * for replies. Parse is all-or-nothing: one bad pair rejects the whole body.
 */
#include "form.h"

#include <QList>

#include "text/cp1251.h"

namespace service {

namespace {

// Returns -1 for anything that is not a hex digit; both letter cases are accepted.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// '+' becomes a space and %XY becomes one byte, so "a%2Bb+c" decodes to "a+b c". A '%' followed by
// fewer than two characters, or by a non-hex digit, fails the whole field.
std::optional<QByteArray> Decode(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= in.size()) {
                return std::nullopt;
            }
            const int hi = HexValue(in[i + 1]);
            const int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<Form> Form::Parse(const QByteArray& body, int maxValue) {
    Form form;
    // An empty body is an empty form, not a failure.
    if (body.isEmpty()) {
        return form;
    }
    for (const QByteArray& pair : body.split('&')) {
        const int eq = pair.indexOf('=');
        // eq <= 0 rejects both a pair with no '=' (-1) and an empty raw name. "a=" is allowed with
        // an empty value, but a trailing "&" yields an empty pair and rejects the body.
        if (eq <= 0) {
            return std::nullopt;
        }
        const auto name = Decode(pair.left(eq));
        const auto value = Decode(pair.mid(eq + 1));
        // maxValue is checked against the decoded length.
        if (!name || !value || name->isEmpty() || value->size() > maxValue) {
            return std::nullopt;
        }
        // Duplicates are found by comparing decoded names, so "a=1&%61=2" is rejected; each check
        // is a linear scan.
        for (const auto& existing : form.fields_) {
            if (existing.first == *name) {
                return std::nullopt;
            }
        }
        form.fields_.emplace_back(*name, *value);
    }
    return form;
}

bool Form::Has(const char* name) const {
    for (const auto& f : fields_) {
        if (f.first == name) {
            return true;
        }
    }
    return false;
}

QByteArray Form::Raw(const char* name) const {
    for (const auto& f : fields_) {
        if (f.first == name) {
            return f.second;
        }
    }
    return {};
}

QString Form::Text(const char* name) const {
    const QByteArray raw = Raw(name);
    return QString::fromStdString(text::Cp1251ToUtf8(std::string_view(raw.constData(), raw.size())));
}

// Because Parse rejects repeated names, an equal count plus every listed name being present means
// the form holds exactly those fields, provided the listed names are distinct.
bool Form::HasOnly(std::initializer_list<const char*> names) const {
    if (static_cast<std::size_t>(fields_.size()) != names.size()) {
        return false;
    }
    for (const char* n : names) {
        if (!Has(n)) {
            return false;
        }
    }
    return true;
}

QByteArray ToAnswer(const QString& text) {
    // Characters with no form in code page 1251 become '_'.
    const std::string bytes = text::Utf8ToCp1251Lossy(text.toStdString(), '_');
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace service
