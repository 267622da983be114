// The service's request scripts on one database that lives for the whole
// run: accounts, world records, statistics and the tournament lobby, each fed
// any form a client may post. No script may crash, hang or answer more than a
// page; whatever they store stays within the database's own checks.
#include <fuzzer/FuzzedDataProvider.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "check.h"
#include "http_service.h"
#include "storage.h"

namespace {

struct Service {
    int argc = 1;
    char name[8] = "fuzzing";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    std::unique_ptr<service::Storage> storage;
    std::unique_ptr<service::HttpService> http;

    Service() {
        storage = std::make_unique<service::Storage>(dir.filePath("fuzz.db"));
        QString error;
        if (!storage->Open(&error)) {
            std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
            std::abort();
        }
        service::ServiceOptions options;
        options.Quiet = true;
        options.DataDir = QDir(dir.path());
        http = std::make_unique<service::HttpService>(options, *storage);
    }
};

Service& TheService() {
    static Service service;
    return service;
}

constexpr int MaxValue = 512;
constexpr qsizetype MaxAnswer = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Service& s = TheService();
    FuzzedDataProvider input(data, size);
    const int script = input.ConsumeIntegralInRange(0, 3);
    const QByteArray cookies = QByteArray::fromStdString(input.ConsumeRandomLengthString(80));
    const std::string body = input.ConsumeRemainingBytesAsString();
    const auto form = service::Form::Parse(QByteArray::fromStdString(body), MaxValue);
    if (!form) return 0;
    QByteArray answer;
    switch (script) {
    case 0: {
        bool answered = false;
        s.http->Accounts(*form, "127.0.0.1", cookies, service::Answer([&](const QByteArray& body, const QByteArray&) {
            answer = body;
            answered = true;
        }));
        QElapsedTimer clock;
        clock.start();
        while (!answered && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        FUZZ_REQUIRE(answered);
        break;
    }
    case 1: answer = s.http->WorldRecords(*form, cookies); break;
    case 2: answer = s.http->Statistics(*form); break;
    default: answer = s.http->Tournament(*form, "127.0.0.1", cookies); break;
    }
    FUZZ_REQUIRE(answer.size() <= MaxAnswer);
    return 0;
}
