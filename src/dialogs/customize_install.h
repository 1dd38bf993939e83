#pragma once
// Installs actionCustomize: the customize dialog over the main window's settings and sounds.
namespace vl {

class TformMain;

// The command is there as soon as the speech system is (see ShellParts).
void installCustomize(TformMain &window);

}  // namespace vl
