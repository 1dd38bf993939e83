#pragma once
// Runs a piece of a test as a user without special rights, so that folder and file permissions
// apply (they do not stop root). Under root the process acts as "nobody" for the while.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <pwd.h>
#include <unistd.h>

#include "support/as_nobody.h"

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

}  // namespace vltest
