// Ogg Vorbis tracks as the music thread decodes them, to the end and once more after a rewind.
#include <cstdint>
#include <vector>

#include "audio/MusicSource.h"
#include "audio/OGG_Stream.h"
#include "fuzz/FuzzSandbox.h"

namespace {

// A track can be long; the decoder's state is what matters, not minutes of it.
constexpr int MAX_READS = 256;

void ReadToEnd(OGG_Stream &stream) {
    std::vector<int16_t> buffer(4096);
    for (int i = 0; i < MAX_READS && stream.Read(buffer.data(), 8190) > 0; ++i) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        EnterFuzzSandbox();
        return true;
    }();
    (void)s_bReady;

    CMusicSource source;
    if (source.OpenBytes("fuzz.ogg", data, static_cast<uint32_t>(size)) != 0) {
        return 0;
    }
    OGG_Stream stream(&source);
    if (!stream.IsOpen()) {
        return 0;
    }
    ReadToEnd(stream);
    stream.Rewind();
    ReadToEnd(stream);
    return 0;
}
