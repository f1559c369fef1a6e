// What a widget test program sets up before its tests, as its program's main does.
#pragma once

void SetUpTestApplication();
