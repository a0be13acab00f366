// The pictures start-up decodes ahead: the splash first, then the project's atlas pictures in name
// order, with nothing else from the atlas folder and no atlas folder at all being fine.

#include <gtest/gtest.h>

#include <unistd.h>

#include "TestSupport.h"
#include "shell/Startup.h"

namespace {

std::vector<std::string> pathsIn(const std::string& project) {
    char previous[4096];
    if (!getcwd(previous, sizeof previous)) return {"cannot read the working directory"};
    if (chdir(project.c_str()) != 0) return {"cannot enter " + project};
    std::vector<std::string> paths = qn::startupPicturePaths();
    if (chdir(previous) != 0) return {"cannot return to " + std::string(previous)};
    return paths;
}

TEST(StartupPictures, SplashThenAtlasPicturesInNameOrder) {
    qntest::TempDir withAtlases;
    for (const char* name : {"atlas_ID20.png", "atlas_ID10.png", "atlas_ID10.plist", "notes.txt"})
        withAtlases.write(std::string("data/atlases/") + name, "x");
    withAtlases.write("data/atlases/folder.png/inner.png", "x");
    qntest::TempDir bare;

    EXPECT_EQ(pathsIn(withAtlases.path()),
              (std::vector<std::string>{"Default.png", "data/atlases/atlas_ID10.png", "data/atlases/atlas_ID20.png"}));
    EXPECT_EQ(pathsIn(bare.path()), std::vector<std::string>{"Default.png"});
}

} // namespace
