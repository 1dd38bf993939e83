#pragma once
// The parts that the subsystems plugged into the main window share: the text viewer, the table
// viewer, the dictionary, the speech system... A subsystem provides its parts when it is
// installed; another one takes a part with use(), which runs at once when the part is there and
// otherwise as soon as it is provided. So the subsystems can be installed in any order.
#include <QString>

#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "shell/one_handler.h"

namespace vl {

class ShellParts {
 public:
  // Makes `part` available to every use() of its type, past and future. One part per type: a
  // second is refused (a wiring fault). The part must live as long as the window (a child of it).
  template <class T>
  void provide(T &part) {
    const std::type_index key(typeid(T));
    if (m_parts.count(key)) return refuseSecondHandler("part", QString::fromLatin1(typeid(T).name()));
    m_parts[key] = &part;
    const auto waiting = m_waiting.extract(key);
    if (!waiting.empty())
      for (const auto &plug : waiting.mapped()) plug(&part);
  }

  // Runs `plug(T &)` with the part of type T, now or when it is provided (never when it is not).
  template <class T, class Plug>
  void use(Plug plug) {
    const std::type_index key(typeid(T));
    if (const auto found = m_parts.find(key); found != m_parts.end())
      plug(*static_cast<T *>(found->second));
    else
      m_waiting[key].push_back([plug = std::move(plug)](void *part) { plug(*static_cast<T *>(part)); });
  }

  // The part of type T, null while none was provided.
  template <class T>
  T *find() const {
    const auto found = m_parts.find(std::type_index(typeid(T)));
    return found == m_parts.end() ? nullptr : static_cast<T *>(found->second);
  }

 private:
  std::map<std::type_index, void *> m_parts;
  std::map<std::type_index, std::vector<std::function<void(void *)>>> m_waiting;
};

}  // namespace vl
