// The service's form decoding on any request body: no crash, no value past
// its bound, and every field it reports can be read.
#include <QByteArray>
#include <QList>

#include <cstdint>

#include "check.h"
#include "form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    constexpr int MaxValue = 64;
    const auto form = service::Form::Parse(body, MaxValue);
    if (!form) return 0;
    for (const QByteArray& pair : body.split('&')) {
        const QByteArray name = pair.left(pair.indexOf('='));
        (void)form->Text(name);
        FUZZ_REQUIRE(form->Raw(name.constData()).size() <= MaxValue);
    }
    return 0;
}
