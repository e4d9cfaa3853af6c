/*
 * Passes straight to open, read and close, leaving errno as set and EINTR to the caller.
 */
#include "system/file_input.h"

#include <fcntl.h>
#include <unistd.h>

namespace emecalc {

int OpenFileToRead(const std::string& name) { return open(name.c_str(), O_RDONLY | O_CLOEXEC); }

long ReadBytes(int fd, char* into, std::size_t size) { return read(fd, into, size); }

void CloseFile(int fd) { close(fd); }

}  // namespace emecalc
