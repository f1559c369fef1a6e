// The click sound, played through SDL's disk driver: the samples actually played land in a
// file of the test's own, where the clicks can be counted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Form1.h"
#include "MediaPlayer.h"
#include "Sdl2Library.h"
#include "SoundFailure.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::WriteFile;

// Plays the form's click into a file and compares the recorded 16-bit samples with those of
// Click.wav. The fixture sets SDL's driver variables before a form opens its sound, since SDL
// reads them when audio starts. A typical test clicks, waits until the player's position reaches
// its length, closes the player and counts the whole clicks in the recording. Whether SDL is
// loaded is asked without loading it. The failure cases run one test over rows that each spoil the
// opening and mend it again.
constexpr std::size_t kWaveHeaderBytes = 44;  // Click.wav is a plain PCM wave file

// True when the program has loaded SDL2 (the tests do not link it).
bool SdlLoaded() {
    // RTLD_NOLOAD gives a handle only when the library is already in the process. That handle
    // counts as a reference, so it has to be closed, or the check itself would keep SDL loaded.
    void* sdl = ::dlopen(kSdl2Library, RTLD_NOW | RTLD_NOLOAD);
    if (sdl != nullptr) {
        ::dlclose(sdl);
    }
    return sdl != nullptr;
}

// SDL_WasInit(SDL_INIT_AUDIO) of the SDL2 the program loaded; 0 when it has loaded none.
Uint32 AudioInitialised() {
    void* sdl = ::dlopen(kSdl2Library, RTLD_NOW | RTLD_NOLOAD);
    if (sdl == nullptr) {
        return 0;
    }
    // Only the type is taken from SDL's header; the address comes from dlsym, so the test needs no
    // linking to SDL.
    const auto wasInit = reinterpret_cast<decltype(&SDL_WasInit)>(::dlsym(sdl, "SDL_WasInit"));
    const Uint32 initialised = wasInit != nullptr ? wasInit(SDL_INIT_AUDIO) : 0;
    ::dlclose(sdl);
    return initialised;
}

std::vector<std::int16_t> Samples(const std::filesystem::path& file, std::size_t skip = 0) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file of 48 bytes with 44 skipped gives (48 - 44) / 2 = 2 samples. One shorter than the
    // skip gives none, thanks to min, and an odd last byte is dropped.
    std::vector<std::int16_t> samples((bytes.size() - std::min(skip, bytes.size())) / 2);
    // Also keeps data() + skip from pointing past the end of a file shorter than the skip.
    if (!samples.empty()) {
        std::memcpy(samples.data(), bytes.data() + skip, samples.size() * 2);
    }
    return samples;
}

