// One step of a card flight in the large window: the sprite moves by a
// pixel over the flight canvas and the changed rectangle goes to the screen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <QObject>

#include "computer/move_policy.h"
#include "engine/rummy_game.h"
#include "media/effects.h"
#include "table/sprite.h"
#include "table/table_view.h"
#include "support/test_resources.h"

namespace {

// Counts the paint events the steps cause, so the figure is known to
// include the screen update.
struct PaintCounter : QObject {
    long long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void BM_FlightStepLargeWindow(benchmark::State& bench) {
    resourcetest::Resources::Get();
    media::SetSoundOn(false);
    table::TTableView view;
    engine::URummyInt game(view);
    computer::ComputerSeat seat1, seat2;
    view.Graphics().SetLibraryDirs({});
    view.SetDriveTimer(false);
    view.ApplyWindowSize(5);
    view.AttachGame(&game);
    game.SetSeatController(1, &seat1);
    game.SetSeatController(2, &seat2);
    game.SetShuffleSeed(61);
    view.show();
    // The window must be exposed before repaints reach it.
    for (int i = 0; i < 5 && !view.windowHandle()->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    game.DealRound(false);

    const engine::CardCode card = game.State().HandCards[3][1];
    const QPoint from = view.FlightPoint({engine::Spot::HandCard, 3, 1}, false);
    const QPoint to = view.FlightPoint({engine::Spot::TableSlot, 0, 8}, false);
    const std::vector<QPoint> line = table::FlightLine(from.x(), from.y(), to.x(), to.y());
    table::FlightSurface& surface = view.BeginFlight();
    table::TSprite sprite(view.Graphics(), from.x(), from.y(), from.x() + view.Layout().CardWidth,
                          from.y() + view.Layout().CardHeight, card.Text());
    PaintCounter counter;
    view.installEventFilter(&counter);
    std::size_t k = 0;
    for (auto _ : bench) {
        const QPoint at = line[k];
        sprite.MoveSprite(surface, at.x(), at.y());
        k = k + 1 < line.size() ? k + 1 : 0;
    }
    view.EndFlight();
    bench.counters["paints_per_step"] =
        benchmark::Counter(static_cast<double>(counter.paints) / static_cast<double>(bench.iterations()));
}
BENCHMARK(BM_FlightStepLargeWindow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
