// The main of every test program. It fixes what the environment would otherwise decide: Qt
// draws offscreen and SDL plays to its dummy driver unless told otherwise, and the C locale is
// used, so a test runs the same from ctest, from test discovery and by hand.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
