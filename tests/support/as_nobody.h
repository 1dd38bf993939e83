#pragma once
// Runs a piece of a test as a user whom folder and file permissions bind (they do not stop root).
#include <algorithm>
#include <functional>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace vltest {

// Runs `body` as "nobody" when the test runs as root, else as the current user. The whole
// process changes its real and effective user and its groups for the while and takes them back
// after: a forked copy of a process that has threads could wait forever on a lock one of them
// held. False when the user could not be changed or taken back.
inline bool runUnprivileged(const std::function<void()> &body) {
  if (geteuid() != 0) {
    body();
    return true;
  }
  const passwd *nobody = getpwnam("nobody");
  if (!nobody) return false;
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  uid_t ruid, euid, suid;
  gid_t rgid, egid, sgid;
  if (getresuid(&ruid, &euid, &suid) != 0 || getresgid(&rgid, &egid, &sgid) != 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  if (getgroups(static_cast<int>(groups.size()), groups.data()) < 0) return false;
  const auto takeBack = [&] {
    return setresuid(ruid, euid, suid) == 0 && setresgid(rgid, egid, sgid) == 0 &&
           setgroups(groups.size(), groups.data()) == 0;
  };
  // the real user changes too (access() asks about it); the saved one stays root, to come back
  if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, -1) != 0 || setresuid(uid, uid, -1) != 0) {
    takeBack();
    return false;
  }
  body();
  return takeBack();
}

}  // namespace vltest
