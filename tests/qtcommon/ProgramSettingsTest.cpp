// A portable copy keeps what it remembers beside its programs; an installed one in the user's
// own settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ProgramSettings.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// The marker file is empty, so its presence beside the programs is enough to choose the ini file.
TEST_F(TTempFolderTest, APortableCopyKeepsItsSettingsInAnIniFileBesideIt) {
    WriteFile(kPortableMarker, "");
    {
        // The block ends the settings object before the file is read, because QSettings may hold
        // changes back and writes them at the latest when it is destroyed.
        const auto settings =
            ProgramSettings(QStringLiteral("tarnel-questions"), QDir::currentPath());
        settings->setValue(QStringLiteral("LastQuestionSet"), QStringLiteral("E:/Sady/Zeměpis"));
    }
    const std::optional<std::string> ini = ReadFile("tarnel-questions.ini");
    ASSERT_TRUE(ini.has_value());
    EXPECT_NE(ini->find("LastQuestionSet="), std::string::npos) << *ini;
    // A fresh object has to read the value back from the ini file, which also shows that the ě
    // survives the round trip.
    const auto again = ProgramSettings(QStringLiteral("tarnel-questions"), QDir::currentPath());
    EXPECT_EQ(again->value(QStringLiteral("LastQuestionSet")).toString(), "E:/Sady/Zeměpis");
}

// The same folder is passed as in the portable case but no marker is written, so its absence alone
// leads to the native format.
TEST_F(TTempFolderTest, AnInstalledCopyKeepsItsSettingsInTheUsersOwn) {
    const auto settings = ProgramSettings(QStringLiteral("tarnel-questions"), QDir::currentPath());
    EXPECT_EQ(settings->format(), QSettings::NativeFormat);
    EXPECT_FALSE(settings->fileName().startsWith(QDir::currentPath()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("tarnel-questions.ini")));
}

}  // namespace
}  // namespace tarnel
