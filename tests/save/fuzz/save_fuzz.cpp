// libFuzzer entry: clang only, run by hand, never part of the normal test run.

#include "save/fuzz/save_pipeline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (save_fuzz::run_pipeline(bytes) == save_fuzz::Outcome::RoundTripBroken) std::abort();
    return 0;
}
