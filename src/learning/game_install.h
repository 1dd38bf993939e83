#pragma once
// Starting the sign games from the main window's game topics, one game window at a time.
namespace vl {

class TformMain;
class TfrmVLGame;

// Opens the game of a game topic when the launcher has the player's name, and answers the main
// window's close request of a game. Plugs into the exam launcher and the list page of the
// learning subsystem when they are there (see ShellParts).
void installGames(TformMain &window);
// The open game window, null when none.
TfrmVLGame *openGameWindow();

}  // namespace vl
