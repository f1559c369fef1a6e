// What the program sets up once at start-up, before its window is created.
#pragma once

#include <QString>

namespace tarnel {

// The program's title: the caption of its window, its taskbar entry and the title of its
// message boxes.
QString ApplicationTitle();

// Sets the application title, its icon, the locale and the font substitutes.
void SetUpApplication();

}  // namespace tarnel
