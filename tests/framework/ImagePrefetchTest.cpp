// Pictures decoded ahead on a worker: each is handed out once with the pixels a direct load gives,
// and whatever cannot be read or decoded ahead, or was dropped, is left to the ordinary load and
// its log lines.

#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "TestSupport.h"
#include "framework/CCImage.h"
#include "framework/ImagePrefetch.h"

using namespace cocos2d;

namespace {

class ImagePrefetchTest : public qnrender::PictureFileTest {
protected:
    void TearDown() override { qn::stopImagePrefetch(); }
};

TEST_F(ImagePrefetchTest, APictureIsHandedOutOnceAsADirectLoadWouldDecodeIt) {
    const std::string path = png("a.png", {200, 100, 50, 128, 10, 20, 30, 255}, 2, 1);
    CCImage direct;
    ASSERT_TRUE(direct.initWithImageFile(path.c_str()));

    qn::startImagePrefetch({path});
    qn::DecodedPicture ahead;
    ASSERT_TRUE(qn::takePrefetchedPicture(path, ahead));
    EXPECT_EQ(ahead.width, 2);
    EXPECT_EQ(ahead.height, 1);
    EXPECT_TRUE(ahead.hasAlpha);
    EXPECT_EQ(ahead.pixels, std::vector<unsigned char>(direct.getData(), direct.getData() + 8));

    // Taken once: a later load reads the file as it is now, not the start-up copy.
    png("a.png", {1, 2, 3, 255}, 1, 1);
    qn::DecodedPicture again;
    EXPECT_FALSE(qn::takePrefetchedPicture(path, again));
    CCImage reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(path.c_str()));
    EXPECT_EQ(reloaded.getWidth(), 1);
    EXPECT_EQ(reloaded.getData()[0], 1);
}

TEST_F(ImagePrefetchTest, UnreadableUnlistedAndDroppedPicturesTakeTheOrdinaryLoad) {
    const std::string good = png("good.png", {9, 9, 9, 255}, 1, 1);
    const std::string damaged = dir.write("damaged.png", "\x89PNG\r\n\x1a\n not really");
    const std::string missing = dir.file("missing.png");
    qn::startImagePrefetch({damaged, missing, good});

    struct Case {
        std::string path;
        const char* logLine;
    };
    const Case cases[] = {
        {damaged, "cannot decode image file"},
        {missing, "cannot open image file"},
        {dir.file("never-listed.png"), "cannot open image file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        qn::DecodedPicture picture;
        EXPECT_FALSE(qn::takePrefetchedPicture(c.path, picture));
        scope.log.clear();
        CCImage image;
        EXPECT_FALSE(image.initWithImageFile(c.path.c_str()));
        EXPECT_TRUE(scope.logged(c.logLine)) << scope.log;
    }

    // Stopping drops what was not taken; loads still work from the file.
    qn::stopImagePrefetch();
    qn::DecodedPicture picture;
    EXPECT_FALSE(qn::takePrefetchedPicture(good, picture));
    CCImage image;
    EXPECT_TRUE(image.initWithImageFile(good.c_str()));
}

} // namespace
