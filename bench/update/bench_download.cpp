// How fast an update file comes in over loopback HTTPS: the whole path of a
// download (TLS, the ".part" file, SHA-256, rename). A 1 Gbit/s line gives
// 125 MB/s; the client must never be what holds a download back.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "update/Sha256.h"
#include "update/UpdateDownload.h"

namespace warden {
namespace {

void BM_DownloadLoopback(benchmark::State& state) {
    // The test peer copies the file into each answer. Kept on the heap, that
    // copy reuses the same pages; as a fresh mapping each time, faulting
    // them in cost the peer more than the whole client (perf).
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const std::string file(static_cast<size_t>(state.range(0)) << 20, 'u');
    Sha256 hash;
    hash.Update(file);
    const std::string digest = hash.FinishHex();
    test::LoopbackHttpServer server([&file](const test::ReceivedRequest&) {
        return test::ScriptedAnswer{200, file, {}, test::AnswerFault::None};
    });
    test::TempDir folder;
    for (auto _ : state) {
        HttpClient client(server.CaFile());
        const DownloadResult result = Download(client, server.Url("/f.bin"), folder.Path(), "f.bin",
                                               state.range(1) != 0 ? digest : std::string(), {});
        if (!result.downloaded) state.SkipWithError(result.error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.size()));
}
// {MiB, whether the answer gave a SHA-256 to check}.
BENCHMARK(BM_DownloadLoopback)
    ->Args({32, 0})
    ->Args({32, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace warden
