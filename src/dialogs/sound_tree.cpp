#include "dialogs/sound_tree.h"

#include <algorithm>

#include "audio/sound_list.h"
#include "common/text_utils.h"

namespace vl {

void SoundTree::build(const TVLSounds *sounds) {
  m_sounds = sounds;
  m_nodes.clear();
  Node rootNode;
  rootNode.info.group = true;
  rootNode.info.eventIndex = -2;
  rootNode.text = QStringLiteral("Som");
  m_nodes.push_back(rootNode);
  if (!sounds) return;
  std::vector<int> order(static_cast<size_t>(sounds->count()));
  for (int i = 0; i < sounds->count(); ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [sounds](int a, int b) {
    const QString ka = (*sounds)[a].group + (*sounds)[a].description;
    const QString kb = (*sounds)[b].group + (*sounds)[b].description;
    return ka.compare(kb, Qt::CaseInsensitive) < 0;
  });
  for (const int event : order) {
    const TVLSound &sound = (*sounds)[event];
    int group = -1;
    for (const int child : m_nodes[0].children)
      if (m_nodes[static_cast<size_t>(child)].text.compare(sound.group, Qt::CaseInsensitive) == 0) group = child;
    if (group < 0) {
      Node g;
      g.info.group = true;
      g.info.eventIndex = -1;
      g.text = sound.group;
      g.groupImage = sound.imageIndex + 1;
      g.parent = 0;
      group = count();
      m_nodes.push_back(g);
      m_nodes[0].children.push_back(group);
    }
    Node e;
    e.info.eventIndex = event;
    e.info.savedFile = sound.customFile;
    e.info.state = sound.enabled ? 1 : 0;
    e.text = sound.description;
    e.parent = group;
    const int index = count();
    m_nodes.push_back(e);
    m_nodes[static_cast<size_t>(group)].children.push_back(index);
    propagate(index);
  }
}

int SoundTree::picture(int index) const {
  const Node &n = node(index);
  if (index == root() && !m_sounds) return PictureCheckedFile;
  const int base = n.info.state == 0 ? PictureUnchecked : n.info.state == 1 ? PictureChecked : PicturePartly;
  if (n.info.group || !m_sounds || n.info.state == 2) return base;
  return IsBlank((*m_sounds)[n.info.eventIndex].customFile) ? base : base + 2;
}

void SoundTree::setState(int index, unsigned char state) { m_nodes[static_cast<size_t>(index)].info.state = state; }

void SoundTree::recomputeAncestors(int index) {
  for (int p = node(index).parent; p >= 0; p = node(p).parent) {
    bool any = false, all = true;
    for (const int child : node(p).children) {
      const unsigned char s = node(child).info.state;
      any = any || s != 0;
      all = all && s == 1;
    }
    setState(p, !any ? 0 : all ? 1 : 2);
  }
}

void SoundTree::propagate(int index) {
  recomputeAncestors(index);
  std::vector<int> stack(node(index).children);
  const unsigned char state = node(index).info.state;
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    setState(n, state);
    stack.insert(stack.end(), node(n).children.begin(), node(n).children.end());
  }
}

void SoundTree::restoreSaved(int index) {
  for (const int child : node(index).children) {
    setState(child, node(child).info.savedState);
    restoreSaved(child);
  }
}

void SoundTree::toggle(int index) {
  if (index < 0 || index >= count() || (index == root() && !m_sounds)) return;
  const Node &n = node(index);
  switch (n.info.state) {
    case 0:
      setState(index, 1);
      propagate(index);
      break;
    case 1:
      if (n.info.group && n.info.savedState == 2) {
        setState(index, 2);
        restoreSaved(index);
        recomputeAncestors(index);
      } else {
        setState(index, 0);
        propagate(index);
      }
      break;
    default:
      setState(index, 0);
      propagate(index);
      break;
  }
}

void SoundTree::select(int index) {
  if (index < 0 || index >= count()) return;
  if (node(index).info.group && node(index).info.state == 2)
    for (Node &n : m_nodes) n.info.savedState = n.info.state;
}

void SoundTree::storeEnabled(TVLSounds &sounds) const {
  for (const Node &n : m_nodes)
    if (!n.info.group && n.info.eventIndex >= 0 && n.info.eventIndex < sounds.count())
      sounds[n.info.eventIndex].enabled = n.info.state == 1;
}

void SoundTree::restoreFiles(TVLSounds &sounds) const {
  for (const Node &n : m_nodes)
    if (!n.info.group && n.info.eventIndex >= 0 && n.info.eventIndex < sounds.count())
      sounds[n.info.eventIndex].customFile = n.info.savedFile;
}

int SoundTree::nodeOfEvent(int eventIndex) const {
  for (int i = 0; i < count(); ++i)
    if (!node(i).info.group && node(i).info.eventIndex == eventIndex) return i;
  return -1;
}

}  // namespace vl
