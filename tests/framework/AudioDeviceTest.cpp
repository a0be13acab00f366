// The SDL2_mixer back-end on a real SDL audio driver: "disk" writes the mix to a file, so a tone
// that plays must leave sound in it, and the sound's end is found by polling the device.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "TestSupport.h"
#include "framework/AudioBackend.h"
#include "framework/AudioEngine.h"
#include "framework/SdlAudioBackend.h"

using cocos2d::experimental::AudioEngine;

namespace {

TEST(SdlAudioDevice, AToneReachesTheDiskDriverAndEnds) {
    qntest::TempDir dir;
    const std::string tone = dir.write("tone.wav", qntest::toneWav(0.25, 440));
    const std::string mix = dir.file("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
    std::string error;
    std::unique_ptr<qn::SdlAudioBackend> device = qn::SdlAudioBackend::open(error);
    if (!device) GTEST_SKIP() << "SDL cannot open the disk audio driver: " << error;
    qn::setAudioBackend(std::move(device));

    bool finished = false;
    const int id = AudioEngine::play2d(tone);
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        AudioEngine::update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(finished);
    qn::setAudioBackend(nullptr); // closes the device, which finishes the file

    const std::string bytes = qntest::readFile(mix);
    ASSERT_GT(bytes.size(), 1000u);
    int loudest = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + at, 2);
        loudest = std::max(loudest, std::abs((int)sample));
    }
    EXPECT_GT(loudest, 2000) << "the mix written by the disk driver is silence";
}

} // namespace
