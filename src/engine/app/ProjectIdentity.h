#pragma once
// A content project's identity: the "projectId" of ProjectSettings/project.json, which keys the
// project's per-user folder, so two projects never share one because their folders are named
// alike (`lumenkite new` writes one).
//
// A project without an id (made before ids existed) gets one derived from its folder's absolute
// path: "<folder name>-<12 hex digits of the path's MD5>". It is computed on every start, never
// written into the project: read-only and version-controlled projects stay untouched, every
// command agrees on it without coordination, and two copies of a project get different ids.
// Moving such a project changes its id (its per-user data starts afresh); writing a "projectId"
// into the settings keeps it.

#include <filesystem>
#include <string>
#include <string_view>

namespace lk::app {

// Empty when `id` can be a project id (1 to 64 of A-Z a-z 0-9 . _ -, not beginning with '.'),
// else what is wrong: it names a folder, so it must be a plain file name.
std::string projectIdProblem(std::string_view id);

// The id derived from the folder's path, as described above.
std::string derivedProjectId(const std::filesystem::path& projectFolder);

// A fresh id for a new project: its name made plain (as derivedProjectId does) and 16 random
// hex digits, e.g. "tower-defense-3f9a0c17b2d4e8a1".
std::string newProjectId(std::string_view projectName);

// The project's id: a valid "projectId" of its settings, else the derived one.
std::string projectIdOf(const std::filesystem::path& projectFolder);

} // namespace lk::app
