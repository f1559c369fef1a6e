// The Linux faces that stand in for the Windows faces the form asks for.
#pragma once

namespace tarnel {

// Registers the substitutes with Qt; before any widget is made.
void InstallFontSubstitutes();

}  // namespace tarnel
