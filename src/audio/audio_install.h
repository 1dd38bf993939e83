#pragma once
// Installs sound and speech into the main window: the event sound player and speech backend of
// the shell's calls, the start-up and shutdown hooks, actionSpeech and its "Ler o texto" item.
namespace vl {

class AudioSystem;
class TformMain;

// The window owns the returned system (a child object).
AudioSystem &installAudio(TformMain &window);
// The same with a system made by the caller (tests: recording sink, fake voices).
AudioSystem &installAudio(TformMain &window, AudioSystem *system);

}  // namespace vl
