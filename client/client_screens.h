#pragma once

// Installs into the scene and board factories the builders of the client framework's own
// screens: the start-up scene (SceneID::SPLASH) and the common dialogs (yes/no 1018, out of money
// 1024, notice 1030, rating prompt 1033 and its thank-you 1034, reward 1035, update suggestion
// 1038). The program installs them once at start, beside those of the lobby and the gameplay
// screen; installing again changes nothing.
void installClientScreens();
