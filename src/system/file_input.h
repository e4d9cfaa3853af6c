#pragma once

#include <cstddef>
#include <string>

namespace emecalc {

// The files the command line reads by name, read as bytes: nothing translates their line ends,
// and no program started later inherits them.

// Opens a file to read; its descriptor, or -1 with errno set. Where a folder cannot be opened
// (Windows) the reason is EISDIR, what reading one gives elsewhere.
[[nodiscard]] int OpenFileToRead(const std::string& name);

// Reads at most size bytes of a descriptor, standard input included: how many, 0 at the end,
// or -1 with errno set (EINTR: a signal broke in before anything was read).
[[nodiscard]] long ReadBytes(int fd, char* into, std::size_t size);

// Closes a descriptor of OpenFileToRead.
void CloseFile(int fd);

}  // namespace emecalc
