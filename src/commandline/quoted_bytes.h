#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace emecalc {

// The length of the UTF-8 sequence that begins at text[at]: 1 to 4 for a well-formed one (its
// continuation bytes 10xxxxxx, no overlong form, no surrogate, nothing above U+10FFFF), 0 when
// the byte there begins none or the sequence is cut short.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Text from a file or an argument made safe to write to a terminal, as GNU tools quote file
// names: each control character (C0, DEL, and the C1 controls U+0080 to U+009F, byte by byte)
// and each byte that is no part of a well-formed UTF-8 sequence becomes a backslash and three
// octal digits (ESC is \033); everything else stays as it is.
std::string QuotedBytes(std::string_view text);

}  // namespace emecalc
