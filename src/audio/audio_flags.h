#pragma once
// The process-wide switches of sound and speech (UI thread only).
namespace vl {

struct AudioFlags {
  bool soundsEnabled = true;      // event sounds and recorded speech may play (actionSoundsEnabled)
  bool speechAvailable = false;   // a speech engine is selected
  bool portugueseEngine = false;  // the selected engine speaks Brazilian Portuguese
};

}  // namespace vl
