// Drive C: of the control tests: a fresh folder, pinned through
// NESTORA_DRIVES before the drive map's first use, with the user's home
// inside it. A test program gets it by listing fixture_drive.cpp among its
// sources; it lasts the whole program, and Reset gives a test a bare drive.
#pragma once

#include <string>

namespace fixture_drive {

// The host path of the drive's root.
const std::string& Root();
// Makes a folder (and its parents), or a file, at a path relative to the
// drive's root, written with "/".
void MakeDir(const std::string& rel);
void MakeFile(const std::string& rel);
// Removes what is at such a path, and everything below it.
void Remove(const std::string& rel);
// Empties the drive back to what it held at first: the home folder alone.
void Reset();

}  // namespace fixture_drive
