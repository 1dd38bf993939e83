#pragma once
// A request that has one answer (may the game window close? which read-status text?), answered
// by the one subsystem that owns it. A second subsystem setting it is a wiring fault: the second
// is refused and reported (in a debug build the program stops there), never silently chained
// or replacing the first.
#include <QString>

#include <functional>
#include <utility>

namespace vl {

// Reports a second handler for `what` (a hook, command or viewer named `name`) as a fault.
void refuseSecondHandler(const char *what, const QString &name);

template <class Signature>
class OneHandler {
 public:
  explicit OneHandler(const char *name) : m_name(name) {}

  // Sets the handler; an empty function unsets it. Refused while another one is set.
  OneHandler &operator=(std::function<Signature> handler) {
    if (handler && m_handler)
      refuseSecondHandler("hook", QString::fromLatin1(m_name));
    else
      m_handler = std::move(handler);
    return *this;
  }
  explicit operator bool() const { return bool(m_handler); }
  template <class... Args>
  decltype(auto) operator()(Args &&...args) const {
    return m_handler(std::forward<Args>(args)...);
  }

 private:
  const char *m_name;
  std::function<Signature> m_handler;
};

}  // namespace vl