class ClickSoundTest : public test::TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        output = Folder() / "played.raw";
        // The click is heard through SDL's disk driver, which writes what it plays to a file;
        // the other widget tests' silent driver comes back afterwards.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) {
            driverBefore = driver;
        }
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        std::filesystem::copy_file(TARNEL_ASSETS "/Click.wav", "Click.wav");
        // The reference that recordings are searched for: the sound's samples without the header.
        click = Samples("Click.wav", kWaveHeaderBytes);
    }
    void TearDown() override {
        // An empty optional means that the variable was not set at all, so it is removed again
        // rather than set to an empty text.
        if (driverBefore) {
            ::setenv("SDL_AUDIODRIVER", driverBefore->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
        ::unsetenv("SDL_DISKAUDIOFILE");
        TTempFolderTest::TearDown();
    }

    // Waits until the click has played to its end.
    void WaitForTheEnd(TForm1& form) {
        QElapsedTimer timer;
        timer.start();
        // qWait keeps the event loop running meanwhile. After three seconds the loop gives up, and
        // the comparison below reports a click that never ended instead of hanging.
        while (form.MediaPlayer1->Position() != form.MediaPlayer1->Length() &&
               timer.elapsed() < 3000) {
            QTest::qWait(10);
        }
        EXPECT_EQ(form.MediaPlayer1->Position(), form.MediaPlayer1->Length());
        QTest::qWait(60);  // the last buffer on its way to the file
    }

    // How many whole clicks the played samples hold, and whether anything else was played.
    struct TPlayed {
        int clicks = 0;
        bool onlyClicksAndSilence = false;
    };
    TPlayed Played() {
        const std::vector<std::int16_t> played = Samples(output);
        TPlayed result;
        std::size_t sounding = 0;
        for (const std::int16_t sample : played) {
            // Counts samples that are not silence, whether or not they belong to a whole click.
            sounding += sample != 0 ? 1 : 0;
        }
        // Goes on behind each match, so the clicks counted never overlap.
        for (auto at = played.begin();
             (at = std::search(at, played.end(), click.begin(), click.end())) != played.end();
             at += static_cast<std::ptrdiff_t>(click.size())) {
            ++result.clicks;
        }
        // Two whole clicks of n samples must account for exactly 2n sounding ones; a fragment or
        // other noise adds to the count. A zero inside the click would count as silence, so this
        // relies on a click without any.
        result.onlyClicksAndSilence = sounding == click.size() * result.clicks;
        return result;
    }

    std::filesystem::path output;
    std::vector<std::int16_t> click;
    std::optional<std::string> driverBefore;
};

TEST_F(ClickSoundTest, TheFirstClickOpensAndPlaysTheSound) {
    TForm1 form;
    EXPECT_FALSE(form.SoundOpened);
    form.PlayClick();
    EXPECT_TRUE(form.SoundOpened);
    // The length is counted in 16-bit samples, the wave header left out.
    EXPECT_EQ(form.MediaPlayer1->Length(), click.size());
    WaitForTheEnd(form);
    // Closed before the recording is read, so that the count is not taken from a file still being
    // written.
    form.MediaPlayer1->Close();
    const TPlayed played = Played();
    EXPECT_EQ(played.clicks, 1);
    EXPECT_TRUE(played.onlyClicksAndSilence);
}

TEST_F(ClickSoundTest, AClickWhileTheSoundPlaysLetsItGoOn) {
    TForm1 form;
    form.PlayClick();
    QElapsedTimer timer;
    timer.start();
    // Polls every 200 microseconds, without the event loop, to catch the click soon after it
    // starts. The assertions below demand a position strictly between start and end, as a click
    // after the end would rightly play again.
    while (form.MediaPlayer1->Position() == 0 && timer.elapsed() < 3000) {
        QThread::usleep(200);
    }
    ASSERT_LT(form.MediaPlayer1->Position(), form.MediaPlayer1->Length()) << "too late";
    ASSERT_GT(form.MediaPlayer1->Position(), 0u);
    form.PlayClick();
    WaitForTheEnd(form);
    form.MediaPlayer1->Close();
    const TPlayed played = Played();
    EXPECT_EQ(played.clicks, 1);
    // A restart after 100 samples would still leave one whole click in the file, but with 100
    // sounding samples too many.
    EXPECT_TRUE(played.onlyClicksAndSilence) << "the click was restarted";
}

TEST_F(ClickSoundTest, ClicksWellApartPlayTheWholeSoundEachTime) {
    TForm1 form;
    form.PlayClick();
    WaitForTheEnd(form);
    form.PlayClick();
    WaitForTheEnd(form);
    form.MediaPlayer1->Close();
    const TPlayed played = Played();
    EXPECT_EQ(played.clicks, 2);
    EXPECT_TRUE(played.onlyClicksAndSilence);
}

TEST_F(ClickSoundTest, TheSoundIsOpenedOnlyOnce) {
    TForm1 form;
    form.PlayClick();
    WaitForTheEnd(form);
    // With the file gone, the second click can only play from what the first one opened.
    std::filesystem::remove("Click.wav");
    EXPECT_NO_THROW(form.PlayClick());
    WaitForTheEnd(form);
    form.MediaPlayer1->Close();
    EXPECT_EQ(Played().clicks, 2);
}

TEST_F(ClickSoundTest, TheDeviceIsReleasedWithTheWindow) {
    {
        // The inner block destroys the form before the last check.
        TForm1 form;
        form.PlayClick();
        EXPECT_NE(AudioInitialised(), 0u);
    }
    // Zero both when audio was shut down and when SDL is no longer loaded at all; either way the
    // device is free.
    EXPECT_EQ(AudioInitialised(), 0u);
}

// SDL2 and what it pulls in are not loaded for a window that has not sounded yet.
TEST_F(ClickSoundTest, SdlIsLoadedWithTheFirstClickNotBefore) {
    if (SdlLoaded()) {
        GTEST_SKIP() << "an earlier test in this process loaded SDL2; ctest runs each test alone";
    }
    TForm1 form;
    form.show();
    // Lets the work that showing the window queued run first, so that SDL being loaded by it would
    // be noticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(SdlLoaded());
    form.PlayClick();
    EXPECT_TRUE(SdlLoaded());
    WaitForTheEnd(form);
}

TEST(Sdl2LibraryTest, ALibraryThatCannotBeLoadedIsASoundFailureNamingIt) {
    try {
        // The next line is reached only when nothing was thrown; an exception of another type
        // passes the handler and fails the test as well.
        LoadSdl2("libtarnel-no-such-library.so.0");
        ADD_FAILURE() << "loaded a library that does not exist";
    } catch (const TSoundFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("libtarnel-no-such-library.so.0"),
                  std::string::npos)
            << failure.what();
    }
}

