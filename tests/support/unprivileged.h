#pragma once
// Runs a piece of a test in a child process as a user without special rights, so that folder
// and file permissions apply (they do not stop root). Under root the child becomes "nobody".
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vltest {

// Folder and file modes for the fixtures: rwxrwxrwx and r-xr-xr-x.
constexpr QFile::Permissions kOpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                          QFile::ExeOther;
constexpr QFile::Permissions kReadOnlyForAll =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Why the current process cannot run code as an unprivileged user; empty when it can.
inline QString noUnprivilegedUser() {
  if (geteuid() != 0) return {};
  if (!getpwnam("nobody")) return QStringLiteral("running as root and there is no user \"nobody\" to switch to");
  return {};
}

// Runs `body` in a forked child, as "nobody" when the test runs as root; the child's failed
// expectations are printed by the child and make this return false.
inline bool runUnprivileged(const std::function<void()> &body) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (geteuid() == 0) {
      const passwd *nobody = getpwnam("nobody");
      if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
    }
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vltest
