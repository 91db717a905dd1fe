// The loader's keeping rules: one object per picture once loaded, a missing
// picture tried again, a sound tried once per run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/audio/Sound.h"
#include "resources/Resources.h"

namespace {

const QString kSources = QStringLiteral(BEATLARK_SOURCE_RESOURCES);

// Each test starts as a fresh run and leaves the normal places behind it.
class Loader : public ::testing::Test {
protected:
    QTemporaryDir folder;
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        res::resetForTesting();
    }
    void TearDown() override {
        res::setPictureFolderForTesting({});
        res::setSoundFolderForTesting({});
        res::resetForTesting();
    }
    void copyIn(const QString& from) {
        ASSERT_TRUE(QFile::copy(from, QDir(folder.path()).filePath(QFileInfo(from).fileName())));
    }
};

TEST_F(Loader, AfterALoadEveryCallGivesTheSamePictureObject) {
    Picture* first = res::go();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(res::go(), first);
    EXPECT_EQ(res::picture("go"), first);
    EXPECT_NE(res::stop(), first);
    EXPECT_NE(res::repeat(), first);
}

TEST_F(Loader, APictureMissingAtFirstIsLoadedByALaterCall) {
    res::setPictureFolderForTesting(folder.path());
    EXPECT_EQ(res::semi(), nullptr);
    EXPECT_EQ(res::semi(), nullptr);  // still missing: tried again, still nothing
    copyIn(kSources + "/pictures/semi.png");
    Picture* loaded = res::semi();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isNull());
    EXPECT_EQ(res::semi(), loaded);
    QFile::remove(QDir(folder.path()).filePath("semi.png"));
    EXPECT_EQ(res::semi(), loaded);  // kept: the file is not read again
}

TEST_F(Loader, APictureIsOpenedByItsBareNameAndUnknownNamesGiveNil) {
    res::setPictureFolderForTesting(folder.path());
    copyIn(kSources + "/pictures/crot.png");
    EXPECT_NE(res::picture("crot"), nullptr);
    EXPECT_EQ(res::picture("crot.png"), nullptr);
    EXPECT_EQ(res::picture("nosuchpicture"), nullptr);
}

TEST_F(Loader, ASoundMissingAtItsFirstUseStaysNilForTheRun) {
    res::setSoundFolderForTesting(folder.path());
    copyIn(kSources + "/sounds/low.wav");
    if (!Sound::open(kSources + "/sounds/low.wav")) GTEST_SKIP() << "no WAV decoder yet";

    EXPECT_EQ(res::hi(), nullptr);
    copyIn(kSources + "/sounds/hi.wav");
    EXPECT_EQ(res::hi(), nullptr);  // the one attempt was made; not tried again

    Sound* low = res::low();  // present from the start: "low" + ".wav"
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(res::low(), low);
}

TEST_F(Loader, NoSoundFolderMeansEverySoundIsNil) {
    res::setSoundFolderForTesting(QDir(folder.path()).filePath("absent"));
    for (const QString& name : res::soundNames()) EXPECT_EQ(res::sound(name), nullptr) << name.toStdString();
}

TEST(SoundFolder, IsFoundWithoutAnyHelpAndHoldsTheClicks) {
    const QString found = res::soundFolder();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(found).filePath("hi.wav")));
}

}  // namespace
