#pragma once
// Files written whole: the data goes to a temporary file in the same folder, is flushed to the
// disk, and the temporary file is renamed over the old one. A failure (or a crash) at any step
// leaves the old file as it was; a file that already holds the data is not written again. Errors
// raise EFCreateError (the temporary file cannot be made, or the old file may not be written) or
// EWriteError (writing, flushing or renaming failed).

#include <string_view>

#include "platform/rtl/String.h"

void AtomicWriteFile(const String& AFileName, std::string_view AData);

namespace kx::detail {
// Called between flushing the temporary file and renaming it; tests raise from it to stand for a
// crash at that moment.
extern void (*atomic_write_before_rename)(const std::string& ATempPath);
} // namespace kx::detail
