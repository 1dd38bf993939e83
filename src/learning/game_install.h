#pragma once
// Starting the sign games from the main window's game topics, one game window at a time.
namespace vl {

class TformMain;
class TfrmVLGame;

// Installs actionGame for game topics and the main window's close request of a game.
void installGames(TformMain &window);
// The open game window, null when none.
TfrmVLGame *openGameWindow();

}  // namespace vl
