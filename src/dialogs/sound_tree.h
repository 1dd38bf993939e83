#pragma once
// The check states of the customize dialog's sound tree: a root "Som", one group per sound
// group and one node per event; groups summarise their children (unchecked, checked, partly
// checked) and a partly checked group cycles through unchecked, checked and its earlier mixture.
#include <QString>

#include <vector>

namespace vl {

class TVLSounds;

struct TSoundInfo {
  bool group = false;
  int eventIndex = -2;  // index into the sound list; -1 a group, -2 the root
  unsigned char savedState = 0;
  unsigned char state = 0;  // 0 unchecked, 1 checked, 2 partly checked
  QString savedFile;        // the event's custom file when the dialog opened
};

// Node pictures: 0 partly checked, 1 checked, 2 unchecked, 3 checked with an own file,
// 4 unchecked with an own file.
enum SoundPicture {
  PicturePartly = 0,
  PictureChecked = 1,
  PictureUnchecked = 2,
  PictureCheckedFile = 3,
  PictureUncheckedFile = 4
};

class SoundTree {
 public:
  struct Node {
    TSoundInfo info;
    QString text;
    int groupImage = 0;  // IMAGE + 1 of the first event put into a group
    int parent = -1;
    std::vector<int> children;
  };

  // Builds the tree of the list (null: only the root).
  void build(const TVLSounds *sounds);
  int count() const { return static_cast<int>(m_nodes.size()); }
  const Node &node(int index) const { return m_nodes.at(static_cast<size_t>(index)); }
  static constexpr int root() { return 0; }
  bool hasList() const { return m_sounds != nullptr; }

  // The picture index of a node; the root without a list shows 3.
  int picture(int index) const;
  void toggle(int index);
  // A group or root selected while partly checked: every node remembers its current state.
  void select(int index);
  // Every event's enabled flag := its node is checked.
  void storeEnabled(TVLSounds &sounds) const;
  // Each event gets back the custom file it had when the tree was built.
  void restoreFiles(TVLSounds &sounds) const;
  // The node of an event; -1 when none.
  int nodeOfEvent(int eventIndex) const;

 private:
  void setState(int index, unsigned char state);
  void propagate(int index);
  void recomputeAncestors(int index);
  void restoreSaved(int index);

  std::vector<Node> m_nodes;
  const TVLSounds *m_sounds = nullptr;
};

}  // namespace vl
