// A headset level change as the page makes it: write the slider's value,
// read it back, through the binding to the emulated chip. Budget: 50 us
// (a person notices 100 ms; the rest is the bus).

#include <benchmark/benchmark.h>

#include "emulator/CEmulatedAudioChip.h"
#include "platform/audio/CAudioConf.h"

namespace warden {
namespace {

void BM_HeadsetPropertyRoundTrip(benchmark::State& state) {
    CAudioConf conf(std::make_shared<CEmulatedAudioChip>());
    conf.Start();
    int level = 0;
    for (auto _ : state) {
        level = (level + 7) % 101;
        int readBack = -1;
        if (!conf.WritePercent("VolumeScalarControl", level) ||
            !conf.ReadPercent("VolumeScalarControl", &readBack) || readBack != level) {
            state.SkipWithError("round trip failed");
            break;
        }
        benchmark::DoNotOptimize(readBack);
    }
}
BENCHMARK(BM_HeadsetPropertyRoundTrip);

}  // namespace
}  // namespace warden