// One way for opening to fail. Both functions run inside the test, after SetUp, so relative names
// mean the test's folder and the driver variable is already "disk". The name becomes part of the
// test's name and must keep to letters, digits and underscores.
struct TOpenFailureCase {
    const char* name;
    std::function<void()> spoil;  // makes opening fail
    std::function<void()> mend;
};

void PrintTo(const TOpenFailureCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// beside the one ClickSoundTest already has.
class FailedOpeningTest : public ClickSoundTest,
                          public ::testing::WithParamInterface<TOpenFailureCase> {};

TEST_P(FailedOpeningTest, FailsWithAMessageAndTriesAgainNextTime) {
    TForm1 form;
    // Spoiled after the form is made, which works because the sound is opened by the first click
    // and not by the constructor.
    GetParam().spoil();
    // The second round shows that a failed opening is tried anew and fails the same way, rather
    // than leaving the player half open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            form.PlayClick();
            ADD_FAILURE() << "the click played";
        } catch (const TSoundFailure& failure) {
            EXPECT_STRNE(failure.what(), "");
        }
        EXPECT_FALSE(form.SoundOpened);
        EXPECT_FALSE(form.MediaPlayer1->IsOpen());
    }
    GetParam().mend();
    form.PlayClick();
    EXPECT_TRUE(form.SoundOpened);
    WaitForTheEnd(form);
}

void RestoreClick() {
    // copy_file refuses an existing target, so the spoiled file goes first; remove does not mind
    // when there is none, which lets both file rows share this function.
    std::filesystem::remove("Click.wav");
    std::filesystem::copy_file(TARNEL_ASSETS "/Click.wav", "Click.wav");
}

// The last row leaves the file alone and names a driver SDL does not have. Its mending returns to
// the fixture's "disk", not to the value from before the test, which TearDown puts back.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedOpeningTest,
    ::testing::Values(
        TOpenFailureCase{"NoClickFile", [] { std::filesystem::remove("Click.wav"); }, RestoreClick},
        TOpenFailureCase{"TextFileNamedClick", [] { WriteFile("Click.wav", "not a sound\r\n"); },
                         RestoreClick},
        TOpenFailureCase{"NoSuchAudioDevice",
                         [] { ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); },
                         [] { ::setenv("SDL_AUDIODRIVER", "disk", 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MediaPlayerTest, OnlyAWaveNameHasADevice) {
    TMediaPlayer player;
    player.SetFileName("Click.mp3");
    EXPECT_THROW(player.Open(), TSoundFailure);
    // An Open that throws must leave the player closed, also when no form stands around it.
    EXPECT_FALSE(player.IsOpen());
}

}  // namespace
}  // namespace tarnel
