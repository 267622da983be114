// Form bodies as the game posts them: "name=value" pairs joined by "&",
// percent-encoded or raw, in code page 1251.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace service {

class Form {
public:
    // nullopt for a body that is not a form: a pair without "=", an empty
    // name, a broken percent escape, a repeated name, or a value longer than
    // maxValue bytes.
    static std::optional<Form> Parse(const QByteArray& body, int maxValue);

    bool Has(const char* name) const;
    bool Has(const QByteArray& name) const { return Has(name.constData()); }
    // The value as UTF-8 text; empty when the field is missing.
    QString Text(const char* name) const;
    QString Text(const QByteArray& name) const { return Text(name.constData()); }
    QByteArray Raw(const char* name) const;
    int Size() const { return static_cast<int>(fields_.size()); }
    bool HasOnly(std::initializer_list<const char*> names) const;

private:
    std::vector<std::pair<QByteArray, QByteArray>> fields_;
};

// Answer texts go back in code page 1251.
QByteArray ToAnswer(const QString& text);

}  // namespace service
