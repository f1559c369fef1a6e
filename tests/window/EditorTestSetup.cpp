// The editor's start-up, for its widget tests.
#include "Application.h"
#include "QtTestSetup.h"

void SetUpTestApplication() {
    tarnel::SetUpApplication();
    tarnel::SetApplicationIcon();
}
