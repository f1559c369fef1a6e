// Where a program keeps what it remembers between runs (the last question set, the set window's
// columns): the user's own settings, or the folder of a portable copy.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

#include "ProgramFolder.h"

namespace tarnel {

// The settings of `program` (the launcher's, the set window's). In a portable copy, NAME.ini in
// `programFolder`; else ~/.config/tarnel/NAME.conf (or under $XDG_CONFIG_HOME), and the user's
// registry on Windows.
std::unique_ptr<QSettings> ProgramSettings(const QString& program, const QString& programFolder);

// The same for the folder of the running program.
std::unique_ptr<QSettings> ProgramSettings(const QString& program);

}  // namespace tarnel
