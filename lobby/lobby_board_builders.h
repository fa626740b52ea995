#pragma once

// Installs into the board factory (BoardManager) the builders of the lobby's boards and popups:
// profile, settings, avatar and name, leaderboards, news, video-reward ladder, mailbox and mail
// text, more games. Called once when the program starts; calling it again changes nothing.
void installLobbyBoardBuilders();
