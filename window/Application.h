// What the program sets up once at start-up: before its window is created, and once it is up.
#pragma once

#include <QString>

namespace tarnel {

// The program's title: the caption of its window, its taskbar entry and the title of its
// message boxes.
QString ApplicationTitle();

// Sets the application title, the locale, the font substitutes and Qt's Czech translation.
void SetUpApplication();

// Sets the icon of the program's windows. Finding the icon's image format and decoding its sizes
// takes longer than anything else in start-up that the window does not need to appear: the
// program sets it once the window is up.
void SetApplicationIcon();

}  // namespace tarnel
