#pragma once

// Installs the builder of the gameplay screen (SceneID::TIENLEN_GAME) in the scene factory; the
// application entry calls it at start-up beside the other screens' installers.
void installGameplayScreens();
