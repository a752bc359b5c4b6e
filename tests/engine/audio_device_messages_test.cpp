// Opening the sound device on a machine without one: the program's own
// warning, never the sound library's lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "tests/support/test_engine.h"

namespace {

TEST(AudioDevice, OpeningItPrintsNoLibraryLinesOnStandardError) {
    testing_support::TempDir dir{"audio"};
    auto file = dir.path() / "stderr";
    std::fflush(stderr);
    int saved = dup(2);
    FILE* capture = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(capture);
    dup2(fileno(capture), 2);
    auto backend = engine::MixerAudioBackend::open();
    backend.reset();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    std::string err = engine::files::read_text(file).value_or("");
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}

}  // namespace
