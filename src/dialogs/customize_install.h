#pragma once
// Installs actionCustomize: the customize dialog over the main window's settings and sounds.
namespace vl {

class AudioSystem;
class TformMain;

void installCustomize(TformMain &window, AudioSystem &audio);

}  // namespace vl
