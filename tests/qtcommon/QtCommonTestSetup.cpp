// The shared library's widget tests need the application object alone.
#include "QtTestSetup.h"

void SetUpTestApplication() {}
