// Where a program keeps what it remembers between runs (the last question set, the set window's
// columns): the user's own settings, or the folder of a portable copy.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace tarnel {

// The file whose presence beside the programs makes them a portable copy, as the portable .zip
// holds it: a copy carried on a stick, or unpacked where its user may write, keeps its
// settings beside it and leaves nothing in the computer's registry.
inline constexpr const char* kPortableMarker = "portable.txt";

// The settings of `program` (the launcher's, the set window's). In a portable copy, NAME.ini in
// `programFolder`; else ~/.config/tarnel/NAME.conf (or under $XDG_CONFIG_HOME), and the user's
// registry on Windows.
std::unique_ptr<QSettings> ProgramSettings(const QString& program, const QString& programFolder);

// The same for the folder of the running program.
std::unique_ptr<QSettings> ProgramSettings(const QString& program);

}  // namespace tarnel
