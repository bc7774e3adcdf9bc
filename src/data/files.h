#pragma once

#include <QString>

// Files that two copies of the program may make at the same moment (the key file, the embedded
// database): each is written whole under a name of its own, then put in place only where no
// file stands yet, so that neither copy replaces or deletes the other's.
namespace data::files {

enum class Placement {
    Placed, // the finished file now has the target name
    Taken,  // another file already has the name; the finished file is left where it was
    Failed, // neither (the folder cannot be written, ...)
};

// Gives a finished file the target name unless a file already has it, in one step.
Placement placeNew(const QString &finished, const QString &target);

} // namespace data::files
