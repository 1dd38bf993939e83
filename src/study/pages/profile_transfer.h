#pragma once
// Moving a learner between computers: one file with their name, settings file and study record.
#include <QString>

namespace vl {

class ProfileList;

// Writes the learner's file at `outPath`; empty on success, else the Portuguese reason.
QString exportProfile(const ProfileList &profiles, int index, const QString &outPath);

// Adds the learner of the file at `inPath` (their name, or "Nome (2)" when it is taken); empty on
// success (with `added` the new index), else the Portuguese reason and nothing added.
QString importProfile(ProfileList &profiles, const QString &inPath, int *added = nullptr);

}  // namespace vl
